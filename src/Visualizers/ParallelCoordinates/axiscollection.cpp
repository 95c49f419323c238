/*
 * Owns the axes of a parallel-coordinates view, lays them side by side in an area and paints them,
 * either in GL with the texts over it or wholly with a painter. m_Axes holds the axes under a
 * fixed index, while m_Order lists those indexes from left to right, so reordering changes m_Order
 * alone. Code that changes the order, the kind or the enabled state ends in Layout, which gives
 * the axes their rectangles and alignment. Both text passes first settle name and number rows
 * across all shown axes, since a single axis cannot know its neighbours, and then let each axis
 * draw itself. Some methods take a position in m_Order and others an index into m_Axes, and the
 * two must not be mixed.
 */
#include "axiscollection.h"

#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/TimeIntensityGraph/collectionamplitudeline.h"

#include <QFontMetricsF>
#include <QOpenGLFunctions_2_0>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace {

// Without a device the result is QSizeF(), which is -1 by -1 and not 0 by 0.
QSizeF ViewSize(const QPainter& painter)
{
    return painter.device() ? QSizeF(painter.device()->width(), painter.device()->height()) : QSizeF();
}

} // namespace

AxisCollection::AxisCollection() = default;

AxisCollection::~AxisCollection()
{
    qDeleteAll(m_Axes);
}

void AxisCollection::SetRect(const QRectF& area)
{
    m_Area = area;
    Layout();
}

// Starts afresh: every axis becomes a LineAxis in column order, and brushed ranges, colours and
// axis kinds are dropped with the old objects. Pointers obtained earlier from GetAxisAtPosition or
// AxisAt are dangling afterwards. Without a data set the present axes stay as they are.
void AxisCollection::GenerateAxes()
{
    if (!m_DataSet)
        return;
    qDeleteAll(m_Axes);
    m_Axes.clear();
    for (int i = 0; i < m_DataSet->GetAttributeCount(); ++i) {
        auto* axis = new LineAxis(i);
        axis->SetName(m_DataSet->GetAttributeName(i));
        TakeRange(axis, i);
        m_Axes.append(axis);
    }
    m_Order.resize(size_t(m_Axes.size()));
    for (size_t p = 0; p < m_Order.size(); ++p)
        m_Order[p] = int(p);
    Layout();
}

// Entry i of now is the column for the axis with index i in m_Axes, wherever that axis stands in
// the view. Entries outside the data set's columns leave their axis alone. No Layout is needed,
// because preferred widths depend on the kind of axis and not on its column.
bool AxisCollection::FollowColumns(const QVector<int>& now)
{
    bool changed = false;
    for (int i = 0; m_DataSet && i < m_Axes.size() && i < now.size(); ++i) {
        Axis* axis = m_Axes[i];
        const int column = now[i];
        if (column < 0 || column >= m_DataSet->GetAttributeCount())
            continue;
        const bool values = MissingSamples::ColumnHasValues(m_DataSet, column);
        // The same 0 .. 0 that TakeRange stores for a column without values; comparing with the
        // data set's own limits instead would report a change on every call.
        const double minimum = values ? m_DataSet->GetAxisMin(column) : 0.0;
        const double maximum = values ? m_DataSet->GetAxisMax(column) : 0.0;
        if (axis->GetAttributeID() == column && axis->GetMinimum() == minimum && axis->GetMaximum() == maximum
            && axis->HasValues() == values)
            continue;
        changed = true;
        axis->SetAttributeID(column);
        // The graph inside a line graph axis keeps its own attribute, so it has to be switched
        // along with the axis.
        if (axis->GetType() == Axis::LineGraph)
            static_cast<LineGraphAxis*>(axis)->GetLineGraph()->SetAttribute(column);
        TakeRange(axis, column);
    }
    return changed;
}

// Reads m_DataSet unchecked; both callers make sure that it is set.
void AxisCollection::TakeRange(Axis* axis, int column) const
{
    // A column of nothing but missing samples has no range (the data set
    // reports the largest float turned inside out): the axis says so and
    // scales 0 .. 0, so no number of that sentinel reaches a text.
    const bool values = MissingSamples::ColumnHasValues(m_DataSet, column);
    axis->SetHasValues(values);
    axis->SetMinimum(values ? m_DataSet->GetAxisMin(column) : 0.0);
    axis->SetMaximum(values ? m_DataSet->GetAxisMax(column) : 0.0);
}

// Goes from position to index to axis, and gives null for a position out of range. Loops over
// m_Order use the result without a check, so m_Order must hold valid indexes into m_Axes only.
Axis* AxisCollection::GetAxisAtPosition(int position) const
{
    if (position < 0 || position >= m_Axes.size() || size_t(position) >= m_Order.size())
        return nullptr;
    return m_Axes.value(m_Order[size_t(position)]);
}

// Shares the width among the enabled axes in proportion to their preferred widths: 50, 50 and 200
// in an area 600 wide give a scale of 2 and widths of 100, 100 and 400. Disabled axes keep their
// last rectangle. Does nothing before there are axes and an area.
void AxisCollection::Layout()
{
    if (m_Order.empty() || m_Axes.isEmpty() || (m_Area.width() == 0.0 && m_Area.height() == 0.0))
        return;
    float total = 0.0f;
    for (const Axis* axis : qAsConst(m_Axes))
        if (axis->IsEnabled())
            total += float(axis->GetPreferredWidth());
    const int count = int(m_Order.size());
    // The total is 0 when every axis is disabled; the scale would then divide by zero.
    if (total > 0.0f) {
        const float scale = float(m_Area.width()) / total;
        const float top = std::trunc(float(m_Area.y() + m_Area.height()));
        const float bottom = std::trunc(float(m_Area.y()));
        float x = float(m_Area.x());
        for (int p = 0; p < count; ++p) {
            Axis* axis = GetAxisAtPosition(p);
            if (!axis || !axis->IsEnabled())
                continue;
            const float w = float(axis->GetPreferredWidth()) * scale;
            // The rectangle starts at the area's y + height and has the opposite sign of height:
            // an area with y 10 and height 100 gives y 110 and height -100. Code that needs the
            // plain height takes the absolute value, as PlaceNumbers does.
            axis->SetRect(QRectF(double(x), double(top), double(w), double(bottom - top)));
            x += w;
        }
    }
    for (int p = 0; p < count; ++p) {
        Axis* axis = GetAxisAtPosition(p);
        // Tested before the last position, so a lone axis gets alignment 0.
        if (p == 0)
            axis->SetAlignment(0);
        else if (p == count - 1)
            axis->SetAlignment(2);
        else
            axis->SetAlignment(1);
    }
}

// Here id is a position, not an index into m_Axes. At position 0 nothing is swapped.
void AxisCollection::MoveAxisLeft(int id)
{
    if (id > 0 && size_t(id) < m_Order.size())
        std::swap(m_Order[size_t(id)], m_Order[size_t(id - 1)]);
    Layout();
}

void AxisCollection::MoveAxisRight(int id)
{
    if (id >= 0 && size_t(id) + 1 < m_Order.size())
        std::swap(m_Order[size_t(id)], m_Order[size_t(id + 1)]);
    Layout();
}

void AxisCollection::SetEnableAxis(int id, bool on)
{
    if (Axis* axis = GetAxisAtPosition(id))
        axis->SetEnabled(on);
    Layout();
}

// Unlike the move methods, this takes indexes into m_Axes and looks up their positions first. With
// the order 2, 0, 1, swapping 2 and 1 finds positions 0 and 2 and leaves 1, 0, 2. An index that is
// not in the order changes nothing.
void AxisCollection::SwapAxes(int id1, int id2)
{
    const int p1 = GetPosition(id1);
    const int p2 = GetPosition(id2);
    if (p1 < 0 || p2 < 0)
        return;
    m_Order[size_t(p1)] = id2;
    m_Order[size_t(p2)] = id1;
    Layout();
}

// Here axisID is a position. A new object of the wanted kind takes over the old one's state and
// its slot in m_Axes, so m_Order stays valid; pointers to the old axis do not. An unknown type
// returns before anything is made or deleted.
void AxisCollection::ChangeAxisType(int axisType, int axisID)
{
    Axis* old = GetAxisAtPosition(axisID);
    if (!old)
        return;
    Axis* made = nullptr;
    switch (axisType) {
    case Axis::Line: made = new LineAxis(old->GetAttributeID()); break;
    case Axis::Polar: made = new PolarAxis(old->GetAttributeID()); break;
    case Axis::LineGraph: {
        auto* graph = new LineGraphAxis(old->GetAttributeID());
        graph->SetDataSet(m_DataSet);
        graph->SetCutCollection(m_CutCollection);
        graph->SetSegmentState(CutSegment::UNLABELED);
        made = graph;
        break;
    }
    default: return;
    }
    made->SetColor(old->GetColor());
    made->SetRect(old->GetRect());
    made->SetMaximum(old->GetMaximum());
    made->SetMinimum(old->GetMinimum());
    made->SetHasValues(old->HasValues());
    made->SetName(old->GetName());
    made->SetEnabled(old->IsEnabled());
    // TakeRanges empties the old axis, so each range now belongs to this loop until AddRange
    // accepts it; a refused one must be deleted here.
    for (QPointF* range : old->TakeRanges())
        if (!made->AddRange(range))
            delete range;
    const int index = m_Order[size_t(axisID)];
    m_Axes[index] = made;
    delete old;
    // Needed even when the order is unchanged: the preferred width may differ (50 against 200),
    // and a new axis starts with alignment 1 even at either end.
    Layout();
}

// Both ends must lie on the same axis, so a span reaching over two axes gives null and leaves
// position untouched. On an edge shared by two axes the one further left in the order wins.
Axis* AxisCollection::AxisSpanning(float fromX, float toX, int* position) const
{
    // The rectangle's edges belong to it: the first axis stands on its left
    // edge and the last on its right one, and a drag down the line itself
    // must find them. Drawn two pixels wide (one antialiased pixel each side
    // in the painter view), such a line also covers the pixel outside its
    // rectangle; a press there means the axis too. Pixel column c spans
    // [c, c + 1) and the line [edge - 1, edge + 1).
    for (int p = 0; p < int(m_Order.size()); ++p) {
        Axis* axis = GetAxisAtPosition(p);
        const float x = float(axis->GetRect().x());
        const float w = float(axis->GetRect().width());
        const float left = axis->GetAlignment() == 0 ? std::floor(x - 1.0f) : x;
        // The last pixel column the line touches: a right edge at 300.5 puts the line's end at
        // 301.5, the ceiling is 302, and column 301 still counts.
        const float right = axis->GetAlignment() == 2 ? std::ceil(x + w + 1.0f) - 1.0f : x + w;
        if (left <= fromX && toX <= right) {
            if (position)
                *position = p;
            return axis;
        }
    }
    return nullptr;
}

Axis* AxisCollection::AxisAt(float x, int* position) const
{
    return AxisSpanning(x, x, position);
}

int AxisCollection::GetPosition(int axisIndex) const
{
    for (size_t p = 0; p < m_Order.size(); ++p)
        if (m_Order[p] == axisIndex)
            return int(p);
    return -1;
}

void AxisCollection::PaintGL(QOpenGLFunctions_2_0* gl) const
{
    gl->glDisable(GL_DEPTH_TEST);
    // Alpha is blended with factor GL_ONE so that an opaque picture stays opaque: 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl->glEnable(GL_BLEND);
    gl->glColor4f(0, 0, 0, 1);
    for (int p = 0; p < int(m_Order.size()); ++p) {
        const Axis* axis = GetAxisAtPosition(p);
        if (axis->IsEnabled())
            axis->PaintGL(gl);
    }
    // Sets fixed states instead of restoring the earlier ones: callers get blending off and the
    // depth test on.
    gl->glDisable(GL_BLEND);
    gl->glEnable(GL_DEPTH_TEST);
}

// Decides the text and row of each name and stores them in the axes, though the method is const.
// It starts from the full names each time, so the result depends only on the current layout, font
// and view, and a name shortened once can grow back.
void AxisCollection::PlaceNames(const QFontMetricsF& metrics, bool overGL, const QSizeF& view) const
{
    const double viewWidth = view.width();
    struct Named
    {
        Axis* axis;
        QString text;
        int row;
        double left;
        double width;
    };
    // Must run after each change of text, as the left edge depends on the width.
    auto place = [&](Named& name) {
        name.width = metrics.horizontalAdvance(name.text);
        name.axis->NameLeft(name.width, overGL, viewWidth, &name.left);
    };
    std::vector<Named> named;
    for (int p = 0; p < int(m_Order.size()); ++p) {
        Axis* axis = GetAxisAtPosition(p);
        axis->SetShownName(axis->GetName(), 0);
        double left = 0.0;
        // The zero width is only a probe for whether this mode writes a name at all; the left edge
        // it yields is thrown away.
        if (axis->IsEnabled() && axis->NameLeft(0.0, overGL, viewWidth, &left)) {
            named.push_back({axis, axis->GetName(), 0, 0.0, 0.0});
            place(named.back());
        }
    }
    // How far two names of one row run into each other, a space between
    // them counted; 0 when they do not (an empty name takes no room).
    const double gap = metrics.horizontalAdvance(QLatin1Char(' '));
    auto overlap = [gap](const Named& a, const Named& b) {
        if (a.text.isEmpty() || b.text.isEmpty())
            return 0.0;
        // Symmetric, so the order of a and b does not matter. With a at 10 and 40 wide, b at 45
        // and 30 wide and a gap of 4, the two terms are 9 and 69, and the overlap is 9.
        return std::max(0.0, std::min(a.left + a.width + gap - b.left, b.left + b.width + gap - a.left));
    };
    bool crowded = false;
    for (size_t i = 0; i + 1 < named.size() && !crowded; ++i)
        crowded = overlap(named[i], named[i + 1]) > 0.0;
    // A second row only where the view shows it whole (the margins above
    // and below the axes are a tenth of the view's height); else names are
    // shortened on one row.
    bool twoRows = crowded;
    for (size_t i = 0; i < named.size() && twoRows; ++i) {
        const QPair<double, double> baselines = named[i].axis->NameBaselines(metrics, overGL, 1);
        twoRows = baselines.first - metrics.ascent() >= 0.0 && baselines.second + metrics.descent() <= view.height();
    }
    if (twoRows)
        for (size_t i = 0; i < named.size(); ++i)
            named[i].row = int(i % 2);
    // Then, while two names of a row still meet, the wider of the two gives
    // up the width they share (a pixel at least); names only shorten, so
    // this ends. Names kept whole inside the view may stand out of their
    // axes' order: the check looks at neighbours from left to right.
    for (bool shortened = true; shortened;) {
        shortened = false;
        for (int row = 0; row < (twoRows ? 2 : 1); ++row) {
            std::vector<Named*> line;
            for (Named& name : named)
                if (name.row == row && !name.text.isEmpty())
                    line.push_back(&name);
            std::sort(line.begin(), line.end(), [](const Named* a, const Named* b) { return a->left < b->left; });
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                const double shared = overlap(*line[i], *line[i + 1]);
                if (shared <= 0.0)
                    continue;
                Named& wider = line[i]->width >= line[i + 1]->width ? *line[i] : *line[i + 1];
                const double room = wider.width - std::max(1.0, shared);
                // Elided in the middle: names of one kind tend to differ at
                // their ends (Acc_X, Acc_Y; channel_1, channel_2).
                const QString text = metrics.elidedText(wider.axis->GetName(), Qt::ElideMiddle, room);
                // Always shortened from the full name, so no ellipsis is cut again. If eliding
                // gives the same text as before, the name is emptied; otherwise this pair would
                // meet again in each pass and the loop would not end.
                wider.text = room > 0.0 && text != wider.text ? text : QString();
                place(wider);
                shortened = true;
                // The new left edge may change the sorted order, so the row is collected and
                // sorted anew in the next pass.
                break;
            }
        }
    }
    for (const Named& name : named)
        name.axis->SetShownName(name.text, name.row);
}

// Tries one row, then two, and so on, dealing the axes out in turn (three rows: 0, 1, 2, 0, 1, 2),
// and stops at the first count where no two axes' numbers meet. If none works, the rows of the
// last try stay.
void AxisCollection::PlaceNumbers(const QFontMetricsF& metrics, const QSizeF& view) const
{
    std::vector<Axis*> shown;
    for (int p = 0; p < int(m_Order.size()); ++p) {
        Axis* axis = GetAxisAtPosition(p);
        axis->SetNumberRow(0);
        if (axis->IsEnabled() && !axis->NumberAnchors().isEmpty())
            shown.push_back(axis);
    }
    const double gap = metrics.horizontalAdvance(QLatin1Char(' '));
    // Rows go in from both ends of the axes; those of the minimum and of the
    // maximum must not meet in the middle.
    double height = view.height();
    for (const Axis* axis : shown)
        height = std::min(height, std::fabs(axis->GetRect().height()));
    const double step = metrics.ascent() + metrics.descent() + 2.0;
    // As many rows as fit into half the lowest axis: height 200 and step 16 give (100 - 16) / 16 =
    // 5.25, cut to 5, plus 1 = 6 rows, or 96 of 100 pixels. A very low axis still gets one row.
    const int most = std::max(1, int((height / 2.0 - step) / step) + 1);
    for (int rows = 1; rows <= most; ++rows) {
        std::vector<QVector<QRectF>> rects(shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            // Has to come before NumberRects, which places the rectangles on the row stored in the
            // axis.
            shown[i]->SetNumberRow(int(i % size_t(rows)));
            rects[i] = shown[i]->NumberRects(metrics, view.width());
        }
        bool apart = true;
        for (size_t i = 0; i < shown.size() && apart; ++i) {
            for (size_t j = i + 1; j < shown.size() && apart; ++j) {
                // Compares numbers of different axes only. Just one of the two is widened, by half
                // a space on each side, so numbers closer than that count as meeting.
                for (const QRectF& a : rects[i])
                    for (const QRectF& b : rects[j])
                        apart = apart && !a.adjusted(-gap / 2.0, 0.0, gap / 2.0, 0.0).intersects(b);
            }
        }
        if (apart)
            return;
    }
}

// The rows must be settled before the first axis draws, since each one reads them from itself.
// Paint stores its own choice in the same fields, so neither pass can rely on what the other left
// there.
void AxisCollection::PaintGLText(QPainter& painter) const
{
    PlaceNames(QFontMetricsF(painter.font()), true, ViewSize(painter));
    PlaceNumbers(QFontMetricsF(painter.font()), ViewSize(painter));
    for (int p = 0; p < int(m_Order.size()); ++p) {
        const Axis* axis = GetAxisAtPosition(p);
        if (axis->IsEnabled())
            axis->PaintGLText(painter);
    }
}

void AxisCollection::Paint(QPainter& painter) const
{
    PlaceNames(QFontMetricsF(painter.font()), false, ViewSize(painter));
    PlaceNumbers(QFontMetricsF(painter.font()), ViewSize(painter));
    for (int p = 0; p < int(m_Order.size()); ++p) {
        Axis* axis = GetAxisAtPosition(p);
        if (axis->IsEnabled())
            axis->Paint(painter);
    }
}

// Draws each axis's own ranges first and then, on top, a band from each range of an enabled axis
// to each range of the next enabled one; 2 and 3 ranges give 6 bands. Disabled axes in between are
// passed over. The painter keeps the yellow brush afterwards.
void AxisCollection::PaintRanges(QPainter& painter) const
{
    const int count = int(m_Order.size());
    for (int p = 0; p < count; ++p) {
        const Axis* axis = GetAxisAtPosition(p);
        if (axis->IsEnabled())
            axis->PaintRanges(painter);
    }
    painter.setBrush(Qt::yellow);
    for (int p = 0; p < count; ++p) {
        const Axis* a = GetAxisAtPosition(p);
        if (!a->IsEnabled())
            continue;
        const Axis* b = nullptr;
        for (int q = p + 1; q < count && !b; ++q)
            if (GetAxisAtPosition(q)->IsEnabled())
                b = GetAxisAtPosition(q);
        if (!b)
            break;
        for (int i = 0; i < a->GetRangeCount(); ++i) {
            for (int j = 0; j < b->GetRangeCount(); ++j) {
                const QPointF* ra = a->GetRange(i);
                const QPointF* rb = b->GetRange(j);
                // The corners go round the outline, across along the y ends and back along the x
                // ends; another order would make the polygon cross itself.
                const QPolygonF band({a->GetExitPoint(ra->y()), b->GetEntryPoint(rb->y()), b->GetEntryPoint(rb->x()),
                                      a->GetExitPoint(ra->x())});
                painter.drawPolygon(band);
            }
        }
    }
}
