/*
 * Shows many cut segments as lines in a cached picture and lets the user reject those a rubber
 * band touches. Changes go through RepaintCache, which just marks the picture stale; GetCache
 * rebuilds it when it is next needed. The band is painted over the pixmap, so dragging never
 * redraws the lines. On release LinesThrough finds the lines, RejectSelectedLines asks, and each
 * confirmed segment is removed and then announced with SegmentRejected.
 */
#include "Visualizers/TimeIntensityGraph/Widgets/multiplelineplotwidget.h"

#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

MultipleLinePlotWidget::MultipleLinePlotWidget(QWidget* parent)
    : QWidget(parent)
{
    SetFont(font());
    const QRect g = geometry();
    // QRect's bottom and right name the last pixel inside, hence the 1: top 0 and bottom 99 make a
    // height of 100.
    SetSize(float(g.bottom() - g.top() + 1), float(g.right() - g.left() + 1));
}

MultipleLinePlotWidget::~MultipleLinePlotWidget() = default;

void MultipleLinePlotWidget::ChangeAttributeID(int id)
{
    for (const Entry& entry : m_Lines) {
        entry.line->SetAttributeID(id);
        // The line's range stays; setting it again keeps its time axis
        // counting the range's rows.
        entry.line->SetRange(entry.line->GetFrom(), entry.line->GetTo());
    }
    // Without rows there is no new range to take, so the value axis keeps its old one.
    if (m_DataSet && m_DataSet->GetItemCount() > 0) {
        m_VerticalAxis->SetMaximum(m_DataSet->GetAxisMax(id));
        m_VerticalAxis->SetMinimum(m_DataSet->GetAxisMin(id));
    }
    UpdateAxes();
    RepaintCache();
}

void MultipleLinePlotWidget::ClearLines()
{
    Clear();
    RepaintCache();
}

// The segment is the key its line is stored under. An unknown segment returns false and leaves the
// picture valid. Neither a question nor SegmentRejected comes from here; RejectSelectedLines adds
// both.
bool MultipleLinePlotWidget::RemoveCutSegment(CutSegment* cut)
{
    qDebug() << "bool MultipleLinePlotWidget::RemoveCutSegment(CutSegment *cut)";
    if (!RemoveLine(cut))
        return false;
    qDebug() << "Paint cache";
    RepaintCache();
    qDebug() << "Finish bool MultipleLinePlotWidget::RemoveCutSegment(CutSegment *cut)";
    return true;
}

void MultipleLinePlotWidget::RepaintCache()
{
    // Removing several lines in a row stays cheap, as repeated calls before the next GetCache lead
    // to one rebuild.
    m_CacheDirty = true;
    update();
}

void MultipleLinePlotWidget::Rebuild()
{
    // A hidden widget learns of its new size only when shown; the picture
    // is laid out for the size it has now.
    const QRect g = geometry();
    const float height = float(g.bottom() - g.top() + 1);
    const float width = float(g.right() - g.left() + 1);
    if (height != GetHeight() || width != GetWidth())
        SetSize(height, width);
    // An empty size would give a null pixmap, which cannot be painted on, so at least one pixel is
    // kept.
    const QSize size = contentsRect().size().expandedTo(QSize(1, 1));
    m_Cache = std::make_unique<QPixmap>(size);
    paintCache(m_Cache.get());
    m_CacheDirty = false;
}

// The widget keeps ownership, and the pointer is good only until the next rebuild replaces the
// pixmap. It works on a hidden widget too, since Rebuild reads the current geometry.
QPixmap* MultipleLinePlotWidget::GetCache()
{
    if (m_CacheDirty || !m_Cache)
        Rebuild();
    return m_Cache.get();
}

void MultipleLinePlotWidget::paintCache(QPixmap* cache)
{
    qDebug() << "void MultipleLinePlotWidget::paintCache(QPixmap *cache)";
    if (!cache || cache->isNull())
        return;
    QPainter painter(cache);
    painter.fillRect(QRect(QPoint(0, 0), cache->size()), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    Paint(painter);
    qDebug() << "finish void MultipleLinePlotWidget::paintCache(QPixmap *cache)";
}

void MultipleLinePlotWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, *GetCache());
    // Compared with 0 rather than tested for being positive, because a drag to the left or upwards
    // makes the width or height negative.
    if (m_RubberBand.width() != 0.0 && m_RubberBand.height() != 0.0) {
        painter.setOpacity(0.4);
        painter.fillRect(m_RubberBand, Qt::yellow);
        painter.setOpacity(1.0);
        painter.setPen(QPen(Qt::black));
        painter.drawRect(m_RubberBand);
    }
}

void MultipleLinePlotWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect g = geometry();
    SetSize(float(g.bottom() - g.top() + 1), float(g.right() - g.left() + 1));
    RepaintCache();
}

void MultipleLinePlotWidget::mousePressEvent(QMouseEvent* event)
{
    m_RubberBand = QRectF(event->localPos(), QSizeF(0.0, 0.0));
    update();
}

void MultipleLinePlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_RubberBand.setWidth(event->localPos().x() - m_RubberBand.x());
    m_RubberBand.setHeight(event->localPos().y() - m_RubberBand.y());
    update();
}

void MultipleLinePlotWidget::mouseReleaseEvent(QMouseEvent*)
{
    // Has to run before the band is cleared, since it reads m_RubberBand.
    RejectSelectedLines();
    m_RubberBand.setWidth(0.0);
    m_RubberBand.setHeight(0.0);
    update();
}

QList<void*> MultipleLinePlotWidget::LinesThrough(const QRectF& band)
{
    QList<void*> keys;
    // Pixels grow downwards and values upwards, and an upward drag has a negative height, so both
    // edges are converted and then sorted.
    const double a = m_VerticalAxis->PixelToValue(band.y() + band.height());
    const double b = m_VerticalAxis->PixelToValue(band.y());
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    for (const Entry& entry : m_Lines) {
        AmplitudeLine* line = entry.line;
        DataSet* data = line->GetDataSet();
        const int from = line->GetFrom();
        const int to = line->GetTo();
        if (!data || from == -1 || to == -1)
            continue;
        int i1 = entry.axis->PixelToIndex(float(band.x()));
        int i2 = entry.axis->PixelToIndex(float(band.x() + band.width()));
        if (i1 > i2)
            std::swap(i1, i2);
        // Only the rows the line draws, and only rows the data holds.
        const int attribute = line->GetAttributeID();
        const double* values = data->GetColumnData(attribute);
        const int length = data->GetColumnLength(attribute);
        // Indices count from the line's first row, and last is exclusive. With from 100, to 200,
        // 150 rows of data and indices 20 to 80, rows 120 to 149 are tested. A plain click gives
        // equal indices and so no rows.
        const long long first = std::max<long long>(static_cast<long long>(from) + i1, std::max(from, 0));
        const long long last = std::min<long long>(static_cast<long long>(from) + i2, std::min(to, length));
        if (!values)
            continue;
        for (long long r = first; r < last; ++r) {
            const double value = values[r];
            // Tests the samples, not the strokes between them: a band crossing a steep stroke
            // without enclosing a sample misses the line. The break keeps each line's key from
            // being added twice.
            if (lo <= value && value <= hi) {
                keys.append(entry.key);
                break;
            }
        }
    }
    return keys;
}

void MultipleLinePlotWidget::RejectSelectedLines()
{
    // The keys are gathered before anything is removed, because RemoveCutSegment changes m_Lines,
    // which LinesThrough walks.
    const QList<void*> keys = LinesThrough(m_RubberBand);
    if (keys.isEmpty())
        return;
    const QMessageBox::StandardButton answer =
        ModalSeam::Question(this, tr("Reject Results"),
                            tr("Are you sure you want to reject ") + QString::number(keys.size()) + tr(" results?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    for (void* key : keys) {
        // The cast holds only if lines were added with a CutSegment pointer as their key. The
        // signal follows the removal, so a slot finds the plot already without that line.
        auto* segment = static_cast<CutSegment*>(key);
        RemoveCutSegment(segment);
        emit SegmentRejected(segment);
    }
}
