/*
 * Paints opaque bars for the shown matches underneath the data line and turns a horizontal drag
 * into removed positions. Setters store their input and set m_HiddenDirty; EnsureHidden then folds
 * the lists and centre row 0 into one bit mask for the current range, which IsShown and
 * paintThreshold read. Bars and drags share one mapping, x = 40 + k * GetStep(), with k counted
 * from the start of GetShownRange, so both have to change together. A release extends m_Removed
 * and emits ItemsRemoved; UpdateItems accepts such lists without emitting, so linked panels do not
 * echo each other.
 */
#include "thresholdlinegraphwidget.h"

#include "DataHandler/colormap.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
QColor ScoreColor(float value)
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    ColorMap::GetColor(value, &r, &g, &b, 3);
    return QColor::fromRgbF(double(r), double(g), double(b));
}
} // namespace

ThresholdLineGraphWidget::ThresholdLineGraphWidget(int attributeID, QWidget* parent)
    : LinePlotWidget(attributeID, parent)
{
    GetAmplitudeLine()->SetColor(Qt::red);
}

void ThresholdLineGraphWidget::SetDataSet(DataSet* data, int templateLength)
{
    LinePlot::SetDataSet(data);
    m_TemplateLength = templateLength;
    m_HiddenDirty = true;
    update();
}

// The mask is built from what the centre matrix holds at the next EnsureHidden. A later change
// made in place shows only after something marks the mask dirty again. No repaint is requested
// here.
void ThresholdLineGraphWidget::SetItems(const QList<int>& rejected, const QList<int>& removedInMap,
                                        const QList<int>& excluded, bool** centres)
{
    m_Rejected = rejected;
    m_RemovedInMap = removedInMap;
    m_Excluded = excluded;
    m_Centres = centres;
    m_HiddenDirty = true;
}

void ThresholdLineGraphWidget::SetResults(float** results, int rows, int columns)
{
    m_Results = results;
    // A null matrix counts as 0 rows and columns, which empties GetShownRange and so keeps later
    // code from indexing it.
    m_Rows = results ? std::max(rows, 0) : 0;
    m_Columns = results ? std::max(columns, 0) : 0;
    m_HiddenDirty = true;
    computePositionValueList();
    update();
}

void ThresholdLineGraphWidget::SetThreshold(float threshold)
{
    m_Threshold = threshold;
    update();
}

void ThresholdLineGraphWidget::UpdateItems(QList<int> positions)
{
    m_Removed.append(positions);
    m_HiddenDirty = true;
    update();
}

// Keeps 0 <= from <= to <= m_Columns, so callers may index a matrix row without further checks.
// With m_From 80, m_To 20 and 50 columns the result is 20 to 50; a range wholly past the columns
// collapses to 50, 50.
void ThresholdLineGraphWidget::GetShownRange(int& from, int& to) const
{
    from = std::min(m_From, m_To);
    to = std::max(m_From, m_To);
    const int limit = m_Results ? m_Columns : 0;
    from = std::max(0, std::min(from, limit));
    to = std::max(from, std::min(to, limit));
}

float ThresholdLineGraphWidget::GetStep() const
{
    int from = 0;
    int to = 0;
    GetShownRange(from, to);
    // The 50 pixels are the 40 left of the first bar plus 10 at the right edge: 450 pixels and 100
    // rows give a step of 4. Callers take 0 as nothing to lay out, which also guards their
    // divisions.
    if (to <= from || width() <= 50)
        return 0.0f;
    return float(width() - 50) / float(to - from);
}

void ThresholdLineGraphWidget::computePositionValueList()
{
    // The bars are laid out from the step at paint time; only the hidden
    // positions need rebuilding, and only when something changed.
    qDebug() << "void ThresholdLineGraphWidget::computePositionValueList()";
    m_HiddenDirty = true;
    qDebug() << "finish void ThresholdLineGraphWidget::computePositionValueList()";
}

// Compares the range as well as the flag, since m_From and m_To can change without this class
// setting the flag.
void ThresholdLineGraphWidget::EnsureHidden()
{
    int from = 0;
    int to = 0;
    GetShownRange(from, to);
    if (!m_HiddenDirty && from == m_HiddenFrom && to == m_HiddenTo)
        return;
    m_HiddenDirty = false;
    m_HiddenFrom = from;
    m_HiddenTo = to;
    const int n = to - from;
    // One bit per position, rounded up to whole words: 100 positions take 2. With from = 100,
    // position 170 is k = 70, which is bit 6 of word 1. Repeats merely set the same bit again.
    m_Hidden.assign((size_t(n) + 63) / 64, 0);
    auto mark = [&](int position) {
        if (position >= from && position < to) {
            const int k = position - from;
            m_Hidden[size_t(k) >> 6] |= uint64_t(1) << (k & 63);
        }
    };
    for (const QList<int>* list : {&m_Rejected, &m_RemovedInMap, &m_Excluded, &m_Removed})
        for (int p : *list)
            mark(p);
    if (m_Centres && m_Rows > 0 && m_Centres[0]) {
        const bool* row = m_Centres[0];
        for (int p = from; p < to; ++p)
            if (!row[p])
                mark(p);
    }
}

bool ThresholdLineGraphWidget::IsShown(int position)
{
    EnsureHidden();
    if (position < m_HiddenFrom || position >= m_HiddenTo)
        return false;
    const int k = position - m_HiddenFrom;
    return !((m_Hidden[size_t(k) >> 6] >> (k & 63)) & 1u);
}

// Takes the largest score in the position's column, skipping null rows and NaN scores; without a
// usable score it stays at minus infinity. The position is not checked, so it must lie within the
// columns.
float ThresholdLineGraphWidget::BestScore(int position) const
{
    float best = -std::numeric_limits<float>::infinity();
    for (int r = 0; r < m_Rows; ++r)
        if (m_Results[r])
            best = std::max(best, m_Results[r][position]);
    return best;
}

void ThresholdLineGraphWidget::paintThreshold(QPainter& painter)
{
    qDebug() << "void ThresholdLineGraphWidget::paintThreshold(QPainter &paint)";
    const float step = GetStep();
    if (!m_Results || !(step > 0.0f)) {
        qDebug() << "finish void ThresholdLineGraphWidget::paintThreshold(QPainter &paint)";
        return;
    }
    EnsureHidden();
    const int from = m_HiddenFrom;
    const int n = m_HiddenTo - m_HiddenFrom;
    const double barWidth = double(step) * m_TemplateLength;
    const int h = height();
    auto shown = [&](int k) { return !((m_Hidden[size_t(k) >> 6] >> (k & 63)) & 1u); };
    if (n <= 2 * width()) {
        for (int k = 0; k < n; ++k) {
            if (!shown(k))
                continue;
            const QColor color = ScoreColor(BestScore(from + k));
            painter.setPen(QPen(color));
            painter.fillRect(QRectF(double(float(k) * step) + 40.0, 0.0, barWidth, h), color);
        }
    } else {
        // More positions than pixels: the bars are opaque and equally wide,
        // so a pixel column shows the last shown bar that starts before its
        // right edge, if that bar still reaches it.
        int k = 0;
        // k only moves forward, so the cost is one pass over the positions plus one colour per
        // column. At width 450 with 4000 positions the step is 0.1, so column 40 looks at k = 0 to
        // 9. If 9 is the last one shown and the template is 50 long, its bar runs from 40.9 to
        // 45.9 and colours columns 40 to 45.
        int last = -1;
        for (int x = 40; x < width(); ++x) {
            while (k < n && double(float(k) * step) + 40.0 < double(x + 1)) {
                if (shown(k))
                    last = k;
                ++k;
            }
            if (last < 0 || double(float(last) * step) + 40.0 + barWidth <= double(x))
                continue;
            const QColor color = ScoreColor(BestScore(from + last));
            painter.fillRect(QRect(x, 0, 1, h), color);
        }
    }
    qDebug() << "finish void ThresholdLineGraphWidget::paintThreshold(QPainter &paint)";
}

void ThresholdLineGraphWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::white);
    // Bars come before the line so that it stays visible. The base paintEvent is not called: it
    // would fill the panel white again and may widen the left padding, while the bars keep
    // starting at 40.
    paintThreshold(painter);
    LinePlot::Paint(painter, true);
    m_Selection.Paint(painter, false);
}

void ThresholdLineGraphWidget::resizeEvent(QResizeEvent* event)
{
    LinePlotWidget::resizeEvent(event);
    computePositionValueList();
}

void ThresholdLineGraphWidget::mousePressEvent(QMouseEvent* event)
{
    m_Selection.SetStartPoint(QPoint(event->pos().x(), 0));
    update();
}

void ThresholdLineGraphWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    m_Selection.SetEndPoint(QPoint(event->pos().x(), height()));
    update();
}

void ThresholdLineGraphWidget::mouseReleaseEvent(QMouseEvent*)
{
    const float step = GetStep();
    if (m_Results && step > 0.0f) {
        int from = 0;
        int to = 0;
        GetShownRange(from, to);
        const float a = float(m_Selection.GetStartPoint().x() - 40) / step;
        const float b = float(m_Selection.GetEndPoint().x() - 40) / step;
        // Rounds outwards so that partly covered steps count: at step 4 a drag from x = 48 to 61
        // gives 2 and 5.25, hence k = 2 to 5. The end is exclusive.
        const long long first = std::max<long long>(0, static_cast<long long>(std::trunc(double(a))));
        const long long end = std::min<long long>(to - from, static_cast<long long>(std::ceil(double(b))));
        const bool* centres = (m_Centres && m_Rows > 0) ? m_Centres[0] : nullptr;
        for (long long k = first; k < end; ++k) {
            const int position = from + int(k);
            if (!m_Centres || (centres && centres[position]))
                m_Removed.append(position);
        }
        m_HiddenDirty = true;
        emit ItemsRemoved();
        // Sends the whole accumulated list, not just this drag's positions, so a receiver that
        // appends it gets repeats.
        emit ItemsRemoved(m_Removed);
    }
    m_Selection.Reset();
    update();
}
