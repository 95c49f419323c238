/*
 * Draws a single plot of a grid, two axes and one line, fed by a data set attribute or a raw
 * array. The plot owns all three objects and lends the axes to the line in UpdateAxes, so SetSize
 * or SetDataSet must have run before Paint can show the line. All layout is done in coordinates
 * that Paint shifts down by kTopOffset.
 */
#include "oldlineplot.h"

#include "DataHandler/dataset.h"
#include "DataHandler/minmaxpyramid.h"
#include "Visualizers/TimeIntensityGraph/numbermargin.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "oldamplitudeline.h"

#include <QDebug>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

OldLinePlot::OldLinePlot(int attributeID)
    : m_AttributeID(attributeID)
    , m_VerticalAxis(new VerticalAxis(attributeID))
    , m_TimeAxis(new TimeAxis())
    , m_Line(new OldAmplitudeLine(attributeID))
{
}

// The line borrows the axes, but its destructor does not use them, so it may go last.
OldLinePlot::~OldLinePlot()
{
    delete m_VerticalAxis;
    delete m_TimeAxis;
    delete m_Line;
}

void OldLinePlot::SetDataSet(DataSet* data)
{
    if (!data)
        return;
    m_DataSet = data;
    m_Line->SetDataSet(data);
    m_From = 0;
    m_To = data->GetItemCount();
    m_TimeAxis->SetNumberOfItems(data->GetItemCount());
    // Label and limits are set before UpdateAxes, whose FitMargin call works on this axis.
    m_VerticalAxis->SetLabel(data->GetAttributeName(m_AttributeID));
    m_VerticalAxis->SetMaximum(data->GetAxisMax(m_AttributeID));
    m_VerticalAxis->SetMinimum(data->GetAxisMin(m_AttributeID));
    UpdateAxes();
}

void OldLinePlot::SetData(double* data, int size)
{
    m_RawData = data;
    m_Line->SetData(data, size);
    // The line has already received the null or empty array, but the axes keep their former state.
    if (!data || size < 1)
        return;
    m_TimeAxis->SetNumberOfItems(size);
    double lo = 0.0;
    double hi = 0.0;
    if (MinMaxPyramid::ScanFinite(data, size, lo, hi)) {
        m_VerticalAxis->SetMaximum(hi);
        m_VerticalAxis->SetMinimum(lo);
    }
}

void OldLinePlot::SetRange(int from, int to)
{
    m_From = from;
    m_To = to;
    m_Line->SetRange(from, to);
    // Set here as well because the line has no axis to inform until UpdateAxes has run once.
    m_TimeAxis->SetNumberOfItems(to - from);
}

void OldLinePlot::SetSize(float height, float width)
{
    m_Height = height;
    m_Width = width;
    UpdateAxes();
}

// Works in two passes: the vertical axis is first put at leftPadding so that FitMargin can work on
// it, then both axes are placed at the margin it returns. The vertical axis starts at the bottom
// and ends at y 0. With width 600, rightPadding 20 and a margin of 45, the time axis runs from x
// 45 to 580.
int OldLinePlot::LayOutAxes(TimeAxis& time, VerticalAxis& vertical, int leftPadding, int rightPadding, float width,
                            float height, const QFont& font, double top, double bottom)
{
    vertical.SetEndPoint(QPointF(leftPadding, 0.0));
    vertical.SetStartPoint(QPointF(leftPadding, double(height)));
    vertical.SetNumberBounds(QRectF(0.0, top, double(width), bottom - top));
    const int most = NumberMargin::MostFor(int(width), leftPadding);
    const int margin = vertical.FitMargin(QFontMetrics(font), leftPadding, most);
    const double left = margin;
    vertical.SetEndPoint(QPointF(left, 0.0));
    vertical.SetStartPoint(QPointF(left, double(height)));
    time.SetStartPoint(QPointF(left, double(height)));
    time.SetEndPoint(QPointF(double(width) - rightPadding, double(height)));
    return margin;
}

void OldLinePlot::PaintGrid(QPainter& painter, const TimeAxis& time, const VerticalAxis& vertical)
{
    painter.setPen(QPen(Qt::black));
    painter.setOpacity(0.2);
    const int startX = TimeAxis::SafeTruncate(time.GetStartPoint().x());
    const double endX = time.GetEndPoint().x();
    const double top = vertical.GetEndPoint().y();
    const double bottom = vertical.GetStartPoint().y();
    // Grid lines are 10 pixels apart and not tied to axis values: a start at 45 gives 45, 55, 65
    // and so on.
    for (int x = startX; x <= endX; x += 10)
        painter.drawLine(QPointF(x, bottom), QPointF(x, top));
    for (int y = TimeAxis::SafeTruncate(top); y < bottom; y += 10)
        painter.drawLine(QPointF(time.GetStartPoint().x(), y), QPointF(endX, y));
    // Without this the axes and the line, painted next, would be faint too.
    painter.setOpacity(1.0);
}

void OldLinePlot::UpdateAxes()
{
    // The number bounds are the full plot height seen from the shifted origin; the axes themselves
    // get the height less kVerticalRoom.
    m_Margin = LayOutAxes(*m_TimeAxis, *m_VerticalAxis, m_LeftPadding, m_RightPadding, m_Width,
                          m_Height - float(kVerticalRoom), m_Font, -kTopOffset, double(m_Height) - kTopOffset);
    m_Line->SetTimeAxis(m_TimeAxis);
    m_Line->SetVerticalAxis(m_VerticalAxis);
}

void OldLinePlot::Paint(QPainter& painter)
{
    if (!m_DataSet && !m_RawData)
        return;
    // Keeps the font, the shift and the grid's pen from reaching the caller's later drawing.
    painter.save();
    painter.setFont(m_Font);
    painter.translate(0, kTopOffset);
    PaintGrid(painter, *m_TimeAxis, *m_VerticalAxis);
    qDebug() << "t axis";
    m_TimeAxis->Paint(painter);
    qDebug() << "v axis";
    m_VerticalAxis->Paint(painter);
    qDebug() << "amp line";
    m_Line->Paint(painter);
    painter.restore();
    qDebug() << "fin";
}
