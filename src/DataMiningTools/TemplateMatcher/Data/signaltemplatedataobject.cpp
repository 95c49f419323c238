/*
 * Holds the values of one template in an owned array and moves them between a data set, the
 * signal_template table and resampled copies. Values enter through SetSignal(), SetData() or
 * ReadSignalBlob(), may be smoothed in place, and are checked for gaps before being written. A row
 * whose stored length and blob disagree is left out and noted in PatternDatabaseError. The
 * resampling methods leave the object unchanged and return new arrays or new templates. Mean and
 * standard deviation are stored members that are not refreshed when the values change, so they
 * have to be computed again afterwards.
 */
#include "signaltemplatedataobject.h"

#include "DataHandler/savitzkygolay.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "patterndatabaseerror.h"
#include "patternquery.h"

#include <QDataStream>
#include <QLoggingCategory>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QtDebug>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// Every copied and every smoothed value goes to the debug log under its own
// category, off unless asked for (QT_LOGGING_RULES=kelvora.templates.values.debug=true):
// a template cut from a long selection would otherwise flood the log.
Q_LOGGING_CATEGORY(lcTemplateValues, "kelvora.templates.values", QtInfoMsg)

double* CopyOf(const double* values, int n)
{
    auto* copy = new double[static_cast<size_t>(n)];
    std::memcpy(copy, values, sizeof(double) * static_cast<size_t>(n));
    return copy;
}
} // namespace

SignalTemplateDataObject::SignalTemplateDataObject() = default;

SignalTemplateDataObject::~SignalTemplateDataObject()
{
    delete[] m_Signal;
}

// Takes over an array that must come from new[], as it is released with delete[]. Passing the
// array already held keeps it and just sets the length; passing null empties the template and
// forces the length to 0.
void SignalTemplateDataObject::SetData(double* values, int length)
{
    if (values != m_Signal)
        delete[] m_Signal;
    m_Signal = values;
    m_SignalLength = values ? length : 0;
}

void SignalTemplateDataObject::ComputeMean()
{
    if (!m_Signal || m_SignalLength <= 0) {
        m_SignalMean = 0.0;
        return;
    }
    double sum = 0.0;
    for (int i = 0; i < m_SignalLength; ++i)
        sum += m_Signal[i];
    m_SignalMean = sum / m_SignalLength;
}

// Uses m_SignalMean, so ComputeMean() has to run first on the same values. The sum is divided by
// the number of values, not by one less: for 1 and 3 the mean is 2 and the result is 1.
void SignalTemplateDataObject::ComputeStandardDeviation()
{
    if (!m_Signal || m_SignalLength <= 0) {
        m_SignalSD = 0.0;
        return;
    }
    double sum = 0.0;
    for (int i = 0; i < m_SignalLength; ++i) {
        const double d = m_Signal[i] - m_SignalMean;
        sum += d * d;
    }
    m_SignalSD = std::sqrt(sum / m_SignalLength);
}

QString SignalTemplateDataObject::MissingSamplesText() const
{
    const MissingSamples missing(m_Signal, m_SignalLength);
    if (!missing.Any())
        return QString();
    const QString count = missing.Count() == 1 ? QStringLiteral("a missing sample")
                                               : QStringLiteral("%1 missing samples").arg(missing.Count());
    return QStringLiteral("The template of attribute \"%1\" holds %2 (the first is value %3 of %4); a template is "
                          "made of values that are there.")
        .arg(m_AttName, count)
        .arg(missing.Positions().front() + 1)
        .arg(m_SignalLength);
}

// Writes each double through QDataStream with its default settings, which takes 8 bytes per value,
// so 3 values give 24 bytes. ReadSignalBlob() depends on this size and on the same stream
// settings; changing either side alone would make stored templates unreadable.
QByteArray SignalTemplateDataObject::EncodeSignal(const double* values, int length)
{
    QByteArray blob;
    QDataStream stream(&blob, QIODevice::WriteOnly);
    for (int i = 0; i < length; ++i)
        stream << values[i];
    return blob;
}

bool SignalTemplateDataObject::ReadSignalBlob(const QByteArray& blob, int length)
{
    // The old values go before the check, so a refused blob leaves an empty template rather than
    // the former one. A length of 3 is accepted with exactly 24 bytes; 23 or 32 bytes are refused.
    delete[] m_Signal;
    m_Signal = nullptr;
    m_SignalLength = 0;
    // The stored length is only believed when the blob holds exactly that
    // many values: a length that disagrees (a damaged or foreign database)
    // would otherwise size the array, up to 16 GiB for one row.
    if (length < 1 || static_cast<qint64>(length) * 8 != static_cast<qint64>(blob.size()))
        return false;
    m_Signal = new double[static_cast<size_t>(length)];
    m_SignalLength = length;
    QDataStream stream(blob);
    for (int i = 0; i < length; ++i)
        stream >> m_Signal[i];
    return true;
}

// Returns the new key, or -1 with the reason in PatternDatabaseError::Last(). The two checks on
// the values come before any SQL, so a template that is empty or has gaps never reaches the table.
int SignalTemplateDataObject::InsertSignal()
{
    qDebug() << "SignalTemplateDataObject::InsertSignal()";
    if (!m_Signal) {
        PatternDatabaseError::Set(QStringLiteral("the template of attribute \"%1\" holds no values").arg(m_AttName));
        return -1;
    }
    const QString missing = MissingSamplesText();
    if (!missing.isEmpty()) {
        PatternDatabaseError::Set(missing);
        return -1;
    }
    // Both figures are computed afresh, mean first, so the stored row agrees with the values even
    // after smoothing.
    ComputeMean();
    ComputeStandardDeviation();
    QSqlQuery query;
    if (!PatternQuery::Write(
            query,
            QStringLiteral("INSERT INTO signal_template (id, signal_collection_id, signal, signal_length, "
                           "signal_mean, signal_sd, att_name) VALUES (:id, :signal_collection_id, "
                           ":signal, :signal_length, :signal_mean, :signal_sd, :att_name)"),
            {{QStringLiteral(":signal_collection_id"), m_SignalCollectionID},
             {QStringLiteral(":att_name"), m_AttName},
             {QStringLiteral(":signal"), EncodeSignal(m_Signal, m_SignalLength)},
             {QStringLiteral(":signal_length"), m_SignalLength},
             {QStringLiteral(":signal_mean"), m_SignalMean},
             {QStringLiteral(":signal_sd"), m_SignalSD}}))
        return -1;
    // No value was bound to :id, so the key comes from the database.
    m_ID = query.lastInsertId().toInt();
    query.finish();
    qDebug() << "Finish SignalTemplateDataObject::InsertSignal()";
    return m_ID;
}

bool SignalTemplateDataObject::DeleteSignal(int id)
{
    return PatternQuery::DeleteRow(QStringLiteral("signal_template"), id);
}

namespace {
// Null, with the reason kept for the windows, when the row's length and
// blob disagree.
SignalTemplateDataObject* ReadTemplateRow(const QSqlQuery& query, const QSqlRecord& record, int id)
{
    // The unique_ptr frees the half-filled template on the early return below; release() passes it
    // to the caller on success.
    auto signal = std::make_unique<SignalTemplateDataObject>();
    signal->SetID(id);
    signal->SetAttributeName(query.value(record.indexOf(QStringLiteral("att_name"))).toString());
    // Mean and standard deviation are taken as stored, not recomputed from the blob.
    signal->SetMean(query.value(record.indexOf(QStringLiteral("signal_mean"))).toDouble());
    signal->SetStandardDeviation(query.value(record.indexOf(QStringLiteral("signal_sd"))).toDouble());
    const QByteArray blob = query.value(record.indexOf(QStringLiteral("signal"))).toByteArray();
    // Read wide, so that a stored length past the range of int is not cut
    // down to one that happens to fit the blob.
    bool isNumber = false;
    const qlonglong length = query.value(record.indexOf(QStringLiteral("signal_length"))).toLongLong(&isNumber);
    // The range is checked before the cast to int. A stored 4294967299 is 2^32 + 3 and could be
    // cut down to 3, which would wrongly match a blob of 24 bytes.
    const bool fits = isNumber && length >= 1 && length <= INT_MAX;
    if (!fits || !signal->ReadSignalBlob(blob, static_cast<int>(length))) {
        const QString text = QStringLiteral("The template %1 of attribute \"%2\" was left out: its stored length "
                                            "(%3) does not match its %4 bytes of values (8 bytes per value).")
                                 .arg(id)
                                 .arg(signal->GetAttributeName())
                                 .arg(query.value(record.indexOf(QStringLiteral("signal_length"))).toString())
                                 .arg(blob.size());
        qDebug().noquote() << text;
        PatternDatabaseError::AddSkipped(text);
        return nullptr;
    }
    return signal.release();
}
} // namespace

// Null has three causes: a failed read sets ReadFailure(), a row that does not exist leaves it
// empty, and a row with a mismatched length adds an entry to the skipped list.
SignalTemplateDataObject* SignalTemplateDataObject::GetSignal(int id)
{
    QSqlQuery query;
    if (!PatternQuery::Read(query, QStringLiteral("SELECT * FROM signal_template WHERE id = ?"), id))
        return nullptr;
    if (!query.next()) {
        PatternQuery::Ended(query);
        return nullptr;
    }
    const QSqlRecord record = query.record();
    SignalTemplateDataObject* signal = ReadTemplateRow(query, record, id);
    if (!signal)
        return nullptr;
    signal->SetSignalCollectionID(
        query.value(record.indexOf(QStringLiteral("signal_collection_id"))).toInt());
    return signal;
}

// Rows that ReadTemplateRow() rejects are passed over, so the list can be shorter than the table's
// rows, or empty, without being a failure. Null is kept for a read that failed, and then no
// partial list is returned.
QList<SignalTemplateDataObject*>* SignalTemplateDataObject::GetSignalsByCollectionID(int collectionId)
{
    QSqlQuery query;
    if (!PatternQuery::Read(query, QStringLiteral("SELECT * FROM signal_template WHERE signal_collection_id = ?"),
                            collectionId))
        return nullptr;
    auto* list = new QList<SignalTemplateDataObject*>();
    const QSqlRecord record = query.record();
    const int idColumn = record.indexOf(QStringLiteral("id"));
    while (query.next()) {
        SignalTemplateDataObject* signal = ReadTemplateRow(query, record, query.value(idColumn).toInt());
        if (!signal)
            continue;
        signal->SetSignalCollectionID(collectionId);
        list->append(signal);
    }
    if (!PatternQuery::Ended(query)) {
        qDeleteAll(*list);
        delete list;
        return nullptr;
    }
    return list;
}

// Copies rows from up to but not including to: 10 and 14 give four values, taken from rows 10 to
// 13. On false the former values stay in place, because SetData() is reached only after the checks
// and the copy.
bool SignalTemplateDataObject::SetSignal(DataSet* data, int attribute, int from, int to)
{
    if (!data || attribute < 0 || to - from < 1)
        return false;
    // Rows and attribute come from a segment and a dialog: never read outside the set.
    if (attribute >= data->GetAttributeCount() || from < 0 || to > data->GetItemCount())
        return false;
    // A gap in the range is refused here already; InsertSignal() would turn such a template down
    // later.
    if (MissingSamples(data, attribute, from, to).Any())
        return false;
    const int length = to - from;
    auto* values = new double[static_cast<size_t>(length)];
    qDebug() << "Start";
    for (int r = from; r < to; ++r) {
        values[r - from] = data->GetValue(r, attribute);
        qCDebug(lcTemplateValues) << values[r - from];
    }
    qDebug() << "end";
    SetData(values, length);
    return true;
}

// Smooths in place with a Savitzky-Golay filter. False means there are no values; a window or
// template too small to smooth returns true with the values unchanged.
bool SignalTemplateDataObject::SmoothSignal(int window)
{
    if (!m_Signal)
        return false;
    // A fit of order 4 needs at least two samples on either side; a smaller
    // window leaves the values as they are.
    if (window < 2)
        return true;
    // The half width is the window rounded down to an even number. A window of 5 gives h = 4 and
    // np = 10, which has room for the 2 * h + 1 = 9 weights.
    const int h = window - window % 2;
    const int np = window + 1 + h;
    std::vector<float> c(static_cast<size_t>(np), 0.0f);
    if (!ComputeSavitzkyGolayCoefficients(c.data(), np, h, h, 0, 4))
        return true;
    // weights[h + k] weighs the sample k places away (k < 0: earlier).
    std::vector<float> weights(static_cast<size_t>(2 * h + 1));
    // The coefficients are in wrap-around order, with the centre at index 0, earlier samples
    // counting up from 1 and later ones counting down from the end. With np = 10, k = -1 reads
    // index 1 and k = 1 reads index 9.
    for (int k = -h; k <= h; ++k)
        weights[static_cast<size_t>(h + k)] = c[static_cast<size_t>(((np - k) % np + np) % np)];

    const int n = m_SignalLength;
    // A margin of twice the window stays unsmoothed at both ends, which also keeps i + k inside
    // the array since h is at most window. With 30 values and a window of 5, indices 10 to 19 are
    // smoothed and 6 to 23 are read. A template of up to four windows, here 20 values, has no
    // middle left and is not changed.
    const int first = 2 * window;
    const int last = n - 2 * window; // exclusive
    if (first >= last)
        return true;
    // Every output is computed from the unsmoothed values.
    std::vector<float> smoothed(static_cast<size_t>(last - first));
    for (int i = first; i < last; ++i) {
        float sum = 0.0f;
        for (int k = -h; k <= h; ++k)
            sum += weights[static_cast<size_t>(h + k)] * static_cast<float>(m_Signal[i + k]);
        smoothed[static_cast<size_t>(i - first)] = sum;
    }
    // Writing back changes the values but not the stored mean and standard deviation.
    for (int i = first; i < last; ++i) {
        const double value = static_cast<double>(smoothed[static_cast<size_t>(i - first)]);
        qCDebug(lcTemplateValues) << m_Signal[i] << value;
        m_Signal[i] = value;
    }
    return true;
}

// Puts up - 1 linearly interpolated values between neighbours and keeps the original ones. For 0,
// 4, 2 and up = 4 the steps are 1 and -0.5, giving 0, 1, 2, 3, 4, 3.5, 3, 2.5, 2. The caller owns
// the result; null comes with size 0.
double* SignalTemplateDataObject::UpsampleSignal(int up, const double* values, int n, int& size)
{
    size = 0;
    if (!values || n < 1)
        return nullptr;
    up = std::max(up, 1);
    // Three values at up = 4 give 2 * 3 + 3 = 9. The count is worked out in 64 bits so that one
    // too large for int is noticed and refused instead of wrapping.
    const qint64 m = static_cast<qint64>(n - 1) * (up - 1) + n;
    if (m > INT_MAX)
        return nullptr;
    auto* out = new double[static_cast<size_t>(m)];
    for (int i = 0; i < n; ++i) {
        out[static_cast<qint64>(i) * up] = values[i];
        // The last value has no right neighbour, so the loop must leave before values[i + 1] is
        // read.
        if (i == n - 1)
            break;
        const double step = (values[i + 1] - values[i]) / up;
        double value = values[i];
        for (int k = 1; k < up; ++k) {
            value += step;
            out[static_cast<qint64>(i) * up + k] = value;
        }
    }
    size = static_cast<int>(m);
    return out;
}

// Keeps every down-th value starting with the first, without averaging the ones between. Nine
// values at down = 4 keep indices 0, 4 and 8, eight values keep 0 and 4, and a factor larger than
// the length keeps just the first. The caller owns the result.
double* SignalTemplateDataObject::DecimateSignal(int down, const double* values, int n, int& size)
{
    size = 0;
    if (!values || n < 1)
        return nullptr;
    down = std::max(down, 1);
    // Whole-number ceiling: a rounded quotient could reach past the last value.
    const int m = static_cast<int>((static_cast<qint64>(n) + down - 1) / down);
    auto* out = new double[static_cast<size_t>(m)];
    for (int j = 0; j < m; ++j)
        out[j] = values[static_cast<qint64>(j) * down];
    size = m;
    return out;
}

// Changes the length by the ratio up / down, upsampling first so that decimation picks from the
// interpolated values. Five values with up = 3 and down = 2 become 13 and then 7. The caller frees
// the returned array.
double* SignalTemplateDataObject::resampleSignal(int up, int down, int& size) const
{
    size = 0;
    if (!m_Signal || m_SignalLength < 1)
        return nullptr;
    double* intermediate = nullptr;
    int length = 0;
    // Equal factors cancel out, so both steps are skipped and a plain copy is returned. The
    // condition on down below has to exclude the same case, or the copy would be decimated without
    // having been upsampled.
    if (up < 2 || up == down) {
        qDebug() << "not upsampling";
        intermediate = CopyOf(m_Signal, m_SignalLength);
        length = m_SignalLength;
    } else {
        intermediate = UpsampleSignal(up, m_Signal, m_SignalLength, length);
        if (!intermediate)
            return nullptr;
    }
    if (down > 1 && down != up) {
        double* decimated = DecimateSignal(down, intermediate, length, size);
        delete[] intermediate;
        return decimated;
    }
    qDebug() << "not downsampling";
    size = length;
    return intermediate;
}

// Takes over values and gives the copy the attribute name and collection key, but not the row id,
// since the copy is not the stored row. The mean is computed before the standard deviation, which
// needs it.
SignalTemplateDataObject* SignalTemplateDataObject::CopyWith(double* values, int length) const
{
    auto* copy = new SignalTemplateDataObject();
    copy->SetData(values, length);
    copy->SetAttributeName(m_AttName);
    copy->SetSignalCollectionID(m_SignalCollectionID);
    copy->ComputeMean();
    copy->ComputeStandardDeviation();
    return copy;
}

// When there is nothing to resample the result is an empty template of length 0, not a null
// pointer. The caller owns the copy.
SignalTemplateDataObject* SignalTemplateDataObject::GetResampledCopy(int up, int down) const
{
    int size = 0;
    double* values = resampleSignal(up, down, size);
    return CopyWith(values, size);
}

SignalTemplateDataObject* SignalTemplateDataObject::GetUpsampledCopy(int up) const
{
    int size = 0;
    double* values = UpsampleSignal(up, m_Signal, m_SignalLength, size);
    return CopyWith(values, size);
}

SignalTemplateDataObject* SignalTemplateDataObject::GetDecimatedCopy(int down) const
{
    if (!m_Signal || m_SignalLength < 1)
        return CopyWith(nullptr, 0);
    // The values are duplicated even when nothing is decimated, because both templates free their
    // own array.
    if (down <= 1)
        return CopyWith(CopyOf(m_Signal, m_SignalLength), m_SignalLength);
    int size = 0;
    double* values = DecimateSignal(down, m_Signal, m_SignalLength, size);
    return CopyWith(values, size);
}

// Each product is formed in double, but the running sum is rounded to float after every addition.
// The result can therefore differ slightly from GetEnergy(), which adds the same squares in
// double.
float SignalTemplateDataObject::GetSquareSum() const
{
    if (!m_Signal)
        return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < m_SignalLength; ++i)
        sum = static_cast<float>(static_cast<double>(sum) + m_Signal[i] * m_Signal[i]);
    return sum;
}

// Every value is narrowed to float before it is added, so this can differ from the mean held in
// m_SignalMean. It is computed from the current values at each call.
float SignalTemplateDataObject::GetSinglePrecisionMean() const
{
    if (!m_Signal || m_SignalLength < 1)
        return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < m_SignalLength; ++i)
        sum += static_cast<float>(m_Signal[i]);
    return sum / static_cast<float>(m_SignalLength);
}

double SignalTemplateDataObject::GetEnergy() const
{
    if (!m_Signal || m_SignalLength < 1)
        return 0.0;
    double energy = 0.0;
    for (int i = 0; i < m_SignalLength; ++i)
        energy += std::abs(m_Signal[i]) * std::abs(m_Signal[i]);
    return energy;
}
