#include "delimiterdetector.h"
#include "delimiterdetectorparts.h"

#include "delimitedfilereader.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>

using namespace DetectorParts;

namespace {

// Why no reading fits the file, else empty: where a mark in its data lines
// says they do not agree on their number of fields (BlocksMark), what the
// lines hold.
QString NoReadingCause(const Reading& r)
{
    if (r.blocksMark.isEmpty())
        return QString();
    return DelimitedFileReader::MismatchesText() + QLatin1Char(' ') + r.blocksMark;
}

// The decision of Propose over lines already read (the text fields of the
// layout keep their defaults; `sample` is the lines, [0, head) the file's
// first ones, the rest taken through it and at its end).
// How many of the last lines (the sample ends with the file's) are a total
// or a footer below the data: each holds a word in a column of numbers or
// of dates and times ("Total rows,12"), up to kMaxFooterLines of them,
// blank lines among them aside, with a data line above them all.
const int kMaxFooterLines = 8;

int FooterLines(const Reading& r, const QStringList& lines)
{
    int footers = 0;
    for (int i = int(lines.size()) - 1; i > r.startRow && footers < kMaxFooterLines; --i) {
        if (IsBlank(lines.at(i)))
            continue;
        QStringList fields = DelimiterDetector::Fields(lines.at(i), r.id, r.trailing, r.runs);
        // A data line whose text holds the delimiter is read with it whole.
        const QStringList placed = Joined(fields, r.kinds, r.fields, r.commas, r.id);
        if (!placed.isEmpty())
            fields = placed;
        bool word = false;
        for (int j = 0; j < fields.size() && !word; ++j)
            word = OverData(r.kinds, j) && KindOf(fields.at(j), r.commas) == Kind::kText;
        if (!word)
            break;
        ++footers;
    }
    return footers;
}

// Of the readings of a file without a number in its data (the given
// delimiter's, or each one's), the one that finds a names line with no data
// line below it, naming most columns; false where none does.
bool NamesOnly(const QStringList& lines, int head, int delimiter, int startRow, Reading* found)
{
    bool any = false;
    for (int id = 0; id < DelimiterDetector::kDelimiters; ++id) {
        if (delimiter >= 0 && id != delimiter)
            continue;
        const Reading r = Evaluate(lines, head, id, startRow);
        if (r.headerLine >= 0 && r.dataLines == 0 && r.named > 0 && (!any || r.named > found->named)) {
            *found = r;
            any = true;
        }
    }
    return any;
}

QString NoNumbersCauseAmong(const QVector<Reading>& readings, const QStringList& lines, int id);
QStringList TextColumnKindsOf(const DelimitedLayout& layout, int columns, const QVector<bool>& numeric);

DelimitedLayout Decide(const QStringList& lines, int head, const QVector<bool>& follows, int delimiter = -1,
                       int startRow = -1, int met = 0, bool cut = false);

// The decision over the first table of lines whose line `end` starts
// another: the lines from it on that stand after it in the file left out
// (all of them, but for the lines a read met, `met` of them after `head`,
// of which only that one where it is one of them).
DelimitedLayout DecideFirstTable(const QStringList& lines, int head, const QVector<bool>& follows, int delimiter,
                                 int startRow, int met, int end)
{
    QStringList first;
    QVector<bool> firstFollows;
    int firstHead = head;
    int firstMet = met;
    if (end >= head && end < head + met) {
        first = lines;
        first.removeAt(end);
        firstFollows = follows;
        if (end < firstFollows.size())
            firstFollows.removeAt(end);
        --firstMet;
    } else {
        first = lines.mid(0, end);
        firstFollows = follows.mid(0, end);
        if (end < head) {
            firstHead = end;
            firstMet = 0;
        }
    }
    DelimitedLayout layout = Decide(first, firstHead, firstFollows, delimiter, startRow, firstMet, true);
    layout.tableEnd = lines.at(end);
    // The sample no longer ends with the file's last lines.
    layout.footerLines = 0;
    return layout;
}

DelimitedLayout Decide(const QStringList& lines, int head, const QVector<bool>& follows, int delimiter, int startRow,
                       int met, bool cut)
{
    DelimitedLayout layout;
    layout.sample = lines;
    layout.sampleHead = head;
    Reading chosen;
    // Every delimiter's reading: the one that stands, and the causes the
    // road tells with the layout.
    const QVector<Reading> readings = EvaluateAll(lines, head, follows);
    if (delimiter >= 0 && delimiter < DelimiterDetector::kDelimiters) {
        chosen = Evaluate(lines, head, delimiter, startRow, follows);
    } else {
        const int best = BestReading(readings);
        chosen = best >= 0 ? readings.at(best) : Evaluate(lines, head, kTab, -1, follows);
        if (startRow >= 0)
            chosen = Evaluate(lines, head, chosen.id, startRow, follows);
    }
    if (chosen.tableEnd >= 0 && !cut)
        return DecideFirstTable(lines, head, follows, delimiter, startRow, met, chosen.tableEnd);
    layout.delimiter = chosen.id;
    layout.blankRuns = chosen.runs;
    layout.decimalCommas = chosen.id != kComma && chosen.commas;
    layout.numbers = chosen.numbers > 0;
    if (Cuttable(chosen.id))
        layout.cutNumbersCause = CutCauseAmong(readings, chosen.id);
    layout.noNumbersCause = NoNumbersCauseAmong(readings, lines, chosen.id);
    if (!layout.numbers) {
        // Nothing to go by: no guess at the rows either, but for a names
        // line over no data line (the names of a set without rows, as a
        // label export writes a group without segments): names, not a row
        // of the numbers some of them read as.
        if (NamesOnly(lines, head, delimiter, startRow, &chosen)) {
            layout.delimiter = chosen.id;
            layout.blankRuns = chosen.runs;
            layout.startRow = chosen.startRow;
            layout.headerLine = chosen.headerLine;
            layout.names = LayoutNames(chosen);
            // A delimiter that ends the line stands before no name.
            if (layout.names.size() > 1 && !chosen.names.isEmpty() && chosen.names.last().trimmed().isEmpty()) {
                layout.names.removeLast();
                layout.trailingDelimiter = true;
            }
            layout.fields = layout.names.size();
            return layout;
        }
        layout.startRow = qMax(0, startRow);
        return layout;
    }
    layout.startRow = chosen.startRow;
    layout.sampleStart = chosen.startRow;
    layout.headerLine = chosen.headerLine;
    layout.fields = chosen.fields;
    layout.trailingDelimiter = chosen.trailing;
    layout.places = chosen.places;
    for (const Kind kind : chosen.kinds) {
        layout.textColumns.append(kind == Kind::kText);
        layout.noNumberColumns.append(kind == Kind::kText || kind == Kind::kDigits);
    }
    if (chosen.headerLine >= 0) {
        layout.names = LayoutNames(chosen);
        layout.headerText = lines.at(chosen.headerLine);
    }
    // A total below the data is the table's: not where the sample ends in
    // a block of another order.
    layout.footerLines = chosen.endsInOtherBlock ? 0 : FooterLines(chosen, lines);
    layout.namesUnfit = chosen.namesUnfit;
    layout.countedRowNames = chosen.countedRowNames;
    layout.columnTexts = TextColumnKindsOf(layout, layout.fields, chosen.numeric);
    // Later names lines of the table, in the sample's order: the blocks of
    // lines they head, and the columns they add.
    for (const int i : chosen.laterNames)
        DelimiterDetector::TakeNamesLine(&layout, lines.at(i), FollowingOf(lines, i, follows));
    const QString cause = NoReadingCause(chosen);
    if (!cause.isEmpty()) {
        layout.fault = DelimitedLayout::Fault::kNoReading;
        layout.faultDetail = cause;
    }
    return layout;
}

// The names lines below the data that a read took (`read`: the layout it
// ended with) into the decision taken again, which its sample did not show
// (a second tag's names in the middle of a large file): where the table's
// own names are the same, its blocks, the columns they add and another
// table's start stand as the read took them.
void CarryBlocks(const DelimitedLayout& read, DelimitedLayout* again)
{
    const int own = read.headerFields > 0 ? read.headerFields : read.fields;
    if (again->names != read.names.mid(0, own) || again->headerFields > 0 || again->fields != own)
        return;
    for (const DelimitedLayout::NamesOrder& block : read.reorders) {
        const bool known =
            std::any_of(again->reorders.begin(), again->reorders.end(),
                        [&](const DelimitedLayout::NamesOrder& held) { return held.line == block.line; });
        if (!known)
            again->reorders.append(block);
    }
    if (read.fields > own) {
        again->headerFields = own;
        again->fields = read.fields;
        again->names = read.names;
        again->textColumns = read.textColumns;
        again->noNumberColumns = read.noNumberColumns;
        while (!again->columnTexts.isEmpty() && again->columnTexts.size() < read.fields)
            again->columnTexts.append(QString());
    }
    if (again->tableEnd.isEmpty())
        again->tableEnd = read.tableEnd;
}

// Propose over its sample and the lines `met` a read found that the sample
// did not hold.
DelimitedLayout ProposeOver(const QString& path, int delimiter, int startRow, const QStringList& met,
                            qint64 limit = -1);

} // namespace

namespace DelimiterDetector {

DelimitedLayout Propose(const QString& path, int delimiter, int startRow)
{
    return ProposeOver(path, delimiter, startRow, QStringList());
}

DelimitedLayout Redecide(const QString& path, const DelimitedLayout& layout,
                         const std::vector<DelimitedFileReader::UnforeseenLine>& met)
{
    const int delimiter = layout.askedDelimiter >= 0 ? layout.askedDelimiter : layout.delimiter;
    QStringList texts = layout.met;
    for (const auto& line : met)
        texts.append(line.text);
    DelimitedLayout again = ProposeOver(path, delimiter, layout.askedStartRow, texts);
    CarryBlocks(layout, &again);
    // Another table starts at a line the read met: the data end there, and
    // the decision is the first table's, over the lines before it alone
    // (lines sampled through the file past it are the other table's).
    const auto end = std::find_if(met.begin(), met.end(), [&](const DelimitedFileReader::UnforeseenLine& line) {
        return !again.tableEnd.isEmpty() && line.text == again.tableEnd;
    });
    if (end == met.end())
        return again;
    QStringList before = layout.met;
    for (auto line = met.begin(); line != end; ++line)
        before.append(line->text);
    Sample sample;
    sample.codec = again.encodingName == QLatin1String("UTF-8") || again.encodingName == QLatin1String("Windows-1252")
                       ? QByteArray()
                       : again.encodingName.toLatin1();
    sample.lineEnds = again.lineEnds;
    const qint64 limit = LineStart(path, end->line, sample);
    if (limit < 0)
        return again;
    DelimitedLayout first = ProposeOver(path, delimiter, layout.askedStartRow, before, limit);
    CarryBlocks(layout, &first);
    first.tableEnd = again.tableEnd;
    first.footerLines = 0;
    first.met = texts;
    return first;
}

bool ReadsOtherwise(const DelimitedLayout& a, const DelimitedLayout& b)
{
    auto samePlaces = [](const std::vector<DelimitedFileReader::Place>& x,
                         const std::vector<DelimitedFileReader::Place>& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](const auto& p, const auto& q) { return p.begin == q.begin && p.end == q.end; });
    };
    return a.delimiter != b.delimiter || a.startRow != b.startRow || a.fields != b.fields
           || a.trailingDelimiter != b.trailingDelimiter || a.blankRuns != b.blankRuns
           || !samePlaces(a.places, b.places) || a.textColumns != b.textColumns || a.footerLines != b.footerLines
           || a.quotedLineBreaks != b.quotedLineBreaks || a.decimalCommas != b.decimalCommas || a.encoding != b.encoding
           || a.lineEnds != b.lineEnds || a.tableEnd != b.tableEnd || a.reorders.size() != b.reorders.size()
           || !std::equal(a.reorders.begin(), a.reorders.end(), b.reorders.begin(), b.reorders.end(),
                          [](const DelimitedLayout::NamesOrder& x, const DelimitedLayout::NamesOrder& y) {
                              return x.line == y.line && x.order == y.order;
                          });
}

} // namespace DelimiterDetector

namespace {

DelimitedLayout ProposeOver(const QString& path, int delimiter, int startRow, const QStringList& met, qint64 limit)
{
    Sample sample = ReadSample(path, delimiter, limit);
    // A start row past the file's first lines (another table far down the
    // file: "import it from line N"): the sample is taken from the line
    // above it, the names line, on.
    int firstLine = 0;
    const int lastFirst = sample.firstLines.isEmpty() ? sample.head - 1 : sample.firstLines.last();
    if (startRow > 0 && met.isEmpty() && startRow > lastFirst) {
        const qint64 at = LineStart(path, startRow, sample);
        Sample far = at >= 0 ? ReadSample(path, delimiter, limit, at) : Sample();
        if (!far.lines.isEmpty()) {
            sample = far;
            firstLine = startRow - 1;
        }
    }
    // Lines a read met that the sample did not hold stand among the lines
    // taken through the file: below the first lines, above the last.
    if (!met.isEmpty() && !sample.lines.isEmpty()) {
        const int at = std::min<int>(sample.head, sample.lines.size());
        QStringList lines = sample.lines.mid(0, at);
        lines += met;
        lines += sample.lines.mid(at);
        sample.lines = lines;
        QVector<bool> follows = sample.follows.mid(0, at);
        follows += QVector<bool>(met.size(), false);
        QVector<bool> rest = sample.follows.mid(at);
        if (!rest.isEmpty())
            rest[0] = false;
        follows += rest;
        sample.follows = follows;
    }
    // The sample's first lines are records (a text in quotes may hold a line
    // break); the start row and the names line are lines of the file.
    const QVector<int>& first = sample.firstLines;
    const int startRecord = startRow < 0 ? -1
                            : firstLine > 0
                                ? 1
                                : int(std::lower_bound(first.begin(), first.end(), startRow) - first.begin());
    DelimitedLayout layout = Decide(sample.lines, sample.head, sample.follows, delimiter, startRecord,
                                    sample.lines.isEmpty() ? 0 : int(met.size()));
    layout.encoding = sample.encoding;
    layout.lineEnds = sample.lineEnds;
    layout.encodingName = sample.encodingName;
    layout.quotedLineBreaks = sample.quotedLineBreaks;
    layout.askedDelimiter = delimiter;
    layout.askedStartRow = startRow;
    layout.met = met;
    const int dataRecord = layout.startRow;
    layout.sampleStart = dataRecord;
    auto line = [&](int record) {
        if (record < first.size())
            return firstLine + first.at(record);
        return firstLine + (first.isEmpty() ? record : first.last() + 1 + record - int(first.size()));
    };
    layout.startRow = startRow >= 0 ? startRow : line(layout.startRow);
    if (layout.headerLine >= 0)
        layout.headerLine = line(layout.headerLine);
    if (sample.fault != DelimitedLayout::Fault::kNone) {
        layout.fault = sample.fault;
        layout.faultDetail = sample.faultDetail;
    }
    if (layout.fault == DelimitedLayout::Fault::kNone) {
        // The first line the reader takes, where the sample holds it whole:
        // the reader would refuse it only after the proposal.
        for (int i = dataRecord; i < layout.sample.size(); ++i) {
            if (IsBlank(layout.sample.at(i)))
                continue;
            if (DelimiterDetector::Fields(layout.sample.at(i), layout.delimiter, false, layout.blankRuns).size()
                > DelimitedFileReader::kMaxColumns) {
                layout.fault = DelimitedLayout::Fault::kTooManyColumns;
            }
            break;
        }
    }
    return layout;
}

// Why no field reads as a number at delimiter `id`, from every delimiter's
// reading of the lines (NoNumbersCause).
QString NoNumbersCauseAmong(const QVector<Reading>& readings, const QStringList& lines, int id)
{
    using DelimiterDetector::ShortName;
    const QString none = QStringLiteral("no field reads as a number with ");
    const int best = BestReading(readings);
    if (best >= 0 && readings.at(best).numbers > 0) {
        const int other = readings.at(best).id;
        if (other == id)
            return none + QStringLiteral("the delimiter ") + ShortName(id)
                   + QStringLiteral(" below the data start row");
        // The way out: the delimiter that reads them.
        return none + QStringLiteral("the delimiter ") + ShortName(id)
               + QStringLiteral(": the lines hold numbers between ") + PluralName(other)
               + QStringLiteral(", which the delimiter ") + ShortName(other) + QStringLiteral(" reads");
    }
    QStringList names;
    for (int other = 0; other < DelimiterDetector::kDelimiters; ++other)
        names.append(ShortName(other));
    const QString tried =
        none + QStringLiteral("any delimiter (tried: ") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    for (int i = 0; i < lines.size(); ++i) {
        for (const QString& field : DelimiterDetector::Fields(lines.at(i), id)) {
            QString text = Content(field).trimmed();
            if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) {
                if (text.size() > 24)
                    text = text.left(24) + QStringLiteral("...");
                return tried + QStringLiteral(": fields such as \"") + text + QStringLiteral("\" (line ")
                       + QString::number(i + 1) + QStringLiteral(") hold digits but read as no number");
            }
        }
    }
    return tried + QStringLiteral(": the lines hold no digits");
}

} // namespace

namespace DelimiterDetector {

QString ShortName(int id)
{
    switch (id) {
    case 0: return QStringLiteral("Tab");
    case 1: return QStringLiteral("Comma");
    case 2: return QStringLiteral("Semicolon");
    case 3: return QStringLiteral("Space");
    default: return QString();
    }
}

QString NoNumbersCause(const QStringList& lines, int id, int head)
{
    return NoNumbersCauseAmong(EvaluateAll(lines, head < 0 ? lines.size() : head), lines, id);
}

bool DecimalCommasApply(const QStringList& lines, int id)
{
    if (id == kComma)
        return false;
    // Commas beside a decimal point ("1.5,2") separate numbers; a field of
    // whole numbers between commas may be a name or a list ("1,2,3") and
    // decides nothing alone: those separate only where more fields show it
    // than read with their comma.
    int between = 0;
    int read = 0;
    for (const QString& line : lines) {
        for (const QString& field : Fields(line, id)) {
            if (CommasBetweenNumbers(field)) {
                if (field.contains(QLatin1Char('.')))
                    return false;
                ++between;
            } else if (field.contains(QLatin1Char(',')) && IsNumber(field, true)) {
                ++read;
            }
        }
    }
    // The space is judged as every other delimiter: whether "Tag 1,5" is a
    // word and 1.5 or "Tag 1" and 5 is for the readings to settle
    // (CutNumbersCause), not for the commas.
    return between <= read;
}

QStringList Fields(const QString& text, int id, bool trailing, bool blankRuns)
{
    // Cut as the reader cuts, by the reader's own splitter.
    return DelimitedFileReader::FieldTexts(text, DelimitedFileReader::GetDelimiter(id), trailing, blankRuns);
}

QString CutNumbersCause(const QStringList& lines, int id, int head)
{
    if (!Cuttable(id))
        return QString();
    return CutCauseAmong(EvaluateAll(lines, head < 0 ? lines.size() : head), id);
}

QVector<QStringList> FirstRowTexts(const DelimitedLayout& layout, int rows)
{
    QVector<QStringList> texts;
    const int head = std::min(layout.sampleHead, int(layout.sample.size()));
    for (int i = layout.sampleStart; i < head && texts.size() < rows; ++i) {
        if (IsBlank(layout.sample.at(i)))
            continue;
        QStringList fields = Fields(layout.sample.at(i), layout.delimiter, layout.trailingDelimiter, layout.blankRuns);
        for (QString& field : fields)
            field = Content(field);
        texts.append(fields);
    }
    return texts;
}

QString TouchingNumbers(const DelimitedLayout& layout, int* line)
{
    const bool commas = layout.delimiter == kComma || layout.decimalCommas;
    auto touching = [&](const QString& field) {
        const QString text = Content(field).trimmed();
        for (int at = 1; at + 1 < text.size(); ++at) {
            const QChar sign = text.at(at);
            if ((sign == QLatin1Char('-') || sign == QLatin1Char('+')) && text.at(at - 1).isDigit()
                && IsNumber(text.left(at), commas) && IsNumber(text.mid(at), commas))
                return true;
        }
        return false;
    };
    for (int i = layout.sampleStart; i < layout.sample.size(); ++i) {
        for (const QString& field :
             Fields(layout.sample.at(i), layout.delimiter, layout.trailingDelimiter, layout.blankRuns)) {
            if (!touching(field))
                continue;
            if (line)
                *line = i + 1;
            return Content(field).trimmed();
        }
    }
    return QString();
}

QString TextColumnKind(const DelimitedLayout& layout, int column)
{
    const QStringList kinds = TextColumnKinds(layout, column + 1);
    return column >= 0 && column < kinds.size() ? kinds.at(column) : QStringLiteral("dates, times, text");
}

QStringList TextColumnKinds(const DelimitedLayout& layout, int columns)
{
    return TextColumnKindsOf(layout, columns < 0 ? layout.fields : columns, QVector<bool>());
}

} // namespace DelimiterDetector

namespace {

// TextColumnKinds of the columns `numeric` does not mark (all where it is
// empty); empty for the others: a file of many columns of numbers is not
// walked column by column for them.
QStringList TextColumnKindsOf(const DelimitedLayout& layout, int columns, const QVector<bool>& numeric)
{
    const bool commas = layout.delimiter == kComma || layout.decimalCommas;
    // A number with a sign of its unit before or after it.
    auto withUnit = [&](const QString& text, auto isUnit) {
        for (int length = 1; length <= 3 && length < text.size(); ++length) {
            if (isUnit(text.left(length).trimmed()) && IsNumber(text.mid(length).trimmed(), commas))
                return true;
            if (isUnit(text.right(length).trimmed()) && IsNumber(text.left(text.size() - length).trimmed(), commas))
                return true;
        }
        return false;
    };
    auto percent = [](const QString& unit) { return unit == QLatin1String("%") || unit == QString(QChar(0x2030)); };
    auto money = [](const QString& unit) {
        if (unit.size() == 1)
            return unit.at(0).category() == QChar::Symbol_Currency;
        // ISO codes: EUR, USD, CHF.
        return unit.size() == 3 && std::all_of(unit.begin(), unit.end(), [](QChar c) {
                   return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
               });
    };
    struct Counts
    {
        int percents = 0;
        int amounts = 0;
        int others = 0;
        bool numbers = false;
    };
    std::vector<Counts> counts(size_t(std::max(0, columns)));
    for (int i = layout.sampleStart; i < layout.sample.size() && columns > 0; ++i) {
        if (IsBlank(layout.sample.at(i)))
            continue;
        const QStringList fields = DelimiterDetector::Fields(layout.sample.at(i), layout.delimiter,
                                                             layout.trailingDelimiter, layout.blankRuns);
        for (int column = 0; column < columns && column < fields.size(); ++column) {
            if (column < numeric.size() && numeric.at(column))
                continue;
            const QString text = Content(fields.at(column)).trimmed();
            if (text.isEmpty())
                continue;
            Counts& c = counts[size_t(column)];
            if (withUnit(text, percent))
                ++c.percents;
            else if (withUnit(text, money))
                ++c.amounts;
            else
                ++c.others;
        }
    }
    QStringList kinds;
    for (const Counts& c : counts) {
        if (kinds.size() < numeric.size() && numeric.at(kinds.size()))
            kinds.append(QString());
        else if (c.others == 0 && c.percents > 0 && c.amounts == 0)
            kinds.append(QStringLiteral("percentages"));
        else if (c.others == 0 && c.amounts > 0 && c.percents == 0)
            kinds.append(QStringLiteral("amounts of money"));
        else
            kinds.append(QStringLiteral("dates, times, text"));
    }
    return kinds;
}

} // namespace
