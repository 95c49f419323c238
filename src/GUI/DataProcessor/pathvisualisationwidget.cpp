#include "pathvisualisationwidget.h"

#include "DeadReckoningWizard/pathcorrection.h"
#include "DataHandler/trackpath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const int kPathVisMargin = 25;
// Half the line's pen: a point this close to where the line stands is passed over.
const double kPathVisMinStep = 1.5;

// Strokes a polyline in short pieces (one long self-crossing path is far
// slower to fill; for an opaque pen the picture is the same).
void PathVisStrokePieces(QPainter& painter, const QPolygonF& line)
{
    const int kPiece = 64;
    for (int from = 0; from + 1 < line.size(); from += kPiece) {
        const int count = std::min(kPiece + 1, int(line.size()) - from);
        painter.drawPolyline(line.constData() + from, count);
    }
}

// Pixels beyond the widget that a line (pen 3) or a dot (pen 6) still reaches.
const int kPathVisLineMargin = 2;
const int kPathVisDotMargin = 4;

// A zero span is shown as a span of 1, as the axes do.
double PathVisSpan(double minimum, double maximum)
{
    const double span = maximum - minimum;
    return span == 0.0 ? 1.0 : span;
}

// Clips the segment a-b to the rectangle [left, right] x [top, bottom];
// false when nothing of it lies inside. An end inside stays exactly as it was.
bool PathVisClip(double left, double top, double right, double bottom, QPointF& a, QPointF& b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - left, right - a.x(), a.y() - top, bottom - a.y()};
    double t0 = 0.0;
    double t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    const QPointF from = a;
    if (t1 < 1.0)
        b = QPointF(from.x() + t1 * dx, from.y() + t1 * dy);
    if (t0 > 0.0)
        a = QPointF(from.x() + t0 * dx, from.y() + t0 * dy);
    return true;
}

// One mark per pixel of a w by h area and a margin around it.
class PathVisCells
{
public:
    PathVisCells(int w, int h, int margin)
        : m_Margin(margin)
        , m_Columns(w + 2 * margin)
        , m_Rows(h + 2 * margin)
        , m_Marks(std::size_t(m_Columns) * std::size_t(m_Rows), 0)
    {
    }

    void Clear() { std::fill(m_Marks.begin(), m_Marks.end(), 0); }

    // Clips a segment to the area; false when it lies outside.
    bool Clip(QPointF& a, QPointF& b) const
    {
        return PathVisClip(-m_Margin, -m_Margin, m_Columns - m_Margin, m_Rows - m_Margin, a, b);
    }

    // Marks the pixels the line from a to b (inside the area) passes
    // through, sampled at most a pixel apart; true when one of them was not
    // marked before.
    bool MarkLine(const QPointF& a, const QPointF& b)
    {
        const double dx = b.x() - a.x();
        const double dy = b.y() - a.y();
        const int steps = int(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
        bool added = false;
        for (int i = 0; i <= steps; ++i) {
            const double t = steps == 0 ? 0.0 : double(i) / steps;
            added |= Mark(int(std::floor(a.x() + t * dx)), int(std::floor(a.y() + t * dy)));
        }
        return added;
    }

    // Marks the pixel (x, y); true when it lies in the area and was not marked.
    bool Mark(int x, int y)
    {
        const int column = std::clamp(x + m_Margin, 0, m_Columns - 1);
        const int row = std::clamp(y + m_Margin, 0, m_Rows - 1);
        unsigned char& mark = m_Marks[std::size_t(row) * std::size_t(m_Columns) + std::size_t(column)];
        if (mark)
            return false;
        mark = 1;
        return true;
    }

    bool Contains(const QPointF& p) const
    {
        return p.x() >= -m_Margin && p.y() >= -m_Margin && p.x() <= m_Columns - m_Margin
               && p.y() <= m_Rows - m_Margin;
    }

private:
    int m_Margin;
    int m_Columns;
    int m_Rows;
    std::vector<unsigned char> m_Marks;
};

} // namespace

PathVisualisationWidget::PathVisualisationWidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Path Visualisation"));
    resize(600, 600);
    LayoutAxes();
    UpdateAxes();
}

void PathVisualisationWidget::AddPath(int id, TrackPath* track)
{
    if (!m_Paths.contains(id))
        m_Paths.insert(id, track);
    LayoutAxes();
    UpdateAxes();
    Changed();
}

void PathVisualisationWidget::RemovePath(int id)
{
    m_Paths.remove(id);
    LayoutAxes();
    UpdateAxes();
    Changed();
}

void PathVisualisationWidget::GetBounds(double& minLat, double& maxLat, double& minLong, double& maxLong) const
{
    minLat = 180.0;
    maxLat = -180.0;
    minLong = 180.0;
    maxLong = -180.0;
    for (TrackPath* track : m_Paths) {
        if (!track || !track->GetPoints())
            continue;
        for (const LatLongPoint* p : *track->GetPoints()) {
            if (!std::isfinite(p->latitude) || !std::isfinite(p->longitude))
                continue;
            minLat = std::min(minLat, p->latitude);
            maxLat = std::max(maxLat, p->latitude);
            minLong = std::min(minLong, p->longitude);
            maxLong = std::max(maxLong, p->longitude);
        }
    }
}

void PathVisualisationWidget::SetBounds(double minLat, double maxLat, double minLong, double maxLong)
{
    if (!m_UserSpecified)
        return;
    m_MinLat = minLat;
    m_MaxLat = maxLat;
    m_MinLong = minLong;
    m_MaxLong = maxLong;
    UpdateAxes();
    Changed();
}

void PathVisualisationWidget::SetUserSpecified(bool on)
{
    m_UserSpecified = on;
    UpdateAxes();
    Changed();
}

void PathVisualisationWidget::SetAlignmentSkip(int val)
{
    m_AlignmentSkip = std::max(val, 0);
    Changed();
}

void PathVisualisationWidget::SetPathVisible(int id, bool visible)
{
    if (visible) {
        if (!m_VisiblePaths.contains(id))
            m_VisiblePaths.append(id);
    } else {
        m_VisiblePaths.removeAll(id);
    }
    Changed();
}

void PathVisualisationWidget::SetAlignVisible(int idA, int idB, bool visible)
{
    const QPair<int, int> pair(idA, idB);
    if (visible) {
        if (!m_VisibleAligns.contains(pair))
            m_VisibleAligns.append(pair);
    } else {
        m_VisibleAligns.removeAll(pair);
    }
    Changed();
}

void PathVisualisationWidget::SetRenderLayer(int layer, bool on)
{
    if (layer < 0 || layer > 2)
        return;
    m_Layers[layer] = on;
    Changed();
}

bool PathVisualisationWidget::GetRenderLayer(int layer) const
{
    return layer >= 0 && layer <= 2 && m_Layers[layer];
}

QPointF PathVisualisationWidget::Position(double latitude, double longitude) const
{
    // In double precision: a zoomed-in view shows spans far below a float's
    // resolution at the values of a latitude or a longitude.
    const QPointF h0 = m_Horizontal.GetStartPoint();
    const QPointF v0 = m_Vertical.GetStartPoint();
    return QPointF(
        h0.x() + (m_Horizontal.GetEndPoint().x() - h0.x()) * (latitude - m_MinLat) / PathVisSpan(m_MinLat, m_MaxLat),
        v0.y() - (v0.y() - m_Vertical.GetEndPoint().y()) * (longitude - m_MinLong) / PathVisSpan(m_MinLong, m_MaxLong));
}

QPointF PathVisualisationWidget::PositionAt(const QPointF& pixel) const
{
    return QPointF(m_MinLat + (pixel.x() - m_Horizontal.GetStartPoint().x()) * LatPerPixel(),
                   m_MinLong + (m_Vertical.GetStartPoint().y() - pixel.y()) * LongPerPixel());
}

double PathVisualisationWidget::LatPerPixel() const
{
    const double pixels = m_Horizontal.GetEndPoint().x() - m_Horizontal.GetStartPoint().x();
    return pixels > 0.0 ? PathVisSpan(m_MinLat, m_MaxLat) / pixels : 0.0;
}

double PathVisualisationWidget::LongPerPixel() const
{
    const double pixels = m_Vertical.GetStartPoint().y() - m_Vertical.GetEndPoint().y();
    return pixels > 0.0 ? PathVisSpan(m_MinLong, m_MaxLong) / pixels : 0.0;
}

void PathVisualisationWidget::GetShownBounds(double& minLat, double& maxLat, double& minLong, double& maxLong) const
{
    minLat = m_MinLat;
    maxLat = m_MaxLat;
    minLong = m_MinLong;
    maxLong = m_MaxLong;
}

void PathVisualisationWidget::ResetView()
{
    m_Dragging = false;
    m_UserSpecified = false;
    UpdateAxes();
    Changed();
    emit ViewBoundsChanged();
}

void PathVisualisationWidget::MoveView(double minLat, double maxLat, double minLong, double maxLong)
{
    m_UserSpecified = true;
    m_MinLat = minLat;
    m_MaxLat = maxLat;
    m_MinLong = minLong;
    m_MaxLong = maxLong;
    UpdateAxes();
    Changed();
    emit ViewBoundsChanged();
}

void PathVisualisationWidget::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (m_Paths.isEmpty() || notches == 0.0 || LatPerPixel() <= 0.0 || LongPerPixel() <= 0.0) {
        event->ignore();
        return;
    }
    event->accept();
    const double factor = std::pow(kWheelZoomStep, notches);
    const QPointF at = PositionAt(event->position());
    // The position under the pointer keeps its pixel: both sides of it
    // shrink (or grow) by the factor.
    auto zoom = [factor](double minimum, double maximum, double centre, double& newMin, double& newMax) {
        const double span = PathVisSpan(minimum, maximum);
        maximum = minimum + span;
        const double wanted = span / factor;
        const double newSpan = std::clamp(wanted, kMinZoomSpan, kMaxZoomSpan);
        if (newSpan == wanted) {
            newMin = centre - (centre - minimum) / factor;
            newMax = centre + (maximum - centre) / factor;
        } else {
            newMin = centre - (centre - minimum) * (newSpan / span);
            newMax = centre + (maximum - centre) * (newSpan / span);
        }
    };
    double minLat, maxLat, minLong, maxLong;
    zoom(m_MinLat, m_MaxLat, at.x(), minLat, maxLat);
    zoom(m_MinLong, m_MaxLong, at.y(), minLong, maxLong);
    MoveView(minLat, maxLat, minLong, maxLong);
}

void PathVisualisationWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_Paths.isEmpty()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_Dragging = true;
    m_DragFrom = event->localPos();
    m_DragBounds[0] = m_MinLat;
    m_DragBounds[1] = m_MinLat + PathVisSpan(m_MinLat, m_MaxLat);
    m_DragBounds[2] = m_MinLong;
    m_DragBounds[3] = m_MinLong + PathVisSpan(m_MinLong, m_MaxLong);
    m_DragPerPixel[0] = LatPerPixel();
    m_DragPerPixel[1] = LongPerPixel();
    setCursor(Qt::ClosedHandCursor);
}

void PathVisualisationWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_Dragging || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Measured from where the drag began: the positions under the pointer
    // follow it (latitude to the right, longitude upwards).
    const double dLat = -(event->localPos().x() - m_DragFrom.x()) * m_DragPerPixel[0];
    const double dLong = (event->localPos().y() - m_DragFrom.y()) * m_DragPerPixel[1];
    MoveView(m_DragBounds[0] + dLat, m_DragBounds[1] + dLat, m_DragBounds[2] + dLong, m_DragBounds[3] + dLong);
}

void PathVisualisationWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_Dragging) {
        m_Dragging = false;
        unsetCursor();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PathVisualisationWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_Paths.isEmpty()) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    ResetView();
}

void PathVisualisationWidget::UpdateAxes()
{
    if (!m_UserSpecified)
        GetBounds(m_MinLat, m_MaxLat, m_MinLong, m_MaxLong);
    m_Horizontal.SetMinimum(float(m_MinLat));
    m_Horizontal.SetMaximum(float(m_MaxLat));
    m_Vertical.SetMinimum(float(m_MinLong));
    m_Vertical.SetMaximum(float(m_MaxLong));
}

void PathVisualisationWidget::LayoutAxes()
{
    const double w = width();
    const double h = height();
    m_Vertical.SetStartPoint(QPointF(kPathVisMargin, h - kPathVisMargin));
    m_Vertical.SetEndPoint(QPointF(kPathVisMargin, 0));
    m_Horizontal.SetStartPoint(QPointF(kPathVisMargin, h - kPathVisMargin));
    m_Horizontal.SetEndPoint(QPointF(w - kPathVisMargin, h - kPathVisMargin));
}

void PathVisualisationWidget::Changed()
{
    m_Dirty = true;
    update();
}

void PathVisualisationWidget::resizeEvent(QResizeEvent*)
{
    LayoutAxes();
    Changed();
}

void PathVisualisationWidget::paintEvent(QPaintEvent*)
{
    if (m_Paths.isEmpty())
        return; // nothing at all, not even the axes
    if (m_Dirty || m_Picture.size() != size() * devicePixelRatioF())
        BuildPicture();
    QPainter painter(this);
    painter.drawImage(rect(), m_Picture);
}

void PathVisualisationWidget::BuildPicture()
{
    ++m_PictureBuilds;
    m_Dirty = false;
    m_DrawnSegments = 0;
    m_DrawnDots = 0;
    m_DrawnAlignments = 0;
    const qreal ratio = devicePixelRatioF();
    m_Picture = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_Picture.setDevicePixelRatio(ratio);
    m_Picture.fill(Qt::transparent);
    QPainter painter(&m_Picture);
    painter.setRenderHint(QPainter::Antialiasing, true);

    m_Vertical.Paint(painter);
    m_Horizontal.Paint(painter);

    QList<int> ids = m_Paths.keys();
    std::sort(ids.begin(), ids.end());

    // One pass over each track's points gathers both its line and its dots
    // (one per pixel); lines are drawn before dots. The line stands at a
    // point until one comes at least kPathVisMinStep away (nearer ones add
    // nothing the 3-pixel pen shows); the segment to it is drawn only when
    // its centre line enters a pixel that no drawn segment of the track has
    // passed through (otherwise it lies within a pixel of what is drawn),
    // so a track draws at most one segment per pixel of the area however
    // often it runs over the same place. Drawn segments that meet are
    // joined into polylines as before.
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    PathVisCells lineCells(w, h, kPathVisLineMargin);
    PathVisCells dotCells(w, h, kPathVisDotMargin);
    QHash<int, QVector<QPolygonF>> lines;
    QHash<int, QPolygon> dots;
    for (int id : ids) {
        TrackPath* track = m_Paths.value(id);
        if (!track || !track->GetPoints())
            continue;
        const bool wantLine = m_Layers[1] && m_VisiblePaths.contains(id);
        const bool wantDots = m_Layers[0];
        if (!wantLine && !wantDots)
            continue;
        lineCells.Clear();
        dotCells.Clear();
        QVector<QPolygonF> runs;
        QPolygonF run;
        auto endRun = [&runs, &run]() {
            if (run.size() >= 2)
                runs.append(run);
            run.clear();
        };
        bool started = false;
        bool moved = false;
        QPointF first;
        QPointF last;
        QPolygon points;
        for (const LatLongPoint* p : *track->GetPoints()) {
            if (!std::isfinite(p->latitude) || !std::isfinite(p->longitude))
                continue;
            const QPointF q = Position(p->latitude, p->longitude);
            if (wantLine) {
                if (!started) {
                    started = true;
                    first = last = q;
                } else if (std::fabs(q.x() - last.x()) >= kPathVisMinStep
                           || std::fabs(q.y() - last.y()) >= kPathVisMinStep) {
                    moved = true;
                    QPointF a = last;
                    QPointF b = q;
                    if (lineCells.Clip(a, b) && lineCells.MarkLine(a, b)) {
                        if (run.isEmpty() || run.last() != a) {
                            endRun();
                            run.append(a);
                        }
                        run.append(b);
                    } else {
                        endRun();
                    }
                    last = q;
                }
            }
            if (wantDots && dotCells.Contains(q)) {
                const int x = int(q.x());
                const int y = int(q.y());
                if (dotCells.Mark(x, y))
                    points.append(QPoint(x, y));
            }
        }
        if (wantLine) {
            endRun();
            // A track that never leaves its first point draws it as a line to itself.
            if (started && !moved && lineCells.Contains(first)) {
                QPolygonF still;
                still << first << first;
                runs.append(still);
            }
            lines.insert(id, runs);
        }
        if (wantDots)
            dots.insert(id, points);
    }
    for (int id : ids) {
        if (!lines.contains(id))
            continue;
        painter.setPen(QPen(m_Paths.value(id)->GetColor(), 3));
        for (const QPolygonF& line : lines[id]) {
            PathVisStrokePieces(painter, line);
            m_DrawnSegments += int(line.size()) - 1;
        }
    }
    for (int id : ids) {
        if (!dots.contains(id))
            continue;
        painter.setPen(QPen(m_Paths.value(id)->GetColor(), 6));
        painter.drawPoints(dots[id]);
        m_DrawnDots += dots[id].size();
    }

    if (m_Layers[2]) {
        painter.setPen(QPen(Qt::black, 2));
        painter.setOpacity(0.5);
        for (int a : ids) {
            for (int b : ids) {
                TrackPath* trackA = m_Paths.value(a);
                TrackPath* trackB = m_Paths.value(b);
                if (!trackA || !trackB || trackA == trackB || !trackA->GetPoints() || !trackB->GetPoints()
                    || !m_VisibleAligns.contains(qMakePair(a, b)))
                    continue;
                const QList<LatLongPoint*>& pointsA = *trackA->GetPoints();
                const QList<LatLongPoint*>& pointsB = *trackB->GetPoints();
                const auto pairs =
                    PathCorrection::AlignmentPairs(pointsA.size(), trackA->GetWidth(), pointsB.size(),
                                                   trackB->GetWidth(), m_AlignmentSkip, kMaxAlignmentLines);
                QVector<QLineF> lines;
                lines.reserve(int(pairs.size()));
                for (const auto& pair : pairs) {
                    const LatLongPoint* pb = pointsB.at(pair.first);
                    const LatLongPoint* pa = pointsA.at(pair.second);
                    const QPointF from = Position(pb->latitude, pb->longitude);
                    const QPointF to = Position(pa->latitude, pa->longitude);
                    QPointF a(std::trunc(from.x()), std::trunc(from.y()));
                    QPointF b(std::trunc(to.x()), std::trunc(to.y()));
                    if (std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y())
                        && lineCells.Clip(a, b))
                        lines.append(QLineF(a, b));
                }
                painter.drawLines(lines);
                m_DrawnAlignments += lines.size();
            }
        }
    }
}
