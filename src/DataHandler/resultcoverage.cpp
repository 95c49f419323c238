/*
 * Decides whether a tool's result left too many rows without a finite value, and words the English
 * message that says so. AddResult counts a result column at once, while AddInput keeps only the
 * pointer, so input arrays must outlive the first question that reads them. Text builds on
 * Sentence, which builds on Cause, and each is empty unless ShouldTell says yes. A yes also means
 * CountInputs has run, which CauseText and InputDensities rely on for each input's count.
 */
#include "resultcoverage.h"

#include "dataset.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A value is present when it is finite (MissingSamples::IsMissing), read off
// its exponent bits so that the count runs without a branch per row.
inline bool PresentBits(double v)
{
    // The bits are copied with memcpy, since reading a double through an integer pointer is
    // undefined behaviour.
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // NaN and both infinities have all 11 exponent bits set, above the 52 bits of the fraction;
    // finite values, zero included, do not.
    return ((bits >> 52) & 0x7ff) != 0x7ff;
}

inline bool PresentBits(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // A float has 8 exponent bits above 23 bits of fraction.
    return ((bits >> 23) & 0xff) != 0xff;
}

template <typename T>
std::int64_t CountPresent(const T* values, std::int64_t count)
{
    // A null column counts as one without values, so a null result column reads as 0 present.
    if (!values)
        return 0;
    std::int64_t present = 0;
    for (std::int64_t i = 0; i < count; ++i)
        present += PresentBits(values[i]) ? 1 : 0;
    return present;
}

} // namespace

// A negative row count becomes 0, which also keeps the range 0 .. m_Rows valid for the clamp in
// AddResult.
ResultCoverage::ResultCoverage(const QString& tool, std::int64_t rows, Reach reach)
    : m_Tool(tool)
    , m_Rows(std::max<std::int64_t>(rows, 0))
    , m_Reach(reach)
{
}

std::int64_t ResultCoverage::PresentCount(const double* values, std::int64_t count)
{
    return CountPresent(values, count);
}

std::int64_t ResultCoverage::PresentCount(const float* values, std::int64_t count)
{
    return CountPresent(values, count);
}

QString ResultCoverage::Count(std::int64_t count)
{
    // Grouped as "400,000" whatever the desktop's language: the sentence
    // around it is English.
    QLocale locale = QLocale::c();
    // The C locale leaves out group separators by default; the default options bring them back.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(qlonglong(count));
}

void ResultCoverage::AddResult(const QString& name, const double* values)
{
    // Reads m_Rows values, so a non-null array must hold at least that many.
    AddResult(name, PresentCount(values, m_Rows));
}

void ResultCoverage::AddResult(const QString& name, const float* values)
{
    AddResult(name, PresentCount(values, m_Rows));
}

void ResultCoverage::AddResult(const QString& name, std::int64_t withValue)
{
    Column column;
    column.name = name;
    column.rows = m_Rows;
    // A caller's own count may lie outside the rows; clamped, it can neither turn negative nor
    // exceed m_Rows in the sentence.
    column.present = std::clamp<std::int64_t>(withValue, 0, m_Rows);
    m_Results.push_back(column);
}

void ResultCoverage::AddInput(const QString& name, const double* values, std::int64_t rows)
{
    if (!values || rows < 0)
        return;
    for (const Column& input : m_Inputs) {
        // Columns are told apart by their data pointer, not their name: the first name and length
        // given for a pointer stand.
        if (input.values == values)
            return;
    }
    Column column;
    column.name = name;
    column.values = values;
    column.rows = rows;
    m_Inputs.push_back(column);
    // A new input makes an earlier count stale; -1 makes CountInputs run again.
    m_InputRows = -1;
}

void ResultCoverage::AddInputs(const DataSet* data, const std::vector<int>& attributes)
{
    if (!data)
        return;
    for (int attribute : attributes) {
        if (attribute < 0 || attribute >= data->GetAttributeCount())
            continue;
        // The shorter of the item count and the column's length is taken, so counting never reads
        // past the column's end.
        AddInput(data->GetAttributeName(attribute), data->GetColumnData(attribute),
                 std::min<std::int64_t>(data->GetItemCount(), data->GetColumnLength(attribute)));
    }
}

std::int64_t ResultCoverage::WithValue() const
{
    // With no result column added, the result passes as complete and ShouldTell stays false.
    if (m_Results.empty())
        return m_Rows;
    std::int64_t fewest = m_Rows;
    for (const Column& result : m_Results)
        fewest = std::min(fewest, result.present);
    return fewest;
}

void ResultCoverage::CountInputs() const
{
    // The counts are kept until AddInput resets them, so asking Sentence and then Cause reads the
    // inputs once.
    if (m_InputRows >= 0)
        return;
    std::int64_t common = -1;
    for (Column& input : m_Inputs) {
        input.present = PresentCount(input.values, input.rows);
        // Inputs may differ in length; only the rows that the shortest one has can hold a value in
        // all of them.
        common = common < 0 ? input.rows : std::min(common, input.rows);
    }
    if (m_Inputs.empty()) {
        // Without inputs nothing limits the result, so only its own share of the rows decides.
        m_InputRows = m_Rows;
    } else if (m_Inputs.size() == 1) {
        // A single input's own count is already the answer and spares the second pass.
        m_InputRows = m_Inputs.front().present;
    } else {
        // Rows where every input holds a value: the most any operation of
        // one row can give them.
        std::int64_t together = 0;
        for (std::int64_t i = 0; i < common; ++i) {
            bool all = true;
            for (const Column& input : m_Inputs)
                all = all && PresentBits(input.values[i]);
            together += all ? 1 : 0;
        }
        m_InputRows = together;
    }
}

bool ResultCoverage::ShouldTell(std::int64_t withValue, std::int64_t rows, std::int64_t inputRows)
{
    // A result without rows is never told, not even as having no value.
    if (rows <= 0)
        return false;
    if (withValue <= 0)
        return true;
    // Both halves are strict. With 10,000 fixes in 400,000 rows, a result of 10,000 values is not
    // told (20,000 is not below 10,000), while a result of 1 value is (2 is below both).
    return 2 * withValue < rows && 2 * withValue < inputRows;
}

bool ResultCoverage::ShouldTell() const
{
    const std::int64_t withValue = WithValue();
    // Cheap answers first: most results have a value on most rows, and then
    // the inputs are never read.
    if (m_Rows <= 0)
        return false;
    if (withValue > 0 && 2 * withValue >= m_Rows)
        return false;
    CountInputs();
    return ShouldTell(withValue, m_Rows, m_InputRows);
}

QString ResultCoverage::Density(std::int64_t present, std::int64_t rows)
{
    if (present <= 0)
        return QStringLiteral("no value at all");
    if (present >= rows)
        return QStringLiteral("a value on every row");
    // "1 row in K" reads well where it is near the truth: from a handful of
    // values on, and at most every other row.
    if (present < 10 || 2 * present > rows)
        return QStringLiteral("a value on %1 of %2 rows").arg(Count(present), Count(rows));
    // Here present is at least 10 and at most half the rows, so the quotient is at least 2. 10,000
    // of 400,000 gives 40; 25 of 60 gives 2.4, rounded to every other row.
    const std::int64_t every = std::llround(double(rows) / double(present));
    if (every == 2)
        return QStringLiteral("a value on every other row");
    return QStringLiteral("a value on 1 row in %1").arg(Count(every));
}

QString ResultCoverage::TooFewValuesText(const QString& column, std::int64_t present, std::int64_t rows, int needed)
{
    // All three texts go in through one arg call, so a "%2" inside a column's name is not taken
    // for a place to fill.
    return QStringLiteral("%1 has %2 (the others hold missing samples), too few to place a cut (%3 needed)")
        .arg(column, Density(present, rows), QString::number(needed));
}

// Needs CountInputs first: until then present is -1, and every input with rows to cover would look
// as if it had gaps. `none` picks the wording for a result without a single value.
QString ResultCoverage::CauseText(bool none) const
{
    bool anyMissing = false;
    for (const Column& input : m_Inputs)
        anyMissing = anyMissing || input.present < input.rows;
    // No input has a gap, so missing samples cannot be the cause; the results themselves are NaN
    // or infinite.
    if (!anyMissing)
        return none ? QStringLiteral("its results are not finite numbers")
                    : QStringLiteral("the others' results are not finite numbers");
    switch (m_Reach) {
    case Window:
        return none ? QStringLiteral("the window of every row holds missing samples")
                    : QStringLiteral("the windows of the others hold missing samples");
    case RowAndPrevious:
        return none ? QStringLiteral("no row and the row before it both hold a value")
                    : QStringLiteral("the others or the rows before them hold missing samples");
    case OwnRow:
    default:
        if (!none)
            return QStringLiteral("the others hold missing samples");
        return m_Inputs.size() > 1 ? QStringLiteral("no row holds a value in every input")
                                   : QStringLiteral("its input holds no value");
    }
}

QString ResultCoverage::InputDensities() const
{
    QStringList parts;
    for (const Column& input : m_Inputs) {
        // Inputs with a value on every row are left out, as they explain nothing.
        if (input.present < input.rows)
            parts << QStringLiteral("%1 has %2").arg(input.name, Density(input.present, input.rows));
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(parts.join(QStringLiteral("; ")));
}

QString ResultCoverage::Sentence() const
{
    if (!ShouldTell())
        return QString();
    const std::int64_t withValue = WithValue();
    QString column;
    if (m_Results.size() > 1) {
        for (const Column& result : m_Results) {
            // WithValue is the smallest of these counts, so one column always matches; on a tie
            // the one added first is named.
            if (result.present == withValue) {
                column = QStringLiteral(" in %1").arg(result.name);
                break;
            }
        }
    }
    QString count;
    if (withValue == 0)
        count = QStringLiteral("none of the %1 rows has %2%3").arg(Count(m_Rows), m_Measure, column);
    else
        count = QStringLiteral("%1 of %2 rows %3 %4%5")
                    .arg(Count(withValue), Count(m_Rows),
                         withValue == 1 ? QStringLiteral("has") : QStringLiteral("have"), m_Measure, column);
    return QStringLiteral("%1; %2.").arg(count, Cause());
}

QString ResultCoverage::Cause() const
{
    // Asked here as well because Cause can be called on its own, and because a yes guarantees that
    // the inputs are counted.
    if (!ShouldTell())
        return QString();
    return CauseText(WithValue() == 0) + InputDensities();
}

QString ResultCoverage::Text() const
{
    const QString sentence = Sentence();
    return sentence.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(m_Tool, sentence);
}
