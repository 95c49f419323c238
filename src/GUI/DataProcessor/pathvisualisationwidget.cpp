#include "pathvisualisationwidget.h"

#include "DeadReckoningWizard/pathcorrection.h"
#include "Visualizers/LocationPathVis/trackpath.h"

#include <QBitArray>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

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

void PathVisualisationWidget::SetUserSpecified(bool spec)
{
    m_UserSpecified = spec;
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
    return QPointF(m_Horizontal.GetStartPoint().x() + m_Horizontal.ValueToPixel(float(latitude)),
                   m_Vertical.GetStartPoint().y() - m_Vertical.ValueToPixel(float(longitude)));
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

    // One pass over each track's points gathers both its line (a point within
    // kPathVisMinStep of where the line stands adds nothing the 3-pixel pen
    // shows) and its dots (one per pixel); lines are drawn before dots.
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    QHash<int, QPolygonF> lines;
    QHash<int, QPolygon> dots;
    for (int id : ids) {
        TrackPath* track = m_Paths.value(id);
        if (!track || !track->GetPoints())
            continue;
        const bool wantLine = m_Layers[1] && m_VisiblePaths.contains(id);
        const bool wantDots = m_Layers[0];
        if (!wantLine && !wantDots)
            continue;
        QPolygonF line;
        QPointF last;
        QBitArray seen(wantDots ? w * h : 0);
        QPolygon points;
        for (const LatLongPoint* p : *track->GetPoints()) {
            if (!std::isfinite(p->latitude) || !std::isfinite(p->longitude))
                continue;
            const QPointF q = Position(p->latitude, p->longitude);
            if (wantLine
                && (line.isEmpty() || std::fabs(q.x() - last.x()) >= kPathVisMinStep
                    || std::fabs(q.y() - last.y()) >= kPathVisMinStep)) {
                line.append(q);
                last = q;
            }
            if (wantDots) {
                const int x = int(q.x());
                const int y = int(q.y());
                if (x >= 0 && y >= 0 && x < w && y < h) {
                    if (seen.testBit(y * w + x))
                        continue;
                    seen.setBit(y * w + x);
                }
                points.append(QPoint(x, y));
            }
        }
        if (wantLine) {
            if (line.size() == 1)
                line.append(line.first());
            lines.insert(id, line);
        }
        if (wantDots)
            dots.insert(id, points);
    }
    for (int id : ids) {
        if (!lines.contains(id))
            continue;
        const QPolygonF& line = lines[id];
        painter.setPen(QPen(m_Paths.value(id)->GetColor(), 3));
        PathVisStrokePieces(painter, line);
        m_DrawnSegments += std::max(0, int(line.size()) - 1);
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
                    lines.append(QLineF(QPointF(int(from.x()), int(from.y())), QPointF(int(to.x()), int(to.y()))));
                }
                painter.drawLines(lines);
                m_DrawnAlignments += lines.size();
            }
        }
    }
}
