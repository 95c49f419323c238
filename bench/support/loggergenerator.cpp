/*
 * Generates synthetic logger recordings and writes them as text in several layouts. Values is the
 * common source: it computes a row's channels from the seed and the row number alone, so the
 * writers can stream row by row and Columns can fill memory with the same numbers. Each writer
 * formats lines into a 1 MiB buffer, flushes it before a line when room runs short, and reports
 * success only after the last write and fclose have succeeded. The joined and aligned writers
 * share that loop through WriteLines, passing it a function that formats one line.
 */
#include "loggergenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace LoggerGenerator {

namespace {

// Samples per second. The clock texts in WriteFile divide by a literal 40 instead, so the two have
// to change together.
const double kRate = 40.0;
const double kPi = 3.14159265358979323846;

// SplitMix64: a cheap, well-mixed hash of (seed, row, column) so that any row
// can be generated on its own.
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

double Noise(std::uint64_t seed, std::int64_t row, int column)
{
    const std::uint64_t h =
        Mix(seed * 1000003ULL + static_cast<std::uint64_t>(row) * 131ULL + static_cast<std::uint64_t>(column));
    // The shift leaves 53 bits, as many as a double holds exactly; dividing by 2^53 gives [0, 1)
    // before the stretch to [-1, 1).
    return (static_cast<double>(h >> 11) / 9007199254740992.0) * 2.0 - 1.0; // [-1, 1)
}

// Writes without a terminating zero and returns the end of the text, so calls chain. The caller
// provides room for 32 characters. Unlike printf, to_chars ignores the locale, so the decimal sign
// is a point everywhere.
char* Put(char* p, double value, int decimals)
{
    auto result = std::to_chars(p, p + 32, value, std::chars_format::fixed, decimals);
    return result.ptr;
}

// The names line: date and time, then the channels of the first preset and
// numbered columns.
void WriteNames(std::FILE* file, const Options& options, int numeric)
{
    static const char* const channels[] = {"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure"};
    // Right-aligned over a column `width` characters wide, where the file is aligned.
    auto over = [&](std::string name, int width) {
        if (options.aligned && int(name.size()) < width)
            name.insert(0, size_t(width) - name.size(), ' ');
        return name;
    };
    // The widths 10 and 11 are those of the texts "01/03/2026" and "00:00:00.00" that WriteFile
    // puts below.
    std::string line =
        options.dateTimeColumns ? over("Date", 10) + options.delimiter + over("Time", 11) : std::string();
    for (int c = 0; c < numeric; ++c) {
        if (!line.empty())
            line += options.delimiter;
        line += over(c < 7 ? std::string(channels[c]) : "Col_" + std::to_string(c), options.width);
    }
    std::fprintf(file, "%s\n", line.c_str());
}

} // namespace

void Values(const Options& options, std::int64_t row, double* out, int count)
{
    const double t = static_cast<double>(row) / kRate;
    const std::uint64_t s = options.seed;
    // Behaviour changes every few minutes: resting, swimming, diving.
    const std::int64_t bout = static_cast<std::int64_t>(t / 180.0);
    // One hash per 180 s bout, so 7200 consecutive rows share a behaviour: row 7199 is in bout 0,
    // row 7200 in bout 1. No state is carried from row to row.
    const int behaviour = static_cast<int>(Mix(s + static_cast<std::uint64_t>(bout)) % 3);
    const double stroke = behaviour == 0 ? 0.05 : (behaviour == 1 ? 0.6 : 0.35);
    const double pitch = behaviour == 2 ? 0.5 * std::sin(2 * kPi * t / 120.0) : 0.05 * std::sin(t / 30.0);
    const double heading = 2 * kPi * std::fmod(t / 600.0 + 0.1 * std::sin(t / 47.0), 1.0);
    const double flap = std::sin(2 * kPi * 2.5 * t);

    for (int c = 0; c < count; ++c) {
        double v;
        switch (c) {
        case 0: v = -std::sin(pitch) + stroke * 0.3 * flap; break;                                // acc x
        case 1: v = 0.05 * std::sin(t / 7.0) + stroke * 0.1 * std::cos(2 * kPi * 2.5 * t); break; // acc y
        case 2: v = std::cos(pitch) + stroke * flap; break;                                       // acc z
        case 3: v = 30.0 * std::cos(heading) * std::cos(pitch); break;                            // mag x
        case 4: v = 30.0 * std::sin(heading); break;                                              // mag y
        case 5: v = -40.0 + 30.0 * std::sin(pitch); break;                                        // mag z
        // The absolute sine repeats every 120 s, the period of the diving pitch. At t = 60 the
        // pressure peaks at 1813 while the pitch passes through zero, so the body tilts one way
        // going down and the other coming up.
        case 6: v = behaviour == 2 ? 1013.0 + 800.0 * std::fabs(std::sin(2 * kPi * t / 240.0)) : 1013.0; break;
        default: v = std::sin(t * (0.1 + 0.05 * c)) * 10.0; break;
        }
        // Noise amplitude by channel group: Noise lies in [-1, 1), so an acceleration strays at
        // most 0.02 from its smooth value.
        const double scale = c < 3 ? 0.02 : (c < 6 ? 0.5 : (c == 6 ? 0.3 : 0.2));
        out[c] = v + scale * Noise(s, row, c);
    }
}

bool WriteFile(const Options& options, const std::string& path, std::string* error)
{
    const int numeric = options.dateTimeColumns ? options.columns - 2 : options.columns;
    // Checked before the file is opened, so a refused request leaves an existing file untouched.
    if (numeric < 1) {
        if (error)
            *error = "too few columns";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error)
            *error = "cannot open " + path;
        return false;
    }
    for (int i = 0; i < options.startRows; ++i)
        std::fprintf(file, "Synthetic logger file, header line %d\n", i + 1);
    if (options.names)
        WriteNames(file, options, numeric);

    std::vector<double> values(static_cast<size_t>(numeric));
    std::vector<char> buffer(1 << 20);
    size_t used = 0;
    const char d = options.delimiter;
    bool ok = true;
    for (std::int64_t row = 0; row < options.rows && ok; ++row) {
        // Room for a whole row is secured here because nothing below checks the buffer again. With
        // 9 columns of width 10 the bound is 74 * 9 + 64 = 730 bytes. The 64 at the end also
        // covers the note.
        if (buffer.size() - used
            < (64 + static_cast<size_t>(std::max(0, options.width))) * static_cast<size_t>(options.columns) + 64) {
            ok = std::fwrite(buffer.data(), 1, used, file) == used;
            used = 0;
        }
        char* p = buffer.data() + used;
        if (options.dateTimeColumns) {
            // Integer hundredths of a second, cut off rather than rounded: rows 0 to 4 give 0, 2,
            // 5, 7 and 10.
            const std::int64_t centis = row * 100 / 40;
            const std::int64_t seconds = centis / 100;
            // The day wraps to 1 after 28, so the date stays valid for any row; a day is 3456000
            // rows.
            const int day = static_cast<int>(1 + (seconds / 86400) % 28);
            const int hh = static_cast<int>((seconds / 3600) % 24);
            const int mm = static_cast<int>((seconds / 60) % 60);
            const int ss = static_cast<int>(seconds % 60);
            // snprintf returns the 23 characters written without the terminating zero, which the
            // next field then overwrites.
            p += std::snprintf(p, 40, "%02d/03/2026%c%02d:%02d:%02d.%02d%c", day, d, hh, mm, ss,
                               static_cast<int>(centis % 100), d);
        }
        Values(options, row, values.data(), numeric);
        // The value comes on the last row of each group: with sparseEvery 40, on rows 39, 79 and
        // so on.
        const bool slowRow = options.sparseEvery > 0 && row % options.sparseEvery == options.sparseEvery - 1;
        const bool dropout = options.aligned && options.blankEvery > 0 && row % options.blankEvery == 0;
        // Firmware lines: the 1 Hz pair and the fix pair, each where it is.
        const bool second = row % 40 == 39;
        const bool fix = row % 500 == 499;
        // The fix is tested before the 1 Hz pair because a row can be both: 999 is, 499 is only a
        // fix. With 7 numeric columns the lines hold 7 fields on a fix, 5 on a 1 Hz row and 3
        // otherwise.
        const int written = !options.ragged || options.sparse ? numeric
                            : fix                             ? numeric
                            : second                          ? numeric - 2
                                                              : numeric - 4;
        for (int c = 0; c < written; ++c) {
            // On row 499 with 7 numeric columns, fields 3 and 4 are empty and 5 and 6 hold the
            // fix. The fix pair can only be absent here when the line is written whole.
            const bool absent =
                options.ragged && ((c >= numeric - 4 && c < numeric - 2 && !second) || (c >= numeric - 2 && !fix));
            // In ragged mode `sparse` merely selects whole lines; its count and sparseEvery do not
            // decide which fields are empty.
            if (options.ragged ? absent : (c >= numeric - options.sparse && !slowRow)) {
                // A gap of a slower channel: an empty field.
            } else if (dropout && c >= 3 && c < 6) {
                // The magnetometer's place left blank.
                for (int pad = 0; pad < options.width; ++pad)
                    *p++ = ' ';
            } else if (options.aligned) {
                // Right-aligned in its width, as "%10.4f" writes it.
                char number[48];
                const char* end = Put(number, values[static_cast<size_t>(c)], c == 6 ? 2 : 4);
                const int length = static_cast<int>(end - number);
                // A number longer than the width gets no padding and is written in full, pushing
                // the rest of its line to the right.
                for (int pad = length; pad < options.width; ++pad)
                    *p++ = ' ';
                std::memcpy(p, number, static_cast<size_t>(length));
                p += length;
            } else {
                p = Put(p, values[static_cast<size_t>(c)], c == 6 ? 2 : 4);
            }
            *p++ = c + 1 < written ? d : '\n';
        }
        if (options.noteEvery > 0) {
            // The line break just written becomes a delimiter, which opens the note field. Rows
            // without a note therefore end in a delimiter, and the break is added again below.
            p[-1] = d;
            if (row % options.noteEvery == options.noteEvery - 1) {
                const char* note = options.noteBreaks ? "\"seen at\nsurface\"" : "\"seen at surface\"";
                std::memcpy(p, note, std::strlen(note));
                p += std::strlen(note);
            }
            *p++ = '\n';
        }
        used = static_cast<size_t>(p - buffer.data());
    }
    if (ok && used)
        ok = std::fwrite(buffer.data(), 1, used, file) == used;
    // stdio may still hold data, so a full disk can show up only when fclose flushes it.
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok && error)
        *error = "write failed for " + path;
    return ok;
}

// Computes row by row and stores by column. The values are unrounded, whereas WriteFile prints the
// same numbers with 4 decimals (2 for the pressure).
std::vector<std::vector<double>> Columns(const Options& options, int numericColumns)
{
    std::vector<std::vector<double>> columns(static_cast<size_t>(numericColumns));
    for (auto& column : columns)
        column.resize(static_cast<size_t>(options.rows));
    std::vector<double> values(static_cast<size_t>(numericColumns));
    for (std::int64_t row = 0; row < options.rows; ++row) {
        Values(options, row, values.data(), numericColumns);
        for (int c = 0; c < numericColumns; ++c)
            columns[static_cast<size_t>(c)][static_cast<size_t>(row)] = values[static_cast<size_t>(c)];
    }
    return columns;
}

bool FirmwareFix(const Firmware& options, std::int64_t row)
{
    if (options.fixFirst && row == 0)
        return true;
    // Testing fixEvery first avoids a division by zero. The lower bound matters because a negative
    // multiple also leaves remainder 0: with firstFix 50 and fixEvery 20, row 10 would count as a
    // fix. The defaults give rows 12011, 36011 and so on.
    return options.fixEvery > 0 && row >= options.firstFix && (row - options.firstFix) % options.fixEvery == 0;
}

bool WriteFirmwareFile(const Firmware& options, const std::string& path, std::string* error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error)
            *error = "cannot open " + path;
        return false;
    }
    std::fputs("t,ax,ay,az,lat,lon,sats\n", file);
    // Only the seed matters to Values; these options describe no file.
    Options channels;
    channels.seed = options.seed;
    channels.dateTimeColumns = false;
    std::vector<char> buffer(1 << 20);
    size_t used = 0;
    bool ok = true;
    double values[3];
    for (std::int64_t row = 0; row < options.rows && ok; ++row) {
        if (buffer.size() - used < 256) {
            ok = std::fwrite(buffer.data(), 1, used, file) == used;
            used = 0;
        }
        char* p = buffer.data() + used;
        // Three decimals hold the 0.025 s step exactly.
        p = Put(p, double(row) / kRate, 3);
        Values(channels, row, values, 3);
        for (const double value : values) {
            *p++ = ',';
            p = Put(p, value, 4);
        }
        // Other lines end after az with no trailing commas, which makes them four fields long
        // under seven names.
        if (FirmwareFix(options, row)) {
            *p++ = ',';
            // The position drifts by 1e-9 degrees a row, so the sixth decimal moves about once in
            // 1000 rows, or by 24 units between fixes 24000 rows apart.
            p = Put(p, 51.123456 + double(row) * 1e-9, 6);
            *p++ = ',';
            p = Put(p, -4.5 - double(row) * 1e-9, 6);
            *p++ = ',';
            p = Put(p, double(4 + row % 9), 0);
        }
        *p++ = '\n';
        used = size_t(p - buffer.data());
    }
    ok = ok && std::fwrite(buffer.data(), 1, used, file) == used;
    // fclose stands before `ok` so that the file is closed even when a write has failed.
    ok = std::fclose(file) == 0 && ok;
    if (!ok && error)
        *error = "cannot write " + path;
    return ok;
}

namespace {

// Writes `rows` lines made by `line` (into a buffer of room for one line of
// 256 characters), after `head`.
template <typename Line>
bool WriteLines(const std::string& path, const std::string& head, std::int64_t rows, Line line, std::string* error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error)
            *error = "cannot open " + path;
        return false;
    }
    bool ok = std::fputs(head.c_str(), file) >= 0;
    std::vector<char> buffer(1 << 20);
    size_t used = 0;
    for (std::int64_t row = 0; row < rows && ok; ++row) {
        // The room has to hold whatever one call of `line` writes, including the 86-character
        // metadata block that the joined file emits as a single line.
        if (buffer.size() - used < 1024) {
            ok = std::fwrite(buffer.data(), 1, used, file) == used;
            used = 0;
        }
        // `line` writes at the pointer it is given and returns the end of its text, line break
        // included.
        used = size_t(line(row, buffer.data() + used) - buffer.data());
    }
    ok = ok && std::fwrite(buffer.data(), 1, used, file) == used;
    ok = std::fclose(file) == 0 && ok;
    if (!ok && error)
        *error = "cannot write " + path;
    return ok;
}

} // namespace

bool WriteJoinedTagsFile(const JoinedTags& options, const std::string& path, std::string* error)
{
    Options channels;
    channels.seed = options.seed;
    channels.dateTimeColumns = false;
    // With an odd count the second half gets the extra row: 7 rows split into 3 and 4.
    const std::int64_t half = options.rows / 2;
    const std::string first = "Time,Acc_X,Acc_Y,Acc_Z,Depth,Temp,Light";
    const std::string second = first + ",Battery";
    auto line = [&](std::int64_t row, char* p) {
        double values[4];
        Values(channels, row, values, 4);
        p = Put(p, double(row) / kRate, 3);
        for (int c = 0; c < 3; ++c) {
            *p++ = ',';
            p = Put(p, values[c], 4);
        }
        *p++ = ',';
        // Depth is the fourth channel scaled by -40, not a channel of its own; Temp and Light come
        // from the row number alone.
        p = Put(p, -values[3] * 40.0, 2);
        *p++ = ',';
        p = Put(p, 12.5 + 0.5 * std::sin(double(row) / 9000.0), 2);
        *p++ = ',';
        p = Put(p, double(100 + row % 37), 0);
        // Both twins leave the eighth field out of the first half, so their data lines are
        // identical and only the header lines differ.
        if (row >= half) {
            *p++ = ',';
            p = Put(p, 3.9 - double(row) * 1e-8, 3);
        }
        *p++ = '\n';
        return p;
    };
    if (!options.joined)
        return WriteLines(path, second + "\n", options.rows, line, error);
    const std::string tagA = "Tag ID,A17\nFirmware,2.1.3\nRate,40 Hz\n\n" + first + "\n";
    const std::string tagB = "Tag ID,B22\nFirmware,2.1.4\nRate,40 Hz\n\n" + second + "\n";
    // The second file written on after the first, as `cat` joins them.
    return WriteLines(
        path, tagA, options.rows + 1,
        [&](std::int64_t row, char* p) {
            if (row == half) {
                std::memcpy(p, tagB.data(), tagB.size());
                return p + tagB.size();
            }
            return line(row > half ? row - 1 : row, p);
        },
        error);
}

bool WriteAlignedUnitsFile(const AlignedUnits& options, const std::string& path, std::string* error)
{
    Options channels;
    channels.seed = options.seed;
    channels.dateTimeColumns = false;
    const char* const units[] = {"Time (s)", "Acc X [g]", "Acc Y [g]", "Acc Z [g]", "Depth (m)", "Temp [C]"};
    const char* const plain[] = {"Time", "Acc_X", "Acc_Y", "Acc_Z", "Depth", "Temp"};
    const int width = 12;
    std::string names;
    for (int c = 0; c < 6; ++c) {
        const std::string name = options.units ? units[c] : plain[c];
        // Names must fit in the width, as the unsigned subtraction would wrap below zero; the
        // longest here has 9 characters.
        names += std::string(size_t(width) - name.size(), ' ') + name;
    }
    auto right = [&](char* p, double value, int decimals) {
        char text[32];
        const char* end = Put(text, value, decimals);
        const size_t size = size_t(end - text);
        // The text may not exceed 12 characters, for the same reason. No separator is written: the
        // gap between columns is this padding, so a depth such as "-1200.00" gets 4 blanks before
        // it.
        std::memset(p, ' ', size_t(width) - size);
        std::memcpy(p + (size_t(width) - size), text, size);
        return p + width;
    };
    return WriteLines(
        path, names + "\n", options.rows,
        [&](std::int64_t row, char* p) {
            double values[4];
            Values(channels, row, values, 4);
            p = right(p, double(row) / kRate, 3);
            for (int c = 0; c < 3; ++c)
                p = right(p, values[c], 4);
            // Rows 49, 99 and so on. A full width of blanks keeps Temp under its name, so only the
            // position shows which value is absent.
            if (row % 50 == 49) {
                std::memset(p, ' ', size_t(width));
                p += width;
            } else {
                p = right(p, -values[3] * 40.0, 2);
            }
            p = right(p, 12.5 + 0.5 * std::sin(double(row) / 9000.0), 2);
            *p++ = '\n';
            return p;
        },
        error);
}

} // namespace LoggerGenerator
