/*
 * Draws a borrowed track inside the cube and plays it back. SetPath and ReprojectPath work out the
 * thinned cube positions once, and paintGL cuts them off at the playback cursor each frame.
 * m_Drawn pairs with m_CubePoints and m_Curtain with m_CurtainPoints, entry by entry, so the two
 * of a pair have to be rebuilt together.
 */
#include "Visualizers/SpaceTimeCube/Widgets/trackpathspacetimecubegl.h"

#include "Visualizers/GLVis/playback.h"
#include "DataHandler/trackpath.h"
#include "Visualizers/SpaceTimeCube/spacetimecubegeometry.h"

#include <QOpenGLFunctions_2_0>
#include <algorithm>

// Both signals only ask for a repaint; paintGL reads the time from the cursor itself, so the value
// sent along is ignored.
TrackPathSpaceTimeCubeGL::TrackPathSpaceTimeCubeGL(QWidget* parent)
    : SpaceTimeCubeGLVis(parent)
    , m_Cursor(std::make_unique<PlayBack>())
{
    m_Cursor->SetStep(kPlayStep);
    connect(m_Cursor.get(), &PlayBack::NewTime, this, [this](int) { update(); });
    connect(m_Cursor.get(), &PlayBack::Stopped, this, [this]() { update(); });
}

TrackPathSpaceTimeCubeGL::~TrackPathSpaceTimeCubeGL()
{
    m_Cursor->Stop();
}

// The map moves to the first point before the projection, since floor positions depend on where
// the map lies. With null, ReprojectPath returns at once, so the emptied lists and the update here
// are what clear the picture.
void TrackPathSpaceTimeCubeGL::SetPath(TrackPath* path)
{
    m_Track = path;
    m_CubePoints.clear();
    m_Drawn.clear();
    m_Curtain.clear();
    m_CurtainPoints.clear();
    if (path && path->GetPointCount() > 0) {
        const LatLongPoint* first = path->GetPoints()->first();
        SetLatitudeLongitude(first->latitude, first->longitude);
    }
    ReprojectPath();
    update();
}

// Does no checks: m_Track must be set and index within 0 .. n - 1. The floor point's y becomes the
// cube's z, as y is the time axis.
QVector3D TrackPathSpaceTimeCubeGL::CubePointOf(int index) const
{
    const int n = m_Track->GetPointCount();
    const LatLongPoint* point = m_Track->GetPoints()->at(index);
    const QPointF floor = ProjectToCube(point->latitude, point->longitude);
    return QVector3D(float(floor.x()), float(SpaceTimeCubeGeometry::PointHeight(index, n)), float(floor.y()));
}

// An index out of range gives (0, 0, 0), which is also a valid place in the cube, so the result
// alone does not tell a failure.
QVector3D TrackPathSpaceTimeCubeGL::CubePoint(int index) const
{
    if (!m_Track || index < 0 || index >= m_Track->GetPointCount())
        return QVector3D();
    return CubePointOf(index);
}

void TrackPathSpaceTimeCubeGL::ReprojectPath()
{
    if (!m_Track)
        return;
    const int n = m_Track->GetPointCount();
    m_Drawn = SpaceTimeCubeGeometry::DrawnIndices(n);
    m_CubePoints.clear();
    m_CubePoints.reserve(m_Drawn.size());
    for (int i : m_Drawn)
        m_CubePoints.push_back(CubePointOf(i));
    // Passing n as the limit too selects the curtain of the whole track; paintGL stops at the
    // cursor, so playback needs no new projection.
    m_Curtain = SpaceTimeCubeGeometry::CurtainIndices(n, n);
    m_CurtainPoints.clear();
    m_CurtainPoints.reserve(m_Curtain.size());
    for (int i : m_Curtain)
        m_CurtainPoints.push_back(CubePointOf(i));
    update();
}

void TrackPathSpaceTimeCubeGL::PlayPath()
{
    if (m_Track)
        m_Cursor->Play(0, m_Track->GetPointCount());
}

void TrackPathSpaceTimeCubeGL::PausePlayPath()
{
    if (m_Track)
        m_Cursor->Pause();
}

void TrackPathSpaceTimeCubeGL::StopPlayPath()
{
    if (m_Track)
        m_Cursor->Stop();
}

void TrackPathSpaceTimeCubeGL::paintGL()
{
    SpaceTimeCubeGLVis::paintGL();
    m_LastDrawn = 0;
    if (!m_GL || !m_Track || m_CubePoints.empty()) {
        DrawQueuedText();
        return;
    }
    const int n = m_Track->GetPointCount();
    // m counts the points shown, 0 .. m - 1. It follows the cursor while playing or paused;
    // otherwise the whole track is drawn.
    int m = n;
    if (m_Cursor->IsPlaying() || m_Cursor->IsPaused())
        m = qBound(0, m_Cursor->GetCurrentTime(), n);

    m_GL->glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawTimeGrid(m_Track, 0.0, double(n), SpaceTimeCubeGeometry::GridStep(n));

    m_GL->glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    m_GL->glBegin(GL_LINES);
    for (int i : SpaceTimeCubeGeometry::DropLineIndices(n, m)) {
        const QVector3D p = CubePointOf(i);
        m_GL->glVertex3f(p.x(), p.y(), p.z());
        m_GL->glVertex3f(p.x(), -1.0f, p.z());
    }
    m_GL->glEnd();

    // The drawn points below the cursor, the cursor's own point last.
    std::vector<QVector3D> line;
    const auto end = std::lower_bound(m_Drawn.begin(), m_Drawn.end(), m);
    // Taking as many positions as there are drawn indices below m relies on the pairing. For n =
    // 50000 every third point is drawn: m = 300 gives 0 .. 297, 100 points, and point 299 is added
    // as the 101st.
    line.assign(m_CubePoints.begin(), m_CubePoints.begin() + (end - m_Drawn.begin()));
    if (m > 0 && m < n && (line.empty() || *(end - 1) != m - 1))
        line.push_back(CubePointOf(m - 1));
    m_LastDrawn = int(line.size());

    // The shadow lies in the floor's own plane, where a depth test could not order the two
    // reliably. It is switched on again after the curtain.
    m_GL->glDisable(GL_DEPTH_TEST);
    m_GL->glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    m_GL->glBegin(GL_LINE_STRIP);
    for (const QVector3D& p : line)
        m_GL->glVertex3f(p.x(), p.y(), p.z());
    m_GL->glEnd();
    m_GL->glBegin(GL_LINE_STRIP);
    for (const QVector3D& p : line)
        m_GL->glVertex3f(p.x(), -1.0f, p.z());
    m_GL->glEnd();

    m_GL->glColor4f(1.0f, 0.0f, 0.0f, 0.3f);
    m_GL->glBegin(GL_QUAD_STRIP);
    // The indices ascend, so the first one at or past m ends the strip.
    for (size_t k = 0; k < m_Curtain.size() && m_Curtain[k] < m; ++k) {
        const QVector3D& p = m_CurtainPoints[k];
        m_GL->glVertex3f(p.x(), p.y(), p.z());
        m_GL->glVertex3f(p.x(), -1.0f, p.z());
    }
    m_GL->glEnd();
    m_GL->glEnable(GL_DEPTH_TEST);
    DrawQueuedText();
}
