// Writes a synthetic logger file of any size, so that nothing large is
// committed. Usage:
//   kelvora-generate --rows N [--columns C] [--delimiter tab|comma|space] [--seed S]
//                    [--no-datetime] [--start-rows K] [--aligned [WIDTH]] [--names]
//                    [--sparse N[:EVERY]] [--ragged] --out FILE
// --aligned writes every value right-aligned in WIDTH characters (default
// 10, as printf "%10.4f") with a space between columns: a fixed-width logger.
// --names writes a names line first; --sparse makes the last N columns
// slower channels with a value every EVERY rows (default 40: 1 Hz at 40 Hz)
// and an empty field between. --ragged writes the last four columns as tag
// firmware does, a 1 Hz pair and a GPS fix pair each only on its lines,
// every line ending where its fields end (with --sparse as well: the same
// table, every line whole, the absent fields empty).
#include "loggergenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    LoggerGenerator::Options options;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--rows" && next) {
            options.rows = std::atoll(argv[++i]);
        } else if (arg == "--columns" && next) {
            options.columns = std::atoi(argv[++i]);
        } else if (arg == "--delimiter" && next) {
            const std::string d = argv[++i];
            options.delimiter = d == "comma" || d == "," ? ',' : (d == "space" || d == " " ? ' ' : '\t');
        } else if (arg == "--seed" && next) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--start-rows" && next) {
            options.startRows = std::atoi(argv[++i]);
        } else if (arg == "--aligned") {
            options.aligned = true;
            options.delimiter = ' ';
            if (next && next[0] >= '0' && next[0] <= '9')
                options.width = std::atoi(argv[++i]);
        } else if (arg == "--names") {
            options.names = true;
        } else if (arg == "--sparse" && next) {
            const std::string columnsAndEvery = argv[++i];
            options.sparse = std::atoi(columnsAndEvery.c_str());
            const size_t colon = columnsAndEvery.find(':');
            if (colon != std::string::npos)
                options.sparseEvery = std::atoi(columnsAndEvery.c_str() + colon + 1);
        } else if (arg == "--ragged") {
            options.ragged = true;
        } else if (arg == "--no-datetime") {
            options.dateTimeColumns = false;
        } else if (arg == "--out" && next) {
            out = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: %s --rows N [--columns C] [--delimiter tab|comma|space] [--seed S] "
                         "[--no-datetime] [--start-rows K] [--aligned [WIDTH]] [--names] [--sparse N[:EVERY]] "
                         "[--ragged] --out FILE\n",
                         argv[0]);
            return 2;
        }
    }
    if (out.empty() || options.rows < 0) {
        std::fprintf(stderr, "--out and a row count are needed\n");
        return 2;
    }
    std::string error;
    if (!LoggerGenerator::WriteFile(options, out, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
