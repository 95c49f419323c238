#include "motifscene.h"

#include "motifgraphicsitem.h"

#include <QKeyEvent>

MotifScene::MotifScene(CutCollection* cuts, DataSet* data)
    : m_CutCollection(cuts)
    , m_DataSet(data)
{
}

MotifScene::~MotifScene()
{
    // Tiles still in the scene go with it; the removed ones are freed here.
    qDeleteAll(m_Removed);
}

void MotifScene::AddMotif(MotifGraphicsItem* tile)
{
    m_Motifs.append(tile);
    m_Removed.removeAll(tile);
    addItem(tile);
    connect(tile, &MotifGraphicsItem::removeMotif, this, &MotifScene::RemoveMotif);
    connect(tile, &MotifGraphicsItem::newMotifInstance, this, &MotifScene::NewMotifInstance);
}

QList<MotifGraphicsItem*> MotifScene::GetSelectedMotifs() const
{
    QList<MotifGraphicsItem*> selected;
    for (MotifGraphicsItem* tile : m_Motifs)
        if (tile->isSelected())
            selected.append(tile);
    return selected;
}

void MotifScene::NewMotifInstance(MotifInstance* motif)
{
    auto* tile = new MotifGraphicsItem(this, m_DataSet);
    tile->SetMotif(motif);
    AddMotif(tile);
}

void MotifScene::RemoveMotif(MotifGraphicsItem* tile)
{
    if (!tile)
        return;
    m_Motifs.removeAll(tile);
    if (tile->scene() == this) {
        removeItem(tile);
        m_Removed.append(tile);
    }
}

void MotifScene::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        for (MotifGraphicsItem* tile : GetSelectedMotifs())
            RemoveMotif(tile);
    }
    // Other keys are not handed on to the tiles.
    event->accept();
}
