/*
 * Keeps the settings of the view and its root plot, and holds the plots on their columns while the
 * data set changes. The size setters store a value and pass it on if there is a root. SetDataSet
 * must come before FollowColumns, which does nothing without data; from then on a reported change
 * runs MoveAttributes and, where a redraw is called for, FollowData. AttributeShown tells the
 * follower which columns the plots show.
 */
#include "bookmarkscene.h"

#include "Common/Widgets/columnwatch.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkplotitem.h"
#include "TemporalLens/BookmarkScene/diagramtextitem.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/rowfollow.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QTransform>
#include <algorithm>

BookmarkScene::BookmarkScene(StudyLabelCollection* labels)
    : QGraphicsScene(nullptr)
    , m_Labels(labels)
{
}

void BookmarkScene::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    // A second root on top of the first would leave stacks of two trees
    // overlapping and the first root unreachable: the new one replaces it.
    delete m_Root;
    m_Root = new BookmarkMainGraphItem(this, data, m_Labels);
    // Plot height, layer spacing and width may have been set before there was a root; the members
    // kept them for this moment.
    m_Root->SetPlotHeight(m_PlotHeight, false);
    m_Root->SetLayerSpacing(m_LayerSpacing, false);
    m_Root->SetZoomFactor(m_ZoomFactor);
    m_Root->SetWidth(m_SceneWidth);
    m_Root->SetOverlayEnabled(m_OverlayEnabled);
    addItem(m_Root);
}

void BookmarkScene::SetDataAttribute(int attribute)
{
    m_DataAttribute = attribute;
    if (m_Root)
        m_Root->SetDataAttribute(attribute);
}

void BookmarkScene::FollowColumns(ColumnWatch* watch, QWidget* window)
{
    // m_Follower is a QPointer, so a second call is ignored while the follower lives and accepted
    // again once it is destroyed.
    if (!watch || !m_DataSet || m_Follower)
        return;
    m_Watch = watch;
    m_Followed = GetShownAttributes();
    m_Follower =
        watch->Follow(window, m_DataSet, m_Followed, [this](const QVector<int>& now, const DataChanges& changes) {
            // The plots take their new column indices first, so that FollowData works on the moved
            // columns.
            MoveAttributes(now);
            if (RowFollow::Redraws(changes, now))
                FollowData(changes);
        });
}

void BookmarkScene::FollowData(const DataChanges& changes)
{
    if (m_Root)
        m_Root->FollowData(changes);
}

ColumnWatch* BookmarkScene::GetColumnWatch() const
{
    return m_Watch;
}

void BookmarkScene::AttributeShown()
{
    // MoveAttributes calls ShowAttribute plot by plot, and each call ends up here; without the
    // m_Moving check the follower could be given a mix of old and new indices.
    if (!m_Follower || m_Moving)
        return;
    m_Followed = GetShownAttributes();
    m_Follower->SetColumns(m_Followed);
}

QVector<int> BookmarkScene::GetShownAttributes() const
{
    QVector<int> shown;
    for (QGraphicsItem* item : items()) {
        if (auto* plot = dynamic_cast<BookmarkPlotItem*>(item)) {
            if (!shown.contains(plot->GetDataAttribute()))
                shown.append(plot->GetDataAttribute());
        }
    }
    if (shown.isEmpty() && m_DataSet && m_DataAttribute < m_DataSet->GetAttributeCount())
        shown.append(m_DataAttribute);
    // items() comes in stacking order; sorting makes the result depend on the columns alone, so
    // plots on 5, 2 and 5 give 2, 5.
    std::sort(shown.begin(), shown.end());
    return shown;
}

void BookmarkScene::MoveAttributes(const QVector<int>& now)
{
    // Position i in `now` belongs to position i in m_Followed: with 2, 5 before and 3, 2 now, a
    // plot on 2 goes to 3 and one on 5 goes to 2. An attribute that was not followed stays as it
    // is.
    const auto moved = [&](int attribute) {
        const int i = m_Followed.indexOf(attribute);
        return i >= 0 ? now.value(i, attribute) : attribute;
    };
    // Every index first, then the plots: one column may take the place
    // another left.
    QList<QPair<BookmarkPlotItem*, int>> plan;
    for (QGraphicsItem* item : items()) {
        if (auto* plot = dynamic_cast<BookmarkPlotItem*>(item))
            plan.append({plot, moved(plot->GetDataAttribute())});
    }
    m_Moving = true;
    m_DataAttribute = moved(m_DataAttribute);
    for (const auto& step : qAsConst(plan)) {
        // SetDataAttribute would push this column into the stacks below as well, although each
        // plot has its own step in the plan.
        if (step.first->GetDataAttribute() != step.second)
            step.first->ShowAttribute(step.second);
    }
    m_Moving = false;
    m_Followed = GetShownAttributes();
    emit AttributesMoved();
}

void BookmarkScene::SetPlotHeight(int height, bool recursive)
{
    m_PlotHeight = height;
    if (m_Root)
        m_Root->SetPlotHeight(height, recursive);
    update();
}

void BookmarkScene::SetLayerSpacing(int spacing, bool recursive)
{
    m_LayerSpacing = spacing;
    if (m_Root)
        m_Root->SetLayerSpacing(spacing, recursive);
}

void BookmarkScene::SetSceneWidth(int width)
{
    m_SceneWidth = width;
    if (m_Root)
        m_Root->SetWidth(width);
    update();
}

void BookmarkScene::SetRootFlag(bool cached)
{
    if (m_Root)
        m_Root->SetCacheEnabled(cached);
}

QMenu* BookmarkScene::GetContextMenu(const QPointF& scenePosition)
{
    if (itemAt(scenePosition, QTransform()))
        return nullptr;
    auto* menu = new QMenu();
    connect(menu->addAction(QStringLiteral("Add Text")), &QAction::triggered, this, &BookmarkScene::addTextItem);
    return menu;
}

void BookmarkScene::addTextItem()
{
    auto* note = new DiagramTextItem(nullptr);
    note->setTextInteractionFlags(Qt::TextEditorInteraction);
    note->setZValue(1000.0);
    note->setPlainText(QStringLiteral("Double click to edit..."));
    // The menu action fires after the press has been handled, so the place comes from the member
    // that mousePressEvent filled.
    note->setPos(m_PressPosition);
    addItem(note);
    note->StartEditing();
}

void BookmarkScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode == 1)
        return;
    // The items get the press first: a right click on a plot opens the plot's own menu, and
    // GetContextMenu then finds an item there and returns null, so the scene adds no second menu.
    QGraphicsScene::mousePressEvent(event);
    m_PressPosition = event->scenePos();
    if (event->button() != Qt::RightButton)
        return;
    if (QMenu* menu = GetContextMenu(m_PressPosition)) {
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(QCursor::pos());
    }
}

void BookmarkScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode != 1)
        QGraphicsScene::mouseMoveEvent(event);
}

void BookmarkScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode != 1)
        QGraphicsScene::mouseReleaseEvent(event);
}

void BookmarkScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // In mode 1 the event stops here, so neither plots nor notes receive the double click.
    if (m_Mode != 1)
        QGraphicsScene::mouseDoubleClickEvent(event);
}
