/*
 * Paints match scores as translucent coloured bands behind a line plot. computePositionValueList
 * turns the borrowed matrix into one sorted cell list per row, PaintCache draws those lists into a
 * pixmap, and paintEvent puts the plot on top. The lists depend on the widget's width and on the
 * index range, so they must be rebuilt before the pixmap whenever either changes. SetResults
 * rebuilds only the lists; RepaintCache or a resize brings them into the picture.
 */
#include "Visualizers/HeatMap/Widgets/labellinegraphwidget.h"

#include "DataHandler/colormap.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldamplitudeline.h"

#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <vector>

LabelLineGraphWidget::LabelLineGraphWidget(int attributeID, QWidget* parent)
    : OldLinePlotWidget(attributeID, parent)
{
    // A panel of its pop-up, not a window of its own.
    setWindowFlags(Qt::Widget);
    GetAmplitudeLine()->SetColor(Qt::red);
}

LabelLineGraphWidget::~LabelLineGraphWidget()
{
    delete m_Cache;
}

void LabelLineGraphWidget::SetDataSet(DataSet* data)
{
    OldLinePlot::SetDataSet(data);
}

// The matrix is read again at each resize, so it must outlive its use here.
void LabelLineGraphWidget::SetResults(float** results, int rowCount, int columnCount)
{
    m_Results = results;
    m_RowCount = results ? std::max(rowCount, 0) : 0;
    m_ColumnCount = results ? std::max(columnCount, 0) : 0;
    computePositionValueList();
}

// With 100 columns, a range of 90 to 250 becomes 90 to 100, and 120 to 150 becomes the empty range
// 100 to 100. 'to' never falls below 'from', so the cell count is not negative.
void LabelLineGraphWidget::GetCellRange(int& from, int& to) const
{
    from = std::max(0, std::min(m_From, m_ColumnCount));
    to = std::max(from, std::min(m_To, m_ColumnCount));
}

void LabelLineGraphWidget::computePositionValueList()
{
    if (!m_Results)
        return;
    m_PositionLists.clear();
    m_HasLists = true;
    int from = 0;
    int to = 0;
    GetCellRange(from, to);
    const int n = to - from;
    m_Step = n > 0 ? float(width() - 50) / float(n) : 0.0f;
    const int columns = std::max(1, width() - 50);
    // Thinning starts above two cells per pixel column. At width 650 and 30000 cells the step is
    // 0.02, so about 50 cells share a pixel and 16 of them are kept; sixteen layers at opacity 0.3
    // let through only 0.7^16, about 0.3 percent, of what lies below.
    const bool reduce = m_Step > 0.0f && n > 2 * columns;
    std::vector<float> scratch;
    for (int r = 0; r < m_RowCount; ++r) {
        QVector<PositionValue> cells;
        const float* row = m_Results[r];
        if (row && n > 0) {
            if (!reduce) {
                cells.reserve(n);
                // A position without a score (its window holds a missing
                // sample) draws nothing; it would not order among the others.
                for (int k = 0; k < n; ++k)
                    if (!std::isnan(row[from + k]))
                        cells.append(PositionValue{float(k) * m_Step, row[from + k]});
            } else {
                // Walk the cells pixel column by pixel column.
                int k = 0;
                while (k < n) {
                    const int pixel = int(float(k) * m_Step);
                    int end = k + 1;
                    while (end < n && int(float(end) * m_Step) == pixel)
                        ++end;
                    scratch.assign(row + from + k, row + from + end);
                    // NaN has no place in the ordering that nth_element and sort rely on, so it
                    // must go first.
                    scratch.erase(std::remove_if(scratch.begin(), scratch.end(), [](float v) { return std::isnan(v); }),
                                  scratch.end());
                    const int keep = std::min<int>(kCellsPerPixel, int(scratch.size()));
                    // Moves the 'keep' highest scores to the end without sorting the rest. With 16
                    // scores or fewer all are kept, and with none the loop below adds nothing.
                    std::nth_element(scratch.begin(), scratch.begin() + (int(scratch.size()) - keep), scratch.end());
                    for (auto it = scratch.end() - keep; it != scratch.end(); ++it)
                        cells.append(PositionValue{float(pixel), *it});
                    k = end;
                }
            }
            std::sort(cells.begin(), cells.end(),
                      [](const PositionValue& a, const PositionValue& b) { return a.value < b.value; });
        }
        // A null row still adds an empty list, so that the band number stays equal to the matrix
        // row.
        m_PositionLists.append(cells);
    }
}

void LabelLineGraphWidget::RepaintCache()
{
    delete m_Cache;
    m_Cache = new QPixmap(std::max(1, width()), std::max(1, height()));
    PaintCache(m_Cache);
    update();
}

void LabelLineGraphWidget::PaintCache(QPixmap* cache)
{
    QPainter painter(cache);
    painter.fillRect(QRect(0, 0, width(), height()), Qt::white);
    // Set after the white fill, which has to be opaque because a new pixmap's contents are
    // undefined.
    painter.setOpacity(0.3);
    if (!m_HasLists || m_PositionLists.isEmpty())
        return;
    const double bandHeight = double(height()) / m_PositionLists.size();
    for (int b = 0; b < m_PositionLists.size(); ++b) {
        for (const PositionValue& cell : m_PositionLists.at(b)) {
            float r = 0.0f;
            float g = 0.0f;
            float bl = 0.0f;
            ColorMap::GetColor(cell.value, &r, &g, &bl, 2);
            painter.fillRect(QRectF(double(cell.x) + 40.0, b * bandHeight, double(m_Step) + 40.0, bandHeight),
                             QColor::fromRgbF(double(r), double(g), double(bl)));
        }
    }
}

void LabelLineGraphWidget::paintEvent(QPaintEvent*)
{
    if (!m_Cache)
        return;
    QPainter painter(this);
    // The pixmap covers the whole widget, so it has to come before the plot.
    painter.drawPixmap(0, 0, *m_Cache);
    Paint(painter);
}

void LabelLineGraphWidget::resizeEvent(QResizeEvent* event)
{
    OldLinePlotWidget::resizeEvent(event);
    computePositionValueList();
    RepaintCache();
}
