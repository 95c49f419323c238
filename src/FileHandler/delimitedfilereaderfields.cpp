#include "delimitedfilereaderfields.h"
#include "delimitedfilereader.h"
#include "delimitedfilereaderparts.h"
#include "delimitedfilereaderpieces.h"
#include "delimiterdetector.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <vector>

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
    if (token == begin + 1)
        return token == end || *token != delimiter || delimiter == ' ';
    return TextNumber::WhatIsNoNumber(begin, token) != TextNumber::NoNumber::kMarker;
}

const char* DelimitedFileReader::GluedRecordStart(const char* firstBegin, const char* firstEnd, const char* begin,
                                                  const char* end, bool decimalCommas)
{
    const std::ptrdiff_t width = firstEnd - firstBegin;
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
    auto kind = [&](const char* from, const char* to) {
        if (TextNumber::ReadWritten(from, to, 0, decimalCommas).number)
            return 1;
        return TextNumber::WhatIsNoNumber(from, to) == TextNumber::NoNumber::kDigits ? 2 : 0;
    };
    const int first = kind(firstBegin, firstEnd);
    return first != 0 && kind(start, end) == first ? start : nullptr;
}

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
    std::vector<Place> places(static_cast<size_t>(bytes.size()) + 1);
    const int count =
        splitter.FieldPlaces(bytes.constData(), bytes.constData() + bytes.size(), places.data(), int(places.size()));
    places.resize(static_cast<size_t>(count));
    return places;
}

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
            if (overlap > most) {
                most = overlap;
                best = int(column - columns.begin());
            }
        }
        if (best < 0) {
            // Between two columns' places: the nearer one.
            const int right = first == columns.end() ? -1 : int(first - columns.begin());
            const int left = int(first - columns.begin()) - 1;
            const int toRight = right < 0 ? INT_MAX : columns[size_t(right)].begin - field.end;
            const int toLeft = left < 0 ? INT_MAX : field.begin - columns[size_t(left)].end;
            best = toLeft <= toRight ? left : right;
        }
        if (best <= previous)
            return false;
        at[k] = previous = best;
    }
    return true;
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
