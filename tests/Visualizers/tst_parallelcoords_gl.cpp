#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/windowfit.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "GUI/mainwindow.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoords.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordswidget.h"
#include "Visualizers/ParallelCoordinates/Widgets/pcoordsattributewidget.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"
#include "Visualizers/Utilities/mouseselectionmanager.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {

// The example logger file's ten value columns (date and time left out).
std::unique_ptr<DataSet> PCoordsExample()
{
    QFile file(QStringLiteral(KELVORA_SOURCE_DIR) + "/examples/logger-40hz-preset1.txt");
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    std::vector<std::vector<double>> columns(10);
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split('\t');
        if (fields.size() < 12)
            continue;
        for (int c = 0; c < 10; ++c)
            columns[size_t(c)].push_back(fields[c + 2].toDouble());
    }
    return TestSupport::MakeColumnDataSet(
        {"Acc_X", "Acc_Y", "Acc_Z", "Mag_X", "Mag_Y", "Mag_Z", "Pressure", "Dyn_X", "Dyn_Y", "Dyn_Z"},
        std::move(columns));
}

int PCoordsDarkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
    return dark;
}

class PCoordsList : public PCoordsAttributeWidget
{
public:
    QString answer;

protected:
    QAction* ExecMenu(QMenu* menu, const QPoint&) override
    {
        for (QAction* action : menu->actions())
            if (action->text() == answer)
                return action;
        return nullptr;
    }
};

// Rows spread over every pixel of the axes, so that each pair of axes holds
// thousands of bundles: a frame of many lines.
std::unique_ptr<DataSet> PCoordsSpreadRows(int rows)
{
    std::vector<std::vector<double>> columns(8, std::vector<double>(size_t(rows)));
    unsigned state = 7u;
    for (int i = 0; i < rows; ++i) {
        for (int c = 0; c < 8; ++c) {
            state = state * 1664525u + 1013904223u;
            columns[size_t(c)][size_t(i)] = double(state >> 8) / double(1u << 24) + 0.3 * std::sin(i * 0.01 * (c + 1));
        }
    }
    return TestSupport::MakeColumnDataSet({"a", "b", "c", "d", "e", "f", "g", "h"}, std::move(columns));
}

// A band dragged over the axis at `position`, from 20 % to 60 % below its top.
void PCoordsDragBand(ParallelCoords* view, int position)
{
    const Axis* axis = view->GetAxisCollection()->GetAxisAtPosition(position);
    const float low = axis->GetMinimum();
    const float high = axis->GetMaximum();
    const int x = int(axis->GetCentreX());
    const QPoint start(x - 3, int(std::lround(axis->ValueHeight(high - 0.2f * (high - low)))));
    const QPoint end(x + 3, int(std::lround(axis->ValueHeight(high - 0.6f * (high - low)))));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    QMouseEvent move(QEvent::MouseMove, end, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end);
}

} // namespace

// The "Parallel Coordinates" window under a real GL context.
class TestParallelCoordsGL : public QObject
{
    Q_OBJECT

private slots:
    void windowOpensWithTheExampleData();
    void focusSubsetFromADroppedSegment();
    void attributeListDrivesTheAxes();
    void manyRowsAreBundledAndSaidSo();
    void dragOnAnAxisBrushesIt();
    void axisNamesStandWholeOutsideTheLines();
    void opensFromTheMainWindowMenu();
    void axesFollowTheirColumns();
    void opensWithPaintedProgressAndOneBuild();
    void outerAxisPixelsFindTheirAxes_data();
    void outerAxisPixelsFindTheirAxes();
    void opensOnAScreenOf1100WithOneBuild();
    void exactRowsDrawLikeOneBatchPerRow();
    void cancelledBrushKeepsThePicture();
    void brushFrameIsDrawnInParts();
    void laterBrushSupersedesTheFrameInParts();
};

void TestParallelCoordsGL::windowOpensWithTheExampleData()
{
    auto data = PCoordsExample();
    QVERIFY(data);
    QCOMPARE(data->GetItemCount(), 3000);
    ParallelCoordsWidget window;
    QCOMPARE(window.windowTitle(), QString("Parallel Coordinates"));
    QCOMPARE(window.size(), QSize(1200, 500));
    window.SetDataSet(data.get());
    window.GenerateVisualisation();
    QCOMPARE(window.GetOpacityBox()->value(), 0.4);
    QCOMPARE(window.GetAttributeList()->GetList()->count(), 10);
    QCOMPARE(window.GetAttributeList()->GetList()->item(0)->text(), QString("Acc_X - Linear Axis"));
    QVERIFY(!window.GetAngularBox()->isChecked() && !window.GetLinesBox()->isChecked());
    QVERIFY(window.GetNote()->text().isEmpty());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ParallelCoords* view = window.GetView();
    if (!view->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    // The first resize regenerates the lines at opacity 0.1.
    QCOMPARE(view->GetLineCollection()->GetLineAlpha(), 0.1);
    QCOMPARE(view->GetAxisCollection()->GetAxisAtPosition(0)->GetRect().x(), 20.0);
    const QImage thin = view->grabFramebuffer();
    const int thinDark = PCoordsDarkPixels(thin);
    QVERIFY(thinDark > 2000);
    window.GetOpacityBox()->setValue(0.9);
    QCOMPARE(view->GetLineCollection()->GetLineAlpha(), 0.9);
    QVERIFY(PCoordsDarkPixels(view->grabFramebuffer()) > thinDark);
    // Ticking the boxes that switch nothing changes nothing.
    window.GetLinesBox()->click();
    window.GetAngularBox()->click();
    QCOMPARE(view->GetLineCollection()->GetLineAlpha(), 0.9);
}

void TestParallelCoordsGL::focusSubsetFromADroppedSegment()
{
    auto data = PCoordsExample();
    CutCollection cuts;
    cuts.InsertCut(0, 3000, CutSegment::UNLABELED);
    cuts.InsertCut(100, 120, CutSegment::RESULT);
    ParallelCoordsWidget window;
    window.SetDataSet(data.get());
    window.GenerateVisualisation();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ParallelCoords* view = window.GetView();
    if (!view->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    const int all = PCoordsDarkPixels(view->grabFramebuffer());
    // Focus before any drop: the axes without polylines.
    window.GetFocusBox()->click();
    QVERIFY(view->IsFocused());
    const int axesOnly = PCoordsDarkPixels(view->grabFramebuffer());
    QVERIFY(axesOnly < all);
    QVERIFY(!window.DropSegment("1")); // no cut collection yet
    window.SetCutCollection(&cuts);
    for (const QByteArray& bad : {QByteArray("3"), QByteArray("-1"), QByteArray("one")})
        QVERIFY(!window.DropSegment(bad));
    QVERIFY(window.DropSegment("1"));
    QCOMPARE(view->GetFocusFrom(), 100);
    QCOMPARE(view->GetFocusTo(), 120);
    const int focused = PCoordsDarkPixels(view->grabFramebuffer());
    QVERIFY(focused > axesOnly);
    QVERIFY(focused < all);
}

void TestParallelCoordsGL::attributeListDrivesTheAxes()
{
    auto data = TestSupport::MakeColumnDataSet({"a", "b", "c"}, {{0, 1, 2}, {2, 1, 0}, {5, 5, 6}});
    ParallelCoords view;
    view.resize(600, 400);
    view.SetDataSet(data.get());
    view.GeneratePrimatives();
    PCoordsList list;
    QObject::connect(&list, &PCoordsAttributeWidget::MoveAttLeft, &view, &ParallelCoords::MoveAxisLeft);
    QObject::connect(&list, &PCoordsAttributeWidget::MoveAttRight, &view, &ParallelCoords::MoveAxisRight);
    QObject::connect(&list, &PCoordsAttributeWidget::EnableAtt, &view, &ParallelCoords::SetEnableAxis);
    QObject::connect(&list, &PCoordsAttributeWidget::ChangeAxisType, &view, &ParallelCoords::ChangeAxisType);
    list.SetAxisCollection(view.GetAxisCollection());
    QListWidget* rows = list.GetList();
    QCOMPARE(rows->count(), 3);
    QCOMPARE(rows->item(2)->type(), 2);
    QCOMPARE(rows->item(1)->checkState(), Qt::Checked);
    // Clearing a mark hides the axis; the row stays without its mark.
    rows->item(1)->setCheckState(Qt::Unchecked);
    QVERIFY(!view.GetAxisCollection()->GetAxisAtPosition(1)->IsEnabled());
    QCOMPARE(view.GetLineCollection()->GetLine(0)->GetCrossingCount(), 2);
    QCOMPARE(rows->count(), 3);
    // "Left" on the first row and "Right" on the last do nothing.
    rows->setCurrentRow(0);
    list.GetLeftButton()->click();
    rows->setCurrentRow(2);
    list.GetRightButton()->click();
    QCOMPARE(rows->item(0)->text(), QString("a - Linear Axis"));
    QCOMPARE(rows->item(2)->text(), QString("c - Linear Axis"));
    // "Left" on the last row moves it and the selection follows.
    list.GetLeftButton()->click();
    QCOMPARE(rows->item(1)->text(), QString("c - Linear Axis"));
    QCOMPARE(rows->currentRow(), 1);
    QCOMPARE(view.GetAxisCollection()->GetAxisAtPosition(1)->GetName(), QString("c"));
    // The kind menu of a row.
    list.answer = "Line Graph Axis";
    list.ShowKindMenu(rows->visualItemRect(rows->item(0)).center());
    QCOMPARE(view.GetAxisCollection()->GetAxisAtPosition(0)->GetType(), int(Axis::LineGraph));
    QCOMPARE(rows->item(0)->text(), QString("a - Line Graph Axis"));
    list.Clear();
    QCOMPARE(rows->count(), 0);
}

// A drag down an axis brushes a range there, as in the threshold window's
// view: the rows outside it are no longer drawn.
void TestParallelCoordsGL::dragOnAnAxisBrushesIt()
{
    auto data = PCoordsExample();
    QVERIFY(data);
    ParallelCoordsWidget window;
    window.resize(1100, 700);
    window.SetDataSet(data.get());
    window.GenerateVisualisation();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ParallelCoords* view = window.GetView();
    if (!view->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    const int before = PCoordsDarkPixels(view->grabFramebuffer());
    Axis* axis = view->GetAxisCollection()->GetAxisAtPosition(2);
    const float low = axis->GetMinimum();
    const float high = axis->GetMaximum();
    const float upper = high - 0.3f * (high - low);
    const float lower = high - 0.6f * (high - low);
    const int x = int(axis->GetCentreX());
    const int y1 = int(std::lround(axis->ValueHeight(upper)));
    const int y2 = int(std::lround(axis->ValueHeight(lower)));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(x - 3, y1));
    QMouseEvent move(QEvent::MouseMove, QPointF(x + 3, y2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(x + 3, y2));

    QCOMPARE(axis->GetRangeCount(), 1);
    const QPointF range = *axis->GetRange(0);
    QVERIFY(std::fabs(range.x() - lower) < 0.01 * (high - low));
    QVERIFY(std::fabs(range.y() - upper) < 0.01 * (high - low));
    PCoordsLineCollection* lines = view->GetLineCollection();
    QVERIFY(lines->HasSelection());
    int inside = 0;
    const double* column = data->GetColumnData(2);
    for (int row = 0; row < data->GetItemCount(); ++row) {
        const bool in = column[row] >= range.x() && column[row] <= range.y();
        inside += in ? 1 : 0;
        QCOMPARE(lines->RowSelected(row), in);
    }
    QVERIFY(inside > 0 && inside < data->GetItemCount());
    QVERIFY(!view->GetSelection()->IsActive());
    QVERIFY(PCoordsDarkPixels(view->grabFramebuffer()) < before);

    // A click without a drag brushes nothing.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, y1));
    QCOMPARE(axis->GetRangeCount(), 1);
}

// Names go above and below each axis, where no line runs, and the last axis's
// name and numbers are not cut by the window's edge.
void TestParallelCoordsGL::axisNamesStandWholeOutsideTheLines()
{
    std::vector<std::vector<double>> columns(12, std::vector<double>{-1234.5678, 1.0, 98765.4321});
    QStringList names;
    for (int c = 0; c < 12; ++c)
        names << QString("VL_Unknown_%1").arg(c);
    auto data = TestSupport::MakeColumnDataSet(names, std::move(columns));
    ParallelCoordsWidget window;
    window.resize(1100, 700);
    window.SetDataSet(data.get());
    window.GenerateVisualisation();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ParallelCoords* view = window.GetView();
    if (!view->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    const Axis* last = view->GetAxisCollection()->GetAxisAtPosition(11);
    const QRectF rect = last->GetRect();
    const int top = int(std::min(rect.top(), rect.bottom()));
    const int bottom = int(std::max(rect.top(), rect.bottom()));
    QImage image(view->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        last->PaintGLText(painter);
    }
    int above = 0;
    int below = 0;
    int between = 0;
    // The axis's own numbers sit at its ends, on the row the view gave
    // them so that they do not meet their neighbours'.
    const int margin = (last->GetNumberRow() + 1) * (QFontMetrics(QFont()).height() + 2);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) >= 128)
                continue;
            QVERIFY2(x < image.width() - 1, "a name or number runs into the right edge");
            above += y < top ? 1 : 0;
            below += y > bottom ? 1 : 0;
            between += y > top + margin && y < bottom - margin ? 1 : 0;
        }
    }
    QVERIFY(above > 0);
    QVERIFY(below > 0);
    QCOMPARE(between, 0);
}

// Past the exact limit the rows are bundled and the window says so; a brush
// draws the rows that pass over the others.
void TestParallelCoordsGL::manyRowsAreBundledAndSaidSo()
{
    const int rows = 300000;
    std::vector<std::vector<double>> columns(4, std::vector<double>(rows));
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < 4; ++c)
            columns[size_t(c)][size_t(i)] = std::sin(i * 0.001 * (c + 1));
    auto data = TestSupport::MakeColumnDataSet({"w", "x", "y", "z"}, std::move(columns));
    ParallelCoordsWidget window;
    window.SetDataSet(data.get());
    window.GenerateVisualisation();
    QVERIFY(window.GetView()->GetLineCollection()->GetAll()->bundled);
    QVERIFY(window.GetNote()->text().startsWith("300000 rows"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!window.GetView()->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    QVERIFY(PCoordsDarkPixels(window.GetView()->grabFramebuffer()) > 2000);

    // Brushed, the rows outside the range are drawn faint first and the
    // passing ones over them: every faint bundle goes out before any full one.
    Axis* axis = window.GetView()->GetAxisCollection()->GetAxisAtPosition(1);
    QVERIFY(axis->AddRange(new QPointF(-0.2, 0.4)));
    window.GetView()->GetLineCollection()->UpdateSelection();
    const QImage brushed = window.GetView()->grabFramebuffer();
    QVERIFY(PCoordsDarkPixels(brushed) > 2000);
    const PCoordsLineCollection::LineSet* all = window.GetView()->GetLineCollection()->GetAll();
    const std::vector<float>& colours = all->glColours;
    QCOMPARE(colours.size(), 8 * all->bundles.size());
    size_t faint = 0;
    size_t lastFaint = 0;
    size_t firstFull = all->bundles.size();
    for (size_t b = 0; b < all->bundles.size(); ++b) {
        if (colours[8 * b] > 0.25f) {
            ++faint;
            lastFaint = b;
        } else {
            firstFull = qMin(firstFull, b);
        }
    }
    QVERIFY(faint > 0 && firstFull < all->bundles.size());
    QVERIFY2(lastFaint < firstFull,
             qPrintable(QStringLiteral("a faint bundle (%1) after a full one (%2)").arg(lastFaint).arg(firstFull)));
}

void TestParallelCoordsGL::opensFromTheMainWindowMenu()
{
    MainWindow w;
    w.SetDataSet(PCoordsExample().release());
    w.FindAction("Parallel Coordinates")->trigger();
    QPointer<ParallelCoordsWidget> window;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<ParallelCoordsWidget*>(top))
            window = found;
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->GetAttributeList()->GetList()->count(), 10);
    QVERIFY(window->DropSegment("0"));
    w.SetDataSet(PCoordsExample().release());
    QVERIFY(!window);
}

// A step replaced "Acc_Y" under the open window by removing it and
// appending a column of its name (every later column moved down): each
// axis keeps its name, reads its own column and takes that column's range.
// When a column of the window goes, the window closes and says which.
void TestParallelCoordsGL::axesFollowTheirColumns()
{
    ModalSeam::SetTestMode(true);
    ErrorReporter::Clear();
    MainWindow w;
    w.SetDataSet(PCoordsExample().release());
    w.FindAction("Parallel Coordinates")->trigger();
    QPointer<ParallelCoordsWidget> window;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<ParallelCoordsWidget*>(top))
            window = found;
    QVERIFY(window);
    DataSet* data = w.GetDataSet();
    const int rows = data->GetItemCount();
    std::vector<double> doubled(data->GetColumnData(1), data->GetColumnData(1) + rows);
    for (double& value : doubled)
        value = 2.0 * value + 100.0;
    data->RemoveAttribute(QString("Acc_Y"));
    QVERIFY(data->AddAttributeColumn("Acc_Y", Other, std::move(doubled)));
    data->ComputeMinMax(9);
    w.dataColumnsChanged();
    const AxisCollection* axes = window->GetView()->GetAxisCollection();
    QCOMPARE(axes->GetAxisCount(), 10);
    for (int p = 0; p < axes->GetAxisCount(); ++p) {
        const Axis* axis = axes->GetAxisAtPosition(p);
        QCOMPARE(data->GetAttributeName(axis->GetAttributeID()), axis->GetName());
        QCOMPARE(axis->GetMinimum(), data->GetAxisMin(axis->GetAttributeID()));
        QCOMPARE(axis->GetMaximum(), data->GetAxisMax(axis->GetAttributeID()));
    }
    QCOMPARE(axes->GetAxisAtPosition(1)->GetName(), QString("Acc_Y"));
    QCOMPARE(axes->GetAxisAtPosition(1)->GetAttributeID(), 9);
    QVERIFY(ErrorReporter::Shown().isEmpty());

    data->RemoveAttribute(QString("Mag_X"));
    w.dataColumnsChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QCOMPARE(ErrorReporter::Last().first, ColumnWatch::GoneTitle());
    QCOMPARE(ErrorReporter::Last().second, ColumnWatch::GoneText("Mag_X", "Parallel Coordinates"));
}

void TestParallelCoordsGL::outerAxisPixelsFindTheirAxes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("axes");
    QTest::newRow("12 axes, the window at 1100 x 800") << 740 << 12;
    QTest::newRow("12 axes, odd width") << 741 << 12;
    QTest::newRow("2 axes") << 600 << 2;
}

// Every pixel column the first and the last axis's lines ink finds its axis:
// a right click or a drag there acts on that axis.
void TestParallelCoordsGL::outerAxisPixelsFindTheirAxes()
{
    QFETCH(int, width);
    QFETCH(int, axes);
    QStringList names;
    for (int c = 0; c < axes; ++c)
        names << QString("c%1").arg(c);
    // Every row at the bottom of every axis: halfway up only the axes ink.
    auto data = TestSupport::MakeColumnDataSet(names, std::vector<std::vector<double>>(size_t(axes), {0.0, 0.0}));
    ParallelCoords view;
    view.resize(width, 400);
    view.SetDataSet(data.get());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.GeneratePrimatives();
    if (!view.HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    QCOMPARE(view.width(), width);
    const QImage image = view.grabFramebuffer();
    AxisCollection* collection = view.GetAxisCollection();
    for (int position : {0, axes - 1}) {
        const Axis* axis = collection->GetAxisAtPosition(position);
        const double x = axis->GetEntryPoint(0.0).x();
        const int y = int(axis->GetRect().center().y());
        int inked = 0;
        for (int column = int(x) - 4; column <= int(x) + 4; ++column) {
            if (column < 0 || column >= image.width() || qGray(image.pixel(column, y)) > 250)
                continue;
            ++inked;
            int found = -1;
            QVERIFY2(collection->AxisAt(float(column), &found) == axis,
                     qPrintable(QString("column %1 of the line at %2").arg(column).arg(x)));
            QCOMPARE(found, position);
        }
        QVERIFY(inked >= 2);
    }
}

// The window is 1200 pixels wide; on a screen of 1100 by 800 the main
// window fits it before showing it. It is built at that size once: a view
// resized after the build would build every row again, with no dialog.
void TestParallelCoordsGL::opensOnAScreenOf1100WithOneBuild()
{
    WindowFit::SetFreeArea(QRect(0, 0, 1100, 800));
    struct Restore
    {
        ~Restore() { WindowFit::SetFreeArea(QRect()); }
    } restore;
    const int rows = PCoordsLineCollection::kExactRowLimit + 20000; // bundled, so the build keeps its slots
    std::vector<std::vector<double>> columns(3, std::vector<double>(rows));
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < 3; ++c)
            columns[size_t(c)][size_t(i)] = std::sin(i * 0.001 * (c + 1));
    MainWindow w;
    w.SetDataSet(TestSupport::MakeColumnDataSet({"x", "y", "z"}, std::move(columns)).release());
    w.FindAction("Parallel Coordinates")->trigger();
    QPointer<ParallelCoordsWidget> window;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<ParallelCoordsWidget*>(top))
            window = found;
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    ParallelCoords* view = window->GetView();
    if (!view->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    view->grabFramebuffer();
    QVERIFY(window->frameGeometry().width() <= 1100);
    QCOMPARE(view->GetAxisCollection()->GetRect().width(), double(view->width() - 40));
    // Every build at a new size places the rows anew (the slots' stamp moves
    // on): as often as in a window built once and never shown.
    ParallelCoordsWidget once;
    once.SetDataSet(w.GetDataSet());
    once.GenerateVisualisation();
    const PCoordsLineCollection::LineSet* all = view->GetLineCollection()->GetAll();
    QVERIFY(all && all->bundled);
    QCOMPARE(all->slotsStamp, once.GetView()->GetLineCollection()->GetAll()->slotsStamp);
}

// Each row its own polyline: the rows drawn in runs of one opacity give the
// picture of one batch per row, also with a row of its own opacity, another
// opacity for all, a brush (rows outside it left out) and a focus subset.
void TestParallelCoordsGL::exactRowsDrawLikeOneBatchPerRow()
{
    auto data = PCoordsExample();
    QVERIFY(data);
    ParallelCoordsWidget window;
    window.resize(1100, 700);
    window.SetDataSet(data.get());
    window.GenerateVisualisation();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ParallelCoords* view = window.GetView();
    if (!view->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    PCoordsLineCollection* lines = view->GetLineCollection();
    QVERIFY(!lines->GetAll()->bundled);
    auto compare = [&]() {
        lines->SetReferenceMode(true);
        const QImage earlier = view->grabFramebuffer();
        lines->SetReferenceMode(false);
        QCOMPARE(view->grabFramebuffer(), earlier);
        QVERIFY(PCoordsDarkPixels(earlier) > 500);
    };
    compare();
    lines->GetLine(7)->SetAlpha(0.8);
    lines->GetLine(8)->SetAlpha(0.8);
    compare();
    window.GetOpacityBox()->setValue(0.7);
    compare();
    Axis* axis = view->GetAxisCollection()->GetAxisAtPosition(2);
    const float low = axis->GetMinimum();
    const float high = axis->GetMaximum();
    const int x = int(axis->GetCentreX());
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier,
                      QPoint(x - 3, int(std::lround(axis->ValueHeight(high - 0.2f * (high - low))))));
    const QPoint end(x + 3, int(std::lround(axis->ValueHeight(high - 0.7f * (high - low)))));
    QMouseEvent move(QEvent::MouseMove, end, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end);
    QVERIFY(lines->HasSelection());
    compare();
    view->SetFocusRegion(200, 1700);
    view->SetVizFocus(true);
    compare();
}

// A million rows: a brush counts its rows under the "Drawing the rows..."
// dialog, which offers Cancel; cancelled, the range goes from the axis and
// the lines, the picture, the data and the segments stay as they were. The
// same brush taken afterwards draws what a build for both ranges draws. So
// does "Clear Axis Selection": cancelled, the axis keeps its range.
void TestParallelCoordsGL::cancelledBrushKeepsThePicture()
{
    const int rows = 1000000;
    std::vector<std::vector<double>> columns(3, std::vector<double>(rows));
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < 3; ++c)
            columns[size_t(c)][size_t(i)] = std::sin(i * 0.0007 * (c + 1)) + 0.001 * (i % 97);
    const std::vector<std::vector<double>> values = columns;
    auto data = TestSupport::MakeColumnDataSet({"x", "y", "z"}, std::move(columns));
    CutCollection cuts;
    cuts.InsertCut(0, rows, CutSegment::UNLABELED);
    cuts.InsertCut(1000, 5000, CutSegment::RESULT);
    const int segments = cuts.GetSegmentCount();
    ParallelCoordsWidget window;
    window.SetDataSet(data.get());
    window.SetCutCollection(&cuts);
    window.GenerateVisualisation();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ParallelCoords* view = window.GetView();
    PCoordsLineCollection* lines = view->GetLineCollection();
    auto brush = [view](int position, float from, float to) {
        const Axis* axis = view->GetAxisCollection()->GetAxisAtPosition(position);
        const int x = int(axis->GetCentreX());
        const QPoint start(x - 3, int(std::lround(axis->ValueHeight(from))));
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
        const QPoint end(x + 3, int(std::lround(axis->ValueHeight(to))));
        QMouseEvent move(QEvent::MouseMove, end, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end);
    };
    brush(0, 0.8f, -0.2f);
    Axis* first = view->GetAxisCollection()->GetAxisAtPosition(0);
    Axis* second = view->GetAxisCollection()->GetAxisAtPosition(1);
    QCOMPARE(first->GetRangeCount(), 1);
    const std::vector<PCoordsLineCollection::Bundle> bundles = lines->GetAll()->bundles;
    const qint64 fullRows = lines->GetAll()->fullRows;
    // Where the drawn bundles differ from `expected` (whether each passes
    // the selection compared too where `full`); empty where they agree.
    auto differs = [lines](const std::vector<PCoordsLineCollection::Bundle>& expected, bool full) {
        const std::vector<PCoordsLineCollection::Bundle>& drawn = lines->GetAll()->bundles;
        if (drawn.size() != expected.size())
            return QString("%1 bundles drawn, %2 expected").arg(drawn.size()).arg(expected.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i].line != expected[i].line || drawn[i].count != expected[i].count
                || (full && drawn[i].full != expected[i].full))
                return QString("bundle %1 differs").arg(i);
        }
        return QString();
    };
    QVERIFY(fullRows > 0 && fullRows < rows);
    const QImage picture = view->HasGL() ? view->grabFramebuffer() : QImage();

    // Cancel pressed as soon as the dialog shows.
    struct Seen
    {
        QString title;
        QString label;
        QString cancel;
    } seen;
    QTimer press;
    press.setInterval(0);
    QObject::connect(&press, &QTimer::timeout, [&]() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(top);
            if (!dialog || !dialog->isVisible() || dialog->wasCanceled())
                continue;
            seen.title = dialog->windowTitle();
            seen.label = dialog->labelText();
            if (auto* button = dialog->findChild<QPushButton*>())
                seen.cancel = button->text();
            dialog->cancel();
        }
    });
    press.start();
    brush(1, 0.5f, -0.5f);
    press.stop();
    QCOMPARE(seen.title, QString("Parallel Coordinates"));
    QCOMPARE(seen.label, QString("Drawing the rows..."));
    QCOMPARE(seen.cancel, QString("Cancel"));
    QCOMPARE(second->GetRangeCount(), 0);
    QCOMPARE(first->GetRangeCount(), 1);
    QCOMPARE(lines->GetAll()->fullRows, fullRows);
    QVERIFY2(differs(bundles, true).isEmpty(), qPrintable(differs(bundles, true)));
    if (view->HasGL())
        QCOMPARE(view->grabFramebuffer(), picture);
    for (int c = 0; c < 3; ++c)
        QVERIFY(std::equal(values[size_t(c)].begin(), values[size_t(c)].end(), data->GetColumnData(c)));
    QCOMPARE(cuts.GetSegmentCount(), segments);
    QCOMPARE(cuts.GetSegment(1)->GetStart(), 1000);

    // Not cancelled: the lines of both ranges.
    brush(1, 0.5f, -0.5f);
    QCOMPARE(second->GetRangeCount(), 1);
    PCoordsLineCollection built;
    built.SetDataSet(data.get());
    built.SetAxisCollection(view->GetAxisCollection());
    built.Generate();
    QCOMPARE(lines->GetAll()->fullRows, built.GetAll()->fullRows);
    QVERIFY(lines->GetAll()->fullRows < fullRows);
    const QString fromBuilt = differs(built.GetAll()->bundles, false);
    QVERIFY2(fromBuilt.isEmpty(), qPrintable(fromBuilt));

    // "Clear Axis Selection" on the second axis counts the rows under the
    // same dialog; cancelled, the axis keeps its range and the lines their
    // selection, else the lines are those of the first range alone.
    const std::vector<PCoordsLineCollection::Bundle> both = lines->GetAll()->bundles;
    const qint64 bothRows = lines->GetAll()->fullRows;
    QTimer choose;
    choose.setInterval(0);
    QObject::connect(&choose, &QTimer::timeout, [&]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
            if (action->text() == "Clear Axis Selection") {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
    });
    auto clearSecond = [&]() {
        choose.start();
        view->ShowContextMenu(QPoint(int(second->GetCentreX()), 200));
        choose.stop();
    };
    seen = Seen();
    press.start();
    clearSecond();
    press.stop();
    QCOMPARE(seen.label, QString("Drawing the rows..."));
    QCOMPARE(seen.cancel, QString("Cancel"));
    QCOMPARE(second->GetRangeCount(), 1);
    QCOMPARE(first->GetRangeCount(), 1);
    QCOMPARE(lines->GetAll()->fullRows, bothRows);
    QVERIFY2(differs(both, true).isEmpty(), qPrintable(differs(both, true)));
    clearSecond();
    QCOMPARE(second->GetRangeCount(), 0);
    QCOMPARE(first->GetRangeCount(), 1);
    QCOMPARE(lines->GetAll()->fullRows, fullRows);
    QVERIFY2(differs(bundles, true).isEmpty(), qPrintable(differs(bundles, true)));
}

#include "tst_parallelcoords_gl.moc"
// A million rows: while the lines are built a progress dialog stands over
// the main window, is painted and moves on; showing the window afterwards
// keeps the lines built for its size instead of building them again.
void TestParallelCoordsGL::opensWithPaintedProgressAndOneBuild()
{
    const int rows = 1000000;
    std::vector<std::vector<double>> columns(3, std::vector<double>(rows));
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < 3; ++c)
            columns[size_t(c)][size_t(i)] = std::sin(i * 0.0007 * (c + 1));
    auto data = TestSupport::MakeColumnDataSet({"x", "y", "z"}, std::move(columns));
    ParallelCoordsWidget window;
    window.SetDataSet(data.get());

    // What the dialog shows each time the build lets events through.
    struct Seen
    {
        QString title;
        int maximum = 0;
        QList<int> values;
        int paints = 0;
    } seen;
    class PaintCounter : public QObject
    {
    public:
        explicit PaintCounter(int* paints)
            : m_Paints(paints)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            *m_Paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }

    private:
        int* m_Paints;
    } counter(&seen.paints);
    QPointer<QProgressDialog> watched;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&]() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            if (watched != dialog) {
                watched = dialog;
                dialog->installEventFilter(&counter);
            }
            seen.title = dialog->windowTitle();
            seen.maximum = dialog->maximum();
            if (seen.values.isEmpty() || seen.values.last() != dialog->value())
                seen.values << dialog->value();
        }
    });
    look.start();
    window.GenerateVisualisation();
    look.stop();
    QCOMPARE(seen.title, QString("Parallel Coordinates"));
    QCOMPARE(seen.maximum, 3 + 1); // three axes placed, the rows counted in one slice
    QVERIFY2(seen.values.size() >= 3, qPrintable(QString::number(seen.values.size())));
    QVERIFY(std::is_sorted(seen.values.begin(), seen.values.end()));
    QVERIFY(seen.paints > 0);
    QVERIFY(!watched); // gone with the build

    ParallelCoords* view = window.GetView();
    const PCoordsLineCollection::LineSet* built = view->GetLineCollection()->GetAll();
    QVERIFY(built && built->bundled);
    const quint64 stamp = built->slotsStamp;
    const QSize size = view->size();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!view->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    QVERIFY(PCoordsDarkPixels(view->grabFramebuffer()) > 2000);
    QCOMPARE(view->size(), size);
    QCOMPARE(view->GetLineCollection()->GetAll()->slotsStamp, stamp);
    // As a build after a resize leaves them.
    QCOMPARE(view->GetLineCollection()->GetLineAlpha(), 0.1);
    QCOMPARE(view->GetAxisCollection()->GetAxisAtPosition(0)->GetRect().x(), 20.0);
}

// A frame of many lines is drawn in parts after a brush, the event loop
// turning between them, and the picture the parts make is the one a single
// paint draws.
void TestParallelCoordsGL::brushFrameIsDrawnInParts()
{
    auto data = PCoordsSpreadRows(200000);
    ParallelCoordsWidget window;
    window.resize(1100, 700);
    window.SetDataSet(data.get());
    window.GenerateVisualisation();
    ParallelCoords* view = window.GetView();
    view->SetFramePartLines(4000);
    // The context was made while the window was hidden, before the lines.
    const bool readyHidden = view->HasGL() && view->context() && !window.isVisible();
    QSignalSpy frames(view, &ParallelCoords::FrameDrawn);
    int shownTurns = 0;
    QTimer showTurns;
    showTurns.setInterval(0);
    connect(&showTurns, &QTimer::timeout, [&shownTurns]() { ++shownTurns; });
    int turnsAtFirstPart = -1;
    const QMetaObject::Connection firstPart =
        connect(view, &ParallelCoords::FramePartDrawn, [&shownTurns, &turnsAtFirstPart](int part) {
            if (part == 1)
                turnsAtFirstPart = shownTurns;
        });
    showTurns.start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!view->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    QVERIFY(readyHidden);
    QVERIFY2(view->GetLineCollection()->GetAll()->bundles.size() >= ParallelCoords::kPartedLines,
             qPrintable(QString::number(view->GetLineCollection()->GetAll()->bundles.size())));
    // The opening frame is drawn in parts too, the first of them after the
    // event loop turned past the paint that showed the window.
    QVERIFY(frames.count() > 0 || frames.wait(20000));
    QVERIFY(frames.last().at(0).toInt() > 1);
    showTurns.stop();
    disconnect(firstPart);
    QVERIFY2(turnsAtFirstPart > 0, qPrintable(QString::number(turnsAtFirstPart)));

    int turns = 0;
    QTimer turning;
    turning.setInterval(0);
    connect(&turning, &QTimer::timeout, [&turns]() { ++turns; });
    std::vector<int> turnsAtPart;
    connect(view, &ParallelCoords::FramePartDrawn, [&turns, &turnsAtPart](int) { turnsAtPart.push_back(turns); });
    turning.start();
    frames.clear();
    PCoordsDragBand(view, 2);
    QVERIFY(view->GetLineCollection()->HasSelection());
    QVERIFY(frames.wait(20000));
    turning.stop();
    const int parts = frames.last().at(0).toInt();
    const size_t lines = view->GetLineCollection()->GetAll()->bundles.size();
    QCOMPARE(size_t(parts), (lines + 3999) / 4000);
    QCOMPARE(int(turnsAtPart.size()), parts);
    for (size_t k = 1; k < turnsAtPart.size(); ++k)
        QVERIFY2(turnsAtPart[k] > turnsAtPart[k - 1],
                 qPrintable(QStringLiteral("no turn of the event loop before part %1").arg(k + 1)));
    QVERIFY(!view->IsFramePending());

    const QImage parted = view->grabFramebuffer();
    view->SetFrameInParts(false);
    const QImage whole = view->grabFramebuffer();
    QVERIFY(PCoordsDarkPixels(whole) > 20000);
    QCOMPARE(parted, whole);
}

// A brush while the frame of the one before is being drawn: that frame is
// left unfinished, and the one shown is the second brush's, as one paint
// draws it.
void TestParallelCoordsGL::laterBrushSupersedesTheFrameInParts()
{
    auto data = PCoordsSpreadRows(200000);
    ParallelCoordsWidget window;
    window.resize(1100, 700);
    window.SetDataSet(data.get());
    window.GenerateVisualisation();
    ParallelCoords* view = window.GetView();
    view->SetFramePartLines(2000);
    QSignalSpy frames(view, &ParallelCoords::FrameDrawn);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!view->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    QVERIFY(frames.count() > 0 || frames.wait(20000));

    frames.clear();
    QSignalSpy parts(view, &ParallelCoords::FramePartDrawn);
    PCoordsDragBand(view, 1);
    QVERIFY(parts.wait(20000));
    QVERIFY(view->IsFramePending());
    const int firstParts = parts.count();
    PCoordsDragBand(view, 3);
    QCOMPARE(view->GetAxisCollection()->GetAxisAtPosition(1)->GetRangeCount(), 1);
    QCOMPARE(view->GetAxisCollection()->GetAxisAtPosition(3)->GetRangeCount(), 1);
    QVERIFY(frames.wait(20000));
    QCOMPARE(frames.count(), 1);
    // The second frame's parts, counted from its own first one.
    const int secondParts = frames.last().at(0).toInt();
    const size_t lines = view->GetLineCollection()->GetAll()->bundles.size();
    QCOMPARE(size_t(secondParts), (lines + 1999) / 2000);
    QCOMPARE(parts.count(), firstParts + secondParts);
    QVERIFY(firstParts < secondParts);

    const QImage parted = view->grabFramebuffer();
    view->SetFrameInParts(false);
    QCOMPARE(parted, view->grabFramebuffer());
}

KELVORA_TEST_MAIN(TestParallelCoordsGL)
