#ifndef SIGNALTEMPLATEDATAOBJECT_H
#define SIGNALTEMPLATEDATAOBJECT_H

#include <QByteArray>
#include <QList>
#include <QString>

class DataSet;

// One row of signal_template: the values of one data attribute of a pattern
// at one frequency factor.
class SignalTemplateDataObject
{
public:
    SignalTemplateDataObject();
    ~SignalTemplateDataObject();

    SignalTemplateDataObject(const SignalTemplateDataObject&) = delete;
    SignalTemplateDataObject& operator=(const SignalTemplateDataObject&) = delete;

    int GetID() const { return m_ID; }
    void SetID(int id) { m_ID = id; }
    int GetSignalCollectionID() const { return m_SignalCollectionID; }
    void SetSignalCollectionID(int id) { m_SignalCollectionID = id; }
    QString GetAttributeName() const { return m_AttName; }
    void SetAttributeName(const QString& name) { m_AttName = name; }
    double* GetData() const { return m_Signal; }
    int GetSignalLength() const { return m_SignalLength; }
    // Takes the array (allocated with new[]) over.
    void SetData(double* values, int length);
    double GetMean() const { return m_SignalMean; }
    double GetStandardDeviation() const { return m_SignalSD; }
    void SetMean(double mean) { m_SignalMean = mean; }
    void SetStandardDeviation(double sd) { m_SignalSD = sd; }
    void ComputeMean();
    void ComputeStandardDeviation();

    // A template is made of values that are there: one that holds a missing
    // sample (a value that is not finite) would be stored with a mean and
    // deviation of no value and score nothing anywhere. "" when every value
    // is present, else why the template is refused (its attribute, how many
    // values are missing and the first). Storing and searching refuse such a
    // template with this reason.
    QString MissingSamplesText() const;

    int InsertSignal();
    static bool DeleteSignal(int id);
    // A row whose values disagree with its length is left out (GetSignal:
    // null) and its reason kept in PatternDatabaseError::TakeSkipped; a read
    // that fails gives null, its reason in PatternDatabaseError::ReadFailure().
    static SignalTemplateDataObject* GetSignal(int id);
    static QList<SignalTemplateDataObject*>* GetSignalsByCollectionID(int collectionId);

    // False, leaving the template without values, unless the blob holds
    // exactly length (at least 1) values.
    bool ReadSignalBlob(const QByteArray& blob, int length);

    // Preparation of a template before it is stored; none of these touches
    // the database.

    // Copies the attribute's values at rows from .. to-1. False, with the
    // template unchanged, when the attribute or the rows are not in the data
    // set, the range is empty or a row holds a missing sample (which the
    // template dialog tells before it gets here).
    bool SetSignal(DataSet* data, int attribute, int from, int to);
    // Savitzky-Golay smoothing (polynomial order 4) in place over the samples
    // at least 2 * window away from either end. False when there are no
    // values. Mean and standard deviation are left for the caller.
    bool SmoothSignal(int window);
    // The values resampled by up/down (linear up-sampling by up, then every
    // down-th value); a new array the caller owns, its length in size. Null
    // (size 0) when the template holds no values or the result would not fit.
    double* resampleSignal(int up, int down, int& size) const;
    // New templates (caller owns) with the same attribute name and collection
    // key, no key of their own, and mean and deviation of their new values.
    SignalTemplateDataObject* GetResampledCopy(int up, int down) const;
    SignalTemplateDataObject* GetUpsampledCopy(int up) const;
    SignalTemplateDataObject* GetDecimatedCopy(int down) const;
    // (n-1)(up-1)+n values, linear between the kept input values; factors
    // below 1 count as 1. Null (size 0) without values or when too long.
    static double* UpsampleSignal(int up, const double* values, int n, int& size);
    // ceil(n/down) values: every down-th one from the first, unfiltered;
    // factors below 1 count as 1. Null (size 0) without values.
    static double* DecimateSignal(int down, const double* values, int n, int& size);
    float GetSquareSum() const;
    float GetSinglePrecisionMean() const;
    double GetEnergy() const;
    // The blob layout: big-endian IEEE doubles, no header.
    static QByteArray EncodeSignal(const double* values, int length);

private:
    SignalTemplateDataObject* CopyWith(double* values, int length) const;

    int m_ID = -1;
    int m_SignalCollectionID = -1;
    int m_SignalLength = 0;
    double* m_Signal = nullptr;
    double m_SignalMean = 0.0;
    double m_SignalSD = 0.0;
    QString m_AttName;
};

#endif // SIGNALTEMPLATEDATAOBJECT_H
