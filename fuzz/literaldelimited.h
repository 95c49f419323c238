// The delimited reader's rules taken literally, as the fuzz harness and the
// reader's tests compare the byte reader with them: the whole file decoded
// (UTF-8 or Windows-1252) with its line ends made line feeds and every other
// carriage return dropped, as a text-mode read drops them, a split that keeps
// a quoted field whole (between blanks: runs of spaces and tabs, none at the
// line's ends; a delimiter that ends a line dropped where the file's lines
// end so), each field read by regular expressions over
// QString::toDouble, the file's grouping marks taken from all its accepted
// lines before any value is read (a sure decimal mark makes the other one
// group thousands), a file refused only where no reading or two fit,
// a missing sample (an empty field too) held as no value (Held), a short
// line's last columns no value, and a long line kept with its first fields
// (told where its fields past the columns hold a digit).
#ifndef LITERALDELIMITED_H
#define LITERALDELIMITED_H

#include "FileHandler/delimitedfilereader.h"
#include "FileHandler/textnumber.h"

#include <QFile>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>
#include <QTextStream>
#include <QVector>

#include <cmath>
#include <limits>

namespace LiteralDelimited {

enum : unsigned { kPoint = 1, kComma = 2, kPointGroups = 4, kCommaGroups = 8, kLonePoint = 16, kLoneComma = 32 };

struct Field
{
    double value = 0;
    bool number = false;
    unsigned evidence = 0;
    bool digits = false;  // holds a digit but reads as no number
    bool empty = false;   // blank
    bool missing = false; // no value: a word, "nan", an overflow
};

// The value a field of a file holds: a number that is not finite ("nan",
// "inf"), an overflow ("1e400") and a field that reads as no number and is
// no date or time (a marker such as "NA", "-" or "#DIV/0!", a word) are
// missing samples, no value (NaN), and so is a blank field (counted apart);
// digits that read as no number (TextNumber::WhatIsNoNumber) are 0.
inline Field Held(Field f, const QString& text)
{
    if (f.number) {
        f.missing = !std::isfinite(f.value);
        if (f.missing)
            f.value = std::numeric_limits<double>::quiet_NaN();
        return f;
    }
    if (std::isinf(f.value)) {
        f.digits = false;
        f.missing = true;
    } else {
        const TextNumber::NoNumber kind = TextNumber::WhatIsNoNumber(text);
        f.digits = kind == TextNumber::NoNumber::kDigits;
        f.empty = kind == TextNumber::NoNumber::kBlank;
        f.missing = !f.digits && !f.empty;
    }
    if (f.missing || f.empty)
        f.value = std::numeric_limits<double>::quiet_NaN();
    return f;
}

inline Field ReadOne(const QString& field, unsigned groups, bool commas)
{
    Field f;
    bool ok = false;
    const double plain = field.toDouble(&ok);
    f.value = plain;
    f.number = ok;
    f.digits = !ok && field.contains(QRegularExpression(QStringLiteral("[0-9]")));
    f.empty = !ok && !f.digits && field.trimmed().isEmpty();
    QString t = field;
    t.replace(QChar(0xA0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    t.replace(QChar(0x2009), QLatin1Char(' ')).replace(QChar(0x2019), QLatin1Char('\''));
    t.replace(QChar(0x2212), QLatin1Char('-')).replace(QChar(0x2013), QLatin1Char('-'));
    t.replace(QChar(0x2014), QLatin1Char('-'));
    for (const QChar c : t) {
        if (c.unicode() >= 0x80) {
            f.evidence = ok && field.contains(QLatin1Char('.')) ? unsigned(kPoint) : 0u;
            return f;
        }
    }
    t = t.trimmed();
    if (!ok && (field.contains(QChar(0x2212)) || field.contains(QChar(0x2013)) || field.contains(QChar(0x2014)))) {
        const double minus = t.toDouble(&ok);
        if (ok)
            f = Field{minus, true, 0, false, false};
        else
            f.value = minus; // an overflow is an infinity, as with "-"
    }
    const QString sign = QStringLiteral("^[+-]?");
    auto whole = [&](const QString& mark, unsigned evidence) {
        QString digits = t;
        digits.remove(mark);
        bool read = false;
        const double value = digits.toDouble(&read);
        if (read)
            f = Field{value, true, evidence, false, false};
        return f;
    };
    const QRegularExpression lonePoint(sign + QStringLiteral("[1-9][0-9]{0,2}\\.[0-9]{3}$"));
    const QRegularExpression loneComma(sign + QStringLiteral("[1-9][0-9]{0,2},[0-9]{3}$"));
    if (ok) {
        if (!t.contains(QLatin1Char('.')))
            return f;
        if (!lonePoint.match(t).hasMatch()) {
            f.evidence = kPoint;
            return f;
        }
        if (groups & kPointGroups)
            return whole(QStringLiteral("."), 0);
        f.evidence = commas ? unsigned(kLonePoint) : 0u;
        return f;
    }
    if (!commas && t.contains(QLatin1Char(',')))
        return f;
    if (QRegularExpression(sign + QStringLiteral("[0-9]+,[0-9]+([eE][+-]?[0-9]+)?$")).match(t).hasMatch()) {
        const bool lone = loneComma.match(t).hasMatch();
        if (lone && (groups & kCommaGroups))
            return whole(QStringLiteral(","), 0);
        QString text = t;
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool read = false;
        const double value = text.toDouble(&read);
        if (read)
            f = Field{value, true, lone ? unsigned(kLoneComma) : unsigned(kComma), false, false};
        return f;
    }
    const QString first = QStringLiteral("[1-9][0-9]{0,2}");
    if (QRegularExpression(sign + first + QStringLiteral("( [0-9]{3})+$")).match(t).hasMatch())
        return whole(QStringLiteral(" "), 0);
    if (QRegularExpression(sign + first + QStringLiteral("('[0-9]{3})+$")).match(t).hasMatch())
        return whole(QStringLiteral("'"), 0);
    // Indian grouping: groups of two before the last three.
    if (commas
        && QRegularExpression(sign + QStringLiteral("[1-9][0-9]?(,[0-9]{2})+,[0-9]{3}(\\.[0-9]+)?$"))
               .match(t)
               .hasMatch()) {
        QString text = t;
        text.remove(QLatin1Char(','));
        bool read = false;
        const double value = text.toDouble(&read);
        if (read)
            f = Field{value, true, kCommaGroups | kPoint, false, false};
        return f;
    }
    if (commas && QRegularExpression(sign + first + QStringLiteral("(\\.[0-9]{3}){2,}$")).match(t).hasMatch())
        return whole(QStringLiteral("."), kPointGroups | kComma);
    if (QRegularExpression(sign + first + QStringLiteral("(,[0-9]{3}){2,}$")).match(t).hasMatch())
        return whole(QStringLiteral(","), kCommaGroups | kPoint);
    const struct
    {
        const char* pattern;
        const char* group;
        const char* decimal;
        unsigned evidence;
    } decimals[] = {{"( [0-9]{3})+,[0-9]+$", " ", ",", kComma},
                    {"( [0-9]{3})+\\.[0-9]+$", " ", ".", kPoint},
                    {"('[0-9]{3})+,[0-9]+$", "'", ",", kComma},
                    {"('[0-9]{3})+\\.[0-9]+$", "'", ".", kPoint},
                    {"(\\.[0-9]{3})+,[0-9]+$", ".", ",", kComma | kPointGroups},
                    {"(,[0-9]{3})+\\.[0-9]+$", ",", ".", kPoint | kCommaGroups}};
    for (const auto& d : decimals) {
        if (!QRegularExpression(sign + first + QLatin1String(d.pattern)).match(t).hasMatch())
            continue;
        QString text = t;
        text.remove(QLatin1String(d.group)).replace(QLatin1String(d.decimal), QStringLiteral("."));
        bool read = false;
        const double value = text.toDouble(&read);
        if (read)
            f = Field{value, true, d.evidence, false, false};
        return f;
    }
    return f;
}

// The line cut at the delimiter; a field that starts with a quote and whose
// closing quote (a doubled one is a quote inside) stands before the
// delimiter or the line end is the text inside its quotes. Between blanks
// (the delimiter a space) a run of spaces and tabs is one delimiter and the
// line's own blanks at either end go first.
inline QStringList SplitLine(QString line, const QString& delimiter)
{
    const bool blanks = delimiter == QLatin1String(" ");
    const QRegularExpression run(QStringLiteral("[ \t]+"));
    if (blanks)
        line.remove(QRegularExpression(QStringLiteral("^[ \t]+|[ \t]+$")));
    // The delimiter at `at`, its length (0 where none stands there).
    auto delimiterAt = [&](int at) {
        if (!blanks)
            return line.midRef(at).startsWith(delimiter) ? delimiter.size() : 0;
        const QRegularExpressionMatch m =
            run.match(line, at, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption);
        return m.hasMatch() ? m.capturedLength() : 0;
    };
    auto nextDelimiter = [&](int from, int* length) {
        if (!blanks) {
            *length = delimiter.size();
            return line.indexOf(delimiter, from);
        }
        const QRegularExpressionMatch m = run.match(line, from);
        *length = m.capturedLength();
        return m.hasMatch() ? m.capturedStart() : -1;
    };
    QStringList fields;
    int at = 0;
    for (;;) {
        if (at < line.size() && line.at(at) == QLatin1Char('"')) {
            QString inside;
            int q = at + 1;
            bool quoted = false;
            for (; q < line.size(); ++q) {
                if (line.at(q) != QLatin1Char('"')) {
                    inside += line.at(q);
                } else if (q + 1 < line.size() && line.at(q + 1) == QLatin1Char('"')) {
                    inside += QLatin1Char('"');
                    ++q;
                } else {
                    quoted = q + 1 == line.size() || delimiterAt(q + 1) > 0;
                    break;
                }
            }
            if (quoted) {
                fields.append(inside);
                if (q + 1 == line.size())
                    return fields;
                at = q + 1 + delimiterAt(q + 1);
                continue;
            }
        }
        int length = 0;
        const int end = nextDelimiter(at, &length);
        if (end < 0) {
            fields.append(line.mid(at));
            return fields;
        }
        fields.append(line.mid(at, end - at));
        at = end + length;
    }
}

struct Result
{
    bool ok = false;
    QString error;
    QStringList warnings;
    int attributes = 0;
    QVector<QVector<double>> rows;
    QVector<bool> numbers;          // per column: a field read as a number
    QVector<qint64> digitFields;    // per column: fields with digits read as no number
    QVector<qint64> firstDigitLine; // and the line of the first
    QVector<qint64> emptyFields;    // per column: blank fields
    QVector<qint64> firstEmptyLine; // and the line of the first
    QVector<qint64> missingFields;  // per column: missing samples (Held)
    QVector<qint64> firstMissingLine;
    qint64 shortLines = 0; // lines of fewer fields than the columns
    qint64 firstShortLine = 0;
    qint64 longLines = 0; // lines of more, kept: no digit past the columns
    qint64 firstLongLine = 0;
};

// The lines of the file as a text-mode read gives them: decoded, every line
// feed (and, where they end lines, every carriage return alone) a line end,
// and every other carriage return gone; no line after a last line end. NUL
// bytes at the file's end (what an SD card holds after the last line) are
// no text.
inline QStringList TextLines(QByteArray bytes, bool windows1252, bool carriageReturns)
{
    while (!bytes.isEmpty() && bytes.endsWith('\0'))
        bytes.chop(1);
    QString text = windows1252 ? QTextCodec::codecForName("windows-1252")->toUnicode(bytes) : QString();
    if (!windows1252) {
        // As a text stream decodes: a byte order mark at the start goes.
        QTextStream stream(bytes);
        stream.setCodec("UTF-8");
        text = stream.readAll();
    }
    if (carriageReturns)
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    else
        text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Where the record that starts at `at` ends (the line feed that ends it, or
// the text's end): a field that starts with a quote runs over line feeds to
// its closing quote (one before the delimiter, a line feed or the end; a
// doubled quote is a quote inside), for at most
// DelimitedFileReader::kMaxRecordLines lines; a quote closed by anything
// else, or not within them, or not at all, opens no such field. With
// `final` false, -1 where a field's quotes stay open to the text's end.
inline int RecordEnd(const QString& text, int at, const QString& delimiter, bool final = true)
{
    const bool blanks = delimiter == QLatin1String(" ");
    auto separates = [&](QChar c) {
        return blanks ? c == QLatin1Char(' ') || c == QLatin1Char('\t') : !delimiter.isEmpty() && c == delimiter.at(0);
    };
    auto skipBlanks = [&](int q) {
        while (blanks && q < text.size() && (separates(text.at(q)) || text.at(q) == QLatin1Char('\r')))
            ++q;
        return q;
    };
    int q = skipBlanks(at);
    for (;;) {
        if (q < text.size() && text.at(q) == QLatin1Char('"')) {
            int feeds = 0;
            int close = -1;
            for (int r = q + 1; r < text.size(); ++r) {
                if (text.at(r) == QLatin1Char('\n') && ++feeds >= DelimitedFileReader::kMaxRecordLines)
                    break;
                if (text.at(r) != QLatin1Char('"'))
                    continue;
                int after = r + 1;
                while (after < text.size() && text.at(after) == QLatin1Char('\r'))
                    ++after;
                if (after < text.size() && text.at(after) == QLatin1Char('"')) {
                    r = after;
                    continue;
                }
                const bool ends = after == text.size() || text.at(after) == QLatin1Char('\n') || separates(text.at(after));
                close = ends ? after : q;
                break;
            }
            if (close < 0 && !final && feeds < DelimitedFileReader::kMaxRecordLines)
                return -1;
            if (close > q && feeds < DelimitedFileReader::kMaxRecordLines)
                q = close;
        }
        while (q < text.size() && text.at(q) != QLatin1Char('\n') && !separates(text.at(q)))
            ++q;
        if (q >= text.size() || text.at(q) == QLatin1Char('\n'))
            return q;
        q = blanks ? skipBlanks(q + 1) : q + delimiter.size();
    }
}

// The lines from `from` on as records: where one of them leaves a field's
// quotes open at its end (a text with a line break), each record whole, the
// line feeds inside it kept; else the lines as they are. Each with the
// number of lines it takes.
inline QVector<QPair<int, QString>> Records(const QStringList& lines, int from, const QString& delimiter)
{
    QVector<QPair<int, QString>> records;
    bool open = false;
    for (int i = from; i < lines.size() && !open; ++i)
        open = lines.at(i).contains(QLatin1Char('"')) && RecordEnd(lines.at(i), 0, delimiter, false) < 0;
    if (!open) {
        for (int i = from; i < lines.size(); ++i)
            records.append(qMakePair(1, lines.at(i)));
        return records;
    }
    const QString text = lines.mid(from).join(QLatin1Char('\n'));
    for (int at = 0; at < text.size();) {
        const int end = RecordEnd(text, at, delimiter);
        const QString record = text.mid(at, end - at);
        records.append(qMakePair(int(record.count(QLatin1Char('\n'))) + 1, record));
        at = end + 1;
    }
    return records;
}

inline Result Read(const QString& path, const QString& delimiter, int startRow, bool commas = true,
                   bool windows1252 = false, bool carriageReturns = false, int fieldCount = 0, bool trailing = false)
{
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Can't open file");
        return result;
    }
    const QStringList text = TextLines(file.readAll(), windows1252, carriageReturns);
    // At the comma, commas are read inside quotes whatever the option says.
    commas = commas || delimiter.contains(QLatin1Char(','));
    qint64 lineNumber = startRow;
    int accepted = fieldCount;
    bool anyFields = false; // a line with fields after the start row
    if (fieldCount > DelimitedFileReader::kMaxColumns) {
        result.error = DelimitedFileReader::TooManyColumnsText();
        return result;
    }
    trailing = trailing && !delimiter.isEmpty() && delimiter != QLatin1String(" ");
    auto fail = [&](const QString& error) {
        result = Result();
        result.error = error;
        return result;
    };
    // First lines of each evidence bit over the accepted lines, and the
    // first "1.234" and "1,234" that read as decimals.
    qint64 first[6] = {0, 0, 0, 0, 0, 0};
    qint64 mismatches = 0;
    QString loneText[2];
    QVector<QPair<qint64, QStringList>> lines;
    for (const auto& record : Records(text, startRow, delimiter)) {
        ++lineNumber;
        const QString& line = record.second;
        const qint64 recordLines = record.first;
        // The line the next record starts on.
        struct Next
        {
            qint64& number;
            qint64 by;
            ~Next() { number += by; }
        } next{lineNumber, recordLines - 1};
        // Between tabs a line of empty cells is a row, as between
        // semicolons; a line of spaces is blank whatever the delimiter.
        const bool cells = delimiter == QLatin1String("\t") && line.contains(delimiter);
        if (line.trimmed().isEmpty() && !cells)
            continue;
        QStringList fields =
            SplitLine(trailing && line.endsWith(delimiter) ? line.chopped(delimiter.size()) : line, delimiter);
        anyFields = true;
        if (accepted == 0 && fields.size() > DelimitedFileReader::kMaxColumns)
            return fail(DelimitedFileReader::TooManyColumnsText());
        // Past the columns: a digit there would be data left out.
        bool extraDigits = false;
        for (int j = accepted; accepted >= 1 && j < fields.size(); ++j)
            extraDigits = extraDigits || fields.at(j).contains(QRegularExpression(QStringLiteral("[0-9]")));
        // Such a line keeps its row, its fields at their places, and is
        // told: the first ten by line, then how many more. The first field
        // past the columns is read (what it tells of the file's marks
        // counts), the rest not.
        QStringList read = fields;
        if (extraDigits) {
            if (++mismatches <= 10)
                result.warnings.append(QStringLiteral("Attribute mis-match at line ") + QString::number(lineNumber));
            read = fields.mid(0, accepted + 1);
            fields = fields.mid(0, accepted);
        }
        if (accepted == 0)
            accepted = fields.size();
        if (fields.size() > accepted) {
            fields = fields.mid(0, accepted);
            if (!result.longLines++)
                result.firstLongLine = lineNumber;
        } else if (fields.size() < accepted) {
            if (!result.shortLines++)
                result.firstShortLine = lineNumber;
        }
        if (!extraDigits)
            read = fields;
        for (const QString& field : read) {
            const unsigned evidence = ReadOne(field, 0, commas).evidence;
            for (int bit = 0; bit < 6; ++bit) {
                if ((evidence & (1u << bit)) && !first[bit]) {
                    first[bit] = lineNumber;
                    if (bit >= 4)
                        loneText[bit - 4] = field.trimmed();
                }
            }
        }
        if (first[0] && first[1])
            return fail(DelimitedFileReader::MixedDecimalsText(first[0], first[1]));
        lines.append(qMakePair(lineNumber, fields));
    }
    // One decimal mark a file: a sure one makes the other group thousands.
    const unsigned groups =
        (first[2] || first[1] ? unsigned(kPointGroups) : 0u) | (first[3] || first[0] ? unsigned(kCommaGroups) : 0u);
    if (!first[0] && !first[1] && first[4] && first[5])
        return fail(DelimitedFileReader::TwoReadingsText(loneText[0], first[4], loneText[1], first[5]));

    // Without a line of fields there are no columns, whatever was given.
    if (!anyFields)
        accepted = 0;
    result.attributes = accepted;
    result.numbers.fill(false, accepted);
    result.digitFields.fill(0, accepted);
    result.firstDigitLine.fill(0, accepted);
    result.emptyFields.fill(0, accepted);
    result.firstEmptyLine.fill(0, accepted);
    result.missingFields.fill(0, accepted);
    result.firstMissingLine.fill(0, accepted);
    for (const auto& line : lines) {
        QVector<double> row;
        for (int j = 0; j < accepted; ++j) {
            if (j >= line.second.size()) {
                row.append(std::numeric_limits<double>::quiet_NaN());
                continue;
            }
            const Field f = Held(ReadOne(line.second.at(j), groups, commas), line.second.at(j));
            row.append(f.value);
            result.numbers[j] = result.numbers[j] || f.number;
            if (f.digits) {
                ++result.digitFields[j];
                if (!result.firstDigitLine[j])
                    result.firstDigitLine[j] = line.first;
            }
            if (f.empty) {
                ++result.emptyFields[j];
                if (!result.firstEmptyLine[j])
                    result.firstEmptyLine[j] = line.first;
            }
            if (f.missing) {
                ++result.missingFields[j];
                if (!result.firstMissingLine[j])
                    result.firstMissingLine[j] = line.first;
            }
        }
        result.rows.append(row);
    }
    if (mismatches > 10)
        result.warnings.append(QStringLiteral("Attribute mis-match at %1 more lines").arg(mismatches - 10));
    result.ok = true;
    return result;
}

} // namespace LiteralDelimited

#endif // LITERALDELIMITED_H
