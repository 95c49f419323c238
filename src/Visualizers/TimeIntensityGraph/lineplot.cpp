/*
 * Lays out and paints one panel from a time axis, a value axis and a line, all three owned by the
 * panel, while the line only borrows the axes. UpdateAxes is the centre of it: it places both axes
 * from the size and the paddings and hands the line the current axis pointers. Whatever replaces
 * an axis or changes the size has to end there. The padding setters only store their number, so it
 * shows after the next UpdateAxes. Painting goes from the grid through the axes to the line, so
 * the line lies on top.
 */
#include "lineplot.h"

#include "DataHandler/dataset.h"
#include "DataHandler/minmaxpyramid.h"
#include "TemporalLens/Visualizers/slittedaxis.h"
#include "amplitudeline.h"
#include "numbermargin.h"
#include "timeaxis.h"
#include "verticalaxis.h"

#include <QPainter>
#include <cmath>

LinePlot::LinePlot(int attributeID)
    : m_AttributeID(attributeID)
    , m_VerticalAxis(new VerticalAxis(attributeID))
    , m_TimeAxis(new TimeAxis())
    , m_Line(new AmplitudeLine(attributeID))
{
}

LinePlot::~LinePlot()
{
    // The data set and the raw array are not deleted here, so their owner has to keep them alive
    // while the panel paints.
    delete m_VerticalAxis;
    delete m_TimeAxis;
    delete m_Line;
}

void LinePlot::ReplaceAmplitudeLine(AmplitudeLine* line)
{
    if (!line || line == m_Line)
        return;
    delete m_Line;
    m_Line = line;
    // The new line gets the axes and the data set, but not the old line's colour, pen width, row
    // range or raw array.
    m_Line->SetTimeAxis(m_TimeAxis);
    m_Line->SetVerticalAxis(m_VerticalAxis);
    if (m_DataSet)
        m_Line->SetDataSet(m_DataSet);
}

void LinePlot::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    if (!data)
        return;
    m_Line->SetDataSet(data);
    m_From = 0;
    m_To = data->GetItemCount();
    m_TimeAxis->SetNumberOfItems(data->GetItemCount());
    m_VerticalAxis->SetLabel(data->GetAttributeName(m_AttributeID));
    m_VerticalAxis->SetMaximum(data->GetAxisMax(m_AttributeID));
    m_VerticalAxis->SetMinimum(data->GetAxisMin(m_AttributeID));
    UpdateAxes();
}

void LinePlot::SetData(double* data, int size, QString name)
{
    m_RawData = data;
    m_Line->SetData(data, size);
    m_From = 0;
    m_To = size;
    if (data) {
        m_TimeAxis->SetNumberOfItems(size);
        double mn = 0.0;
        double mx = 0.0;
        // When the scan finds no finite value the axis keeps the range it had.
        if (MinMaxPyramid::ScanFinite(data, size, mn, mx)) {
            // Each end moves outwards by a tenth of its size and is then rounded outwards: -20 ..
            // 45 becomes -22 .. 50. The fabs keeps the direction right for negative values: a
            // maximum of -10 rises to -9, where adding -1 would cut the data off.
            m_VerticalAxis->SetMaximum(std::ceil(mx + std::fabs(mx * 0.1)));
            m_VerticalAxis->SetMinimum(std::floor(mn - std::fabs(mn * 0.1)));
        }
    }
    m_VerticalAxis->SetLabel(name);
    UpdateAxes();
}

void LinePlot::SetAttributeID(int attributeID)
{
    m_AttributeID = attributeID;
    if (!m_DataSet)
        return;
    m_Line->SetAttributeID(attributeID);
    m_VerticalAxis->SetAttributeID(attributeID);
    m_VerticalAxis->SetLabel(m_DataSet->GetAttributeName(attributeID));
    m_VerticalAxis->SetMaximum(m_DataSet->GetAxisMax(attributeID));
    m_VerticalAxis->SetMinimum(m_DataSet->GetAxisMin(attributeID));
}

void LinePlot::SetDataRange(int from, int to)
{
    m_From = from;
    m_To = to;
    m_Line->SetRange(from, to);
    // The axis spans just the chosen rows, so a range of 200 .. 500 gives it 300 items.
    m_TimeAxis->SetNumberOfItems(to - from);
}

void LinePlot::ResetAxisRange()
{
    if (!m_DataSet)
        return;
    m_VerticalAxis->SetMaximum(m_DataSet->GetAxisMax(m_AttributeID));
    m_VerticalAxis->SetMinimum(m_DataSet->GetAxisMin(m_AttributeID));
}

void LinePlot::SetSize(float height, float width)
{
    m_Height = height;
    m_Width = width;
    UpdateAxes();
}

void LinePlot::SetHeight(float height)
{
    m_Height = height;
    UpdateAxes();
}

void LinePlot::SetWidth(float width)
{
    m_Width = width;
    UpdateAxes();
}

void LinePlot::FitLeftPadding(const QFontMetrics& metrics, int least)
{
    m_VerticalAxis->SetNumberBounds(QRectF(0.0, 0.0, double(m_Width), double(m_Height)));
    // The axes are laid out twice: first so that FitMargin works on an axis matching the present
    // size, then to move both axes to the padding it returned.
    UpdateAxes();
    const int most = NumberMargin::MostFor(int(m_Width), least);
    m_LeftPadding = m_VerticalAxis->FitMargin(metrics, least, most);
    UpdateAxes();
}

void LinePlot::SetTimeAxis(TimeAxis* axis)
{
    if (!axis || axis == m_TimeAxis)
        return;
    // The item count is carried over, and has to be read before the old axis is deleted.
    axis->SetNumberOfItems(m_TimeAxis->GetLastIndex() + 1);
    delete m_TimeAxis;
    m_TimeAxis = axis;
    UpdateAxes();
}

void LinePlot::SetAxisType(int type)
{
    m_AxisType = type;
    const int items = m_TimeAxis->GetLastIndex() + 1;
    delete m_TimeAxis;
    // Type 0 is the plain axis and any other number the slitted one. The line still points to the
    // deleted axis until UpdateAxes below, and pointers from an earlier GetTimeAxis are no longer
    // valid.
    m_TimeAxis = type == 0 ? new TimeAxis() : new SlittedAxis();
    m_TimeAxis->SetNumberOfItems(items);
    UpdateAxes();
}

void LinePlot::UpdateAxes()
{
    const float left = float(m_LeftPadding);
    const float top = float(m_TopPadding);
    m_Line->SetTimeAxis(m_TimeAxis);
    m_Line->SetVerticalAxis(m_VerticalAxis);
    m_VerticalAxis->SetEndPoint(QPointF(double(left), double(top)));
    // The top padding is used at both ends: with a height of 200 and a padding of 9 the value axis
    // runs from y = 191 up to y = 9.
    m_VerticalAxis->SetStartPoint(QPointF(double(left), double(m_Height - top)));
    m_TimeAxis->SetStartPoint(QPointF(double(left), double(m_Height - top)));
    // At the default right padding of -5 the subtracted part is 0, so a width of 400 with 40 on
    // the left ends at x = 440.
    m_TimeAxis->SetEndPoint(QPointF(double(left + m_Width - float(m_RightPadding + 5)), double(m_Height - top)));
}

void LinePlot::PaintGrid(QPainter& painter)
{
    painter.setPen(QPen(Qt::black));
    painter.setOpacity(0.2);
    const int left = TimeAxis::SafeTruncate(m_TimeAxis->GetStartPoint().x());
    const double right = m_TimeAxis->GetEndPoint().x();
    const int bottom = TimeAxis::SafeTruncate(m_VerticalAxis->GetStartPoint().y());
    const int top = TimeAxis::SafeTruncate(m_VerticalAxis->GetEndPoint().y());
    // Only the lines the painter can show: a panel many thousands of pixels
    // wide is painted one tile at a time.
    long long firstX = left;
    long long lastX = static_cast<long long>(std::floor(right));
    if (painter.hasClipping()) {
        const QRectF clip = painter.clipBoundingRect();
        const long long clipLeft = static_cast<long long>(std::floor(clip.left()));
        // The start is snapped to the 10 pixel grid counted from left, so that the lines of
        // neighbouring tiles fall in the same places: with left 40 and a clip starting at 1003 it
        // is 40 + 960 = 1000.
        if (clipLeft > firstX)
            firstX = left + ((clipLeft - left) / 10) * 10;
        lastX = std::min<long long>(lastX, static_cast<long long>(std::ceil(clip.right())) + 10);
    }
    for (long long x = firstX; double(x) <= right && x <= lastX; x += 10)
        painter.drawLine(QPointF(double(x), bottom), QPointF(double(x), top));
    const int rightX = TimeAxis::SafeTruncate(right);
    for (int y = top; y < m_VerticalAxis->GetStartPoint().y(); y += 10)
        painter.drawLine(QPoint(left, y), QPoint(rightX, y));
    // Sets full opacity and not the value the painter came with, so a caller's own opacity does
    // not outlast the grid.
    painter.setOpacity(1.0);
}

void LinePlot::Paint(QPainter& painter, bool grid)
{
    if (!m_DataSet && !m_RawData)
        return;
    if (grid)
        PaintGrid(painter);
    m_TimeAxis->Paint(painter);
    if (m_ShowVerticalAxis)
        m_VerticalAxis->Paint(painter);
    m_Line->Paint(painter);
}

void LinePlot::Paint(QPainter& painter, int from, int to, bool grid)
{
    if (!m_DataSet && !m_RawData)
        return;
    if (grid)
        PaintGrid(painter);
    m_TimeAxis->Paint(painter);
    if (m_ShowVerticalAxis)
        m_VerticalAxis->Paint(painter);
    // The range stays on the line after this call, so a later Paint without a range draws the same
    // rows; m_From and m_To are not touched.
    m_Line->SetRange(from, to);
    m_Line->Paint(painter);
}
