/*
 * Lets the user drag a band over the cached overlay and collects the match lines that have samples
 * inside it. A press starts the band, moves stretch it, and the release evaluates it before
 * collapsing it to zero size. The band is painted over the cached picture, so dragging never
 * redraws the lines. Collected pairs add up from one drag to the next.
 */
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/selectionmultiplelineplotwidget.h"

#include "DataHandler/dataset.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldamplitudeline.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

SelectionMultipleLinePlotWidget::SelectionMultipleLinePlotWidget(QWidget* parent)
    : OldMultipleLinePlotWidget(parent)
{
}

void SelectionMultipleLinePlotWidget::paintEvent(QPaintEvent* event)
{
    OldMultipleLinePlotWidget::paintEvent(event);
    if (m_RubberBand.width() == 0.0 || m_RubberBand.height() == 0.0)
        return;
    QPainter painter(this);
    painter.setOpacity(0.4);
    painter.fillRect(m_RubberBand, Qt::yellow);
    painter.setOpacity(1.0);
    painter.setPen(QPen(Qt::black));
    painter.drawRect(m_RubberBand);
}

void SelectionMultipleLinePlotWidget::mousePressEvent(QMouseEvent* event)
{
    m_RubberBand = QRectF(event->pos(), QSizeF(0, 0));
    update();
}

void SelectionMultipleLinePlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging left or up makes these sizes negative; RemoveSelectedLines therefore puts both
    // pairs of ends in order itself.
    m_RubberBand.setWidth(event->pos().x() - m_RubberBand.x());
    m_RubberBand.setHeight(event->pos().y() - m_RubberBand.y());
    update();
}

void SelectionMultipleLinePlotWidget::mouseReleaseEvent(QMouseEvent*)
{
    RemoveSelectedLines();
    m_RubberBand.setWidth(0);
    m_RubberBand.setHeight(0);
    update();
}

// A line counts as touched when one of its samples lies in the band, not when just a joining
// segment crosses it. A click without a drag covers no rows and adds nothing.
void SelectionMultipleLinePlotWidget::RemoveSelectedLines()
{
    // The plot is drawn kTopOffset pixels lower than its axes say; the band
    // is taken where the user sees the lines.
    const double top = m_RubberBand.y() - double(kTopOffset);
    const double bottom = m_RubberBand.y() + m_RubberBand.height() - double(kTopOffset);
    const double a = m_VerticalAxis->PixelToValue(bottom);
    const double b = m_VerticalAxis->PixelToValue(top);
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    for (OldAmplitudeLine* line : qAsConst(m_Lines)) {
        DataSet* data = line->GetDataSet();
        TimeAxis* axis = line->GetTimeAxis();
        // A range end of -1 means unset; such a line is passed over here, although GetRange would
        // read it as all rows.
        if (!data || !axis || line->GetFrom() == -1 || line->GetTo() == -1)
            continue;
        const double* values = data->GetColumnData(line->GetAttributeID());
        if (!values)
            continue;
        int i1 = axis->PixelToIndex(float(m_RubberBand.x()));
        int i2 = axis->PixelToIndex(float(m_RubberBand.x() + m_RubberBand.width()));
        if (i1 > i2)
            std::swap(i1, i2);
        int from = 0;
        int to = 0;
        line->GetRange(from, to);
        // GetRange limits the range to the item count only; the column itself may be shorter.
        to = std::min(to, data->GetColumnLength(line->GetAttributeID()));
        // Axis indices count from the line's first row: for rows 1000 to 1200 and band indices 50
        // to 80, rows 1050 to 1079 are tested.
        const int first = std::max(from, line->GetFrom() + std::max(i1, 0));
        // Added in 64 bits, so a huge index from a band far to the right cannot overflow.
        const long long last = std::min<long long>(to, static_cast<long long>(line->GetFrom()) + i2);
        for (long long r = first; r < last; ++r) {
            const double value = values[r];
            if (lo <= value && value <= hi) {
                const QPair<int, int> pair(line->GetPatternID(), line->GetMatchPosition());
                // The set answers the lookup and the list keeps the order of marking, so a pair
                // must enter both together.
                if (!m_RemovedSet.contains(pair)) {
                    m_RemovedSet.insert(pair);
                    m_RemovedItems.append(pair);
                }
                break;
            }
        }
    }
    emit ItemsRemoved();
}
