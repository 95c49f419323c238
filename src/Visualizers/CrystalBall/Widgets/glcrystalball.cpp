/*
 * Turns three data columns into a point plot and a histogram and draws them, with axes and a wire
 * sphere, in one OpenGL widget. Most setters just store a value; ComputeVisualisation and SetRows
 * do the work, and the histogram comes second there because it counts the points the plot has just
 * computed. Painting runs from paintGL through the virtual DrawScene, which a subclass also uses
 * for picking. Playback does not recompute anything: it limits how many of the computed points are
 * shown.
 */
#include "Visualizers/CrystalBall/Widgets/glcrystalball.h"

#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "Visualizers/CrystalBall/crystalsphere.h"
#include "Visualizers/CrystalBall/glsphericalplot.h"
#include "Visualizers/CrystalBall/sphericalhistogram.h"
#include "Visualizers/GLVis/Widgets/gltextoverlaywidget.h"
#include "Visualizers/GLVis/playback.h"
#include "Visualizers/GLVis/primitives.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QOpenGLFunctions_2_0>
#include <QPainter>

namespace {
const char* const kCrystalBallSegmentMime = "signal_start_end";
}

GLCrystalBall::GLCrystalBall(int* attributes, QWidget* parent)
    : GLViewerScene(parent)
    , m_Attributes(attributes)
    , m_Sphere(new CrystalSphere())
    , m_Plot(new GLSphericalPlot())
    , m_Histogram(new SphericalHistogram())
{
    setWindowTitle(tr("Crystal Ball"));
    setAcceptDrops(true);
    m_Labels = new GLTextOverlayWidget(this, [this](QPainter& painter) { DrawAxisLabels(painter); });
}

GLCrystalBall::~GLCrystalBall() = default;

// Only stores the pointer. The plot keeps its former data set until ComputeVisualisation runs, or
// until SetRows if the plot has no points yet.
void GLCrystalBall::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_Range = RowStretch();
}

void GLCrystalBall::SetCutCollection(CutCollection* cuts)
{
    m_CutCollection = cuts;
    m_Plot->SetCutCollection(cuts);
}

// Takes effect at the next compute. State 3 makes the plot use the row range; with a cut
// collection set, another value makes it use the segments in that state and ignore the range.
void GLCrystalBall::SetSegmentState(int state)
{
    m_SegmentState = state;
    m_Plot->SetSegmentState(state);
}

void GLCrystalBall::SetPlayBack(PlayBack* cursor)
{
    // Without this a replaced cursor would go on triggering repaints here.
    if (m_Cursor)
        disconnect(m_Cursor, nullptr, this, nullptr);
    m_Cursor = cursor;
    if (cursor) {
        connect(cursor, &PlayBack::NewTime, this, [this](int) { RequestRepaint(); });
        connect(cursor, &PlayBack::Stopped, this, [this]() { RequestRepaint(); });
    }
}

void GLCrystalBall::ComputeVisualisation()
{
    m_Plot->SetAttributes(m_Attributes);
    // This also puts the plot's own range back to all rows.
    m_Plot->SetDataSet(m_DataSet);
    m_Plot->Compute();
    m_Histogram->SetSphere(m_Sphere->GetFaces());
    // The plot's Compute builds a new points object, so the histogram must be handed the new
    // pointer before it counts.
    m_Histogram->SetPoints(m_Plot->GetPoints());
    m_Histogram->Compute();
}

void GLCrystalBall::SetRange(int from, int to)
{
    SetRows(RowStretch(from, to));
}

void GLCrystalBall::SetRows(const RowStretch& rows)
{
    m_Range = rows;
    m_Plot->SetAttributes(m_Attributes);
    // Has to come before the plot's SetRange, because the plot's SetDataSet resets its range to
    // all rows.
    if (!m_Plot->GetPoints())
        m_Plot->SetDataSet(m_DataSet);
    m_Plot->SetRange(rows.GetFrom(), rows.GetTo(m_DataSet));
    m_Plot->Compute();
    m_Histogram->SetSphere(m_Sphere->GetFaces());
    m_Histogram->SetPoints(m_Plot->GetPoints());
    m_Histogram->Compute();
    RequestRepaint();
}

bool GLCrystalBall::GetRange(int* from, int* to) const
{
    *from = m_Range.GetFrom();
    *to = m_Range.GetTo(m_DataSet);
    return true;
}

TriangleTreePrimitive** GLCrystalBall::GetSphere()
{
    return m_Sphere->GetFaces();
}

void GLCrystalBall::ToggleVizLayer(int vizLayer)
{
    // m_Layers has two entries, so another index would write outside the array.
    if (vizLayer < 0 || vizLayer > 1)
        return;
    m_Layers[vizLayer] = !m_Layers[vizLayer];
    RequestRepaint();
}

void GLCrystalBall::ToggleScatterPlot()
{
    ToggleVizLayer(0);
}

void GLCrystalBall::ToggleHistogram()
{
    ToggleVizLayer(1);
}

bool GLCrystalBall::DropSegment(const QByteArray& data)
{
    if (!m_CutCollection)
        return false;
    bool ok = false;
    // Surrounding blanks are allowed: " 2 " selects segment 2, while "2a" or empty data leaves ok
    // false and the range untouched.
    const int index = QString::fromLatin1(data).trimmed().toInt(&ok, 10);
    if (!ok || index < 0 || index >= m_CutCollection->GetSegmentCount())
        return false;
    const CutSegment* segment = m_CutCollection->GetSegment(index);
    SetRange(segment->GetStart(), segment->GetEnd());
    return true;
}

void GLCrystalBall::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kCrystalBallSegmentMime)))
        event->acceptProposedAction();
}

void GLCrystalBall::dropEvent(QDropEvent* event)
{
    const QString format = QString::fromLatin1(kCrystalBallSegmentMime);
    // The format alone is not enough: the drop is accepted only if its data named an existing
    // segment.
    if (event->mimeData()->hasFormat(format) && DropSegment(event->mimeData()->data(format)))
        event->acceptProposedAction();
}

qint64 GLCrystalBall::GetShownSampleCount() const
{
    const SphericalPoints* points = m_Plot->GetPoints();
    const qint64 all = points ? points->Count() : 0;
    if (m_Cursor && (m_Cursor->IsPlaying() || m_Cursor->IsPaused())) {
        // The cursor walks the range's rows; the plot holds them from its
        // first row on, so the cursor's offset into the range is the count.
        const qint64 shown = qint64(m_Cursor->GetCurrentTime()) - m_Plot->GetRangeFrom();
        // With a range from row 100, a cursor at 130 shows 30 points. A cursor at 90 gives -10,
        // which becomes 0, and one past the end gives all.
        return qBound<qint64>(0, shown, all);
    }
    return all;
}

void GLCrystalBall::resizeGL(int w, int h)
{
    if (!m_GL)
        return;
    m_GL->glViewport(0, 0, w, h);
    m_GL->glMatrixMode(GL_PROJECTION);
    m_GL->glLoadIdentity();
    m_GL->glMultMatrixf(GLMaths::OrthoBox(QSize(w, h)).constData());
    m_GL->glMatrixMode(GL_MODELVIEW);
    m_GL->glLoadIdentity();
}

void GLCrystalBall::DrawScene(bool picking)
{
    QOpenGLFunctions_2_0* gl = m_GL;
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();
    ApplyTransform();
    gl->glEnable(GL_DEPTH_TEST);
    // Axes and points share the all-bits name, which SelectAt in the subclass rejects because it
    // is negative as a signed number. Outside selection mode the call has no effect.
    gl->glLoadName(~GLuint(0));
    m_Axes.Draw(gl);
    gl->glLoadName(~GLuint(0));
    gl->glEnable(GL_LIGHTING);
    gl->glEnable(GL_LIGHT0);
    gl->glEnable(GL_LIGHT1);
    if (m_Layers[0])
        m_Plot->DrawUpTo(gl, GetShownSampleCount());
    if (m_Layers[1])
        m_Histogram->Draw(gl);
    // Lines for the visible picture, so the inside of the ball stays in view.
    gl->glPolygonMode(GL_FRONT_AND_BACK, picking ? GL_FILL : GL_LINE);
    gl->glColor4f(0.75f, 0.75f, 0.75f, 0.3f);
    for (int f = 0; f < CrystalSphere::kFaceCount; ++f)
        m_Sphere->GetFaces()[f]->DrawNamed(gl);
    // Fill mode is restored here because the subclass fills its selected leaves after this method
    // returns.
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glDisable(GL_LIGHT0);
    gl->glDisable(GL_LIGHT1);
    gl->glDisable(GL_LIGHTING);
}

void GLCrystalBall::paintGL()
{
    if (!m_GL)
        return;
    SetCommonState();
    m_GL->glMatrixMode(GL_PROJECTION);
    m_GL->glLoadIdentity();
    m_GL->glMultMatrixf(GLMaths::OrthoBox(size()).constData());
    // Opaque: the widget's picture is composed into the window with its alpha.
    m_GL->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene(false);
    // The labels follow the turned axes.
    m_Labels->update();
}

void GLCrystalBall::DrawAxisLabels(QPainter& painter)
{
    // The same projection as in paintGL, combined with the trackball's turn, so the labels move
    // with the axes when the ball is rotated.
    const QMatrix4x4 mvp = GLMaths::OrthoBox(size()) * GetTrackball().GetTransform();
    const QRect viewport(0, 0, width(), height());
    for (const CoordinateAxes3D::Label& label : CoordinateAxes3D::GetLabels()) {
        const QVector3D at = GLMaths::ProjectToWidget(mvp, label.position, viewport);
        painter.setPen(label.colour);
        painter.drawText(QPointF(double(at.x()), double(at.y())), label.text);
    }
}
