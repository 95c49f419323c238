// The delimiter detector reads the first lines of every file the user picks
// for "Open Data File", before anything else looks at it. On arbitrary bytes
// it must never crash and must propose a layout the import page can show and
// read; and column names that the data export wrote must come back as they
// were. The first input byte picks the check.
#include "Common/csvcell.h"
#include "FileHandler/delimiterdetector.h"
#include "fuzzfile.h"

#include <QStringList>

namespace {

const int kComma = 1;
const int kSpace = 3;

// The layout proposed for any file holds together: a delimiter of the
// page's list, a start row within the sample, header
// names (one per column, none with a line break; one per field of their
// line, or one more for unnamed row names) only above the data, and never
// a delimiter that the page would refuse as cutting numbers apart;
// and a delimiter or start row picked by hand keeps what was picked.
void CheckLayout(const uint8_t* data, size_t size)
{
    const QString path = WriteScratchFile(data, size);
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    const QStringList& lines = layout.sample;
    if (lines.size() > DelimiterDetector::kMaxSampleLines)
        __builtin_trap();
    if (layout.delimiter < 0 || layout.delimiter >= DelimiterDetector::kDelimiters)
        __builtin_trap();
    if (layout.startRow < 0 || (layout.startRow > lines.size() && !layout.quotedLineBreaks))
        __builtin_trap();
    if (!layout.numbers && (layout.startRow != 0 || layout.headerLine != -1))
        __builtin_trap();
    if ((layout.headerLine < 0) != layout.names.isEmpty())
        __builtin_trap();
    if (layout.headerLine >= 0) {
        if (layout.headerLine >= layout.startRow)
            __builtin_trap();
        // Cut as the reader cuts, quoted fields whole: a name a field (a
        // comment mark or an empty field after the last before them none),
        // and one or two more where the header leaves the row names' column
        // or a date written apart from its time unnamed; a name a column.
        // (Where a text in quotes holds a line break, the names line is a
        // line of the file, not of the sample's records.)
        const int named = layout.quotedLineBreaks ? int(layout.names.size())
                                                  : DelimiterDetector::Fields(lines.at(layout.headerLine),
                                                                              layout.delimiter, layout.trailingDelimiter,
                                                                              layout.blankRuns)
                                                        .size();
        if (layout.names.size() < named - 1 || layout.names.size() > named + 2)
            __builtin_trap();
        if (layout.names.size() != layout.fields)
            __builtin_trap();
    }
    // Aligned columns' places: one a column, in order, never overlapping
    // (numbers printed against each other touch), only between runs of
    // blanks.
    if (!layout.places.empty()) {
        if (layout.delimiter != kSpace || !layout.blankRuns || int(layout.places.size()) != layout.fields)
            __builtin_trap();
        for (size_t j = 0; j < layout.places.size(); ++j) {
            if (layout.places[j].begin > layout.places[j].end
                || (j > 0 && layout.places[j].begin < layout.places[j - 1].end))
                __builtin_trap();
        }
    }
    // Names keep their commas; a line break would make two lines of a file.
    for (const QString& name : layout.names) {
        if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
            __builtin_trap();
    }
    for (int id = 0; id < DelimiterDetector::kDelimiters; ++id) {
        if (!DelimiterDetector::NoNumbersCause(lines, id).startsWith(QLatin1String("no field reads as a number")))
            __builtin_trap();
        const QString cut = DelimiterDetector::CutNumbersCause(lines, id);
        if (!cut.isEmpty() && ((id != kComma && id != kSpace) || layout.delimiter == id))
            __builtin_trap();
        const DelimitedLayout chosen = DelimiterDetector::Propose(path, id, size % 3 ? -1 : int(size % 7));
        if (chosen.delimiter != id || (size % 3 == 0 && chosen.startRow != int(size % 7)))
            __builtin_trap();
        if (chosen.headerLine >= chosen.startRow && chosen.headerLine >= 0)
            __builtin_trap();
    }
}

// Names that a data export wrote in its header line (as spreadsheet-safe
// cells) above lines of numbers come back exactly: one name a line of the
// input, kept when the page would keep it as typed (no separators of any
// delimiter or line breaks, no white space at either end; double quotes
// come back).
void CheckNames(const uint8_t* data, size_t size)
{
    const QStringList typed =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size)).split(QLatin1Char('\n'));
    QStringList names{QStringLiteral("t")};
    for (const QString& name : typed) {
        if (name.isEmpty() || name != name.trimmed() || name.contains(QLatin1Char(','))
            || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\t')) || name.contains(QLatin1Char(';'))
            || name.contains(QLatin1Char(' ')))
            continue;
        names.append(name);
    }
    if (names.size() < 2)
        return; // one column of numbers splits alike at every delimiter
    QStringList header;
    QStringList values;
    for (int j = 0; j < names.size(); ++j) {
        header.append(CsvCell::Text(names.at(j)));
        values.append(QString::number(j + 0.5));
    }
    QString text = header.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (int i = 0; i < 3; ++i)
        text += values.join(QLatin1Char(',')) + QLatin1Char('\n');
    const QByteArray file = text.toUtf8();
    if (file.size() > 60000)
        return; // past the detector's sample
    const QString path = WriteScratchFile(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()));
    const DelimitedLayout layout = DelimiterDetector::Propose(path);
    if (layout.delimiter != kComma || layout.startRow != 1 || layout.headerLine != 0 || layout.names != names)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] & 1)
        CheckNames(data + 1, size - 1);
    else
        CheckLayout(data + 1, size - 1);
    return 0;
}
