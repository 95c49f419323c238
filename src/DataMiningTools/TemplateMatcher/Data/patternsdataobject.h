#ifndef PATTERNSDATAOBJECT_H
#define PATTERNSDATAOBJECT_H

#include <QList>
#include <QString>

class QSqlQuery;
class QSqlRecord;
class SignalTemplateCollectionDataObject;

// One row of pattern: a stored behaviour example with its template
// collections (one per frequency factor).
class PatternsDataObject
{
public:
    PatternsDataObject();
    ~PatternsDataObject();

    PatternsDataObject(const PatternsDataObject&) = delete;
    PatternsDataObject& operator=(const PatternsDataObject&) = delete;

    int GetID() const { return m_ID; }
    void SetID(int id) { m_ID = id; }
    int GetCollectionID() const { return m_CollecID; }
    void SetCollectionID(int id) { m_CollecID = id; }
    QString GetName() const { return m_Name; }
    void SetName(const QString& name) { m_Name = name; }
    QString GetDescription() const { return m_Desc; }
    void SetDescription(const QString& desc) { m_Desc = desc; }
    int GetSignalCollectionCount() const { return m_SignalCollections->size(); }
    SignalTemplateCollectionDataObject* GetSignalCollection(int i) const { return m_SignalCollections->at(i); }
    // Takes the template collection over.
    void AddSignalCollection(SignalTemplateCollectionDataObject* collection);

    // Inserts the pattern row; with addSignals also every template collection
    // and template below it, all in one transaction: when any row fails,
    // nothing is stored and -1 is returned. The new key, or -1.
    int InsertPattern(bool addSignals);
    // A read that fails gives false or null, its reason in
    // PatternDatabaseError::ReadFailure(); a pattern not found is null with
    // no failure.
    bool LoadSignals();
    static bool DeletePattern(int id);
    static QList<PatternsDataObject*>* GetAllPatterns();
    static PatternsDataObject* GetPattern(int id, bool loadSignals);
    // A new pattern from the current row of a query over pattern (id,
    // collec_id, name, desc), without its templates.
    static PatternsDataObject* FromRow(const QSqlQuery& query, const QSqlRecord& record);

private:
    int InsertRow();
    void ForgetKeys();

    int m_ID = -1;
    int m_CollecID = -1;
    QString m_Name;
    QString m_Desc;
    QList<SignalTemplateCollectionDataObject*>* m_SignalCollections;
};

#endif // PATTERNSDATAOBJECT_H
