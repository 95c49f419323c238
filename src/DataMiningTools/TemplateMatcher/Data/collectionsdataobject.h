#ifndef COLLECTIONSDATAOBJECT_H
#define COLLECTIONSDATAOBJECT_H

#include <QList>
#include <QString>

class PatternsDataObject;

// One row of pattern_collection: a named folder of patterns.
class CollectionsDataObject
{
public:
    CollectionsDataObject();
    ~CollectionsDataObject();

    CollectionsDataObject(const CollectionsDataObject&) = delete;
    CollectionsDataObject& operator=(const CollectionsDataObject&) = delete;

    int GetID() const { return m_ID; }
    void SetID(int id) { m_ID = id; }
    QString GetName() const { return m_Name; }
    void SetName(const QString& name) { m_Name = name; }
    QString GetDescription() const { return m_Desc; }
    void SetDescription(const QString& desc) { m_Desc = desc; }
    int GetPatternCount() const { return m_Patterns->size(); }
    PatternsDataObject* GetPattern(int i) const { return m_Patterns->at(i); }

    // The flag has no effect: loaded patterns are not inserted.
    int InsertCollection(bool insertPatterns);
    bool UpdateCollection();
    // A read that fails gives false or null, its reason in
    // PatternDatabaseError::ReadFailure(); a collection not found is null
    // with no failure.
    bool LoadPatterns();
    static bool DeleteCollection(int id);
    static QList<CollectionsDataObject*>* GetAllCollections();
    static CollectionsDataObject* GetCollection(int id, bool loadPatterns);

private:
    int m_ID = -1;
    QString m_Name;
    QString m_Desc;
    QList<PatternsDataObject*>* m_Patterns;
};

#endif // COLLECTIONSDATAOBJECT_H
