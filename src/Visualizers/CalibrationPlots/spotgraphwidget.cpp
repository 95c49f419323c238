/*
 * Draws calibration samples as dots over two numbered axes, with the fitted line cut at the axes'
 * box and a faint grid on top. A new collection goes through ComputeRanges, LayoutAxes and a
 * repaint in that order, because the range decides the value axis's numbers and their width
 * decides the left margin. A resize only lays the axes out again. The axes hold the range and the
 * end points, and ticks, dots and line are all placed with ValueToPixel, so they share one scale.
 */
#include "spotgraphwidget.h"

#include "DataHandler/headanglecollection.h"
#include "DataHandler/headyawcollection.h"
#include "Visualizers/TimeIntensityGraph/numbermargin.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

SpotAxis::SpotAxis(bool vertical)
    : m_Vertical(vertical)
{
}

double SpotAxis::ValueToPixel(double value) const
{
    double span = m_Maximum - m_Minimum;
    // Without this the untouched range 0 to 0 would divide by zero; with a span of 1 the minimum
    // itself lands on offset 0.
    if (span == 0.0 || !std::isfinite(span))
        span = 1.0;
    // Screen y grows downwards, so a vertical axis starts at the larger y and the difference is
    // turned round to stay positive. From y 350 up to 50 with range 0 to 10, value 5 gives 300 * 5
    // / 10 = 150, which callers subtract from 350 to reach pixel 200.
    const double length = m_Vertical ? m_StartPoint.y() - m_EndPoint.y() : m_EndPoint.x() - m_StartPoint.x();
    return length * (value - m_Minimum) / span;
}

QVector<double> SpotAxis::TickValues() const
{
    const double span = m_Maximum - m_Minimum;
    if (span == 0.0 || !std::isfinite(span) || !std::isfinite(m_Minimum))
        return {m_Minimum};
    QVector<double> values;
    for (int k = 0; k < 5; ++k)
        values << m_Minimum + k * span / 5.0;
    // The maximum is added as it stands instead of as a fifth step, so rounding cannot move the
    // last tick off the axis's end. Range 0 to 12 gives 0, 2.4, 4.8, 7.2, 9.6 and 12.
    values << m_Maximum;
    return values;
}

QVector<double> SpotAxis::VerticalBaselines() const
{
    QVector<double> baselines;
    for (double v : TickValues()) {
        const double y = m_StartPoint.y() - ValueToPixel(v);
        // A value without a finite pixel keeps its place as NaN: the list must stay in step with
        // TickValues, since Paint uses one index for both the texts and the baselines. Converting
        // such a value to int would be undefined.
        baselines << (std::isfinite(y) ? double(int(y)) : std::numeric_limits<double>::quiet_NaN());
    }
    return baselines;
}

// FitMargin and Paint both come through here, so the margin and the numbers drawn in it follow the
// same rule. The range, the end points' y and the bounds must be set first.
NumberLayout SpotAxis::VerticalNumbers(const QFontMetrics& metrics, int least, int most) const
{
    const NumberRoom room = NumberRoom::Within(least, most, m_NumberBounds, !m_Label.isEmpty());
    return NumberMargin::Fit(VerticalAxis::TickNumbers(TickValues(), m_Maximum - m_Minimum), VerticalBaselines(),
                             metrics, room);
}

int SpotAxis::FitMargin(const QFontMetrics& metrics, int least, int most) const
{
    return VerticalNumbers(metrics, least, most).margin;
}

void SpotAxis::Paint(QPainter& painter) const
{
    painter.setPen(Qt::black);
    painter.drawLine(m_StartPoint, m_EndPoint);
    const QFontMetrics metrics = painter.fontMetrics();
    const QVector<double> values = TickValues();
    const QStringList texts = VerticalAxis::TickNumbers(values, m_Maximum - m_Minimum);
    if (!m_Vertical) {
        for (int k = 0; k < values.size(); ++k) {
            const double x = m_StartPoint.x() + ValueToPixel(values[k]);
            if (!std::isfinite(x))
                continue;
            painter.drawLine(QPointF(x, m_StartPoint.y() + 5), QPointF(x, m_StartPoint.y()));
            // The number starts at the tick rather than being centred on it, as drawText takes the
            // left end of the baseline.
            painter.drawText(QPoint(int(x), int(m_StartPoint.y() + metrics.height() + 3)), texts[k]);
        }
        // Centred under the axis.
        const double middle = (m_StartPoint.x() + m_EndPoint.x()) / 2.0;
        const int labelWidth = metrics.horizontalAdvance(m_Label);
        painter.drawText(QPoint(int(middle - labelWidth / 2.0), int(m_StartPoint.y() + 2 * metrics.height())), m_Label);
        return;
    }
    for (double v : values) {
        const double y = m_StartPoint.y() - ValueToPixel(v);
        if (std::isfinite(y))
            painter.drawLine(QPointF(m_StartPoint.x() - 5, y), QPointF(m_StartPoint.x(), y));
    }
    const QVector<double> baselines = VerticalBaselines();
    // The numbers and the title may take the room from the bounds' left
    // edge to the line.
    int room = INT_MAX;
    if (!m_NumberBounds.isNull())
        room = std::max(0, int(std::floor(m_StartPoint.x() - m_NumberBounds.left())));
    // With bounds, least and most are both the room the line's position already leaves, so the
    // layout is chosen for that margin and asks for no other. A line at x 72 with bounds from 0
    // gives 72. Without bounds the limits are 0 and INT_MAX.
    const NumberLayout layout = VerticalNumbers(metrics, m_NumberBounds.isNull() ? 0 : room, room);
    for (int k : layout.shown)
        painter.drawText(QPoint(int(m_StartPoint.x() - NumberMargin::kTickRoom - metrics.horizontalAdvance(texts[k])),
                                int(baselines[k])),
                         texts[k]);
    if (!layout.name)
        return;
    // Rotated upwards, beside the widest number.
    const int labelWidth = metrics.horizontalAdvance(m_Label);
    painter.save();
    // The turned text runs upwards from the origin, so the origin lies half the title's width
    // below the middle of the axis. For an axis from y 350 to 50 and a title 80 wide, it starts at
    // 200 + 40 = 240 and ends at 160.
    painter.translate(int(m_StartPoint.x() - layout.numbers - NumberMargin::kNameGap - metrics.descent()),
                      int((m_StartPoint.y() + m_EndPoint.y()) / 2.0 + labelWidth / 2.0));
    painter.rotate(270);
    painter.drawText(0, 0, m_Label);
    // The same painter goes on to draw the other axis and the samples, which must not be rotated.
    painter.restore();
}

SpotGraphWidget::SpotGraphWidget(QWidget* parent)
    : QWidget(parent)
    , m_VerticalAxis(new SpotAxis(true))
    , m_HorizontalAxis(new SpotAxis(false))
{
}

// The axes are plain objects without a Qt parent, so they are deleted by hand. The collections are
// not deleted here.
SpotGraphWidget::~SpotGraphWidget()
{
    delete m_VerticalAxis;
    delete m_HorizontalAxis;
}

void SpotGraphWidget::SetAxisLabels(const QString& xLabel, const QString& yLabel)
{
    m_HorizontalAxis->SetLabel(xLabel);
    m_VerticalAxis->SetLabel(yLabel);
}

// The collection is kept by pointer and read at each repaint, so it must stay alive until another
// one or null is set. Samples added later are drawn at the next repaint, but the ranges are only
// computed again when a collection is set.
void SpotGraphWidget::SetHeadAngleCollection(HeadAngleCollection* samples)
{
    m_HeadAngles = samples;
    ComputeRanges();
    LayoutAxes();
    update();
}

void SpotGraphWidget::SetHeadYawCollection(HeadYawCollection* samples)
{
    m_HeadYaws = samples;
    ComputeRanges();
    LayoutAxes();
    update();
}

// Only the line changes; the axes stay scaled to the samples.
void SpotGraphWidget::SetCurrentPoint(double slope, double intercept)
{
    m_Slope = slope;
    m_Intercept = intercept;
    update();
}

void SpotGraphWidget::LayoutAxes()
{
    const double w = width(), h = height();
    // 50 pixels round the axes, more on the left where the value axis's
    // numbers and title need it.
    const int least = 50;
    // FitMargin needs the tick baselines and the bounds, so the axis is first placed at the least
    // margin. Only its x changes afterwards, which leaves the baselines valid.
    m_VerticalAxis->SetStartPoint(QPointF(least, h - 50));
    m_VerticalAxis->SetEndPoint(QPointF(least, 50));
    m_VerticalAxis->SetNumberBounds(QRectF(0.0, 0.0, w, h));
    const int left = m_VerticalAxis->FitMargin(fontMetrics(), least, NumberMargin::MostFor(width(), least));
    m_VerticalAxis->SetStartPoint(QPointF(left, h - 50));
    m_VerticalAxis->SetEndPoint(QPointF(left, 50));
    // Both axes meet at (left, h - 50). In a 400 x 300 widget the corner is at y 250 and the
    // horizontal axis ends at x 350.
    m_HorizontalAxis->SetStartPoint(QPointF(left, h - 50));
    m_HorizontalAxis->SetEndPoint(QPointF(w - 50, h - 50));
}

void SpotGraphWidget::ComputeRanges()
{
    // The ends start as reversed infinities, so the first finite sample sets all four.
    double xmin = std::numeric_limits<double>::infinity(), xmax = -xmin, ymin = xmin, ymax = -xmin;
    int count = 0;
    auto take = [&](double x, double y) {
        // A sample with one unusable coordinate is left out whole, or an infinity would stretch
        // the range beyond use.
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
        ++count;
    };
    // With both collections the head-yaw samples decide.
    if (m_HeadYaws) {
        for (int i = 0; i < m_HeadYaws->GetSampleCount(); ++i)
            take(m_HeadYaws->GetSample(i)->GetAdjustedMeanAngle(), m_HeadYaws->GetSample(i)->GetRepresentedAngle());
    } else if (m_HeadAngles) {
        for (int i = 0; i < m_HeadAngles->GetSampleCount(); ++i)
            take(m_HeadAngles->GetSample(i)->GetMeanAngle(), m_HeadAngles->GetSample(i)->GetRepresentedAngle());
    }
    // With no usable sample the axes keep the range they had.
    if (count == 0)
        return;
    // Each end moves outwards by a fifth of its own size and then to a whole number; fabs keeps
    // the direction right for negative ends. Samples from -12 to 42 give -14.4 and 50.4, so the
    // axis runs from -15 to 51. An end at 0 stays at 0.
    m_HorizontalAxis->SetMinimum(std::floor(xmin - std::fabs(0.2 * xmin)));
    m_HorizontalAxis->SetMaximum(std::ceil(xmax + std::fabs(0.2 * xmax)));
    m_VerticalAxis->SetMinimum(std::floor(ymin - std::fabs(0.2 * ymin)));
    m_VerticalAxis->SetMaximum(std::ceil(ymax + std::fabs(0.2 * ymax)));
}

QPointF SpotGraphWidget::Map(double x, double y) const
{
    // Offsets are added to x and subtracted from y, then cut to whole pixels.
    return QPointF(int(m_HorizontalAxis->GetStartPoint().x() + m_HorizontalAxis->ValueToPixel(x)),
                   int(m_VerticalAxis->GetStartPoint().y() - m_VerticalAxis->ValueToPixel(y)));
}

void SpotGraphWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutAxes();
}

void SpotGraphWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_HeadAngles && !m_HeadYaws)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    m_VerticalAxis->Paint(painter);
    m_HorizontalAxis->Paint(painter);
    // The pen's width is the size of the dots.
    painter.setPen(QPen(Qt::black, 5));
    if (m_HeadAngles) {
        for (int i = 0; i < m_HeadAngles->GetSampleCount(); ++i) {
            const HeadAngleSample* s = m_HeadAngles->GetSample(i);
            painter.drawPoint(Map(s->GetMeanAngle(), s->GetRepresentedAngle()));
        }
    }
    if (m_HeadYaws) {
        for (int i = 0; i < m_HeadYaws->GetSampleCount(); ++i) {
            const HeadYawSample* s = m_HeadYaws->GetSample(i);
            painter.drawPoint(Map(s->GetAdjustedMeanAngle(), s->GetRepresentedAngle()));
        }
    }
    // Map converts to int, which is undefined for NaN or infinity, so such a line is skipped.
    if (HasLine() && std::isfinite(m_Slope) && std::isfinite(m_Intercept)) {
        const double x0 = m_HorizontalAxis->GetMinimum(), x1 = m_HorizontalAxis->GetMaximum();
        painter.save();
        // A steep line would run out of the axes; it is cut at their box.
        painter.setClipRect(QRectF(m_HorizontalAxis->GetStartPoint().x(), m_VerticalAxis->GetEndPoint().y(),
                                   m_HorizontalAxis->GetEndPoint().x() - m_HorizontalAxis->GetStartPoint().x(),
                                   m_VerticalAxis->GetStartPoint().y() - m_VerticalAxis->GetEndPoint().y()));
        painter.setOpacity(0.5);
        painter.setPen(QPen(Qt::blue, 3));
        // Two points are enough: slope 2 and intercept 1 over x from 0 to 10 join (0, 1) and (10,
        // 21).
        painter.drawLine(Map(x0, m_Slope * x0 + m_Intercept), Map(x1, m_Slope * x1 + m_Intercept));
        // Ends the clip and the half opacity before the grid is drawn.
        painter.restore();
    }
    // The grid: every 10 pixels inside the axes.
    painter.setOpacity(0.2);
    painter.setPen(QPen(Qt::black, 1));
    const int left = int(m_HorizontalAxis->GetStartPoint().x()), right = int(m_HorizontalAxis->GetEndPoint().x());
    const int bottom = int(m_VerticalAxis->GetStartPoint().y()), top = int(m_VerticalAxis->GetEndPoint().y());
    for (int x = left; x <= right; x += 10)
        painter.drawLine(x, bottom, x, top);
    // The bottom row is left out, as the horizontal axis already lies there.
    for (int y = top; y < bottom; y += 10)
        painter.drawLine(left, y, right, y);
    painter.setOpacity(1.0);
}
