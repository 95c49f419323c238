#ifndef STACKLENSSCENE_H
#define STACKLENSSCENE_H

#include <QGraphicsScene>
#include <QList>

class DataChanges;
class DataSet;
class StackLensGraphItem;
class StackLensHandle;
class StudyLabelCollection;

// The stack lens: a column of levels, each the whole data set, joined by
// handles. "Add Stack" puts a new level under the last one with its two
// boundary handles, and with "Mirror Markers" on copies the movable handles
// of the last level into it, collapsed marks and links included. The scene
// owns the levels and the handles.
class StackLensScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit StackLensScene(StudyLabelCollection* labels);

    // Adds a first level and a second one below it (each call two more).
    void SetDataSet(DataSet* data);
    DataSet* GetDataSet() const { return m_DataSet; }
    // Off while a drawing is exported, so the levels paint vector lines.
    void SetCacheEnabled(bool enabled);
    // Every level, and each one made later, reads this column.
    void SetDataAttribute(int attribute);
    int GetDataAttribute() const { return m_DataAttribute; }
    // The data set changed: every level reads its rows and value range anew
    // and draws again; when rows came or went, each movable handle stays on
    // its row (one whose row went takes the row now in its place) and the
    // boundary handles on the first row and the row count.
    void FollowData(const DataChanges& changes);
    bool IsCacheEnabled() const { return m_CacheEnabled; }
    bool IsMirroring() const { return m_MirrorMarkers; }
    // Top to bottom.
    QList<StackLensGraphItem*>* GetLevels() { return &m_Levels; }

public slots:
    void mirrorParentHandles(bool on);
    void addZoomHandle(StackLensGraphItem* graph, int timePos);
    void removeZoomHandle(StackLensHandle* handle);
    void uncollapseHandle(StackLensHandle* handle);
    void addStackLevel();
    void updateAll();

private:
    StackLensGraphItem* NewLevel(const QPointF& at);
    // A handle between upper and lower, in the scene; not yet in their
    // lists.
    StackLensHandle* NewHandle(int type, StackLensGraphItem* upper, StackLensGraphItem* lower, double topPixel,
                               double bottomPixel, int timeIndex, bool collapsed = false);

    DataSet* m_DataSet = nullptr;
    StudyLabelCollection* m_Labels;
    bool m_CacheEnabled = true;
    bool m_MirrorMarkers = false;
    QList<StackLensGraphItem*> m_Levels;
    int m_DataAttribute = 0;
};

#endif // STACKLENSSCENE_H
