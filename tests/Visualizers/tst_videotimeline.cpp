#include "Common/Widgets/modalseam.h"
#include "GUI/mainwindow.h"
#include "Visualizers/VideoVisualiser/Widgets/cornergrabber.h"
#include "Visualizers/VideoVisualiser/Widgets/videographicsitem.h"
#include "Visualizers/VideoVisualiser/videosequence.h"
#include "Visualizers/VideoVisualiser/videosequencecollection.h"
#include "Visualizers/VideoVisualiser/Widgets/videovisualiserwidget.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QFile>
#include <QGraphicsSceneHoverEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void VideoHover(QGraphicsScene& scene, QGraphicsItem* item, QEvent::Type type)
{
    QGraphicsSceneHoverEvent event(type);
    scene.sendEvent(item, &event);
}

// A handle drag: press at 'from', move to 'to' (handle coordinates).
void VideoHandleDrag(QGraphicsScene& scene, CornerGrabber* handle, double from, double to)
{
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setPos(QPointF(from, 3));
    press.setButton(Qt::LeftButton);
    scene.sendEvent(handle, &press);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setPos(QPointF(to, 3));
    move.setButtons(Qt::LeftButton);
    scene.sendEvent(handle, &move);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setPos(QPointF(to, 3));
    scene.sendEvent(handle, &release);
}

void VideoViewDrag(QGraphicsView& view, const QPointF& from, const QPointF& to)
{
    QWidget* port = view.viewport();
    const QPoint a = view.mapFromScene(from);
    const QPoint b = view.mapFromScene(to);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, a);
    QMouseEvent move(QEvent::MouseMove, b, port->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, b);
}

} // namespace

// Video records and the time-line scene of movable, resizable bars.
class TestVideoTimeLine : public QObject
{
    Q_OBJECT

private slots:
    void recordsAndCollection();
    void barsMoveHorizontallyInsideTheScene();
    void handlesResizeTheBar();
    void importFromTheMainWindow();
};

void TestVideoTimeLine::recordsAndCollection()
{
    auto* first = new VideoSequence("/videos/dive 1.mp4");
    QCOMPARE(first->GetPath(), QString("/videos/dive 1.mp4"));
    QCOMPARE(first->GetStart(), 0);
    QCOMPARE(first->GetEnd(), 100);
    auto* second = new VideoSequence("b.avi");
    second->SetStart(50);
    second->SetEnd(300);
    VideoSequenceCollection videos;
    QVERIFY(!videos.FindVideoSequence(0));
    videos.AddVideoSequence(first);
    videos.AddVideoSequence(second);
    videos.AddVideoSequence(first); // kept once
    QCOMPARE(videos.GetVideoSequenceCount(), 2);
    QCOMPARE(videos.FindVideoSequence(100), first);
    QCOMPARE(videos.FindVideoSequence(101), second);
    QCOMPARE(videos.FindVideoSequence(300), second);
    QVERIFY(!videos.FindVideoSequence(301));
    QVERIFY(!videos.FindVideoSequence(-1));
    QVERIFY(!videos.GetVideoSequence(2));
}

void TestVideoTimeLine::barsMoveHorizontallyInsideTheScene()
{
    VideoVisualiserWidget scene;
    QCOMPARE(scene.sceneRect(), QRectF(0, 0, 1000, 20));
    VideoGraphicsItem* first = scene.AddVideoSequence(nullptr);
    VideoGraphicsItem* second = scene.AddVideoSequence(nullptr);
    QCOMPARE(first->pos(), QPointF(0, 0));
    QCOMPARE(second->pos(), QPointF(0, 0));
    QCOMPARE(first->boundingRect(), QRectF(0, 0, 20, 25));
    QVERIFY(VideoGraphicsItem().boundingRect().isEmpty()); // outside a scene
    // Only horizontal moves.
    first->setPos(300, 12);
    QCOMPARE(first->pos(), QPointF(300, 0));
    QCOMPARE(second->pos(), QPointF(0, 0));

    QGraphicsView view(&scene);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(1100, 80);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    VideoViewDrag(view, QPointF(310, 10), QPointF(150, 15));
    QCOMPARE(first->pos(), QPointF(140, 0));
    QCOMPARE(second->pos(), QPointF(0, 0));
    // Not to a negative x; the right end up to one pixel past the scene.
    VideoViewDrag(view, QPointF(150, 10), QPointF(2, 10));
    QCOMPARE(first->pos(), QPointF(0, 0));
    // Both bars at 0 now: the one added last lies on top and moves alone.
    VideoViewDrag(view, QPointF(10, 10), QPointF(1050, 10));
    QCOMPARE(second->pos(), QPointF(981, 0));
    QCOMPARE(first->pos(), QPointF(0, 0));
}

void TestVideoTimeLine::handlesResizeTheBar()
{
    VideoVisualiserWidget scene;
    VideoGraphicsItem* bar = scene.AddVideoSequence(nullptr);
    bar->setPos(500, 0);
    QVERIFY(!bar->GetHandle(0));
    VideoHover(scene, bar, QEvent::GraphicsSceneHoverEnter);
    CornerGrabber* left = bar->GetHandle(0);
    CornerGrabber* right = bar->GetHandle(1);
    QVERIFY(left && right);
    QCOMPARE(left->pos(), QPointF(-2, 10));
    QCOMPARE(right->pos(), QPointF(18, 10));
    QCOMPARE(left->boundingRect(), QRectF(0, 0, 6, 6));
    VideoHover(scene, left, QEvent::GraphicsSceneHoverEnter);
    QCOMPARE(left->GetColour(), QColor(Qt::red));
    VideoHover(scene, left, QEvent::GraphicsSceneHoverLeave);
    QCOMPARE(left->GetColour(), QColor(Qt::black));

    // The right handle dragged left: never narrower than 40, so the first
    // drag of a new bar widens it.
    VideoHandleDrag(scene, right, 3, 0);
    QCOMPARE(bar->GetWidth(), 40);
    QCOMPARE(bar->pos(), QPointF(500, 0));
    QCOMPARE(right->pos(), QPointF(38, 10));
    QCOMPARE(right->GetMouseState(), int(CornerGrabber::Released));
    // Dragged right by 25: 25 wider, the left end stays.
    VideoHandleDrag(scene, right, 3, 28);
    QCOMPARE(bar->GetWidth(), 65);
    QCOMPARE(bar->pos(), QPointF(500, 0));
    // The left handle dragged left by 30: 30 wider, the right end stays.
    VideoHandleDrag(scene, left, 3, -27);
    QCOMPARE(bar->GetWidth(), 95);
    QCOMPARE(bar->pos().x() + bar->GetWidth(), 565.0);
    // Leaving the bar removes the handles; coming back makes new ones.
    VideoHover(scene, bar, QEvent::GraphicsSceneHoverLeave);
    QVERIFY(!bar->GetHandle(0) && !bar->GetHandle(1));
    VideoHover(scene, bar, QEvent::GraphicsSceneHoverEnter);
    QCOMPARE(bar->GetHandle(1)->pos(), QPointF(93, 10));
    // A double click on a handle is not the bar's business.
    QGraphicsSceneMouseEvent twice(QEvent::GraphicsSceneMouseDoubleClick);
    QVERIFY(!bar->HandleEvent(bar->GetHandle(0), twice.type(), QPointF()));
}

void TestVideoTimeLine::importFromTheMainWindow()
{
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    MainWindow w;
    QVERIFY(!w.GetVideoCollection());
    w.SetDataSet(TestSupport::MakeDataSet({"a"}, {{1}, {2}}));
    VideoSequenceCollection* videos = w.GetVideoCollection();
    QVERIFY(videos);
    QCOMPARE(w.GetVideoTimeLine()->GetVideoSequenceCollection(), videos);
    // Cancelling the file dialog adds nothing.
    ModalSeam::PushCancel();
    w.FindAction("Import Video")->trigger();
    QCOMPARE(videos->GetVideoSequenceCount(), 0);
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("Add video sequence"));
    QGraphicsView* view = w.GetVideoTimeLineView();
    QVERIFY(view);
    QVERIFY(view->isHidden());
    // A video whose name holds shell words is only recorded: nothing runs it.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("$(touch x); dive.mp4"));
    {
        QFile video(path);
        QVERIFY(video.open(QIODevice::WriteOnly));
        video.write(QByteArray("\0\0\0\x18" "ftypmp42\0\0\0\0mp42isom", 24));
    }
    ModalSeam::PushAnswer(path);
    w.FindAction("Import Video")->trigger();
    QCOMPARE(videos->GetVideoSequenceCount(), 1);
    QCOMPARE(videos->GetVideoSequence(0)->GetPath(), path);
    QVERIFY(!QFile::exists("x"));
    QCOMPARE(w.GetVideoTimeLine()->items().size(), 1);
    QCOMPARE(w.statusBar()->currentMessage(), QString("Video sequence added: $(touch x); dive.mp4"));
    // The bar shows below the overview, and a drag there moves it sideways.
    QVERIFY(!view->isHidden());
    QCOMPARE(view->scene(), w.GetVideoTimeLine());
    w.resize(1100, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QGraphicsItem* bar = w.GetVideoTimeLine()->items().first();
    QCOMPARE(bar->toolTip(), path);
    const QPoint press = view->mapFromScene(bar->mapToScene(QPointF(10, 5)));
    QVERIFY(view->viewport()->rect().contains(press));
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, press);
    QMouseEvent move(QEvent::MouseMove, press + QPoint(150, 8), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, press + QPoint(150, 8));
    QCOMPARE(bar->pos(), QPointF(150, 0));
    // A new data set brings a new, empty collection, and the old videos'
    // bars go with the old one.
    w.SetDataSet(TestSupport::MakeDataSet({"b"}, {{3}}));
    QCOMPARE(w.GetVideoCollection()->GetVideoSequenceCount(), 0);
    QCOMPARE(w.GetVideoTimeLine()->GetVideoSequenceCollection(), w.GetVideoCollection());
    QVERIFY(w.GetVideoTimeLine()->items().isEmpty());
    QVERIFY(view->isHidden());
}

#include "tst_videotimeline.moc"
KELVORA_TEST_MAIN(TestVideoTimeLine)
