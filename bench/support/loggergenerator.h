#ifndef LOGGERGENERATOR_H
#define LOGGERGENERATOR_H

#include <cstdint>
#include <string>
#include <vector>

// Synthetic logger data: a tag on a swimming, diving animal sampled at 40 Hz.
// Columns in the layout of the first import preset: date, time, acc x/y/z (g),
// magnetometer x/y/z, pressure, then further numeric channels. The same seed
// always gives the same numbers.
namespace LoggerGenerator {

struct Options
{
    std::int64_t rows = 1000;
    int columns = 9; // at least 9 with dates, at least 1 without
    char delimiter = '\t';
    std::uint64_t seed = 1;
    bool dateTimeColumns = true; // the first two columns are date and time texts
    int startRows = 0;           // comment lines written before the data
    // Columns aligned as printf "%10.4f" and fixed-width loggers write them:
    // each value right-aligned in `width` characters, a space between
    // columns (so runs of blanks, and blanks before each line's first).
    bool aligned = false;
    int width = 10;
    // Slower channels in the last `sparse` columns (a 1 Hz depth, a GPS fix
    // every few minutes): a value on every `sparseEvery`-th row, an empty
    // field on the others, as pandas and R write a gap.
    int sparse = 0;
    int sparseEvery = 40;
    // Firmware that writes only the fields it has (needs 4 or more numeric
    // columns): the last four are a 1 Hz pair, on every 40th row, and a GPS
    // fix pair, on every 500th (every other one on a 1 Hz row); a line ends
    // where its fields end, so lines come in four lengths, the fix after
    // two empty fields where the 1 Hz pair is absent. With `sparse` too,
    // every line is written whole, the absent fields empty: the same table
    // as pandas writes it.
    bool ragged = false;
    // A line of column names first ("Date", "Time", "Acc_X", ...), in an
    // aligned file each right-aligned over its column.
    bool names = false;
    // In an aligned file, the magnetometer's three channels blank (spaces
    // at their places) on every `blankEvery`-th row, as a sensor that drops
    // out; 0: none.
    int blankEvery = 0;
    // A last column of notes: empty, but on every `noteEvery`-th row a note
    // in quotes, with a line break inside (`noteBreaks`) or a space in its
    // place. 0: no such column.
    int noteEvery = 0;
    bool noteBreaks = true;
};

// Tag firmware that writes "t,ax,ay,az" on most lines and the fix fields
// "lat,lon,sats" after them only on the lines of a GPS fix, under a names
// line that names all seven columns, comma-separated.
struct Firmware
{
    std::int64_t rows = 1000;
    std::uint64_t seed = 1;
    // A fix on every `fixEvery`-th line from line `firstFix` (0-based data
    // lines) on; 0: none.
    std::int64_t fixEvery = 24000;
    std::int64_t firstFix = 12011;
    // A fix on the first data line too, so that the first lines hold one.
    bool fixFirst = false;
};

// Writes the firmware file; false with a message on an I/O failure.
bool WriteFirmwareFile(const Firmware& options, const std::string& path, std::string* error);
// Whether data line `row` of the firmware file is a fix line.
bool FirmwareFix(const Firmware& options, std::int64_t row);

// Two tags' downloads joined end to end (`cat a.csv b.csv`): each a block of
// metadata lines ("Tag ID,A17", "Firmware,2.1.3", "Rate,40 Hz", a blank
// line), a names line and its rows, the second tag with one channel more
// ("Battery"); `rows` in all, half each. Its plain twin (`joined` false)
// holds the same rows under one names line of all eight columns, the first
// half's lines one field short.
struct JoinedTags
{
    std::int64_t rows = 1000;
    std::uint64_t seed = 1;
    bool joined = true;
};
bool WriteJoinedTagsFile(const JoinedTags& options, const std::string& path, std::string* error);

// Columns aligned with blanks as instrument software prints them, 12
// characters wide, each value right-aligned, the depth blank on one line in
// fifty; under names with units that hold blanks ("Time (s)", "Acc X [g]",
// "Depth (m)") or, the plain twin, under names without (`units` false).
struct AlignedUnits
{
    std::int64_t rows = 1000;
    std::uint64_t seed = 1;
    bool units = true;
};
bool WriteAlignedUnitsFile(const AlignedUnits& options, const std::string& path, std::string* error);

// One row of numeric channel values (everything after date and time).
void Values(const Options& options, std::int64_t row, double* out, int count);

// Writes the whole file; false with a message on an I/O failure.
bool WriteFile(const Options& options, const std::string& path, std::string* error);

// The numeric channels as columns, for benchmarks that need a data set in
// memory without a file.
std::vector<std::vector<double>> Columns(const Options& options, int numericColumns);

} // namespace LoggerGenerator

#endif // LOGGERGENERATOR_H
