/*
 * Carries out what the motif tiles ask for and keeps the ordered tile list in step with the
 * graphics scene. AddMotif connects a tile's signals to the slots here, and RemoveMotif parks a
 * tile in m_Removed until the destructor frees it. Searching and joining change motifs in place,
 * so those slots set the same motif on its tile again and render it, as the tile paints from a
 * cached picture.
 */
#include "motifscene.h"

#include "motifgraphicsitem.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"

#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>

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
    // A tile that comes back must leave the removed list, or removing it again would list it twice
    // and the destructor would delete it twice.
    m_Removed.removeAll(tile);
    addItem(tile);
    connect(tile, &MotifGraphicsItem::removeMotif, this, &MotifScene::RemoveMotif);
    connect(tile, &MotifGraphicsItem::searchMotif, this, &MotifScene::SearchMotif);
    connect(tile, &MotifGraphicsItem::splitMotif, this, &MotifScene::SplitMotif);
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
    // Only a motif without a parent is adopted; one that already has an owner keeps it.
    if (motif && !motif->parent())
        motif->setParent(this);
    auto* tile = new MotifGraphicsItem(this, m_DataSet);
    tile->SetMotif(motif);
    AddMotif(tile);
}

void MotifScene::SearchMotif(MotifGraphicsItem* tile)
{
    if (!tile || !tile->GetMotif())
        return;
    if (m_MotifSearch)
        m_MotifSearch(this, tile->GetMotif());
    tile->SetMotif(tile->GetMotif());
    tile->Render();
}

void MotifScene::SplitMotif(MotifGraphicsItem* tile)
{
    if (!tile)
        return;
    const QString manual = tr("Manual");
    bool ok = false;
    // Index 1 preselects "K-Means". That choice and Cancel both leave the tile's split mode as it
    // is.
    const QString choice = ModalSeam::GetItem(nullptr, tr("Splitting Option"), tr("Splitting Option: "),
                                              {manual, tr("K-Means")}, 1, false, &ok);
    if (ok && choice == manual)
        tile->SetSplitMode(1);
}

void MotifScene::ConcatinateMotifs()
{
    QList<MotifGraphicsItem*> selected = GetSelectedMotifs();
    if (selected.size() != 2) {
        ErrorReporter::Show(nullptr, tr("Error"), tr("Please select 2 motifs to concatinate"));
        return;
    }
    bool ok = false;
    const int distance = ModalSeam::GetInt(nullptr, tr("Number Itterations"), tr("Number Itterations"), 1, -2147483647,
                                           2147483647, 1, &ok);
    // Cancel joins nothing.
    if (!ok)
        return;
    // The selection follows the order of m_Motifs, so "first" is the tile added earlier, not the
    // one clicked first.
    MotifInstance* first = selected.at(0)->GetMotif();
    MotifInstance* second = selected.at(1)->GetMotif();
    if (!first || !second)
        return;
    auto* joined = new MotifInstance(this);
    // The loop walks its own list because RemoveInstance shrinks the first motif on the way.
    const QList<MotifInstance::Range> ranges = first->GetInstances();
    for (const MotifInstance::Range& a : ranges) {
        // Once the second motif has no range left, nothing more can join.
        if (second->GetInstanceCount() == 0)
            break;
        // The smaller of the two end distances counts: 100..150 against 110..190 gives starts 10
        // and ends 40, so the gap is 10. The subtraction is done in long long so that it cannot
        // overflow int.
        auto gap = [&a](const MotifInstance::Range& b) {
            const long long ends = std::llabs((long long)a.second - b.second);
            const long long starts = std::llabs((long long)a.first - b.first);
            return std::min(ends, starts);
        };
        MotifInstance::Range best = second->GetInstance(0);
        long long bestGap = gap(best);
        for (const MotifInstance::Range& b : second->GetInstances()) {
            const long long g = gap(b);
            // The strict comparison keeps the earlier range on a tie.
            if (g < bestGap) {
                best = b;
                bestGap = g;
            }
        }
        if (bestGap <= distance) {
            // Taking the partner out of the second motif lets it join only once, so earlier ranges
            // of the first motif choose before later ones.
            second->RemoveInstance(best);
            first->RemoveInstance(a);
            joined->AddInstance(std::min(a.first, best.first), std::max(a.second, best.second));
        }
    }
    if (joined->GetInstanceCount() > 0) {
        // The new length is the truncated mean of last minus first row: 90 and 81 give 85.
        long long lengths = 0;
        for (const MotifInstance::Range& range : joined->GetInstances())
            lengths += range.second - range.first;
        joined->SetLength(int(lengths / joined->GetInstanceCount()));
    }
    // The two sources lost the joined ranges: their lines follow.
    for (MotifGraphicsItem* source : selected) {
        source->SetMotif(source->GetMotif());
        source->Render();
    }
    auto* tile = new MotifGraphicsItem(this, m_DataSet);
    tile->SetMotif(joined);
    AddMotif(tile);
}

void MotifScene::RemoveMotif(MotifGraphicsItem* tile)
{
    if (!tile)
        return;
    m_Motifs.removeAll(tile);
    // This test keeps a second request for the same tile from listing it twice. removeItem hands
    // ownership back, hence the list.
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
