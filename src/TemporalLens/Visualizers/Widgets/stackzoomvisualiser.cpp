/*
 * Turns selections into nested zoom levels and keeps their widgets in step with the root's
 * StackZoomTree. A zoom, new range, move or removal changes the tree first; the widgets then read
 * their ranges and rows back from it, so this class stores no range of its own. FollowTree is the
 * full pass: SetRange walks down from the root, giving the plots their rows and shading, and
 * SyncRows then matches the row layouts. The root's m_Levels maps tree ids to widgets and has to
 * change together with the tree, since Alive and LevelOf rest on it.
 */
#include "TemporalLens/Visualizers/Widgets/stackzoomvisualiser.h"

#include "DataHandler/colormap.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomselectionplotwidget.h"
#include "TemporalLens/Visualizers/stackzoomregion.h"
#include "TemporalLens/rowfollow.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

StackZoomVisualiser::StackZoomVisualiser(StudyLabelCollection* labels, const QColor& colour, QWidget* parent,
                                         StackZoomVisualiser* parentLevel, StackZoomVisualiser* rootLevel)
    : QWidget(parent)
    , m_ParentWidget(parent)
    , m_Colour(colour)
    , m_RootLevel(rootLevel ? rootLevel : this)
    , m_ParentLevel(parentLevel)
    , m_Labels(labels)
{
    // Only the root registers itself here: a zoom level still carries the default id kRoot at this
    // point and gets its own id in AddZoom.
    if (IsRoot())
        m_Levels.insert(StackZoomTree::kRoot, this);
    setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::ClickFocus);
    CreateLayout();
}

StackZoomVisualiser::~StackZoomVisualiser() = default;

void StackZoomVisualiser::CreateLayout()
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Layout->setSpacing(2);
    m_Plot = new StackZoomSelectionPlotWidget(m_Labels, 0, m_Colour, this);
    m_Plot->setContentsMargins(0, 0, 0, 0);
    m_Plot->SetRemovable(!IsRoot());
    connect(m_Plot, &StackZoomSelectionPlotWidget::selectionMade, this, &StackZoomVisualiser::focusOnSelection);
    connect(m_Plot, &StackZoomSelectionPlotWidget::removeZoom, this, &StackZoomVisualiser::removeZoom);
    connect(m_Plot, &StackZoomSelectionPlotWidget::LabelAdded, m_RootLevel, &StackZoomVisualiser::updateAll);
    m_Layout->addWidget(m_Plot);
}

bool StackZoomVisualiser::Alive() const
{
    // Compares the widget and not just the id, since a new zoom level still holding kRoot would
    // otherwise pass on the root's entry.
    return m_RootLevel->m_Levels.value(m_Id) == this;
}

StackZoomVisualiser* StackZoomVisualiser::LevelOf(int id) const
{
    return m_RootLevel->m_Levels.value(id);
}

void StackZoomVisualiser::SetDataSet(DataSet* data)
{
    if (!IsRoot())
        return;
    // Levels made on another data set would show rows this one may not have.
    DropLevels(m_Tree.ClearLevels(StackZoomTree::kRoot));
    m_DataSet = data;
    // An attribute the new data set lacks falls back to the first: attribute 5 on a data set with
    // 3 attributes becomes 0.
    if (data && m_Attribute >= data->GetAttributeCount())
        m_Attribute = 0;
    m_Plot->SetAttributeID(m_Attribute);
    m_Plot->SetDataSet(data);
    m_Plot->SetAttributeID(m_Attribute);
    // Reset comes after ClearLevels, whose result named the widgets to drop. Without a data set
    // the root has 0 rows.
    m_Tree.Reset(data ? data->GetItemCount() : 0);
    FollowTree();
}

void StackZoomVisualiser::FollowData(const DataChanges& changes)
{
    if (!IsRoot() || !m_DataSet)
        return;
    // The tree moves its ranges first, so that the loop below reads the new first and last rows
    // and no longer meets the levels that were dropped.
    if (RowFollow::RowsMoved(changes))
        DropLevels(m_Tree.FollowRows(changes, m_DataSet->GetItemCount()));
    for (StackZoomVisualiser* level : qAsConst(m_Levels)) {
        // The rows and the value range as they are now; the level's own
        // range again below.
        level->m_Plot->SetDataSet(m_DataSet);
        level->m_Plot->SetAttributeID(level->m_Attribute);
        level->m_Plot->SetDataRange(GetTree().GetFirst(level->m_Id), GetTree().GetLast(level->m_Id));
    }
    FollowTree();
    updateAll();
}

void StackZoomVisualiser::SetDataAttribute(int attr)
{
    DataSet* data = m_RootLevel->m_DataSet;
    // Without a data set any attribute from 0 up is taken; SetDataSet later puts one that is too
    // high back to 0.
    if (attr < 0 || (data && attr >= data->GetAttributeCount()))
        return;
    // Every level shows one attribute, so the cues join like with like.
    for (StackZoomVisualiser* level : qAsConst(m_RootLevel->m_Levels)) {
        level->m_Attribute = attr;
        level->m_Plot->SetAttributeID(attr);
        level->m_Plot->update();
    }
    emit m_RootLevel->forceUpdate();
}

void StackZoomVisualiser::GetRange(int& first, int& last) const
{
    first = GetFirst();
    last = GetLast();
}

int StackZoomVisualiser::GetFirst() const
{
    return GetTree().GetFirst(m_Id);
}

int StackZoomVisualiser::GetLast() const
{
    return GetTree().GetLast(m_Id);
}

float StackZoomVisualiser::GetIndexPixel(int index) const
{
    TimeAxis* axis = m_Plot->GetTimeAxis();
    if (!axis)
        return 0.0f;
    // The axis counts from the level's first row: in a level starting at row 100, row 130 is
    // looked up as index 30, and the axis's start x is then added.
    return axis->IndexToPixel(index - GetFirst()) + float(axis->GetStartPoint().x());
}

void StackZoomVisualiser::SetRange(int first, int last)
{
    if (!Alive())
        return;
    // A range the tree refuses leaves the level and its subtree as they were.
    if (!IsRoot() && !m_RootLevel->m_Tree.SetRange(m_Id, first, last))
        return;
    if (m_Plot->GetFrom() != GetFirst() || m_Plot->GetTo() != GetLast())
        m_Plot->SetDataRange(GetFirst(), GetLast());
    // Each zoom level is handed the range the tree already holds for it; the call is made to bring
    // its plot and shading, and those below it, up to date.
    for (StackZoomVisualiser* zoom : GetZoomLevels())
        zoom->SetRange(zoom->GetFirst(), zoom->GetLast());
    ApplyRegions();
    emit forceUpdate();
}

void StackZoomVisualiser::ApplyRegions()
{
    m_Plot->ClearRegions();
    const StackZoomTree& tree = GetTree();
    const int first = GetFirst();
    for (int child : tree.GetChildren(m_Id)) {
        StackZoomVisualiser* zoom = LevelOf(child);
        // Regions count from this level's first row: a zoom from 120 to 180 in a level starting at
        // 100 is added as 20 to 80.
        m_Plot->AddRegion(new StackZoomRegion(tree.GetFirst(child) - first, tree.GetLast(child) - first,
                                              zoom ? zoom->GetColour() : QColor(), zoom));
    }
    m_Plot->update();
    update();
}

QList<StackZoomVisualiser*> StackZoomVisualiser::GetZoomLevels() const
{
    QList<StackZoomVisualiser*> levels;
    if (!Alive())
        return levels;
    for (int child : GetTree().GetChildren(m_Id))
        levels.append(LevelOf(child));
    return levels;
}

void StackZoomVisualiser::focusOnSelection()
{
    int first = 0;
    int last = 0;
    if (!m_Plot->GetLevelSelection(first, last))
        return;
    // The rows are already in first and last, so the selection can go before the new level shades
    // them.
    m_Plot->ClearSelection();
    m_Plot->ClearZoomSelection();
    AddZoom(first, last);
}

StackZoomVisualiser* StackZoomVisualiser::AddZoom(int first, int last)
{
    if (!Alive())
        return nullptr;
    StackZoomTree& tree = m_RootLevel->m_Tree;
    // The tree decides before any widget is made: a negative id means it refused the range.
    const int id = tree.AddLevel(m_Id, first, last);
    if (id < 0)
        return nullptr;
    const QColor colour = ColorMap::GetLabelColors()[tree.GetColorIndex(id)];
    auto* zoom = new StackZoomVisualiser(m_Labels, colour, m_ParentWidget, this, m_RootLevel);
    zoom->setContentsMargins(0, 0, 0, 0);
    zoom->m_Id = id;
    // The id and this entry have to be in place before SetRange below, which returns early on a
    // level that is not Alive.
    m_RootLevel->m_Levels.insert(id, zoom);
    zoom->m_DataSet = m_RootLevel->m_DataSet;
    zoom->m_Attribute = m_Attribute;
    zoom->m_Padding = m_Padding;
    StackZoomSelectionPlotWidget* plot = zoom->m_Plot;
    plot->SetAttributeID(m_Attribute);
    plot->SetDataSet(zoom->m_DataSet);
    plot->SetAttributeID(m_Attribute);
    plot->SetLeftPadding(m_Padding);
    plot->SetRightPadding(m_Padding);
    plot->SetShowVerticalAxis(false);
    plot->UpdateAxes();
    zoom->SetRange(first, last);
    // Connected after SetRange, so the setup is not relayed and one signal goes out at the end.
    // From here on a change in a deep level climbs parent by parent to the root.
    connect(zoom, &StackZoomVisualiser::forceUpdate, this, &StackZoomVisualiser::forceUpdate);
    ApplyRegions();
    m_RootLevel->AddToRows(this, zoom);
    emit forceUpdate();
    return zoom;
}

int StackZoomVisualiser::GetRowLevelCount(StackZoomVisualiser* level) const
{
    return level ? GetTree().GetRowLevelCount(level->m_Id) : 0;
}

void StackZoomVisualiser::AddToRows(StackZoomVisualiser* level, StackZoomVisualiser* zoom)
{
    Q_UNUSED(level)
    if (!IsRoot() || !zoom)
        return;
    // The tree placed the level already; the rows follow it.
    m_HeightFixed = true;
    // The flag is not cleared again, so SyncRows goes on fixing the height after the last zoom is
    // removed.
    SyncRows();
}

void StackZoomVisualiser::SyncRows()
{
    const int rowCount = m_Tree.GetRowCount();
    // Surplus rows go from the bottom. removeItem only takes the layout out and leaves deleting it
    // to the caller.
    while (m_Rows.size() > rowCount) {
        QHBoxLayout* row = m_Rows.takeLast();
        m_Layout->removeItem(row);
        delete row;
    }
    m_RowOfLevel.clear();
    for (int r = 0; r < rowCount; ++r) {
        if (r == m_Rows.size()) {
            auto* row = new QHBoxLayout();
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(2);
            m_Layout->addLayout(row);
            m_Rows.append(row);
        }
        QHBoxLayout* row = m_Rows.at(r);
        QList<QWidget*> wanted;
        for (int id : m_Tree.GetRow(r)) {
            wanted.append(LevelOf(id));
            m_RowOfLevel.insert(LevelOf(id), row);
        }
        QList<QWidget*> shown;
        for (int i = 0; i < row->count(); ++i)
            shown.append(row->itemAt(i)->widget());
        // A row that already shows the right levels in the right order is left alone.
        if (shown == wanted)
            continue;
        // takeAt hands over the layout item; deleting it leaves the level widget itself alive, to
        // be added again in the new order.
        while (QLayoutItem* item = row->takeAt(0))
            delete item;
        for (QWidget* widget : qAsConst(wanted))
            row->addWidget(widget);
    }
    // From the first zoom on, each row of levels (the root's plot too) is
    // kLevelHeight high.
    if (m_HeightFixed)
        setFixedHeight(m_Tree.GetRootHeight());
}

void StackZoomVisualiser::DropLevels(const QVector<int>& removed)
{
    for (int id : removed) {
        // Once out of m_Levels the level is no longer Alive, so its zoom, move and remove requests
        // return early while it waits for deletion.
        StackZoomVisualiser* level = m_Levels.take(id);
        if (!level)
            continue;
        if (QHBoxLayout* row = m_RowOfLevel.take(level))
            row->removeWidget(level);
        level->disconnect(this);
        level->hide();
        // The request may come from the level's own menu, still running.
        level->deleteLater();
    }
}

void StackZoomVisualiser::RemoveLevel(StackZoomVisualiser* level)
{
    // The pointer has to match the registered widget, so a second request for a level already
    // dropped does nothing.
    if (!IsRoot() || !level || level == this || m_Levels.value(level->m_Id) != level)
        return;
    DropLevels(m_Tree.RemoveLevel(level->m_Id));
    FollowTree();
}

void StackZoomVisualiser::ClearZoom()
{
    if (!Alive() || GetTree().GetChildren(m_Id).isEmpty())
        return;
    // This level itself stays; FollowTree then takes the shading of the dropped levels off its
    // plot through ApplyRegions.
    m_RootLevel->DropLevels(m_RootLevel->m_Tree.ClearLevels(m_Id));
    m_RootLevel->FollowTree();
}

void StackZoomVisualiser::removeZoom()
{
    if (IsRoot() || !Alive())
        return;
    m_RootLevel->RemoveLevel(this);
}

void StackZoomVisualiser::FollowTree()
{
    // The root ignores these bounds and takes its range from the tree; the call is made for its
    // walk down the levels.
    SetRange(0, m_Tree.GetItemCount());
    SyncRows();
    emit forceUpdate();
}

void StackZoomVisualiser::updateSelections()
{
    if (!Alive())
        return;
    ApplyRegions();
    // The shading concerns this level alone, but the order of the levels within a row is kept by
    // the root.
    m_RootLevel->checkOrdering();
    emit forceUpdate();
}

void StackZoomVisualiser::checkOrdering()
{
    if (!IsRoot())
        return;
    if (m_Tree.CheckOrdering())
        SyncRows();
}

void StackZoomVisualiser::updateAll()
{
    m_Plot->update();
    update();
    for (StackZoomVisualiser* zoom : GetZoomLevels())
        zoom->updateAll();
}

void StackZoomVisualiser::moveLeft()
{
    // Alive is tested before the tree is touched. An empty result means nothing moved, so nothing
    // is redrawn.
    if (IsRoot() || !Alive() || m_RootLevel->m_Tree.MoveLeft(m_Id).isEmpty())
        return;
    m_RootLevel->FollowTree();
}

void StackZoomVisualiser::moveRight()
{
    if (IsRoot() || !Alive() || m_RootLevel->m_Tree.MoveRight(m_Id).isEmpty())
        return;
    m_RootLevel->FollowTree();
}

void StackZoomVisualiser::SetCachedPainting(bool cached)
{
    // Goes through the root's levels, so the call does the same from whichever level it is made.
    for (StackZoomVisualiser* level : qAsConst(m_RootLevel->m_Levels))
        level->m_Plot->SetCachedPainting(cached);
}

void StackZoomVisualiser::keyPressEvent(QKeyEvent* event)
{
    // The root level never moves; its keys go on to the host (a scroll
    // area scrolls).
    if (IsRoot() || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Left)
        moveLeft();
    else
        moveRight();
    // Accepted even when the level could not move, so an arrow key on a zoom level does not scroll
    // the host.
    event->accept();
}
