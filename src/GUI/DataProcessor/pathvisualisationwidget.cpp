/*
 * Paints a set of latitude/longitude tracks into a cached image and turns mouse input into new
 * bounds for it. The setters store their state and mark the picture dirty; the next paint event
 * rebuilds it through the track reducer, and later paints only copy it. Four bounds and the two
 * axes' pixel end points define the mapping between degrees and pixels, so drawing, wheel zoom and
 * dragging agree only while the axes are kept in step with both the widget's size and the bounds.
 * Unless the bounds are user-specified, they are read again from the tracks at each axis update.
 */
#include "pathvisualisationwidget.h"

#include "DataHandler/geodesy.h"
#include "DataHandler/trackpath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Pixels left free at the left, right and bottom edges; the vertical axis runs right up to the top
// edge.
const int kPathVisMargin = 25;
// Half the line's pen: a point this close to where the line stands is passed over.
const double kPathVisMinStep = 1.5;

// Strokes a polyline in short pieces (one long self-crossing path is far
// slower to fill; for an opaque pen the picture is the same).
void PathVisStrokePieces(QPainter& painter, const QPolygonF& line)
{
    const int kPiece = 64;
    // Neighbouring pieces share a point, so the line has no gaps: 130 points are drawn as 0 to 64,
    // 64 to 128 and 128 to 129. The condition leaves out a last piece of a single point, which has
    // no segment.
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

} // namespace

PathVisualisationWidget::PathVisualisationWidget(QWidget* parent)
    : QWidget(parent)
{
    // The size is set before LayoutAxes because the axes' end points come from width() and
    // height().
    setWindowTitle(tr("Path Visualisation - Path Correction"));
    resize(600, 600);
    LayoutAxes();
    UpdateAxes();
}

void PathVisualisationWidget::AddPath(int id, TrackPath* track)
{
    // To put another track under a held id, RemovePath must come first. The refresh below runs
    // even when the id was held, so the extent is read again.
    if (!m_Paths.contains(id))
        m_Paths.insert(id, track);
    LayoutAxes();
    UpdateAxes();
    Changed();
}

void PathVisualisationWidget::RemovePath(int id)
{
    // Only the pointer goes. The id stays in the visible paths and alignment pairs, so a track
    // added later under the same id is shown as the old one was.
    m_Paths.remove(id);
    LayoutAxes();
    UpdateAxes();
    Changed();
}

void PathVisualisationWidget::GetBounds(double& minLat, double& maxLat, double& minLong, double& maxLong) const
{
    // Reversed on purpose, so that the first fix replaces all four. With no fix at all the minimum
    // stays above the maximum, and wheelEvent then refuses to zoom because the scale is negative.
    minLat = 180.0;
    maxLat = -180.0;
    minLong = 180.0;
    maxLong = -180.0;
    for (TrackPath* track : m_Paths) {
        if (!track || !track->GetPoints())
            continue;
        for (const LatLongPoint* p : *track->GetPoints()) {
            if (!Geodesy::IsFix(p->latitude, p->longitude))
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
    // The next UpdateAxes would overwrite typed bounds with the tracks' extent, so they are taken
    // only after SetUserSpecified(true).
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
    // Switching on keeps the bounds shown at that moment as the starting point; switching off
    // makes UpdateAxes return to the tracks' extent.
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
    // The pair is ordered: (0, 1) and (1, 0) are separate entries, and hiding one leaves the
    // other. BuildPicture looks up both orders.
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
    return Projection().Position(latitude, longitude);
}

TrackReducer::PlainProjection PathVisualisationWidget::Projection() const
{
    return TrackReducer::PlainProjection(m_Horizontal.GetStartPoint().x(), m_Horizontal.GetEndPoint().x(),
                                         m_Vertical.GetStartPoint().y(), m_Vertical.GetEndPoint().y(), m_MinLat,
                                         m_MaxLat, m_MinLong, m_MaxLong);
}

QPointF PathVisualisationWidget::PositionAt(const QPointF& pixel) const
{
    // Latitude is measured rightwards from the left end of the horizontal axis, longitude upwards
    // from the bottom of the vertical one. With 550 pixels showing 11 degrees of latitude, a pixel
    // is 0.02 degrees, so a point 100 pixels along the axis lies 2 degrees above the minimum.
    return QPointF(m_MinLat + (pixel.x() - m_Horizontal.GetStartPoint().x()) * LatPerPixel(),
                   m_MinLong + (m_Vertical.GetStartPoint().y() - pixel.y()) * LongPerPixel());
}

double PathVisualisationWidget::LatPerPixel() const
{
    // Both margins come off the width, so a widget 50 pixels wide or less has no axis left and
    // gets a scale of 0.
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
    // A drag still under way would otherwise pan from the bounds saved at its press and undo the
    // reset.
    m_Dragging = false;
    m_UserSpecified = false;
    UpdateAxes();
    Changed();
    emit ViewBoundsChanged();
}

void PathVisualisationWidget::MoveView(double minLat, double maxLat, double minLong, double maxLong)
{
    // Must be set before UpdateAxes, which would otherwise replace the new bounds with the tracks'
    // extent.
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
    // Fine-stepping wheels send fractions of a notch. The power below makes them add up: two half
    // notches zoom exactly as far as one whole notch.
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
        // Equal bounds are widened the way they are drawn: 50 to 50 is zoomed as 50 to 51.
        const double span = PathVisSpan(minimum, maximum);
        maximum = minimum + span;
        const double wanted = span / factor;
        const double newSpan = std::clamp(wanted, kMinZoomSpan, kMaxZoomSpan);
        if (newSpan == wanted) {
            // From 50 to 60 with the pointer at 52, one notch in gives 52 - 2 / 1.25 = 50.4 and 52
            // + 8 / 1.25 = 58.4. The pointer is still a fifth of the way along.
            newMin = centre - (centre - minimum) / factor;
            newMax = centre + (maximum - centre) / factor;
        } else {
            // At a limit both sides scale by the ratio really reached, so the pointer keeps its
            // position here too. A span of 900 zoomed out one notch wants 1125, gets 1000, and
            // grows by 1000 / 900. Each axis is limited separately.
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
    // Bounds and scale are frozen at the press. Moves are worked out from these and the whole
    // distance dragged, so rounding does not build up from one move to the next.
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
    // The button state is checked as well as the flag, so a move with the button already up does
    // not pan.
    if (!m_Dragging || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Measured from where the drag began: the positions under the pointer
    // follow it (latitude to the right, longitude upwards).
    const double dLat = -(event->localPos().x() - m_DragFrom.x()) * m_DragPerPixel[0];
    // The sign is opposite to latitude's because widget y grows downwards while longitude grows
    // upwards.
    const double dLong = (event->localPos().y() - m_DragFrom.y()) * m_DragPerPixel[1];
    // At 0.02 degrees per pixel, dragging 50 pixels to the right shifts latitude bounds of 50 to
    // 61 down to 49 to 60.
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
    m_Horizontal.SetMinimum(m_MinLat);
    m_Horizontal.SetMaximum(m_MaxLat);
    m_Vertical.SetMinimum(m_MinLong);
    m_Vertical.SetMaximum(m_MaxLong);
}

void PathVisualisationWidget::LayoutAxes()
{
    const double w = width();
    const double h = height();
    // Both axes start at the bottom left corner. At 600 by 600 that is (25, 575), with the
    // vertical axis ending at (25, 0) and the horizontal one at (575, 575).
    m_Vertical.SetStartPoint(QPointF(kPathVisMargin, h - kPathVisMargin));
    m_Vertical.SetEndPoint(QPointF(kPathVisMargin, 0));
    m_Horizontal.SetStartPoint(QPointF(kPathVisMargin, h - kPathVisMargin));
    m_Horizontal.SetEndPoint(QPointF(w - kPathVisMargin, h - kPathVisMargin));
}

void PathVisualisationWidget::Changed()
{
    // update() only schedules a paint, so several setters called in a row normally cost one
    // rebuild.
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
    // The size is compared in device pixels, so a changed pixel ratio also forces a rebuild. The
    // product must match the one BuildPicture sizes the image with, or each paint would rebuild.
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
    // Set before the painter opens, so that drawing uses widget coordinates at any pixel ratio.
    // The fill is needed because a new QImage holds uninitialised pixels.
    m_Picture.setDevicePixelRatio(ratio);
    m_Picture.fill(Qt::transparent);
    QPainter painter(&m_Picture);
    painter.setRenderHint(QPainter::Antialiasing, true);

    m_Vertical.Paint(painter);
    m_Horizontal.Paint(painter);

    QList<int> ids = m_Paths.keys();
    // Hash keys come in no fixed order; sorting makes higher ids lie on top each time.
    std::sort(ids.begin(), ids.end());
    QSet<int> lineIds;
    QSet<int> dotIds;

    // Each track is reduced to its pixels (TrackReducer::ReduceTrack: lines
    // that pass over points nearer than half the pen, and segments and dots
    // only where they reach a pixel not drawn yet); lines are drawn before
    // dots, then the alignment lines.
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    const TrackReducer::PlainProjection projection = Projection();
    TrackReducer::PixelCells lineCells(w, h, kPathVisLineMargin);
    TrackReducer::PixelCells dotCells(w, h, kPathVisDotMargin);
    QHash<int, TrackReducer::TrackPixels> pictures;
    for (int id : ids) {
        TrackPath* track = m_Paths.value(id);
        if (!track || !track->GetPoints())
            continue;
        // Path visibility governs the line alone; dots depend only on their layer.
        const bool wantLine = m_Layers[1] && m_VisiblePaths.contains(id);
        const bool wantDots = m_Layers[0];
        if (!wantLine && !wantDots)
            continue;
        // Cells marked by the previous track would suppress this track's segments and dots
        // wherever the two overlap.
        lineCells.Clear();
        dotCells.Clear();
        TrackReducer::TrackPixels pixels = TrackReducer::ReduceTrack(*track->GetPoints(), projection, lineCells,
                                                                     dotCells, wantLine, wantDots, kPathVisMinStep);
        pictures.insert(id, pixels);
        if (wantLine)
            lineIds.insert(id);
        if (wantDots)
            dotIds.insert(id);
    }
    for (int id : ids) {
        if (!lineIds.contains(id))
            continue;
        painter.setPen(QPen(m_Paths.value(id)->GetColor(), 3));
        for (const QPolygonF& line : pictures[id].lines) {
            PathVisStrokePieces(painter, line);
            m_DrawnSegments += int(line.size()) - 1;
        }
    }
    for (int id : ids) {
        if (!dotIds.contains(id))
            continue;
        painter.setPen(QPen(m_Paths.value(id)->GetColor(), 6));
        painter.drawPoints(pictures[id].dots);
        m_DrawnDots += pictures[id].dots.size();
    }

    if (m_Layers[2]) {
        painter.setPen(QPen(Qt::black, 2));
        painter.setOpacity(0.5);
        for (int a : ids) {
            for (int b : ids) {
                // Going through all ordered pairs meets each stored pair once; a pair whose id is
                // not held draws nothing.
                TrackPath* trackA = m_Paths.value(a);
                TrackPath* trackB = m_Paths.value(b);
                if (!trackA || !trackB || trackA == trackB || !trackA->GetPoints() || !trackB->GetPoints()
                    || !m_VisibleAligns.contains(qMakePair(a, b)))
                    continue;
                const QVector<QLineF> lines = TrackReducer::AlignmentLines(*trackA, *trackB, m_AlignmentSkip,
                                                                           kMaxAlignmentLines, projection, lineCells);
                painter.drawLines(lines);
                m_DrawnAlignments += lines.size();
            }
        }
    }
}
