#ifndef ZOOMSCENE_H
#define ZOOMSCENE_H

#include <QGraphicsScene>
#include <QList>

class DataChanges;
class DataSet;
class StudyLabelCollection;
class ZoomSceneGraphItem;

// The live zoom graph and, stacked below it, the snapshots "Save State"
// takes of it: 30-pixel high copies of its handle layout, each expanded to
// full height (and shrunk back) by a double click.
class ZoomScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit ZoomScene(StudyLabelCollection* labels);

    // A new live graph of the data set at the top (each call one more; the
    // earlier one stays in the scene, no longer the live one).
    void SetDataSet(DataSet* data);
    // Off while a drawing is exported, so the graphs paint vector lines.
    void SetCacheEnabled(bool enabled);
    bool IsCacheEnabled() const { return m_CacheEnabled; }
    DataSet* GetDataSet() const { return m_DataSet; }
    ZoomSceneGraphItem* GetRootGraph() const { return m_Graph; }
    // In the order taken, top to bottom.
    QList<ZoomSceneGraphItem*> GetSnapshots() const { return m_Snapshots; }
    // Draws the picture of every graph but one again (after a change all
    // of them show, such as a new study-label section).
    void RepaintPictures(ZoomSceneGraphItem* except);
    // Every graph, and each one made later, reads this column.
    void SetDataAttribute(int attribute);
    // The data set changed: every graph follows it (ZoomSceneGraphItem::
    // FollowData).
    void FollowData(const DataChanges& changes);
    int GetDataAttribute() const { return m_DataAttribute; }

public slots:
    void addGraph();
    void expandSignal(ZoomSceneGraphItem* graph);

private:
    bool m_CacheEnabled = true;
    int m_DataAttribute = 0;
    DataSet* m_DataSet = nullptr;
    StudyLabelCollection* m_Labels;
    ZoomSceneGraphItem* m_Graph = nullptr;
    QList<ZoomSceneGraphItem*> m_Snapshots;
};

#endif // ZOOMSCENE_H
