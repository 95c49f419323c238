/*
 * Decides, from what the fields of a whole file show, which mark its numbers use for decimals and
 * which for thousands. Evidence keeps the first line on which each form of number was seen, with 0
 * for a form not seen; Note fills it field by field and Take joins the evidence of pieces.
 * SettleDecimals needs that evidence complete: it refuses the file with a text naming the lines,
 * accepts the numbers as read, or sets m_RereadGroups.
 */
#include "delimitedfilereader.h"
#include "delimitedfilereaderparts.h"
#include "textnumber.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>

QString DelimitedFileReader::MixedDecimalsText(qint64 pointLine, qint64 commaLine)
{
    return QStringLiteral("The file writes decimals with a point (line %1) and with a comma (line %2), so its "
                          "numbers cannot be read right.")
        .arg(pointLine)
        .arg(commaLine);
}

QString DelimitedFileReader::TwoReadingsText(const QString& pointField, qint64 pointLine, const QString& commaField,
                                             qint64 commaLine)
{
    return QStringLiteral("The file's numbers fit two readings: %1 (line %2) and %3 (line %4) may each be a decimal or "
                          "a thousand, and no number of the file writes a decimal mark that decides which.")
        .arg(pointField)
        .arg(pointLine)
        .arg(commaField)
        .arg(commaLine);
}

bool DelimitedFileReader::SettleDecimals()
{
    // The rule the proposal of the import page follows too
    // (TextNumber::Settle): a file with one reading is read in it, which
    // for a "1.234" read as a decimal where the file groups with points
    // (a decimal comma or a point group anywhere) means a second read.
    const Evidence& e = m_Evidence;
    // Warnings gathered so far are dropped first, and the result of Fail becomes the result of
    // SettleDecimals.
    auto refuse = [this](const QString& text) {
        m_Warnings.clear();
        return Fail(text);
    };
    switch (TextNumber::Settle(e.Bits())) {
    case TextNumber::Settled::kNoReading: return refuse(MixedDecimalsText(e.pointDecimal, e.commaDecimal));
    case TextNumber::Settled::kTwoReadings:
        return refuse(TwoReadingsText(
            QString::fromUtf8(e.lonePointText.data(), int(e.lonePointText.size())).trimmed(), e.lonePoint,
            QString::fromUtf8(e.loneCommaText.data(), int(e.loneCommaText.size())).trimmed(), e.loneComma));
    case TextNumber::Settled::kOneReading: break;
    }
    const unsigned groups = e.Groups();
    // Only a lone form that was seen can have been misread. With lonePoint at 5 and kPointGroups
    // in groups, m_RereadGroups is set; with both lone lines at 0 the first read stands.
    if ((e.lonePoint && (groups & TextNumber::kPointGroups)) || (e.loneComma && (groups & TextNumber::kCommaGroups)))
        m_RereadGroups = groups;
    return true;
}

void DelimitedFileReader::Evidence::Note(unsigned bits, qint64 line)
{
    auto note = [&](unsigned bit, qint64& first) {
        if ((bits & bit) && !first)
            first = line;
    };
    note(TextNumber::kPointDecimal, pointDecimal);
    note(TextNumber::kCommaDecimal, commaDecimal);
    note(TextNumber::kPointGroups, pointGroups);
    note(TextNumber::kCommaGroups, commaGroups);
    note(TextNumber::kLonePoint, lonePoint);
    note(TextNumber::kLoneComma, loneComma);
}

void DelimitedFileReader::Evidence::Take(const Evidence& piece, qint64 base)
{
    auto take = [&](qint64 line, qint64& first) {
        if (line && !first) {
            first = base + line;
            return true;
        }
        return false;
    };
    take(piece.pointDecimal, pointDecimal);
    take(piece.commaDecimal, commaDecimal);
    take(piece.pointGroups, pointGroups);
    take(piece.commaGroups, commaGroups);
    // The text is copied only together with its line, so a refusal never quotes a field from one
    // place with the line of another.
    if (take(piece.lonePoint, lonePoint))
        lonePointText = piece.lonePointText;
    if (take(piece.loneComma, loneComma))
        loneCommaText = piece.loneCommaText;
}

unsigned DelimitedFileReader::Evidence::Bits() const
{
    return (pointDecimal ? unsigned(TextNumber::kPointDecimal) : 0u)
           | (commaDecimal ? unsigned(TextNumber::kCommaDecimal) : 0u)
           | (pointGroups ? unsigned(TextNumber::kPointGroups) : 0u)
           | (commaGroups ? unsigned(TextNumber::kCommaGroups) : 0u)
           | (lonePoint ? unsigned(TextNumber::kLonePoint) : 0u) | (loneComma ? unsigned(TextNumber::kLoneComma) : 0u);
}

// Worked out afresh from the forms seen so far, so the answer may change after another Note or
// Take.
unsigned DelimitedFileReader::Evidence::Groups() const
{
    return TextNumber::FileGroups(Bits());
}
