/*
 * Turns a heading and a speed column into a flat track, fits it to the view and paints a stretch
 * of it in OpenGL. BuildStrip integrates the columns and ends in Refit, which scales the strip and
 * sets the offset that paintGL translates by; a resize with unchanged data runs Refit alone. The
 * row range limits what is painted, not what is integrated, so dropping a segment or resetting the
 * range costs just a repaint. While a cursor plays or is paused, its signals ask for repaints and
 * its row ends the drawn line.
 */
#include "Visualizers/Pathferret/Widgets/deadreckoningglwidget.h"

#include "Common/Widgets/progressdialogreporter.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "Visualizers/GLVis/playback.h"

#include <QApplication>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QOpenGLFunctions_2_0>
#include <memory>

namespace {
// The payload under this format is a segment's index in the cut collection, as decimal text.
const char* const kDeadReckoningSegmentMime = "signal_start_end";
}

DeadReckoningGLWidget::DeadReckoningGLWidget(DataSet* dataSet, int headingAttr, int speedAttr, QWidget* parent)
    : GLVisWindow(parent)
    , m_DataSet(dataSet)
    , m_HeadingAttr(headingAttr)
    , m_SpeedAttr(speedAttr)
{
    setAcceptDrops(true);
    // The widget has not been shown yet, so this fit uses a provisional size; resizeGL fits the
    // track again.
    BuildStrip(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DeadReckoningGLWidget::SetPlayBack(PlayBack* cursor)
{
    // Without this the view would go on repainting for a cursor it no longer follows. Naming this
    // widget as receiver leaves the old cursor's other connections alone.
    if (m_Cursor)
        disconnect(m_Cursor, nullptr, this, nullptr);
    m_Cursor = cursor;
    if (cursor) {
        connect(cursor, &PlayBack::NewTime, this, [this](int) { update(); });
        // Once stopped, the cursor no longer cuts the line short, so this repaint brings back the
        // whole range.
        connect(cursor, &PlayBack::Stopped, this, [this]() { update(); });
    }
}

bool DeadReckoningGLWidget::GetRange(int* from, int* to) const
{
    *from = m_Range.GetFrom();
    *to = m_Range.GetTo(m_DataSet);
    return true;
}

void DeadReckoningGLWidget::ResetRange()
{
    m_Range = RowStretch();
    update();
}

void DeadReckoningGLWidget::FollowData(int headingAttr, int speedAttr, const DataChanges& changes)
{
    // The columns are set first because BuildStrip and KeyNow read them from the members.
    SetColumns(headingAttr, speedAttr);
    if (!m_Range.Follow(changes))
        m_Range = RowStretch();
    if (changes.ChangesData({headingAttr, speedAttr}))
        BuildStrip(true);
    update();
}

bool DeadReckoningGLWidget::DropSegment(const QByteArray& data)
{
    if (!m_CutCollection)
        return false;
    bool ok = false;
    const int index = QString::fromLatin1(data).trimmed().toInt(&ok, 10);
    if (!ok || index < 0 || index >= m_CutCollection->GetSegmentCount())
        return false;
    const CutSegment* segment = m_CutCollection->GetSegment(index);
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    // Both ends are held to the rows there are: with 100 rows, a segment from 90 to 120 becomes 90
    // to 100. The end is exclusive, so it may equal the row count.
    const int from = qBound(0, segment->GetStart(), rows);
    const int to = qBound(0, segment->GetEnd(), rows);
    m_Range = RowStretch(from, to);
    update();
    return true;
}

void DeadReckoningGLWidget::generatePath()
{
    BuildStrip(true);
}

void DeadReckoningGLWidget::BuildStrip(bool showProgress)
{
    if (!m_DataSet)
        return;
    // A large track takes most of a second to integrate: a dialog over the
    // window that asked for it (this one, or the main window while this one
    // is not shown yet) says so.
    constexpr int kStripProgressRowCount = 1000000;
    // Stays null for smaller data or when no dialog is wanted, and the strip is then built without
    // a reporter.
    std::unique_ptr<ProgressDialogReporter> progress;
    if (showProgress && m_DataSet->GetItemCount() >= kStripProgressRowCount) {
        QWidget* over = isVisible() ? window() : QApplication::activeWindow();
        progress = std::make_unique<ProgressDialogReporter>(
            over, ProgressDialogReporter::Options{tr("Dead Reckoning"), QString()});
    }
    if (!m_Strip.Build(m_DataSet, m_HeadingAttr, m_SpeedAttr, 0.0, progress.get(),
                       DeadReckoningStrip::RunStartRow(m_DataSet)))
        qDebug() << m_Strip.GetErrorText();
    progress.reset();
    // The key is recorded after a failed build as well, so resizeGL does not integrate the same
    // unchanged data again at each new size.
    m_Built = KeyNow();
    const QRectF bounds = m_Strip.GetBounds();
    qDebug() << "Y extent" << bounds.height() << "from" << bounds.top() << "to" << bounds.bottom();
    qDebug() << "X extent" << bounds.width() << "from" << bounds.left() << "to" << bounds.right();
    Refit();
}

void DeadReckoningGLWidget::Refit()
{
    // A view of 800 by 600 leaves room for 776 by 576. One only 20 pixels wide would leave -4, so
    // the room is held to at least one pixel.
    const int roomW = qMax(1, width() - 2 * kMargin);
    const int roomH = qMax(1, height() - 2 * kMargin);
    m_Strip.Fit(roomW, roomH);
    m_Offset = QPointF(kMargin, kMargin) + m_Strip.GetCentringOffset(roomW, roomH);
    update();
}

void DeadReckoningGLWidget::initializeGL()
{
    GLVisWindow::initializeGL();
    if (m_GL)
        m_GL->glEnable(GL_LINE_SMOOTH);
}

void DeadReckoningGLWidget::resizeGL(int w, int h)
{
    if (m_GL) {
        // The viewport is set in device pixels while w and h are logical: at a ratio of 1.5, a
        // width of 800 gives 1200. The projection in paintGL stays in logical pixels.
        const qreal ratio = devicePixelRatioF();
        m_GL->glViewport(0, 0, int(w * ratio), int(h * ratio));
    }
    // The data may have changed in place since the track was built.
    // No dialog here: it would run the event loop inside a GL resize.
    if (m_DataSet && KeyNow() != m_Built)
        BuildStrip(false);
    else
        Refit();
}

void DeadReckoningGLWidget::paintGL()
{
    if (!m_GL)
        return;
    SetCommonState();
    m_GL->glMatrixMode(GL_PROJECTION);
    m_GL->glLoadIdentity();
    // One unit is one logical pixel with y growing upwards, so the translation below puts a fitted
    // point where ViewPoint says it is.
    m_GL->glOrtho(0, width(), 0, height(), -5, 5);
    m_GL->glMatrixMode(GL_MODELVIEW);
    m_GL->glLoadIdentity();
    m_GL->glTranslated(m_Offset.x(), m_Offset.y(), 0.0);
    // An opaque white ground; blending keeps the picture opaque, so the
    // widget composes as drawn.
    m_GL->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_GL->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_Strip.GetPointCount() == 0)
        return;
    // Point k + 1 is the position after row k: rows from .. to - 1 run from
    // point 'from' to point 'to'.
    const int from = m_Range.GetFrom();
    const int to = m_Range.GetTo(m_DataSet);
    // Without an active cursor the line runs to the end of the range. With the range 100 to 500
    // and the cursor at 250, it stops at point 250.
    int last = to;
    if (m_Cursor && (m_Cursor->IsPlaying() || m_Cursor->IsPaused()))
        last = qBound(from, m_Cursor->GetCurrentTime(), to);
    // Clearing keeps the vector's memory, so repaints during a replay can reuse it.
    m_Drawn.clear();
    // The end passed is one past the last point: rows 0 to 9 have the points 0 to 10, so the call
    // gets 0 and 11.
    m_Strip.AppendDrawnRange(from, last + 1, &m_Drawn);
    m_LastDrawn = int(m_Drawn.size());
    m_GL->glLineWidth(1.0f);
    m_GL->glColor3f(1.0f, 0.0f, 0.0f);
    // A line strip with a single vertex draws nothing, so this case needs a point of its own.
    if (m_Drawn.size() == 1) {
        // A track that never moves: a dot where it stands.
        m_GL->glPointSize(3.0f);
        m_GL->glBegin(GL_POINTS);
        m_GL->glVertex3d(m_Drawn[0].x(), m_Drawn[0].y(), 0.0);
        m_GL->glEnd();
        return;
    }
    m_GL->glBegin(GL_LINE_STRIP);
    for (const QPointF& p : m_Drawn)
        m_GL->glVertex3d(p.x(), p.y(), 0.0);
    m_GL->glEnd();
}

void DeadReckoningGLWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers the drop only if the enter event was accepted, so other formats are turned away
    // here.
    if (event->mimeData()->hasFormat(QString::fromLatin1(kDeadReckoningSegmentMime)))
        event->acceptProposedAction();
}

void DeadReckoningGLWidget::dropEvent(QDropEvent* event)
{
    const QString format = QString::fromLatin1(kDeadReckoningSegmentMime);
    // The drop is accepted only once DropSegment has taken the index, so the drag's source can
    // tell a refused one.
    if (event->mimeData()->hasFormat(format) && DropSegment(event->mimeData()->data(format)))
        event->acceptProposedAction();
}
