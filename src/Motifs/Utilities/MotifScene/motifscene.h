#ifndef MOTIFSCENE_H
#define MOTIFSCENE_H

#include <QGraphicsScene>
#include <QList>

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
// own buttons is being handled is never freed under that handler. The data
// set, the segments and the motifs are borrowed.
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

public slots:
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
};

#endif // MOTIFSCENE_H
