#ifndef SIGNALTEMPLATEDATAOBJECT_H
#define SIGNALTEMPLATEDATAOBJECT_H

#include <QByteArray>
#include <QList>
#include <QString>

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

    int InsertSignal();
    static bool DeleteSignal(int id);
    static SignalTemplateDataObject* GetSignal(int id);
    static QList<SignalTemplateDataObject*>* GetSignalsByCollectionID(int collectionId);

    void ReadSignalBlob(const QByteArray& blob, int length);
    // The blob layout: big-endian IEEE doubles, no header.
    static QByteArray EncodeSignal(const double* values, int length);

private:
    int m_ID = -1;
    int m_SignalCollectionID = -1;
    int m_SignalLength = 0;
    double* m_Signal = nullptr;
    double m_SignalMean = 0.0;
    double m_SignalSD = 0.0;
    QString m_AttName;
};

#endif // SIGNALTEMPLATEDATAOBJECT_H
