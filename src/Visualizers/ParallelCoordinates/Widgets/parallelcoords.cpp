#include "Visualizers/ParallelCoordinates/Widgets/parallelcoords.h"

#include "Common/Widgets/progressdialogreporter.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "DataHandler/rowstretch.h"
#include "Visualizers/GLVis/Widgets/busydialog.h"
#include "Visualizers/GLVis/Widgets/gltextoverlaywidget.h"
#include "Visualizers/ParallelCoordinates/Widgets/pcoordsbrush.h"
#include "Visualizers/ParallelCoordinates/Widgets/pcoordsmenu.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"
#include "Visualizers/ParallelCoordinates/pcoordsprimitives.h"
#include "Visualizers/Utilities/mouseselectionmanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_0>
#include <QPainter>
#include <QProgressDialog>
#include <QResizeEvent>
#include <QTimer>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// The side margins of the axes' area.
constexpr float kAxisMargin = 20.0f;
} // namespace

ParallelCoords::ParallelCoords(QWidget* parent)
    : GLWindow(parent)
    , m_Axes(new AxisCollection())
    , m_Lines(new PCoordsLineCollection())
    , m_Selection(new MouseSelectionManager())
{
    m_PartTimer = new QTimer(this);
    m_PartTimer->setSingleShot(true);
    connect(m_PartTimer, &QTimer::timeout, this, &ParallelCoords::ContinuePicture);
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ParallelCoords::ShowContextMenu);
    m_Texts = new GLTextOverlayWidget(this, [this](QPainter& painter) {
        if (!m_Axes)
            return;
        m_Axes->PaintGLText(painter);
        m_Selection->Paint(painter, true);
        m_Axes->PaintRanges(painter);
    });
}

ParallelCoords::~ParallelCoords()
{
    // The context goes after this object, in the base class.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    ReleasePictures();
    // The lines of a large set (every row's slot on every axis, the
    // bundles, the brush's counts) go now, and what the allocator keeps of
    // them (blocks below its mmap threshold) goes back to the system: a
    // closed window gives back what it took. The trim waits for the next
    // turn of the event loop, when the rest of the window (the context,
    // its framebuffers, the window's own widgets) has gone too.
    m_Lines.reset();
    m_Axes.reset();
#ifdef __GLIBC__
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { malloc_trim(0); });
    else
        malloc_trim(0);
#endif
}

void ParallelCoords::ReleasePictures()
{
    // The pictures are the context's: let go while it is current.
    if (!m_Picture && !m_Drawing && !m_Spare)
        return;
    makeCurrent();
    m_Picture.reset();
    m_Drawing.reset();
    m_Spare.reset();
    doneCurrent();
}

void ParallelCoords::PrepareContext()
{
    if (isVisible() || size().isEmpty() || context())
        return;
    // A resize event is where the widget makes its context and framebuffer
    // and draws: sent here, to the hidden view, with the window's native
    // window made first (the context shares with it).
    window()->winId();
    QResizeEvent resize(size(), QSize());
    QCoreApplication::sendEvent(this, &resize);
}

void ParallelCoords::SetFrameInParts(bool on)
{
    m_InParts = on;
    update();
}

void ParallelCoords::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_Axes->SetDataSet(data);
}

void ParallelCoords::MoveAxisLeft(int id)
{
    m_Axes->MoveAxisLeft(id);
    m_Lines->Generate();
    update();
}

void ParallelCoords::MoveAxisRight(int id)
{
    m_Axes->MoveAxisRight(id);
    m_Lines->Generate();
    update();
}

void ParallelCoords::SetEnableAxis(int id, bool on)
{
    m_Axes->SetEnableAxis(id, on);
    m_Lines->Generate();
    update();
}

void ParallelCoords::ChangeAxisType(int axisType, int axisID)
{
    m_Axes->ChangeAxisType(axisType, axisID);
    m_Lines->Generate();
    update();
}

void ParallelCoords::SetLineAlpha(double val)
{
    m_Lines->SetLineAlpha(val);
    update();
}

void ParallelCoords::SetVizFocus(bool state)
{
    m_Focus = state;
    update();
}

void ParallelCoords::SetFocusRegion(int fromStep, int toStep)
{
    m_FocusFrom = fromStep;
    m_FocusTo = toStep;
    update();
}

void ParallelCoords::SetAxisPositions()
{
    if (!m_Axes)
        return;
    const QRectF area = PCoordsPrimitives::AxisRect(width(), height(), kAxisMargin);
    // Building every row again would give the same lines; at 24 M rows it
    // would also hold the window still for seconds where no dialog can be
    // shown (inside a GL resize).
    if (m_Lines->GetAll() && area == m_Axes->GetRect()) {
        m_Lines->SetLineAlpha(0.1);
        return;
    }
    m_Axes->SetRect(area);
    m_Lines->Generate();
}

void ParallelCoords::FollowColumns(const QVector<int>& now)
{
    if (m_Brushing) {
        m_StopBrush = true;
        m_Deferred.push_back([this, now]() { FollowColumns(now); });
        return;
    }
    if (!m_Axes || !m_Axes->FollowColumns(now))
        return;
    m_Lines->Generate();
    update();
}

void ParallelCoords::FollowData(const QVector<int>& now, const DataChanges& changes)
{
    if (m_Brushing) {
        m_StopBrush = true;
        m_Deferred.push_back([this, now, changes]() { FollowData(now, changes); });
        return;
    }
    if (!m_Axes)
        return;
    const bool axesChanged = m_Axes->FollowColumns(now);
    if (m_FocusFrom >= 0 && m_FocusTo >= 0 && (changes.RowsChanged() || changes.Replaced())) {
        RowStretch focus(m_FocusFrom, m_FocusTo);
        const bool kept = focus.Follow(changes);
        m_FocusFrom = kept ? focus.GetFrom() : -1;
        m_FocusTo = kept ? focus.GetTo(m_DataSet) : -1;
    }
    if (axesChanged || changes.ChangesData(now)) {
        // The dialog is painted between the steps of the build; a change
        // that comes meanwhile waits for it, as it waits for a brush.
        std::unique_ptr<ProgressDialogReporter> progress;
        if (m_DataSet && m_DataSet->GetItemCount() >= BusyDialog::kRows)
            progress = std::make_unique<ProgressDialogReporter>(
                this, ProgressDialogReporter::Options{tr("Parallel Coordinates"), QString()});
        m_Brushing = true;
        m_Lines->Generate(progress.get());
        progress.reset();
        m_Brushing = false;
        RunDeferred();
    }
    update();
}

void ParallelCoords::GeneratePrimatives(ProgressReporter* progress)
{
    // Laid out as the view's resize lays the axes out (not with the wider
    // margin of the painter view), so that the first resize keeps the lines.
    PCoordsPrimitives::Rebuild(m_Axes, m_Lines, m_DataSet, nullptr, width(), height(), kAxisMargin, progress);
    update();
}

void ParallelCoords::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_Selection->Reset();
    m_Selection->SetStartPoint(event->pos());
    m_Selection->SetEndPoint(event->pos());
    m_Texts->update();
}

void ParallelCoords::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_Selection->IsActive())
        return;
    m_Selection->SetEndPoint(event->pos());
    const QPoint start = m_Selection->GetStartPoint();
    const QPoint end = m_Selection->GetEndPoint();
    Axis* axis = m_Axes->AxisSpanning(float(start.x()), float(end.x()), nullptr);
    if (!axis)
        return;
    m_Selection->SetStartYValue(axis->PixelToValue(start));
    m_Selection->SetEndYValue(axis->PixelToValue(end));
    m_Texts->update();
}

void ParallelCoords::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_Selection->IsActive())
        return;
    const QPoint start = m_Selection->GetStartPoint();
    const QPoint end = m_Selection->GetEndPoint();
    Axis* axis = m_Axes->AxisSpanning(float(start.x()), float(end.x()), nullptr);
    if (!axis || start == end) {
        m_Selection->Reset();
        m_Texts->update();
        return;
    }
    const double a = axis->PixelToValue(start);
    const double b = axis->PixelToValue(end);
    const double lower = qMax(axis->GetMinimum(), qMin(a, b));
    const double upper = qMin(axis->GetMaximum(), qMax(a, b));
    auto* range = new QPointF(lower, upper);
    if (axis->AddRange(range)) {
        m_Selection->Reset();
        // The new range narrows the lines drawn in full; a cancelled brush
        // takes it back.
        m_Brushing = true;
        m_StopBrush = false;
        PCoordsBrush::Apply(this, m_DataSet ? m_DataSet->GetItemCount() : 0, axis, range, m_Lines.get(), &m_StopBrush);
        m_Brushing = false;
        RunDeferred();
    } else {
        qDebug() << "Declined" << lower << upper;
        delete range;
    }
    update();
}

QAction* ParallelCoords::ExecMenu(QMenu* menu, const QPoint& globalPosition)
{
    return menu->exec(globalPosition);
}

void ParallelCoords::ShowContextMenu(QPoint pos)
{
    int position = -1;
    std::unique_ptr<QMenu> menu(PCoordsMenu::Create(m_Axes.get(), float(pos.x()), &position));
    if (!menu)
        return;
    qDebug() << m_Axes->GetAxisAtPosition(position)->GetName();
    QAction* chosen = ExecMenu(menu.get(), mapToGlobal(pos));
    // "Clear Axis Selection" counts the rows as a brush does (its dialog
    // lets events through): what would build the lines anew waits.
    m_Brushing = true;
    m_StopBrush = false;
    const bool changed = PCoordsMenu::Act(chosen, m_Axes.get(), m_Lines.get(), position, this,
                                          m_DataSet ? m_DataSet->GetItemCount() : 0, &m_StopBrush);
    m_Brushing = false;
    RunDeferred();
    if (changed)
        update();
}

void ParallelCoords::initializeGL()
{
    GLWindow::initializeGL();
    // A view moved to another window gets a new context; the pictures of
    // the old one go with it.
    if (context())
        connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &ParallelCoords::ReleasePictures,
                Qt::UniqueConnection);
    if (!m_GL)
        return;
    m_GL->glMatrixMode(GL_PROJECTION);
    m_GL->glLoadIdentity();
    m_GL->glMatrixMode(GL_MODELVIEW);
    m_GL->glLoadIdentity();
    m_GL->glEnable(GL_COLOR_MATERIAL);
    m_GL->glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    m_GL->glShadeModel(GL_SMOOTH);
    m_GL->glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    m_GL->glEnable(GL_POINT_SMOOTH);
    m_GL->glEnable(GL_DEPTH_TEST);
    m_GL->glEnable(GL_LINE_SMOOTH);
}

void ParallelCoords::resizeGL(int w, int h)
{
    if (m_GL)
        m_GL->glViewport(0, 0, w, h);
    if (m_Brushing)
        m_LayoutDeferred = true;
    else
        SetAxisPositions();
    update();
}

void ParallelCoords::RunDeferred()
{
    if (m_LayoutDeferred) {
        m_LayoutDeferred = false;
        SetAxisPositions();
        update();
    }
    std::vector<std::function<void()>> deferred;
    deferred.swap(m_Deferred);
    for (const auto& call : deferred)
        call();
}

bool ParallelCoords::FrameKey::operator==(const FrameKey& other) const
{
    return lines == other.lines && width == other.width && height == other.height && focus == other.focus
           && from == other.from && to == other.to;
}

ParallelCoords::FrameKey ParallelCoords::CurrentFrameKey() const
{
    FrameKey key;
    key.lines = m_Lines->GetRevision();
    const qreal ratio = devicePixelRatioF();
    key.width = int(width() * ratio);
    key.height = int(height() * ratio);
    key.focus = m_Focus;
    key.from = m_Focus ? m_FocusFrom : -1;
    key.to = m_Focus ? m_FocusTo : -1;
    return key;
}

void ParallelCoords::paintEvent(QPaintEvent* event)
{
    // Only a frame the event loop paints is drawn in parts; a grab wants
    // the whole of it at once.
    m_InPaintEvent = true;
    GLWindow::paintEvent(event);
    m_InPaintEvent = false;
}

void ParallelCoords::SetUpFrame(int width, int height)
{
    // One widget pixel per viewport pixel, y downwards.
    m_GL->glViewport(0, 0, width, height);
    m_GL->glMatrixMode(GL_PROJECTION);
    m_GL->glLoadIdentity();
    m_GL->glOrtho(0, this->width(), this->height(), 0, -1, 1);
    m_GL->glMatrixMode(GL_MODELVIEW);
}

void ParallelCoords::PaintWhole()
{
    const FrameKey key = CurrentFrameKey();
    SetUpFrame(key.width, key.height);
    m_GL->glPushMatrix();
    m_GL->glLoadIdentity();
    m_GL->glClearColor(1, 1, 1, 1);
    m_GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_Axes->PaintGL(m_GL);
    if (m_Focus)
        m_Lines->PaintGLFocus(m_GL, m_FocusFrom, m_FocusTo);
    else
        m_Lines->PaintGL(m_GL);
    m_GL->glPopMatrix();
}

void ParallelCoords::StartPicture(const FrameKey& key, size_t lines)
{
    const QSize size(key.width, key.height);
    if (!m_Drawing && m_Spare && m_Spare->size() == size)
        m_Drawing = std::move(m_Spare);
    if (!m_Drawing || m_Drawing->size() != size)
        m_Drawing = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::CombinedDepthStencil);
    m_DrawingKey = key;
    m_DrawingLines = lines;
    m_DrawnLines = 0;
    m_DrawnParts = 0;
    m_Drawing->bind();
    SetUpFrame(key.width, key.height);
    m_GL->glLoadIdentity();
    m_GL->glClearColor(1, 1, 1, 1);
    m_GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_Axes->PaintGL(m_GL);
    QOpenGLFramebufferObject::bindDefault();
}

bool ParallelCoords::DrawPicturePart()
{
    m_Drawing->bind();
    SetUpFrame(m_DrawingKey.width, m_DrawingKey.height);
    m_GL->glLoadIdentity();
    const size_t count = m_FixedPartLines > 0 ? m_FixedPartLines : m_PartLines;
    QElapsedTimer timer;
    timer.start();
    const size_t drawn = m_Lines->PaintGLPart(m_GL, m_DrawnLines, count);
    // The part is timed to its last pixel: a software OpenGL draws when
    // told to finish.
    m_GL->glFinish();
    QOpenGLFramebufferObject::bindDefault();
    m_GL->glViewport(0, 0, m_DrawingKey.width, m_DrawingKey.height);
    if (drawn == 0) {
        // The lines begun are gone: the next paint begins again.
        m_Drawing.reset();
        return false;
    }
    const double ms = qMax(0.5, double(timer.nsecsElapsed()) / 1e6);
    if (m_FixedPartLines == 0 && drawn == count)
        m_PartLines = size_t(qBound(1024.0, double(drawn) * kFramePartMs / ms, double(1 << 22)));
    m_DrawnLines += drawn;
    ++m_DrawnParts;
    emit FramePartDrawn(m_DrawnParts);
    if (m_DrawnLines < m_DrawingLines)
        return false;
    m_Spare = std::move(m_Picture);
    m_Picture = std::move(m_Drawing);
    m_PictureKey = m_DrawingKey;
    return true;
}

void ParallelCoords::ShowPicture(QOpenGLFramebufferObject* picture)
{
    const FrameKey key = CurrentFrameKey();
    const QSize size = picture->size();
    if (size != QSize(key.width, key.height)) {
        m_GL->glClearColor(1, 1, 1, 1);
        m_GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const QRect rect(0, 0, qMin(size.width(), key.width), qMin(size.height(), key.height));
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, rect, picture, rect, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void ParallelCoords::PaintAxesOnly()
{
    const FrameKey key = CurrentFrameKey();
    SetUpFrame(key.width, key.height);
    m_GL->glLoadIdentity();
    m_GL->glClearColor(1, 1, 1, 1);
    m_GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_Axes->PaintGL(m_GL);
}

void ParallelCoords::ContinuePicture()
{
    if (!m_GL || !isVisible())
        return;
    if (!m_Drawing && !m_Picture) {
        // The first picture: begun on this turn, drawn on the next ones.
        makeCurrent();
        const size_t lines = m_Lines->BeginGLParts(m_Focus, m_FocusFrom, m_FocusTo);
        if (lines >= kPartedLines) {
            StartPicture(CurrentFrameKey(), lines);
            m_PartTimer->start(0);
        } else {
            update();
        }
        doneCurrent();
        return;
    }
    if (!m_Drawing)
        return;
    if (m_Brushing) {
        // The lines change when the brush ends; the picture begins anew then.
        m_PartTimer->start(20);
        return;
    }
    makeCurrent();
    const FrameKey key = CurrentFrameKey();
    if (!(key == m_DrawingKey)) {
        // Something changed since the picture was begun (another brush):
        // what it would show is no longer wanted.
        const size_t lines = m_Lines->BeginGLParts(m_Focus, m_FocusFrom, m_FocusTo);
        if (lines < kPartedLines) {
            m_Drawing.reset();
            doneCurrent();
            update();
            return;
        }
        StartPicture(key, lines);
    }
    const bool done = DrawPicturePart();
    doneCurrent();
    if (done) {
        update();
        emit FrameDrawn(m_DrawnParts);
    } else if (m_Drawing) {
        m_PartTimer->start(0);
    } else {
        update();
    }
}

void ParallelCoords::paintGL()
{
    if (!m_GL)
        return;
    if (!m_InParts) {
        PaintWhole();
        m_Texts->update();
        return;
    }
    const FrameKey key = CurrentFrameKey();
    const QSize size(key.width, key.height);
    if (m_Picture && (key == m_PictureKey || (m_Brushing && m_Picture->size() == size))) {
        // Shown again as it was (also while a brush counts: its lines are
        // those of the picture until it ends).
        ShowPicture(m_Picture.get());
        m_Texts->update();
        return;
    }
    const bool parts = m_InPaintEvent && !m_Brushing && QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()
                       && QOpenGLFramebufferObject::hasOpenGLFramebufferBlit();
    const size_t lines = parts ? m_Lines->BeginGLParts(m_Focus, m_FocusFrom, m_FocusTo) : 0;
    if (lines < kPartedLines) {
        PaintWhole();
        m_Texts->update();
        return;
    }
    // The parts are drawn by the timer, each after a turn of the event
    // loop: this paint, with the window's own, shows what there is. A view
    // without a picture yet (the window's first showing) shows its axes and
    // begins the picture on the timer's first turn, apart from the paint
    // that maps the window.
    if (!m_Picture && !m_Drawing) {
        PaintAxesOnly();
    } else {
        if (!m_Drawing || !(m_DrawingKey == key))
            StartPicture(key, lines);
        ShowPicture(m_Picture && m_Picture->size() == size ? m_Picture.get() : m_Drawing.get());
    }
    if (!m_PartTimer->isActive())
        m_PartTimer->start(0);
    m_Texts->update();
}
