#include "delimiterdetector.h"
#include "delimiterdetectorparts.h"

#include "Common/csvcell.h"
#include "delimitedfilereader.h"
#include "textnumber.h"

#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>

using namespace DetectorParts;

namespace {

// A header name the page keeps as it stands, as a column of this reading:
// no separator of another reading inside it, unless its writer put it in
// quotes ("Lat, deg").
bool CleanName(const QString& field)
{
    const QString name = Content(field.trimmed()).trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return false;
    if (IsQuoted(field))
        return true;
    for (const QChar c : {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')}) {
        if (name.contains(c))
            return false;
    }
    return true;
}

QString HeaderName(QString name, int column)
{
    name = name.trimmed();
    // Quoted as the program's own exports write a name, spreadsheet guard,
    // doubled quotes, commas and blanks inside the quotes and all; an empty
    // name in quotes is the empty name a column had.
    const bool quoted = IsQuoted(name);
    if (quoted)
        name = CsvCell::QuotedText(name.mid(1, name.size() - 2));
    // A line break would make the name two lines of every file it goes to.
    if ((name.isEmpty() && !quoted) || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return QStringLiteral("Col_") + QString::number(column + 1);
    return name;
}

// A names line as numpy's savetxt and many loggers write it, after a
// comment mark ("# Depth Lat Temp", "#Depth,Lat"): its names without it.
QStringList WithoutCommentMark(QStringList names)
{
    if (names.isEmpty())
        return names;
    const QString first = names.first().trimmed();
    if (first == QLatin1String("#"))
        names.removeFirst();
    else if (first.startsWith(QLatin1Char('#')) && first.size() > 1 && !IsQuoted(first))
        names.first() = first.mid(1).trimmed();
    return names;
}

// A line of units under the names: every field empty or a unit, which is
// short ("s", "m", "hPa", "degC") or written with a sign no name needs
// ("°C", "m/s", "(m)", "hh:mm:ss", "%").
bool UnitsLine(const QStringList& fields)
{
    bool any = false;
    for (const QString& field : fields) {
        const QString text = Content(field).trimmed();
        if (text.isEmpty())
            continue;
        if (TextNumber::WhatIsNoNumber(text) != TextNumber::NoNumber::kWord)
            return false;
        const bool sign = std::any_of(text.begin(), text.end(), [](QChar c) {
            return !c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char(' ');
        });
        if (text.size() > 4 && !sign)
            return false;
        any = true;
    }
    return any;
}

// The names line of the lines above the data, given the lowest of them that
// differs from the data in kind: that line, unless the one right above it
// differs so too and both hold only words, when the lower one is a units
// line under the names ("s;m;°C").
int NamesLine(const SplitLines& split, int lowest, const QVector<Kind>& kinds, bool commas)
{
    const int at = split.nonBlank.indexOf(lowest);
    if (at <= 0)
        return lowest;
    const int upper = split.nonBlank.at(at - 1);
    if (upper + 1 != lowest)
        return lowest;
    const QStringList& above = split.fields.at(upper);
    const QStringList& below = split.fields.at(lowest);
    if (above.size() == below.size() && WordOverData(above, kinds, commas) && OnlyWords(above, commas)
        && UnitsLine(below))
        return upper;
    return lowest;
}

} // namespace

namespace DetectorParts {

// The names of a line of names: its fields without a comment mark in
// front, and without the empty one a delimiter ending it makes.
QStringList NamesOf(const QStringList& fields)
{
    QStringList names = WithoutCommentMark(fields);
    if (!names.isEmpty() && Content(names.last()).trimmed().isEmpty())
        names.removeLast();
    return names;
}

// A line of more fields than the columns, as an unquoted text that holds the
// delimiter writes it ("turned, then dived"; R's write.table without quotes
// of "Dive start" between spaces), as the reader places it
// (DelimitedFileReader's LineSplitter::JoinText): the fields from a column of
// text on joined into that column (each joined field a word), at the first
// such column after which every field fits its column (no word in a column
// of numbers or of dates and times). Empty where no column places them.
QStringList Joined(const QStringList& fields, const QVector<Kind>& kinds, int count, bool commas, int id)
{
    const int extra = int(fields.size()) - count;
    if (extra <= 0)
        return QStringList();
    const QString delimiter = DelimitedFileReader::GetDelimiter(id);
    for (int t = 0; t < count && t < kinds.size(); ++t) {
        if (kinds.at(t) != Kind::kText)
            continue;
        // A joined field is a word ("then dived"), never a number cut from
        // its neighbours.
        bool fit = true;
        for (int k = t + 1; k <= t + extra && fit; ++k)
            fit = KindOf(fields.at(k), commas) == Kind::kText;
        for (int j = t + 1; j < count && fit; ++j)
            fit =
                j < kinds.size() && (kinds.at(j) == Kind::kText || KindOf(fields.at(j + extra), commas) != Kind::kText);
        if (!fit)
            continue;
        QStringList placed = fields.mid(0, t);
        placed.append(fields.mid(t, extra + 1).join(delimiter));
        placed += fields.mid(t + extra + 1);
        return placed;
    }
    return QStringList();
}

// Where a names line names the columns, it sets how many there are: the
// first line of two or more names (each a word) right above a line that
// holds a number (lines of missing samples and a units line between them
// aside), where it names more columns than the data's common field count
// `fields` (a logger that writes only the fields it has: the fast ones on
// most lines, its 1 Hz and GPS fields on some, perhaps on none of the lines
// sampled), unless more lines below it hold digits past its names than
// within them, or fewer where a
// column of text places the fields of every longer line (Joined). That
// line, its number of names into *count; -1 where no names line sets the
// count.
int NamesSettingCount(const SplitLines& split, int fields, bool commas, int id, bool runs, int* count)
{
    const QVector<int>& nonBlank = split.nonBlank;
    for (int k = 0; k < nonBlank.size() && nonBlank.at(k) < split.head; ++k) {
        const QStringList names = NamesOf(split.fields.at(nonBlank.at(k)));
        // Between blanks a names line is one of names that hold no other
        // delimiter (a comma line's quoted names cut at their blanks are
        // none).
        const bool words = names.size() >= 2 && std::all_of(names.begin(), names.end(), [&](const QString& name) {
                               return KindOf(name, commas) == Kind::kText && (id != kSpace || CleanName(name));
                           });
        auto holdsNumber = [&](int at) {
            const QStringList& line = split.fields.at(nonBlank.at(at));
            return std::any_of(line.begin(), line.end(),
                               [&](const QString& field) { return KindOf(field, commas) == Kind::kNumber; });
        };
        // Past the first two lines of numbers the data has started.
        if (!words && k + 1 < nonBlank.size() && holdsNumber(k) && holdsNumber(k + 1))
            return -1;
        if (!words)
            continue;
        int below = k + 1;
        while (below < nonBlank.size()
               && (split.markers.at(nonBlank.at(below)) || UnitsLine(split.fields.at(nonBlank.at(below)))))
            ++below;
        if (below >= nonBlank.size())
            return -1;
        if (!holdsNumber(below))
            continue;
        if (names.size() < fields) {
            // Fewer names than the common count: they set it where the
            // lines right below them are mostly of their count (longer
            // lines further on are rows of a block below whose names line
            // the sample missed, or told), or where lines of their count
            // hold numbers and a column of text places the fields of every
            // longer line (a comment with commas on most lines). A names
            // line one short over lines all one longer names them after
            // row names (UnnamedColumns).
            QVector<int> data;
            for (int m = below; m < nonBlank.size(); ++m)
                data.append(nonBlank.at(m));
            const QVector<Kind> kinds = ColumnKinds(split, data, names.size(), commas);
            int exact = 0;
            int exactBelow = 0;
            int longerBelow = 0;
            bool placed = true;
            for (const int i : data) {
                const QStringList& line = split.fields.at(i);
                const bool head = i < split.head;
                if (line.size() == names.size() && HoldsDigit(line, 0)) {
                    ++exact;
                    exactBelow += head ? 1 : 0;
                } else if (line.size() > names.size() && Joined(line, kinds, names.size(), commas, id).isEmpty()) {
                    placed = false;
                    longerBelow += head && HoldsDigit(line, names.size()) ? 1 : 0;
                }
            }
            if (exact == 0 || (!placed && exactBelow <= longerBelow))
                return -1;
            *count = names.size();
            return nonBlank.at(k);
        }
        if (names.size() == fields)
            return -1;
        int within = 0;
        int past = 0;
        for (int m = below; m < nonBlank.size(); ++m) {
            const QStringList& line = split.fields.at(nonBlank.at(m));
            if (line.size() > names.size() && HoldsDigit(line, names.size()))
                ++past;
            else if (line.size() > fields && HoldsDigit(line, fields))
                ++within;
        }
        // Directly above the data, a line of names sets the count whatever
        // the sample holds: a fix once in 36,000 lines is rarely in it.
        // Lines with digits past its names are another layout; between runs
        // of blanks a name may itself hold one ("Depth (m)"), so there the
        // lines must show the further columns (or the names line cut at the
        // data's places names them, AlignedColumns).
        if ((past > 0 && past >= within) || (within == 0 && id == kSpace && runs))
            return -1;
        *count = names.size();
        return nonBlank.at(k);
    }
    return -1;
}

} // namespace DetectorParts

namespace {

// A names line as the program's own writers write it (ExportSink::NameCell),
// and as R's write.csv does: a name that reads as a number, a marker or a
// date ("10", "NA") stands in quotes over bare data. Such a field, over a
// column whose fields below it are bare, differs from the data in kind, as
// R and pandas take it; over a column quoted throughout (a logger that
// quotes every value) it is data as before, and so is a line with a bare
// number or date beside it. A line with no line below it (the names of a
// file without rows) is a names line when every field is a word, empty or
// in quotes, one of them a quoted name of that kind.
bool QuotedNameOverData(const SplitLines& split, int k, bool commas)
{
    const QVector<int>& nonBlank = split.nonBlank;
    const QStringList& fields = split.fields.at(nonBlank.at(k));
    const bool last = k + 1 == nonBlank.size();
    bool named = false;
    for (int j = 0; j < fields.size(); ++j) {
        const QString& field = fields.at(j);
        const bool quoted = IsQuoted(field);
        // An empty or blank name is written in quotes too ("", " "), as no
        // data line of bare fields writes a missing sample.
        const bool blankName = quoted && Content(field.trimmed()).trimmed().isEmpty();
        const Kind kind = KindOf(field, commas);
        // A bare number or date beside it makes the line data that quotes
        // only what holds its delimiter ("1,013.25" between commas).
        if (!quoted) {
            if (kind != Kind::kText && kind != Kind::kEmpty)
                return false;
            continue;
        }
        if (kind == Kind::kText && !blankName)
            continue;
        if (last) {
            named = true;
            continue;
        }
        // The first field below it in its column tells how the data is written.
        for (int m = k + 1; m < nonBlank.size(); ++m) {
            const QStringList& below = split.fields.at(nonBlank.at(m));
            if (j >= below.size() || below.at(j).trimmed().isEmpty())
                continue;
            named = named || !IsQuoted(below.at(j));
            break;
        }
    }
    return named;
}

// A title stands above the names line whatever it holds: "Tag 17" over
// "Behaviour Depth" reads as a row of a word and a number. Within the first
// kTitleLines lines below the top, a line of words alone, of the data's
// field count, with a word over a column of numbers or of dates and times,
// is the names line, and the lines above it are titles: that line, with the
// data from the line after it, or -1.
const int kTitleLines = 3;

int NamesBelowTitles(const SplitLines& split, Reading* r, const QVector<Kind>& kinds)
{
    const QVector<int>& nonBlank = split.nonBlank;
    for (int k = 1; k <= kTitleLines && k + 1 < nonBlank.size() && nonBlank.at(k) < split.head; ++k) {
        const QStringList& fields = split.fields.at(nonBlank.at(k));
        const bool words = std::all_of(fields.begin(), fields.end(),
                                       [&](const QString& field) { return KindOf(field, r->commas) == Kind::kText; });
        if (words && fields.size() == r->fields && WordOverData(fields, kinds, r->commas)) {
            r->startRow = nonBlank.at(k) + 1;
            return nonBlank.at(k);
        }
    }
    return -1;
}

// A line that names the columns: two or more words, as many as the
// columns, or the line that set their count.
bool NamesShape(const QStringList& fields, const Reading& r)
{
    const QStringList names = NamesOf(fields);
    return names.size() >= 2 && OnlyWords(names, r.commas)
           && (names.size() == r.fields || names.size() + 1 == r.fields || r.namesSet);
}

bool HoldsNumberKind(const QStringList& fields, bool commas)
{
    return std::any_of(fields.begin(), fields.end(),
                       [&](const QString& field) { return KindOf(field, commas) == Kind::kNumber; });
}

// Whether the line after line k of the head (its next with fields) fits
// the columns: a line of their kinds, no number past the last.
bool NextFits(const SplitLines& split, int k, const QVector<Kind>& kinds, const Reading& r)
{
    const QVector<int>& nonBlank = split.nonBlank;
    if (k + 1 >= nonBlank.size() || nonBlank.at(k + 1) >= split.head)
        return false;
    const QStringList& fields = split.fields.at(nonBlank.at(k + 1));
    return HoldsNumberKind(fields, r.commas) && !WordOverData(fields, kinds, r.commas)
           && !Misfit(fields, kinds, r.fields, r.commas);
}

} // namespace

namespace DetectorParts {

// Where the data starts (the first line of the head that fits the columns,
// after the titles and the names) and the names line above it, or -1. With
// a start row picked by hand, the names are on the line above it where that
// differs from the data in kind.
int FindStart(const SplitLines& split, Reading* r, const QVector<Kind>& kinds, int forcedStart)
{
    int lowest = -1; // the lowest line above the data that differs from it in kind
    if (forcedStart < 0) {
        // Titles and the names line stand above the first line that fits
        // the columns; a shorter line above a names line is a title too
        // (one "Logger export" over a column of words), one below it the
        // first record.
        const QVector<int>& nonBlank = split.nonBlank;
        for (int k = 0; k + 1 < nonBlank.size() && nonBlank.at(k) < split.head; ++k) {
            const int i = nonBlank.at(k);
            QStringList fields = split.fields.at(i);
            // A first record whose text holds the delimiter ("dive up" in
            // aligned columns) is a record, as the reader reads it.
            if (fields.size() > r->fields) {
                const QStringList joined = Joined(fields, kinds, r->fields, r->commas, r->id);
                if (!joined.isEmpty())
                    fields = joined;
            }
            const bool other = WordOverData(fields, kinds, r->commas) || QuotedNameOverData(split, k, r->commas);
            if (other || Misfit(fields, kinds, r->fields, r->commas)) {
                // The first data line is judged as any other: a rare line
                // with a number right under the names line (a longer line,
                // a glued record, "error,14.5") over lines that fit the
                // columns is the first record, not a title.
                if (lowest >= 0 && lowest + 1 <= i && NamesShape(split.fields.at(lowest), *r)
                    && HoldsNumberKind(fields, r->commas) && NextFits(split, k, kinds, *r))
                    break;
                r->startRow = i + 1;
                lowest = other ? i : -1;
            } else if (fields.size() >= r->fields || (r->namesAt >= 0 && i > r->namesAt)) {
                // Below a names line that set the count, a shorter line
                // is the first record.
                break;
            }
        }
        if (nonBlank.size() == 1 && nonBlank.first() < split.head && QuotedNameOverData(split, 0, r->commas)) {
            r->startRow = nonBlank.first() + 1;
            lowest = nonBlank.first();
        }
        if (lowest < 0)
            lowest = NamesBelowTitles(split, r, kinds);
    } else {
        r->startRow = forcedStart;
        for (const int i : split.nonBlank) {
            if (i < forcedStart && i < split.head)
                lowest = i;
        }
        if (lowest >= 0 && !WordOverData(split.fields.at(lowest), kinds, r->commas)
            && !QuotedNameOverData(split, split.nonBlank.indexOf(lowest), r->commas))
            lowest = -1;
    }
    return lowest < 0 ? -1 : NamesLine(split, lowest, kinds, r->commas);
}

} // namespace DetectorParts

namespace {

// Whether the first column holds row names as R's write.table and print()
// and pandas' to_string() write them: distinct, and whole numbers or no
// numbers at all.
bool RowNames(const Reading& r)
{
    QSet<QString> seen;
    for (const QStringList& fields : r.data) {
        if (fields.isEmpty())
            return false;
        const QString first = Content(fields.first().trimmed()).trimmed();
        if (seen.contains(first) || first.contains(QLatin1Char('.')) || first.contains(QLatin1Char(',')))
            return false;
        seen.insert(first);
    }
    return !seen.isEmpty();
}

// How the names of line `names` stand over the columns: the number of
// leading columns they leave unnamed, or -1 where they do not fit. A name a
// column; or fewer, named from the right, where the columns left unnamed
// hold no number (a date and a time written apart under one name, R's
// write.table of a date-time column), or one fewer over row names.
int UnnamedColumns(const QStringList& names, const Reading& r)
{
    const int short_ = r.fields - names.size();
    if (short_ == 0)
        return 0;
    if (short_ < 0 || r.fields < 2)
        return -1;
    const bool rowNames = RowNames(r);
    if (short_ == 1 && rowNames)
        return 1;
    // Dates and times written apart under one name, after row names or not,
    // under a line of names (one name over a line of columns names nothing).
    bool apart = names.size() >= 2 && short_ <= 2 && OnlyWords(names, r.commas);
    for (int j = 0; j < short_ && apart; ++j)
        apart = (j < r.kinds.size() && r.kinds.at(j) == Kind::kDigits) || (j == 0 && rowNames);
    return apart ? short_ : -1;
}

} // namespace

namespace DetectorParts {

// The names line names the columns: a name a column, or fewer over columns
// of no number or row names (UnnamedColumns).
void NameColumns(const SplitLines& split, int namesLine, Reading* r)
{
    if (namesLine < 0)
        return;
    QStringList names = WithoutCommentMark(split.fields.at(namesLine));
    // A byte order mark in front of the line is no part of its first name
    // (a second file joined on starts with one).
    if (!names.isEmpty() && names.first().startsWith(QChar(0xFEFF)))
        names.first().remove(0, 1);
    // A names line that ends with the delimiter where the data lines do not.
    if (names.size() == r->fields + 1 && Content(names.last()).trimmed().isEmpty())
        names.removeLast();
    const int unnamed = UnnamedColumns(names, *r);
    if (unnamed < 0) {
        r->namesUnfit = names.size() >= 2 && OnlyWords(names, r->commas);
        return;
    }
    r->headerLine = namesLine;
    r->unnamed = unnamed;
    r->names = names;
    r->rowNames = unnamed > 0 && RowNames(*r);
    for (const QString& name : names)
        r->named += CleanName(name) ? 1 : 0;
}

// The names the layout gives the columns: none for the columns the names
// line leaves unnamed, then its names.
QStringList LayoutNames(const Reading& r)
{
    QStringList names;
    for (int j = 0; j < r.unnamed; ++j)
        names.append(HeaderName(QString(), j));
    for (int j = 0; j < r.names.size(); ++j) {
        QString name = HeaderName(r.names.at(j), r.unnamed + j);
        // R's write.csv heads its quoted row names with an empty name; an
        // empty name over bare data is the name a column had.
        const int column = r.unnamed + j;
        if (name.isEmpty() && !r.data.isEmpty() && column < r.data.first().size()
            && IsQuoted(r.data.first().at(column)))
            name = HeaderName(QString(), column);
        names.append(name);
    }
    return names;
}

} // namespace DetectorParts

namespace {

// A name as a names line writes it, as compared with the table's: its
// quotes, blanks and a byte order mark (a second file joined on with
// `cat` starts with one) gone.
QString PlainName(const QString& field)
{
    QString name = Content(field.trimmed()).trimmed();
    name.remove(QChar(0xFEFF));
    return name.trimmed();
}

// The names of a line below the data as the layout cuts it, each plain;
// between aligned columns cut at the places where the fields of the lines
// below it stand (into `places`: a name may hold blanks, "Depth (m)"), or
// else at the table's places.
QStringList LaterNamesOf(const DelimitedLayout& layout, const QString& line, const QStringList& following,
                         std::vector<DelimitedFileReader::Place>* places = nullptr)
{
    QString text = line;
    text.remove(QChar(0xFEFF));
    QStringList names;
    if (layout.delimiter == kSpace && layout.blankRuns && !layout.places.empty()) {
        const bool commas = layout.decimalCommas;
        QStringList data;
        for (const QString& below : following) {
            const QStringList fields = DelimiterDetector::Fields(below, kSpace, false, true);
            if (!fields.isEmpty() && !WordsLine(fields, commas) && !IsBlank(below))
                data.append(below);
        }
        QVector<int> all;
        for (int i = 0; i < data.size(); ++i)
            all.append(i);
        std::vector<DelimitedFileReader::Place> at =
            data.isEmpty() ? std::vector<DelimitedFileReader::Place>() : DataPlaces(data, all, text, commas);
        const bool own = !at.empty();
        if (!own)
            at = layout.places;
        names = NamesAtPlaces(text, &at);
        if (!names.isEmpty() && places && own)
            *places = at;
    }
    if (names.isEmpty())
        names = NamesOf(DelimiterDetector::Fields(text, layout.delimiter, layout.trailingDelimiter, layout.blankRuns));
    for (QString& name : names)
        name = PlainName(name);
    return names;
}

// The table's column of each name (-1 for a name it lacks), and how many
// it has; none where a name stands twice.
QVector<int> ColumnsNamed(const QStringList& table, const QStringList& names, int* shared)
{
    QVector<int> columns;
    *shared = 0;
    if (QSet<QString>(names.begin(), names.end()).size() != names.size())
        return columns;
    for (const QString& name : names) {
        const int column = int(table.indexOf(name));
        columns.append(column);
        *shared += column >= 0 ? 1 : 0;
    }
    return columns;
}

} // namespace

namespace DelimiterDetector {

LaterNames NamesLineKind(const DelimitedLayout& layout, const QString& line, const QStringList& following)
{
    const bool commas = layout.delimiter == kComma || layout.decimalCommas;
    const QStringList names = LaterNamesOf(layout, line, following);
    if (names.size() < 2 || !layout.numbers)
        return LaterNames::kNone;
    for (const QString& name : names) {
        if (KindOf(name, commas) != Kind::kText)
            return LaterNames::kNone;
    }
    QStringList table;
    for (const QString& name : layout.names)
        table.append(PlainName(name));
    int shared = 0;
    const QVector<int> columns = ColumnsNamed(table, names, &shared);
    // Mostly the table's names: its columns, in any order, some of them or
    // with some added.
    if (!columns.isEmpty() && shared * 2 > names.size())
        return LaterNames::kContinues;
    if (UnitsLine(names))
        return LaterNames::kNone;
    // Mostly other names, over a line of their own number of fields that
    // holds a number: another table. Two words over lines of the table's
    // fields are a note or an event ("Logger,restarted"); over row names
    // (R's print() of a wide table) names below are its blocks, refused
    // as such, never another table.
    if (layout.headerLine < 0 || table.isEmpty() || layout.countedRowNames)
        return LaterNames::kNone;
    if (following.isEmpty())
        return names.size() >= 3 ? LaterNames::kOtherTable : LaterNames::kNone;
    // The lines below hold its rows: the first two of them (or the one
    // there is) of its number of fields (one more over row names), each with
    // a number. A metadata block ("Tag ID,B22" over "Firmware,2.1" and a
    // names line) is none.
    int rows = 0;
    int lines = 0;
    for (const QString& text : following) {
        if (IsBlank(text) || text.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const QStringList below =
            NamesOf(DelimiterDetector::Fields(text, layout.delimiter, layout.trailingDelimiter, layout.blankRuns));
        const bool number = std::any_of(below.begin(), below.end(), [&](const QString& field) {
            return KindOf(field, commas) == Kind::kNumber;
        });
        rows += number && (below.size() == names.size() || below.size() == names.size() + 1) ? 1 : 0;
        if (++lines == 2)
            break;
    }
    return rows > 0 && rows == lines ? LaterNames::kOtherTable : LaterNames::kNone;
}

LaterNames TakeNamesLine(DelimitedLayout* layout, const QString& line, const QStringList& following)
{
    const LaterNames kind = NamesLineKind(*layout, line, following);
    if (kind == LaterNames::kOtherTable && layout->tableEnd.isEmpty())
        layout->tableEnd = line;
    if (kind != LaterNames::kContinues || line == layout->headerText)
        return kind;
    for (const DelimitedLayout::NamesOrder& known : layout->reorders) {
        if (known.line == line)
            return kind;
    }
    const bool commas = layout->delimiter == kComma || layout->decimalCommas;
    QStringList table;
    for (const QString& name : layout->names)
        table.append(PlainName(name));
    std::vector<DelimitedFileReader::Place> places;
    const QStringList names = LaterNamesOf(*layout, line, following, &places);
    int shared = 0;
    QVector<int> order = ColumnsNamed(table, names, &shared);
    // What the lines below hold in a column the table lacks.
    QVector<QStringList> below;
    for (const QString& text : following) {
        if (!IsBlank(text))
            below.append(
                DelimiterDetector::Fields(text, layout->delimiter, layout->trailingDelimiter, layout->blankRuns));
    }
    for (int k = 0; k < order.size(); ++k) {
        if (order.at(k) >= 0)
            continue;
        if (layout->headerFields == 0)
            layout->headerFields = layout->fields;
        order[k] = layout->fields++;
        layout->names.append(names.at(k));
        int votes[4] = {0, 0, 0, 0};
        for (const QStringList& fields : below) {
            if (k < fields.size())
                ++votes[int(KindOf(fields.at(k), commas))];
        }
        const bool text = votes[int(Kind::kText)] > votes[int(Kind::kNumber)] + votes[int(Kind::kDigits)];
        const bool digits = !text && votes[int(Kind::kDigits)] > votes[int(Kind::kNumber)];
        layout->textColumns.append(text);
        layout->noNumberColumns.append(text || digits);
        if (!layout->columnTexts.isEmpty())
            layout->columnTexts.append(QString());
    }
    layout->reorders.append(DelimitedLayout::NamesOrder{line, order, places});
    return kind;
}

} // namespace DelimiterDetector
