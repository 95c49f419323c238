/*
 * Draws one attribute's plot into a pixmap and shows that pixmap on each paint while the cache is
 * on. RequestPicture only marks a new picture as due; paint flushes what is due before drawing,
 * and RepaintCache draws at once and cancels the request. The selection band lives apart from the
 * picture. TakeSelectedSection turns it into a range of rows, which must happen before
 * AddLabelSectionMenu, and labelClicked later gives that range to the chosen label.
 */
#include "scenegraphitem.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/Widgets/labelinstanceaction.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

SceneGraphPlot::SceneGraphPlot(StudyLabelCollection* labels, int attribute)
    : LinePlotLabel(labels, attribute)
{
}

void SceneGraphPlot::SetTopPadding(int padding)
{
    m_TopPadding = padding;
    UpdateAxes();
}

SceneGraphItem::SceneGraphItem(DataSet* data, StudyLabelCollection* labels, const QRectF& rect, const QRectF& plotRect)
    : LabelWidgetHelper(labels)
    , m_DataSet(data)
    , m_Labels(labels)
    , m_Plot(std::make_unique<SceneGraphPlot>(labels, 0))
    , m_Rect(rect)
    , m_PlotRect(plotRect)
    , m_PictureRebuild(this, [this]() { RepaintCache(); })
{
    setFlags(ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setVisible(true);
}

void SceneGraphItem::ShowAttribute(int attribute)
{
    m_Plot->SetAttributeID(attribute);
    RepaintCache();
    update();
}

void SceneGraphItem::ReadDataAnew()
{
    if (!m_DataSet)
        return;
    // Read first and set again afterwards, so the plot keeps its column whatever SetDataSet does
    // to it.
    const int attribute = m_Plot->GetAttributeID();
    m_Plot->SetDataSet(m_DataSet);
    m_Plot->SetAttributeID(attribute);
}

SceneGraphItem::~SceneGraphItem()
{
    // The menu has no parent to delete it. The pointer is null when the menu was already closed
    // and destroyed.
    if (m_Menu)
        delete m_Menu.data();
}

int SceneGraphItem::ItemCount() const
{
    return m_DataSet ? m_DataSet->GetItemCount() : 0;
}

void SceneGraphItem::SetCacheEnabled(bool enabled)
{
    // The old pixmap is kept while the cache is off, so turning it on again needs no rebuild
    // unless one is due.
    m_CacheEnabled = enabled;
    update();
}

void SceneGraphItem::RequestPicture()
{
    m_PictureRebuild.Request();
}

bool SceneGraphItem::FlushPicture()
{
    return m_PictureRebuild.Flush();
}

void SceneGraphItem::RepaintCache()
{
    // Whatever was due is drawn now.
    m_PictureRebuild.Cancel();
    // QPainter cannot draw on a null pixmap, so each side is at least 1: a height of 0.5 truncates
    // to 0 and is raised to 1.
    const int width = std::max(1, int(m_Rect.width()));
    const int height = std::max(1, int(m_Rect.height()));
    m_Cache = std::make_unique<QPixmap>(width, height);
    PaintCache(m_Cache.get());
    ++m_CacheBuilds;
    update();
}

void SceneGraphItem::PaintCache(QPixmap* pixmap)
{
    QPainter painter(pixmap);
    painter.fillRect(QRect(0, 0, pixmap->width(), pixmap->height()), Qt::white);
    painter.save();
    // The numbers in the font their room was measured with.
    if (scene())
        painter.setFont(scene()->font());
    painter.setRenderHint(QPainter::Antialiasing, true);
    m_Plot->Paint(painter, true);
    painter.restore();
}

void SceneGraphItem::PaintPlot(QPainter& painter)
{
    painter.fillRect(m_Rect, Qt::white);
    if (scene())
        painter.setFont(scene()->font());
    painter.setRenderHint(QPainter::Antialiasing, true);
    m_Plot->Paint(painter, true);
}

void SceneGraphItem::PaintOver(QPainter&) {}

void SceneGraphItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    if (m_CacheEnabled) {
        // Flushing answers false when nothing was due. Only then can the picture be missing, and
        // it is built here so that the pointer below is not null.
        if (!FlushPicture() && !m_Cache)
            RepaintCache();
        painter->drawPixmap(0, 0, *m_Cache);
    } else {
        PaintPlot(*painter);
    }
    painter->restore();
    // The band is painted over the picture and not into it, so a drag needs only an update and no
    // new pixmap.
    if (m_Selection.width() > SelectionThreshold()) {
        painter->save();
        painter->setOpacity(0.3);
        painter->setPen(Qt::black);
        painter->setBrush(Qt::yellow);
        painter->drawRect(m_Selection);
        painter->restore();
    }
    painter->save();
    PaintOver(*painter);
    painter->restore();
}

void SceneGraphItem::StartSelection(double x)
{
    // The full height marks the band as present even at width 0, because RowsUnderSelection tests
    // the height and not the width.
    m_Selection = QRectF(x, m_PlotRect.top(), 0.0, m_PlotRect.bottom() - m_PlotRect.top());
    m_Selecting = true;
    update();
}

void SceneGraphItem::StretchSelection(double x)
{
    m_Selection.setWidth(x - m_Selection.left());
    m_Selection.setHeight(m_PlotRect.bottom() - m_PlotRect.top());
    update();
}

bool SceneGraphItem::RowsUnderSelection(int& from, int& to) const
{
    // Set first, so every false return leaves -1 in both, which the menu and labelClicked read as
    // no section.
    from = -1;
    to = -1;
    const int count = ItemCount();
    TimeAxis* axis = m_Plot->GetTimeAxis();
    if (count < 1 || !axis || m_Selection.height() <= 0.0)
        return false;
    const float left = float(m_Selection.left());
    const float right = float(m_Selection.left() + m_Selection.width());
    int a = axis->PixelToIndex(left);
    int b = axis->PixelToIndex(right);
    // A band pressed at 300 and dragged to 250 has width -50, so right is 250 and lies before
    // left; the rows come out reversed and are swapped.
    if (a > b)
        std::swap(a, b);
    if (b < 0 || a > count - 1)
        return false;
    // A band partly outside is cut to the data: with 100 rows, -4 to 120 becomes 0 to 99.
    from = std::max(a, 0);
    to = std::min(b, count - 1);
    return true;
}

void SceneGraphItem::TakeSelectedSection()
{
    RowsUnderSelection(m_SectionFrom, m_SectionTo);
}

QMenu* SceneGraphItem::NewContextMenu()
{
    // Deferred, since the old menu may still be handling an event.
    if (m_Menu)
        m_Menu->deleteLater();
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_Menu = menu;
    return menu;
}

void SceneGraphItem::AddLabelSectionMenu(QMenu* menu)
{
    QMenu* sub = LabelInstanceAction::AddLabelSectionMenu(menu, m_Labels, this,
                                                          [this](StudyLabelInstance* label) { labelClicked(label); });
    // Without rows under a band there is nothing to give a label.
    sub->setEnabled(m_SectionFrom >= 0 && m_SectionTo >= 0);
}

void SceneGraphItem::PopupContextMenu(QMenu* menu)
{
    // Returns at once without waiting for a choice, so the section must stay in members until an
    // entry is triggered.
    menu->popup(QCursor::pos());
}

void SceneGraphItem::labelClicked(StudyLabelInstance* label)
{
    if (label && m_SectionFrom >= 0 && m_SectionTo >= 0)
        label->AddSection(qMakePair(m_SectionFrom, m_SectionTo));
    m_Selection.setWidth(0.0);
    // The zero height is what removes the band for RowsUnderSelection; a plain click leaves the
    // width at 0 too.
    m_Selection.setHeight(0.0);
    m_Selecting = false;
    RepaintCache();
}
