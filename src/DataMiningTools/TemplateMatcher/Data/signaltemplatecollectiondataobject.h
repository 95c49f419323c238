#ifndef SIGNALTEMPLATECOLLECTIONDATAOBJECT_H
#define SIGNALTEMPLATECOLLECTIONDATAOBJECT_H

#include <QList>

class SignalTemplateDataObject;

// One row of signal_template_collection: a pattern's templates at one
// frequency factor, one template per data attribute.
class SignalTemplateCollectionDataObject
{
public:
    SignalTemplateCollectionDataObject();
    ~SignalTemplateCollectionDataObject();

    SignalTemplateCollectionDataObject(const SignalTemplateCollectionDataObject&) = delete;
    SignalTemplateCollectionDataObject& operator=(const SignalTemplateCollectionDataObject&) = delete;

    int GetID() const { return m_ID; }
    void SetID(int id) { m_ID = id; }
    int GetPatternID() const { return m_PatternID; }
    void SetPatternID(int id) { m_PatternID = id; }
    double GetFrequencyFactor() const { return m_FrequencyFactor; }
    void SetFrequencyFactor(double factor) { m_FrequencyFactor = factor; }
    int GetSignalCount() const { return m_Signals->size(); }
    SignalTemplateDataObject* GetSignalAt(int i) const { return m_Signals->at(i); }
    // Takes the template over.
    void AddSignal(SignalTemplateDataObject* signal);
    // Replaces the list (taken over), freeing the old one with its templates.
    void SetSignals(QList<SignalTemplateDataObject*>* signalList);

    // Inserts the row and then every template below it (whatever the flag
    // says). The new key, or -1.
    int InsertSignal(bool addSignals);
    // As InsertSignal, but reports whether every template row went in too.
    int InsertSignal(bool addSignals, bool* allChildrenStored);
    static bool DeleteSignalTemplate(int id);
    // A read that fails gives null, its reason in
    // PatternDatabaseError::ReadFailure().
    static SignalTemplateCollectionDataObject* GetSignal(int id, bool loadSignals);
    static QList<SignalTemplateCollectionDataObject*>* GetSignalsByPatternID(int patternId);

private:
    QList<SignalTemplateDataObject*>* m_Signals;
    double m_FrequencyFactor = 1.0;
    int m_ID = -1;
    int m_PatternID = -1;
};

#endif // SIGNALTEMPLATECOLLECTIONDATAOBJECT_H
