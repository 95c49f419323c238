#ifndef MOTIFSCENE_H
#define MOTIFSCENE_H

#include <QGraphicsScene>
#include <QList>
#include <functional>

class CutCollection;
class DataSet;
class MotifGraphicsItem;
class MotifInstance;

// The scene of the motif finder in which every accepted motif lives as a
// tile. It keeps its own ordered list of tiles (selection, export and
// deletion work on it), wires each tile's requests to its slots and carries
// them out.
//
// The scene owns the tiles it shows (through the item tree) and the tiles
// taken out of it until it is destroyed, so a tile removed while one of its
// own buttons is being handled is never freed under that handler. Motifs
// made by splits and concatenation belong to the scene; the data set, the
// segments and the accepted motifs are borrowed.
class MotifScene : public QGraphicsScene
{
    Q_OBJECT
public:
    MotifScene(CutCollection* cuts, DataSet* data);
    ~MotifScene() override;

    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    void SetDataSet(DataSet* data) { m_DataSet = data; }
    CutCollection* GetCutCollection() const { return m_CutCollection; }
    DataSet* GetDataSet() const { return m_DataSet; }

    // Appends the tile, adds it to the scene and connects its requests.
    void AddMotif(MotifGraphicsItem* tile);
    const QList<MotifGraphicsItem*>& GetMotifs() const { return m_Motifs; }
    QList<MotifGraphicsItem*> GetSelectedMotifs() const;

    // What "More" runs on a tile's motif (the similar-motif wizard); tests
    // may replace it.
    using MotifSearch = std::function<void(MotifScene*, MotifInstance*)>;
    void SetMotifSearch(MotifSearch search) { m_MotifSearch = std::move(search); }

public slots:
    // Joins the occurrences of the two selected motifs that lie within a
    // chosen number of rows of each other into a new motif and tile.
    void ConcatinateMotifs();
    // "More": the similar-motif search on the tile's motif, then its lines again.
    void SearchMotif(MotifGraphicsItem* tile);
    // "Split Motif": asks how; "Manual" puts the tile in line-selection mode.
    void SplitMotif(MotifGraphicsItem* tile);
    // A new tile for a motif that a split produced.
    void NewMotifInstance(MotifInstance* motif);
    // Takes the tile out of the list and the scene (kept until the scene goes).
    void RemoveMotif(MotifGraphicsItem* tile);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CutCollection* m_CutCollection;
    DataSet* m_DataSet;
    QList<MotifGraphicsItem*> m_Motifs;
    QList<MotifGraphicsItem*> m_Removed;
    MotifSearch m_MotifSearch;
};

#endif // MOTIFSCENE_H
