/*
 * Draws a parallel-coordinates view with QPainter in two layers. Axes and lines go into a cached
 * pixmap, and each paint event copies that pixmap and lays the rubber band and the brushed ranges
 * over it, so a drag repaints no lines. A change to the axes builds the lines again before the
 * pixmap is repainted. While a brush or a menu action runs, a resize is only noted, and the layout
 * is done once the action has ended.
 */
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordsqt.h"

#include "DataHandler/dataset.h"
#include "Visualizers/GLVis/Widgets/busydialog.h"
#include "Visualizers/ParallelCoordinates/Widgets/pcoordsbrush.h"
#include "Visualizers/ParallelCoordinates/Widgets/pcoordsmenu.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"
#include "Visualizers/ParallelCoordinates/pcoordsprimitives.h"
#include "Visualizers/Utilities/mouseselectionmanager.h"

#include <QDebug>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressDialog>

ParallelCoordsQt::ParallelCoordsQt(QWidget* parent)
    : QWidget(parent)
    , m_Axes(new AxisCollection())
    , m_Lines(new PCoordsLineCollection())
    , m_Selection(new MouseSelectionManager())
{
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ParallelCoordsQt::ShowContextMenu);
}

// Defined here, where the included headers give the owned types in full, as deleting them needs.
ParallelCoordsQt::~ParallelCoordsQt() = default;

void ParallelCoordsQt::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_Axes->SetDataSet(data);
}

// Needed after any change to axes or lines, since update() alone would show the old pixmap again.
// A widget of 0 by 300 still gets a pixmap of 1 by 300, because QPainter cannot paint on a null
// one.
void ParallelCoordsQt::RepaintCache()
{
    // The picture is painted over whole, so one of the same size is kept
    // (a brush repaints it; taking its memory afresh each time is slower).
    const QSize size(qMax(1, width()), qMax(1, height()));
    if (!m_Cache || m_Cache->size() != size)
        m_Cache.reset(new QPixmap(size));
    PaintCache(m_Cache.get());
    update();
}

void ParallelCoordsQt::PaintCache(QPixmap* picture)
{
    QPainter painter(picture);
    painter.fillRect(picture->rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(0.7);
    m_Axes->Paint(painter);
    // Segments are drawn apart only with a cut collection and a state other than 3; otherwise all
    // lines go through the plain Paint.
    if (m_SegmentState == 3 || !m_CutCollection)
        m_Lines->Paint(painter);
    else
        m_Lines->PaintSegments(painter, m_CutCollection, m_SegmentState);
}

// The axes change first, because Generate builds the lines from where they stand then; the pixmap
// comes last.
void ParallelCoordsQt::MoveAxisLeft(int id)
{
    m_Axes->MoveAxisLeft(id);
    m_Lines->Generate();
    RepaintCache();
}

void ParallelCoordsQt::MoveAxisRight(int id)
{
    m_Axes->MoveAxisRight(id);
    m_Lines->Generate();
    RepaintCache();
}

void ParallelCoordsQt::SetEnableAxis(int id, bool on)
{
    m_Axes->SetEnableAxis(id, on);
    m_Lines->Generate();
    RepaintCache();
}

void ParallelCoordsQt::ChangeAxisType(int axisType, int axisID)
{
    m_Axes->ChangeAxisType(axisType, axisID);
    m_Lines->Generate();
    RepaintCache();
}

// Opacity leaves the lines' geometry alone, so a repaint is enough without Generate.
void ParallelCoordsQt::SetLineAlpha(double val)
{
    m_Lines->SetLineAlpha(val);
    RepaintCache();
}

void ParallelCoordsQt::SetFocusRegion(int fromStep, int toStep)
{
    m_FocusFrom = fromStep;
    m_FocusTo = toStep;
    RepaintCache();
}

// Leaves the pixmap as it was: the caller follows with RepaintCache.
void ParallelCoordsQt::SetAxisPositions()
{
    if (!m_Axes)
        return;
    m_Axes->SetRect(PCoordsPrimitives::AxisRect(width(), height(), 20.0f));
    m_Lines->Generate();
}

void ParallelCoordsQt::GeneratePrimatives()
{
    // No margin is passed, so Rebuild's default applies here, while SetAxisPositions lays out with
    // 20.
    PCoordsPrimitives::Rebuild(m_Axes, m_Lines, m_DataSet, m_CutCollection, width(), height());
    RepaintCache();
}

void ParallelCoordsQt::paintEvent(QPaintEvent*)
{
    if (!m_Cache)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_Cache);
    m_Selection->Paint(painter, true);
    m_Axes->PaintRanges(painter);
}

void ParallelCoordsQt::resizeEvent(QResizeEvent*)
{
    // The brush's dialog lets events through, and Generate must not replace the lines while their
    // rows are being counted.
    if (m_Brushing) {
        m_LayoutDeferred = true;
        return;
    }
    SetAxisPositions();
    RepaintCache();
}

void ParallelCoordsQt::mousePressEvent(QMouseEvent* event)
{
    m_Selection->SetStartPoint(event->pos());
    update();
}

void ParallelCoordsQt::mouseMoveEvent(QMouseEvent* event)
{
    m_Selection->SetEndPoint(event->pos());
    const QPoint start = m_Selection->GetStartPoint();
    const QPoint end = m_Selection->GetEndPoint();
    Axis* axis = m_Axes->AxisSpanning(float(start.x()), float(end.x()), nullptr);
    if (!axis)
        return;
    m_Selection->SetStartYValue(axis->PixelToValue(start));
    m_Selection->SetEndYValue(axis->PixelToValue(end));
    update();
}

void ParallelCoordsQt::mouseReleaseEvent(QMouseEvent*)
{
    const QPoint start = m_Selection->GetStartPoint();
    const QPoint end = m_Selection->GetEndPoint();
    Axis* axis = m_Axes->AxisSpanning(float(start.x()), float(end.x()), nullptr);
    if (!axis)
        return;
    const double a = axis->PixelToValue(start);
    const double b = axis->PixelToValue(end);
    // The drag may run either way and past the axis's ends. On an axis from 0 to 10, a drag from
    // 12 to 4 gives lower 4 and upper 10.
    const double lower = qMax(axis->GetMinimum(), qMin(a, b));
    const double upper = qMin(axis->GetMaximum(), qMax(a, b));
    auto* range = new QPointF(lower, upper);
    // An accepted range stays with the axis; a refused one is still owned here and is deleted
    // below.
    if (axis->AddRange(range)) {
        m_Selection->Reset();
        // The new range narrows the lines drawn in full; a cancelled brush
        // takes it back and leaves the picture as it was.
        m_Brushing = true;
        const bool taken =
            PCoordsBrush::Apply(this, m_DataSet ? m_DataSet->GetItemCount() : 0, axis, range, m_Lines.get());
        m_Brushing = false;
        // A waiting layout repaints even after a cancelled brush, since the pixmap still has the
        // old size.
        if (m_LayoutDeferred) {
            m_LayoutDeferred = false;
            SetAxisPositions();
            RepaintCache();
        } else if (taken) {
            RepaintCache();
        }
    } else {
        qDebug() << "Declined" << lower << upper;
        delete range;
    }
    update();
}

QAction* ParallelCoordsQt::ExecMenu(QMenu* menu, const QPoint& globalPosition)
{
    return menu->exec(globalPosition);
}

void ParallelCoordsQt::ShowContextMenu(QPoint pos)
{
    int position = -1;
    std::unique_ptr<QMenu> menu(PCoordsMenu::Create(m_Axes.get(), float(pos.x()), &position));
    if (!menu)
        return;
    QAction* chosen = ExecMenu(menu.get(), mapToGlobal(pos));
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    // "Clear Axis Selection" counts the rows as a brush does, under its own
    // dialog with Cancel.
    const bool clear = chosen && chosen->data().toString() == QLatin1String("clear");
    // Zero rows are passed for a dismissed menu and for "clear", so that two dialogs never stand
    // over one count.
    auto busy = BusyDialog::Show(this, chosen && !clear ? rows : 0, tr("Parallel Coordinates"),
                                 tr("Drawing the rows..."));
    m_Brushing = true;
    const bool changed = PCoordsMenu::Act(chosen, m_Axes.get(), m_Lines.get(), position, this, rows);
    m_Brushing = false;
    if (m_LayoutDeferred) {
        m_LayoutDeferred = false;
        SetAxisPositions();
        RepaintCache();
    } else if (changed) {
        RepaintCache();
    }
    update();
}
