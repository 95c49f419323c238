/*
 * Overlays several lines on one value axis while each line brings its own time axis. The AddLine
 * overloads build a line, set the value range and pass the line to Append, which creates its time
 * axis and places it. The value range is shared, so the last AddLine that finds a range sets the
 * scale for earlier lines too. m_DefaultAxis belongs to no line: UpdateAxes stores the layout in
 * it, PlaceAxes copies that to the lines' axes, and m_TimeAxis falls back to it when the plot is
 * empty.
 */
#include "oldmultiplelineplot.h"

#include "DataHandler/dataset.h"
#include "DataHandler/minmaxpyramid.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "oldamplitudeline.h"
#include "oldlineplot.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

OldMultipleLinePlot::OldMultipleLinePlot()
    : m_VerticalAxis(new VerticalAxis(-1))
    , m_DefaultAxis(new TimeAxis())
{
    // Assigned here because m_TimeAxis is declared before m_DefaultAxis; in the initialiser list
    // it would read the smart pointer before that is constructed.
    m_TimeAxis = m_DefaultAxis.get();
}

OldMultipleLinePlot::~OldMultipleLinePlot()
{
    Clear();
    delete m_VerticalAxis;
}

// Takes ownership of the line. The new time axis is freed through the line's own pointer in Clear
// and RemoveLine, so giving the line another axis elsewhere would leak this one.
OldAmplitudeLine* OldMultipleLinePlot::Append(OldAmplitudeLine* line, int items)
{
    auto* axis = new TimeAxis();
    axis->SetNumberOfItems(items);
    line->SetTimeAxis(axis);
    line->SetAlpha(m_DefaultAlpha);
    m_Lines.append(line);
    m_TimeAxis = axis;
    // Every line sits on the same axes; only the new one needs placing.
    PlaceAxes(line);
    return line;
}

OldAmplitudeLine* OldMultipleLinePlot::AddLine(DataSet* data, int attributeID, int from, int to, QColor colour,
                                               float colorValue)
{
    auto* line = new OldAmplitudeLine(attributeID);
    line->SetColor(colour);
    line->SetColorValue(colorValue);
    line->SetDataSet(data);
    line->SetRange(from, to);
    if (data) {
        m_VerticalAxis->SetMaximum(data->GetAxisMax(attributeID));
        m_VerticalAxis->SetMinimum(data->GetAxisMin(attributeID));
    }
    return Append(line, to - from);
}

OldAmplitudeLine* OldMultipleLinePlot::AddLine(DataSet* data, int attributeID, QColor colour, float colorValue)
{
    auto* line = new OldAmplitudeLine(attributeID);
    line->SetColor(colour);
    line->SetColorValue(colorValue);
    line->SetDataSet(data);
    if (data) {
        m_VerticalAxis->SetMaximum(data->GetAxisMax(attributeID));
        m_VerticalAxis->SetMinimum(data->GetAxisMin(attributeID));
    }
    return Append(line, data ? data->GetItemCount() : 0);
}

OldAmplitudeLine* OldMultipleLinePlot::AddLine(double* data, int size, QColor colour, int min, int max,
                                               float colorValue)
{
    auto* line = new OldAmplitudeLine(-1);
    line->SetColor(colour);
    line->SetColorValue(colorValue);
    line->SetData(data, size);
    m_VerticalAxis->SetMaximum(max);
    m_VerticalAxis->SetMinimum(min);
    return Append(line, size);
}

OldAmplitudeLine* OldMultipleLinePlot::AddLine(double* data, int size, QColor colour, float colorValue)
{
    auto* line = new OldAmplitudeLine(-1);
    line->SetColor(colour);
    line->SetColorValue(colorValue);
    line->SetData(data, size);
    double lo = 0.0;
    double hi = 0.0;
    if (MinMaxPyramid::ScanFinite(data, size, lo, hi)) {
        m_VerticalAxis->SetMaximum(hi);
        m_VerticalAxis->SetMinimum(lo);
    }
    return Append(line, size);
}

OldAmplitudeLine* OldMultipleLinePlot::AddLine(QList<QPointF*>* points, QColor colour, float colorValue)
{
    auto* line = new OldAmplitudeLine(-1);
    line->SetColor(colour);
    line->SetColorValue(colorValue);
    line->SetPoints(points);
    m_Points = points;
    int items = 0;
    // The item count is the x of the last point, not the number of points, so the list has to run
    // in rising x: points at 0, 5 and 12 give 12 items. An empty list or a null last point gives
    // 0.
    if (points && !points->isEmpty() && points->last())
        items = TimeAxis::SafeTruncate(points->last()->x());
    double lo = HUGE_VAL;
    double hi = -HUGE_VAL;
    for (int i = 0; points && i < points->size(); ++i) {
        const QPointF* p = points->at(i);
        if (!p || !std::isfinite(p->y()))
            continue;
        lo = std::min(lo, p->y());
        hi = std::max(hi, p->y());
    }
    // lo and hi start crossed, so this holds only once a finite y was met; otherwise the axis
    // keeps its former range. A single point at 5 gives lo = hi = 5 and passes.
    if (hi >= lo) {
        m_VerticalAxis->SetMaximum(hi);
        m_VerticalAxis->SetMinimum(lo);
    }
    return Append(line, items);
}

void OldMultipleLinePlot::Clear()
{
    for (OldAmplitudeLine* line : qAsConst(m_Lines)) {
        delete line->GetTimeAxis();
        delete line;
    }
    m_Lines.clear();
    // The plot's axis was the last line's: fall back to the default one
    // rather than keep a freed axis.
    m_TimeAxis = m_DefaultAxis.get();
}

void OldMultipleLinePlot::RemoveLine(int index)
{
    if (index < 0 || index >= m_Lines.size())
        return;
    OldAmplitudeLine* line = m_Lines.takeAt(index);
    delete line->GetTimeAxis();
    delete line;
    // The removed line may have owned the axis m_TimeAxis points at, so the pointer is chosen
    // afresh. The value range stays as it was.
    m_TimeAxis = m_Lines.isEmpty() ? m_DefaultAxis.get() : m_Lines.last()->GetTimeAxis();
}

void OldMultipleLinePlot::SetRange(int from, int to)
{
    m_RangeFrom = from;
    m_RangeTo = to;
    for (OldAmplitudeLine* line : qAsConst(m_Lines))
        line->SetRange(from, to);
}

void OldMultipleLinePlot::SetAlpha(double alpha)
{
    m_DefaultAlpha = alpha;
    for (OldAmplitudeLine* line : qAsConst(m_Lines))
        line->SetAlpha(alpha);
}

void OldMultipleLinePlot::SetSize(float height, float width)
{
    m_Height = height - float(OldLinePlot::kVerticalRoom);
    m_Width = width;
    UpdateAxes();
}

// Lines with different item counts get the same end points, so one of 50 rows and one of 200 both
// fill the full width.
void OldMultipleLinePlot::PlaceAxes(OldAmplitudeLine* line)
{
    TimeAxis* axis = line->GetTimeAxis();
    if (axis) {
        axis->SetStartPoint(m_DefaultAxis->GetStartPoint());
        axis->SetEndPoint(m_DefaultAxis->GetEndPoint());
    }
    line->SetVerticalAxis(m_VerticalAxis);
}

// For a widget 200 high the plot is 188 high and the rows passed run from -7 to 193, which Paint's
// shift of 7 turns into 0 to 200. A changed padding reaches the layout at the next call.
void OldMultipleLinePlot::UpdateAxes()
{
    // The default axis carries the layout every line's axis copies.
    // Painted kTopOffset lower in a widget kVerticalRoom pixels higher than the plot.
    m_Margin =
        OldLinePlot::LayOutAxes(*m_DefaultAxis, *m_VerticalAxis, m_LeftPadding, m_RightPadding, m_Width, m_Height,
                                m_Font, -kTopOffset, double(m_Height) + OldLinePlot::kVerticalRoom - kTopOffset);
    for (OldAmplitudeLine* line : qAsConst(m_Lines))
        PlaceAxes(line);
}

void OldMultipleLinePlot::Paint(QPainter& painter)
{
    if (m_Lines.isEmpty())
        return;
    // Saved so that the font and the shift do not leak into what the caller paints next.
    painter.save();
    painter.setFont(m_Font);
    painter.translate(0, kTopOffset);
    OldLinePlot::PaintGrid(painter, *m_TimeAxis, *m_VerticalAxis);
    m_TimeAxis->Paint(painter);
    m_VerticalAxis->Paint(painter);
    for (int i = m_Lines.size() - 1; i >= 0; --i)
        m_Lines.at(i)->Paint(painter);
    painter.restore();
}
