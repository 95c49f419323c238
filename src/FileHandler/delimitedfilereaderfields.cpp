/*
 * Judges single lines and fields of delimited text: whether a line is a comment or a drawn rule,
 * whether a field hides the start of the next record, and which column a field belongs to by its
 * position. For aligned tables, AlignedPlaces turns one line into column places, and ColumnTexts
 * then sorts the fields of other lines into such places with ColumnOf and TouchingStarts. Column
 * places must be sorted and apart, since they are searched by bisection. Pointer results point
 * into the caller's bytes, so those bytes must outlive them. Nothing is kept between calls.
 */
#include "delimitedfilereaderfields.h"
#include "delimitedfilereader.h"
#include "delimitedfilereaderparts.h"
#include "delimitedfilereaderpieces.h"
#include "delimiterdetector.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

// Decides by what follows the '#', since a header or data line may start with one too. A delimiter
// of '\0' means none is known, and then only white space ends the token.
bool DelimitedFileReader::CommentLine(const char* begin, const char* end, char delimiter)
{
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin == end || *begin != '#')
        return false;
    const char* token = begin + 1;
    while (token != end && *token != ' ' && *token != '\t' && *token != '\r' && *token != '\n'
           && (delimiter == '\0' || *token != delimiter))
        ++token;
    // A bare '#' is a comment when the line ends there or a blank follows, but not when the
    // delimiter follows: with a comma, "#,x,y" has '#' as its first field. A space delimiter is
    // excepted, because "# text" would otherwise never count as a comment.
    if (token == begin + 1)
        return token == end || *token != delimiter || delimiter == ' ';
    // Text directly after the '#' makes a comment unless WhatIsNoNumber classes the token as a
    // marker.
    return TextNumber::WhatIsNoNumber(begin, token) != TextNumber::NoNumber::kMarker;
}

// Looks for a record that was cut inside a number and runs straight into the next one. The
// candidate is the tail of the field, as wide as the line's first field: with "2024-01-01" first,
// "3.52024-01-02" leaves "3.5" as the cut number and "2024-01-02" as the candidate. Returns where
// the candidate starts, or null as soon as one test fails.
const char* DelimitedFileReader::GluedRecordStart(const char* firstBegin, const char* firstEnd, const char* begin,
                                                  const char* end, bool decimalCommas)
{
    const std::ptrdiff_t width = firstEnd - firstBegin;
    // The field must be longer than the first field, so that at least one character of the cut
    // number remains before the candidate.
    if (width <= 0 || end - begin <= width)
        return nullptr;
    const char* start = end - width;
    // What stands before the next record: the start of a number, cut.
    for (const char* c = begin; c != start; ++c) {
        if (!((*c >= '0' && *c <= '9') || *c == '-' || *c == '+' || *c == '.' || (decimalCommas && *c == ',')))
            return nullptr;
    }
    // Glued, the field reads as no number, as the file writes numbers (a
    // decimal comma is one where the file's commas are read: "-12,6" is a
    // number of a line with a field more, not two records); the next
    // record's first field is written as the line's own: a digit where it
    // has one, its other characters the same.
    if (TextNumber::ReadWritten(begin, end, 0, decimalCommas).number)
        return nullptr;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::ptrdiff_t k = 0; k < width; ++k) {
        const char a = firstBegin[k];
        const char b = start[k];
        if (digit(a) != digit(b) || (!digit(a) && a != b))
            return nullptr;
    }
    // Sorts a text into number (1), no number but of the digits kind (2), or other (0). Both texts
    // must share a kind other than 0, so a matching layout of plain words is not enough.
    auto kind = [&](const char* from, const char* to) {
        if (TextNumber::ReadWritten(from, to, 0, decimalCommas).number)
            return 1;
        return TextNumber::WhatIsNoNumber(from, to) == TextNumber::NoNumber::kDigits ? 2 : 0;
    };
    const int first = kind(firstBegin, firstEnd);
    return first != 0 && kind(start, end) == first ? start : nullptr;
}

// Accepts a line made only of rule characters and blanks, with at least three rule characters in a
// row somewhere. The characters may be mixed, so "-+-" counts as three, while "-- --" fails
// because a blank starts the run anew.
bool DelimitedFileReader::SeparatorLine(const char* begin, const char* end)
{
    int run = 0;
    int longest = 0;
    for (const char* p = begin; p != end; ++p) {
        const char c = *p;
        if (c == '-' || c == '=' || c == '_' || c == '*' || c == '~' || c == '+') {
            longest = std::max(longest, ++run);
            continue;
        }
        run = 0;
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return longest >= 3;
}

bool DelimitedFileReader::SeparatorLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    return SeparatorLine(bytes.constData(), bytes.constData() + bytes.size());
}

bool DelimitedFileReader::CommentLine(const QString& line, const QString& delimiter)
{
    const QByteArray bytes = line.toUtf8();
    const QByteArray mark = delimiter.toUtf8();
    // A delimiter that is empty or longer than one byte in UTF-8 cannot be compared with a single
    // char, so it is passed as '\0', none.
    return CommentLine(bytes.constData(), bytes.constData() + bytes.size(), mark.size() == 1 ? mark.at(0) : '\0');
}

QStringList DelimitedFileReader::FieldTexts(const QString& line, const QString& delimiter, bool trailing,
                                            bool blankRuns)
{
    return LineSplitter(delimiter, 0, true, trailing, blankRuns).Texts(line);
}

std::vector<DelimitedFileReader::Place> DelimitedFileReader::FieldPlaces(const QString& line, const QString& delimiter,
                                                                         bool trailing, bool blankRuns)
{
    const LineSplitter splitter(delimiter, 0, true, trailing, blankRuns);
    const QByteArray bytes = line.toUtf8();
    // Room for one field more than there are bytes: a line of n one-byte delimiters has n + 1
    // fields, and an empty line still gets one slot. The vector is cut to the real count
    // afterwards.
    std::vector<Place> places(static_cast<size_t>(bytes.size()) + 1);
    const int count =
        splitter.FieldPlaces(bytes.constData(), bytes.constData() + bytes.size(), places.data(), int(places.size()));
    places.resize(static_cast<size_t>(count));
    return places;
}

// Assigns each field a column of its own, strictly from left to right, and writes the indexes to
// `at`, which needs room for `count` entries. On false, `at` may be partly filled.
bool DelimitedFileReader::PlaceFields(const Place* fields, int count, const std::vector<Place>& columns, int* at)
{
    int previous = -1;
    for (int k = 0; k < count; ++k) {
        const Place& field = fields[k];
        // The first column that ends past the field's start, and those
        // after it that start before its end: the columns it stands in.
        const auto first = std::partition_point(columns.begin(), columns.end(),
                                                [&](const Place& column) { return column.end <= field.begin; });
        int best = -1;
        int most = 0;
        for (auto column = first; column != columns.end() && column->begin < field.end; ++column) {
            const int overlap = std::min(column->end, field.end) - std::max(column->begin, field.begin);
            // The strict comparison leaves a tie with the left column. With columns [0,5) and
            // [8,12), a field at [4,10) overlaps them by 1 and 2 characters and goes to the
            // second.
            if (overlap > most) {
                most = overlap;
                best = int(column - columns.begin());
            }
        }
        if (best < 0) {
            // Between two columns' places: the nearer one.
            const int right = first == columns.end() ? -1 : int(first - columns.begin());
            const int left = int(first - columns.begin()) - 1;
            // INT_MAX stands for a missing neighbour, so the other side wins. With columns [0,5)
            // and [8,12), a field at [6,7) is 1 away from both, and the tie goes left.
            const int toRight = right < 0 ? INT_MAX : columns[size_t(right)].begin - field.end;
            const int toLeft = left < 0 ? INT_MAX : field.begin - columns[size_t(left)].end;
            best = toLeft <= toRight ? left : right;
        }
        // Two fields in one column, or a step back, mean the line does not fit these columns. With
        // no columns, best is -1 and equals the initial previous, so the first field is refused
        // here too.
        if (best <= previous)
            return false;
        at[k] = previous = best;
    }
    return true;
}

namespace {

// Where a field is numbers with decimals written against each other at a
// sign (fixed widths filled: "12.500-100.000", "-20.000-699.125-100.000"):
// the starts of the numbers after the first, or none.
std::vector<const char*> TouchingStarts(const char* begin, const char* end)
{
    std::vector<const char*> starts;
    const char* part = begin;
    // A piece counts only if it has a decimal mark or an exponent, which keeps dates such as
    // "2024-01-02" and plain ranges such as "10-20" whole.
    auto number = [](const char* from, const char* to) {
        bool mark = false;
        for (const char* c = from; c != to; ++c)
            mark = mark || *c == '.' || *c == ',' || *c == 'e' || *c == 'E';
        return mark && TextNumber::ReadWritten(from, to, 0, true).number;
    };
    for (const char* c = begin + 1; c < end; ++c) {
        // A sign cuts only after a digit or a point, so the sign in "1.5e-3" stays with its
        // exponent. The loop starts at the second character because a leading sign belongs to the
        // first number.
        if ((*c != '-' && *c != '+') || !((c[-1] >= '0' && c[-1] <= '9') || c[-1] == '.'))
            continue;
        if (!number(part, c))
            continue;
        starts.push_back(c);
        part = c;
    }
    // All or nothing: if the rest after the last cut is no number, the earlier cuts are dropped as
    // well and the field stays whole.
    if (starts.empty() || !number(part, end))
        return {};
    return starts;
}

// The column of `columns` whose place holds most of [begin, end), else the
// nearest; -1 where there are none.
int ColumnOf(const std::vector<DelimitedFileReader::Place>& columns, int begin, int end, int* overlapping)
{
    using Place = DelimitedFileReader::Place;
    *overlapping = 0;
    if (columns.empty())
        return -1;
    // The first column that ends past the field's start, and those after it
    // that start before its end: the columns it stands in (sorted, apart).
    const auto first =
        std::partition_point(columns.begin(), columns.end(), [&](const Place& column) { return column.end <= begin; });
    int best = -1;
    int most = 0;
    for (auto column = first; column != columns.end() && column->begin < end; ++column) {
        const int overlap = std::min(column->end, end) - std::max(column->begin, begin);
        // A place of zero width overlaps nothing; it is left out of the count and falls through to
        // the nearest column below.
        if (overlap <= 0)
            continue;
        ++*overlapping;
        if (overlap > most) {
            most = overlap;
            best = int(column - columns.begin());
        }
    }
    if (best >= 0)
        return best;
    // Between two columns' places: the nearer one.
    const int right = first == columns.end() ? -1 : int(first - columns.begin());
    const int left = int(first - columns.begin()) - 1;
    const int toRight = right < 0 ? INT_MAX : columns[size_t(right)].begin - end;
    const int toLeft = left < 0 ? INT_MAX : begin - columns[size_t(left)].end;
    return toLeft <= toRight ? left : right;
}

} // namespace

bool DelimitedFileReader::ColumnTexts(const char* begin, const char* end, const std::vector<Place>& columns,
                                      std::vector<Span>* texts)
{
    const LineSplitter splitter(QStringLiteral(" "), 0, true, false, true);
    std::vector<FieldSpan> fields;
    return ColumnTexts(splitter, begin, end, columns, texts, &fields);
}

// Fills one span per column; a null `first` marks a column without text. Taking the splitter and
// scratch vector from the caller lets them be reused over many lines. On false, `texts` may be
// partly filled.
bool DelimitedFileReader::ColumnTexts(const LineSplitter& splitter, const char* begin, const char* end,
                                      const std::vector<Place>& columns, std::vector<Span>* texts,
                                      std::vector<FieldSpan>* scratch)
{
    texts->assign(columns.size(), Span{nullptr, nullptr});
    std::vector<FieldSpan>& fields = *scratch;
    splitter.FieldSpansAt(begin, end, &fields);
    int last = -1;
    auto put = [&](int column, const char* from, const char* to) {
        // Columns may repeat but not go back. Fields landing in the same column are joined into
        // one span from the first one's start to the last one's end, blanks between them included,
        // so a text of several words stays together. PlaceFields refuses such a line instead.
        if (column < last)
            return false;
        Span& text = (*texts)[size_t(column)];
        if (!text.first)
            text.first = from;
        text.second = to;
        last = column;
        return true;
    };
    for (const FieldSpan& field : fields) {
        int overlapping = 0;
        const int column = ColumnOf(columns, field.place.begin, field.place.end, &overlapping);
        if (column < 0)
            return false;
        // A field is cut only where it reaches into more than one column; touching numbers within
        // a single column stay one text.
        const std::vector<const char*> starts =
            overlapping > 1 ? TouchingStarts(field.begin, field.end) : std::vector<const char*>();
        if (starts.empty()) {
            if (!put(column, field.begin, field.end))
                return false;
            continue;
        }
        // Numbers touching: each in its own column (ASCII, so bytes are
        // characters).
        const char* from = field.begin;
        // Runs once more than there are cuts, the last piece ending at the field's end.
        // "12.500-100.000" at 0 with columns [0,6) and [6,14) gives pieces at [0,6) and [6,14),
        // one for each column.
        for (size_t k = 0; k <= starts.size(); ++k) {
            const char* to = k < starts.size() ? starts[k] : field.end;
            const int at = field.place.begin + int(from - field.begin);
            int ignored = 0;
            if (!put(ColumnOf(columns, at, at + int(to - from), &ignored), from, to))
                return false;
            from = to;
        }
    }
    return true;
}

// Derives column places from a line itself. Touching numbers are cut wherever they occur, as there
// are no columns yet to test a field against.
std::vector<DelimitedFileReader::Place> DelimitedFileReader::AlignedPlaces(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    const LineSplitter splitter(QStringLiteral(" "), 0, true, false, true);
    std::vector<FieldSpan> fields;
    splitter.FieldSpansAt(bytes.constData(), bytes.constData() + bytes.size(), &fields);
    std::vector<Place> places;
    for (const FieldSpan& field : fields) {
        const std::vector<const char*> starts = TouchingStarts(field.begin, field.end);
        const char* from = field.begin;
        for (size_t k = 0; k <= starts.size(); ++k) {
            const char* to = k < starts.size() ? starts[k] : field.end;
            const int at = field.place.begin + int(from - field.begin);
            // An uncut field keeps the splitter's place, since its text may hold characters of
            // several bytes, where a width taken from byte pointers would be too large.
            places.push_back(starts.empty() ? field.place : Place{at, at + int(to - from)});
            from = to;
        }
    }
    return places;
}

// Returns one entry per column, a null string where the line has no text for it, or an empty list
// when the line does not fit the columns.
QStringList DelimitedFileReader::ColumnTexts(const QString& line, const std::vector<Place>& columns)
{
    // The spans point into these bytes, so they must stay alive until the loop below has decoded
    // them.
    const QByteArray bytes = line.toUtf8();
    std::vector<Span> texts;
    if (!ColumnTexts(bytes.constData(), bytes.constData() + bytes.size(), columns, &texts))
        return QStringList();
    QStringList placed;
    for (const Span& text : texts)
        placed.append(text.first ? TextNumber::Decode(text.first, text.second) : QString());
    return placed;
}

QString DelimitedFileReader::GetDelimiterName(int id)
{
    switch (id) {
    case 0: return QStringLiteral("Tabulated");
    case 1: return QStringLiteral("Comma Seperated (CSV)");
    case 2: return QStringLiteral("Semicolon");
    case 3: return QStringLiteral("Space");
    default: return QString();
    }
}

// Uses the same ids as GetDelimiterName, so a new delimiter needs a case in both. An unknown id
// gives a null string.
QString DelimitedFileReader::GetDelimiter(int id)
{
    switch (id) {
    case 0: return QStringLiteral("\t");
    case 1: return QStringLiteral(",");
    case 2: return QStringLiteral(";");
    case 3: return QStringLiteral(" ");
    default: return QString();
    }
}
