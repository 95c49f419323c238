/*
 * Draws several lines over one value axis, each stretched across the whole plot by a time axis of
 * its own. Adding a line builds that pair, sets the shared value range from the data set and hands
 * both to Store, which indexes them by key and lays them out. The layout rests on one margin
 * fitted to the axis numbers; when it moves, all lines are laid out again. Painting only uses the
 * layout it finds, so UpdateAxes must run after a font or left padding change.
 */
#include "multiplelineplot.h"

#include "DataHandler/dataset.h"
#include "numbermargin.h"
#include "scannedamplitudeline.h"
#include "timeaxis.h"
#include "verticalaxis.h"

#include <QPainter>
#include <iterator>

MultipleLinePlot::MultipleLinePlot()
    : m_VerticalAxis(new VerticalAxis(-1))
{
}

MultipleLinePlot::~MultipleLinePlot()
{
    // LayOut gave the lines a pointer to the value axis, so they are deleted before it.
    Clear();
    delete m_VerticalAxis;
}

void MultipleLinePlot::Free(Entry& entry)
{
    delete entry.line;
    delete entry.axis;
    entry.line = nullptr;
    entry.axis = nullptr;
}

AmplitudeLine* MultipleLinePlot::Store(void* key, AmplitudeLine* line, TimeAxis* axis)
{
    auto found = m_Index.find(key);
    if (found != m_Index.end()) {
        // The list entry stays and only its contents are swapped, so pointers handed out earlier
        // for this key dangle from here on.
        Entry& old = *found.value();
        Free(old);
        old.line = line;
        old.axis = axis;
        LayOut(old);
    } else {
        m_Lines.push_back(Entry{key, line, axis});
        // std::list iterators stay valid while other entries are added or erased, which is what
        // lets the index hold them.
        auto it = std::prev(m_Lines.end());
        m_Index.insert(key, it);
        LayOut(*it);
    }
    // Only the new line and the shared axis change place, unless the axis's
    // numbers moved it; the others keep the layout they have (laying every
    // line out again on each addition would make filling the overlay
    // quadratic).
    if (FitMargin())
        UpdateAxes();
    return line;
}

AmplitudeLine* MultipleLinePlot::AddLine(DataSet* data, void* key, int attributeID, int from, int to, QColor colour)
{
    auto* line = new ScannedAmplitudeLine(attributeID);
    line->SetColor(colour);
    line->SetDataSet(data);
    auto* axis = new TimeAxis();
    line->SetTimeAxis(axis);
    line->SetRange(from, to);
    // The end row is exclusive: rows 100 to 150 give 50 items, so index 49 lands on the right end
    // of the axis.
    axis->SetNumberOfItems(to - from);
    if (data) {
        m_VerticalAxis->SetMaximum(data->GetAxisMax(attributeID));
        m_VerticalAxis->SetMinimum(data->GetAxisMin(attributeID));
    }
    return Store(key, line, axis);
}

AmplitudeLine* MultipleLinePlot::AddLine(DataSet* data, void* key, int attributeID, QColor colour)
{
    auto* line = new ScannedAmplitudeLine(attributeID);
    line->SetColor(colour);
    line->SetDataSet(data);
    auto* axis = new TimeAxis();
    line->SetTimeAxis(axis);
    if (data) {
        // The scale comes from the attribute's minimum and maximum here, not from its axis range
        // as in the overload with rows.
        axis->SetNumberOfItems(data->GetItemCount());
        m_VerticalAxis->SetMaximum(data->GetMaxValue(attributeID));
        m_VerticalAxis->SetMinimum(data->GetMinValue(attributeID));
    }
    return Store(key, line, axis);
}

void MultipleLinePlot::Clear()
{
    for (Entry& entry : m_Lines)
        Free(entry);
    m_Lines.clear();
    m_Index.clear();
}

bool MultipleLinePlot::RemoveLine(void* key)
{
    auto found = m_Index.find(key);
    if (found == m_Index.end())
        return false;
    Entries::iterator it = found.value();
    // Entry deletes nothing itself, so its line and axis are freed before the list drops it.
    Free(*it);
    m_Lines.erase(it);
    m_Index.erase(found);
    return true;
}

AmplitudeLine* MultipleLinePlot::GetLine(void* key) const
{
    auto found = m_Index.constFind(key);
    return found == m_Index.constEnd() ? nullptr : found.value()->line;
}

QList<void*> MultipleLinePlot::GetKeys() const
{
    QList<void*> keys;
    keys.reserve(int(m_Lines.size()));
    for (const Entry& entry : m_Lines)
        keys.append(entry.key);
    return keys;
}

void MultipleLinePlot::SetSize(float height, float width)
{
    m_Height = height;
    m_Width = width;
    UpdateAxes();
}

void MultipleLinePlot::LayOut(const Entry& entry)
{
    const double left = m_Margin;
    const double bottom = double(m_Height);
    entry.axis->SetStartPoint(QPointF(left, bottom));
    entry.axis->SetEndPoint(QPointF(double(m_Width) - m_RightPadding, bottom));
    entry.line->SetVerticalAxis(m_VerticalAxis);
}

bool MultipleLinePlot::FitMargin()
{
    // Lines of one data set share the value range: filling the overlay
    // measures the numbers once, not once per line.
    const FitInputs inputs{m_VerticalAxis->GetMinimum(), m_VerticalAxis->GetMaximum(), m_Height, m_Width,
                           m_LeftPadding, m_Font.toString()};
    // m_Fitted starts with a size of -1, which differs from a new plot's 0, so the first call does
    // measure.
    if (inputs == m_Fitted)
        return false;
    m_Fitted = inputs;
    const int old = m_Margin;
    // The axis keeps 9 pixels clear above and below: at height 200 it runs from y 9 to 191. It
    // stands at the old margin while the numbers are measured and moves once the new one is known.
    m_VerticalAxis->SetEndPoint(QPointF(old, 9));
    m_VerticalAxis->SetStartPoint(QPointF(old, double(m_Height) - 9.0));
    m_VerticalAxis->SetNumberBounds(QRectF(0.0, 0.0, double(m_Width), double(m_Height)));
    // A plot 300 wide with left padding 40 gives up at most 150 pixels; one 60 wide stays at 40.
    const int most = NumberMargin::MostFor(int(m_Width), m_LeftPadding);
    m_Margin = m_VerticalAxis->FitMargin(QFontMetrics(m_Font), m_LeftPadding, most);
    m_VerticalAxis->SetEndPoint(QPointF(m_Margin, 9));
    m_VerticalAxis->SetStartPoint(QPointF(m_Margin, double(m_Height) - 9.0));
    return m_Margin != old;
}

void MultipleLinePlot::UpdateAxes()
{
    // The result is ignored because a new size moves the ends of the time axes even where the
    // margin stays put.
    FitMargin();
    for (const Entry& entry : m_Lines)
        LayOut(entry);
}

void MultipleLinePlot::Paint(QPainter& painter)
{
    painter.save();
    painter.setFont(m_Font);
    PaintPlot(painter);
    painter.restore();
}

void MultipleLinePlot::PaintPlot(QPainter& painter)
{
    const int left = m_Margin;
    const double right = double(m_Width) - m_RightPadding;
    const int bottom = TimeAxis::SafeTruncate(m_VerticalAxis->GetStartPoint().y());
    const int top = TimeAxis::SafeTruncate(m_VerticalAxis->GetEndPoint().y());
    painter.setPen(QPen(Qt::black));
    painter.setOpacity(0.2);
    for (int x = left; double(x) <= right; x += 10)
        painter.drawLine(QPoint(x, bottom), QPoint(x, top));
    const int rightX = TimeAxis::SafeTruncate(right);
    const double axisBottom = m_VerticalAxis->GetStartPoint().y();
    for (int y = top; double(y) < axisBottom; y += 10)
        painter.drawLine(QPoint(left, y), QPoint(rightX, y));
    if (m_Lines.empty()) {
        painter.setOpacity(1.0);
        return;
    }
    painter.setOpacity(1.0);
    // The time axes are all laid out on the same pixels, so the first one is drawn for all of
    // them. The value axis goes over the first line, and the remaining lines go over both.
    auto it = m_Lines.begin();
    it->axis->Paint(painter);
    it->line->Paint(painter);
    m_VerticalAxis->Paint(painter);
    for (++it; it != m_Lines.end(); ++it)
        it->line->Paint(painter);
}
