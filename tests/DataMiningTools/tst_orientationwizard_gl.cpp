#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/windowfit.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/OrientationWizard/orientationfilterpage.h"
#include "DataMiningTools/OrientationWizard/orientationfinishpage.h"
#include "DataMiningTools/OrientationWizard/orientationwizard.h"
#include "DataMiningTools/RuleAssociationWizard/resizewizardpage.h"
#include "DataMiningTools/ThresholdWizard/booleanmapviz.h"
#include "GUI/resultsearchoptiondialog.h"
#include "GUI/resultwidget.h"
#include "GUI/segmentresizewidget.h"
#include "Visualizers/CrystalBall/Widgets/glselectablecrystalball.h"
#include "Visualizers/CrystalBall/Widgets/sphereattributedialog.h"
#include "Visualizers/CrystalBall/glsphericalplot.h"
#include "Visualizers/CrystalBall/sphericalhistogram.h"
#include "Visualizers/GLVis/primitives.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {

// 400 rows pointing along +x ("ax") except rows 100..139 and 300..319,
// which point along the direction a pointer at 40 % right and 30 % up of
// the ball's radius shows at the start.
std::unique_ptr<DataSet> WizardData(QVector3D* picked)
{
    const double x = 0.4;
    const double y = 0.3;
    *picked = QVector3D(float(x), float(y), float(std::sqrt(1.0 - x * x - y * y)));
    std::vector<std::vector<double>> columns(3, std::vector<double>(400));
    for (int r = 0; r < 400; ++r) {
        QVector3D v(-1.0f, 0.1f, -0.2f);
        if ((r >= 100 && r < 140) || (r >= 300 && r < 320))
            v = *picked * 3.0f;
        for (int i = 0; i < 3; ++i)
            columns[size_t(i)][size_t(r)] = double(v[i]);
    }
    return TestSupport::MakeColumnDataSet({"ax", "ay", "az"}, std::move(columns));
}

void AnswerAttributes(bool accept)
{
    ModalSeam::PushDialogHandler([accept](QDialog* dialog) {
        auto* attributes = qobject_cast<SphereAttributeDialog*>(dialog);
        if (!attributes || !accept)
            return int(QDialog::Rejected);
        for (int axis = 0; axis < 3; ++axis)
            attributes->GetCombo(axis)->setCurrentIndex(axis);
        return int(QDialog::Accepted);
    });
}

QList<QPair<int, int>> Segments(CutCollection& cuts, CutSegment::SEGMENT_STATE state)
{
    QList<QPair<int, int>> found;
    for (int i = 0; i < cuts.GetSegmentCount(); ++i)
        if (cuts.GetSegment(i)->GetState() == state)
            found.append({cuts.GetSegment(i)->GetStart(), cuts.GetSegment(i)->GetEnd()});
    return found;
}

QList<QPair<int, int>> EditorRanges(ResizeWizardPage* page)
{
    QList<QPair<int, int>> ranges;
    for (SegmentResizeWidget* editor : page->GetEditors()) {
        int from = 0;
        int to = 0;
        editor->GetCutRange(from, to);
        ranges.append({from, to});
    }
    return ranges;
}

// Whether the match strip is black in the middle of row `row`'s column.
bool MapMarksRow(BooleanMapViz* map, int row, int rows)
{
    const QImage image = map->GetPixmap().toImage();
    const int x = int(row * float(image.width() - 41) / float(rows)) + 40;
    return image.pixelColor(x, image.height() / 2) == Qt::black;
}

// Picks the leaf a direction falls on, as a double click there would.
void PickDirection(GLSelectableCrystalBall* ball, const QVector3D& v)
{
    PointPrimitive direction(v.x(), v.y(), v.z());
    ball->GetSelectedFaces()->append(SphericalHistogram::FindClosestFaces(ball->GetSphere(), &direction).first());
}

// Looks at the shown progress dialog each time the event loop runs during a
// search, noting "<title>|<label>", and presses its Cancel once the label
// starts with cancelOn.
struct OrientationProgressWatch
{
    QString cancelOn;
    QStringList seen;
    bool cancelled = false;
    QObject context; // stops a pending look when the watch goes

    void Arm()
    {
        QTimer::singleShot(0, &context, [this]() { Look(); });
    }
    void Look()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            seen << dialog->windowTitle() + "|" + dialog->labelText();
            if (dialog->labelText().startsWith(cancelOn)) {
                dialog->cancel();
                cancelled = true;
                return;
            }
        }
        Arm();
    }
};

} // namespace

// The crystal-ball search under a real GL context.
class TestOrientationWizardGL : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pickExtractAndInsert();
    void refiningReplacesEarlierResults();
    void cancelledAttributesLeaveNoSearch();
    void openedFromTheResultsPanel();
    void finishPageSaysWhatFinishInserts();
    void cancelledSearchKeepsTheEarlierRuns();
    void pagesFitTheScreen();
};

void TestOrientationWizardGL::init()
{
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
}

void TestOrientationWizardGL::pickExtractAndInsert()
{
    QVector3D picked;
    auto data = WizardData(&picked);
    CutCollection cuts;
    cuts.InsertCut(0, 400, CutSegment::UNLABELED);
    AnswerAttributes(true);
    OrientationWizard wizard(data.get(), &cuts, CutSegment::UNLABELED);
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Crystal Ball Wizard"));
    OrientationFilterPage* page = wizard.GetFilterPage();
    GLSelectableCrystalBall* ball = page->GetCrystalBall();
    QVERIFY(ball);
    QCOMPARE(ball->GetSphericalPlot()->GetPoints()->Count(), 400);
    QCOMPARE(page->GetMinimumLength()->value(), 12);
    QCOMPARE(page->GetMinimumLength()->maximum(), 400);
    QCOMPARE(page->GetResultLabel()->text(), QStringLiteral("No results extracted"));
    // Next (here Finish) before any extraction is refused silently.
    QVERIFY(!page->validatePage());

    wizard.show();
    wizard.next();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QTRY_VERIFY(ball->isVisible() && ball->width() > 0);
    if (!ball->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    // The pointer at 40 % right, 30 % up of the radius from the centre (the
    // widget is not square; the sphere stays round, so a unit is the same
    // number of pixels either way, a tenth of the shorter side).
    const double unit = std::min(ball->width(), ball->height()) / 10.0;
    const QPoint pointer(int(ball->width() / 2.0 + 0.4 * ball->GetTrackball().GetScale() * unit),
                         int(ball->height() / 2.0 - 0.3 * ball->GetTrackball().GetScale() * unit));
    QTest::mouseDClick(ball, Qt::LeftButton, Qt::NoModifier, pointer);
    QCOMPARE(ball->GetSelectedFaces()->size(), 1);
    PointPrimitive direction(picked.x(), picked.y(), picked.z());
    QVERIFY(SphericalHistogram::FindClosestFaces(ball->GetSphere(), &direction)
                .contains(ball->GetSelectedFaces()->first()));

    page->GetMinimumLength()->setValue(30);
    page->extractResults();
    QCOMPARE(page->GetResultLabel()->text(), QStringLiteral("Number matches: 1"));
    QCOMPARE(*page->GetResults(), (QList<QPair<int, int>>{{100, 139}}));
    // Next with the first extraction proposes its run on the resizing page.
    ResizeWizardPage* resize = wizard.GetResizePage();
    QCOMPARE(wizard.page(2), static_cast<QWizardPage*>(resize));
    wizard.next();
    QCOMPARE(wizard.currentId(), 2);
    QCOMPARE(EditorRanges(resize), (QList<QPair<int, int>>{{100, 140}}));

    // Back, extract again: the strip marks both runs and the resizing page is
    // rebuilt from the new result.
    wizard.back();
    QCOMPARE(wizard.currentId(), 1);
    page->GetMinimumLength()->setValue(12);
    page->extractResults();
    QCOMPARE(page->GetResultLabel()->text(), QStringLiteral("Number matches: 2"));
    BooleanMapViz* map = page->GetMatchMap();
    QVERIFY(map);
    QVERIFY(MapMarksRow(map, 120, 400));
    QVERIFY(MapMarksRow(map, 310, 400));
    QVERIFY(!MapMarksRow(map, 220, 400));
    wizard.next();
    QCOMPARE(wizard.currentId(), 2);
    // Each run is proposed with its last row: the segment ends one row after.
    QCOMPARE(EditorRanges(resize), (QList<QPair<int, int>>{{100, 140}, {300, 320}}));
    // Nothing is inserted before Finish.
    QVERIFY(Segments(cuts, CutSegment::RESULT).isEmpty());

    // The user widens the second proposal; Finish inserts the edited ranges.
    resize->GetEditors().at(1)->SetCutRange(295, 330);
    QVERIFY(resize->validatePage());
    QCOMPARE(Segments(cuts, CutSegment::RESULT), (QList<QPair<int, int>>{{100, 140}, {295, 330}}));
}

void TestOrientationWizardGL::refiningReplacesEarlierResults()
{
    QVector3D picked;
    auto data = WizardData(&picked);
    CutCollection cuts;
    cuts.InsertCut(0, 400, CutSegment::UNLABELED);
    cuts.InsertCut(90, 200, CutSegment::RESULT);
    cuts.InsertCut(250, 260, CutSegment::RESULT);
    AnswerAttributes(true);
    OrientationWizard wizard(data.get(), &cuts, CutSegment::RESULT);
    OrientationFilterPage* page = wizard.GetFilterPage();
    // The ball holds the rows of the results only.
    QCOMPARE(page->GetCrystalBall()->GetSphericalPlot()->GetPoints()->Count(), 120);
    wizard.show();
    wizard.next();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    GLSelectableCrystalBall* ball = page->GetCrystalBall();
    if (!ball->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    const double unit = std::min(ball->width(), ball->height()) / 10.0;
    const QPoint pointer(int(ball->width() / 2.0 + 0.4 * ball->GetTrackball().GetScale() * unit),
                         int(ball->height() / 2.0 - 0.3 * ball->GetTrackball().GetScale() * unit));
    QVERIFY(ball->SelectAt(pointer));
    page->extractResults();
    QCOMPARE(*page->GetResults(), (QList<QPair<int, int>>{{100, 139}}));
    wizard.next();
    QCOMPARE(wizard.currentId(), 2);
    // Until Finish the earlier results stay.
    QCOMPARE(Segments(cuts, CutSegment::RESULT), (QList<QPair<int, int>>{{90, 200}, {250, 260}}));
    QVERIFY(wizard.GetResizePage()->validatePage());
    QCOMPARE(Segments(cuts, CutSegment::RESULT), (QList<QPair<int, int>>{{100, 140}}));
}

void TestOrientationWizardGL::cancelledAttributesLeaveNoSearch()
{
    QVector3D picked;
    auto data = WizardData(&picked);
    CutCollection cuts;
    cuts.InsertCut(0, 400, CutSegment::UNLABELED);
    AnswerAttributes(false);
    OrientationWizard wizard(data.get(), &cuts, CutSegment::UNLABELED);
    OrientationFilterPage* page = wizard.GetFilterPage();
    QVERIFY(!page->GetCrystalBall());
    QVERIFY(!page->GetMinimumLength());
    QVERIFY(page->findChildren<QPushButton*>().isEmpty());
    page->extractResults();
    QVERIFY(!page->validatePage());
    wizard.show();
    wizard.next();
    wizard.next();
    QCOMPARE(wizard.currentId(), 1);
    QVERIFY(wizard.GetResizePage()->GetEditors().isEmpty());
    QCOMPARE(cuts.GetSegmentCount(), 1);
}

void TestOrientationWizardGL::openedFromTheResultsPanel()
{
    QVERIFY(ResultWidget::HasSearchWizard(ResultWidget::SearchTool::Orientation));
    QVector3D picked;
    auto data = WizardData(&picked);
    CutCollection cuts;
    cuts.InsertCut(0, 400, CutSegment::UNLABELED);
    ResultWidget panel;
    panel.SetDataSet(data.get());
    panel.SetCutCollection(&cuts);
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* option = qobject_cast<ResultSearchOptionDialog*>(dialog);
        if (!option)
            return int(QDialog::Rejected);
        option->GetUnlabeledButton()->click();
        return int(QDialog::Accepted);
    });
    AnswerAttributes(true);
    QString title;
    ModalSeam::PushDialogHandler([&title](QDialog* dialog) {
        title = dialog->windowTitle();
        auto* wizard = qobject_cast<OrientationWizard*>(dialog);
        return int(wizard && wizard->GetFilterPage()->GetCrystalBall() ? QDialog::Rejected : QDialog::Accepted);
    });
    QAction* entry = nullptr;
    for (QAction* action : panel.GetToolBar()->actions())
        if (action->text() == QLatin1String("Orientation Search"))
            entry = action;
    QVERIFY(entry);
    entry->trigger();
    QCOMPARE(title, QStringLiteral("Crystal Ball Wizard"));
    QCOMPARE(cuts.GetSegmentCount(), 1);
}

void TestOrientationWizardGL::finishPageSaysWhatFinishInserts()
{
    QVector3D picked;
    auto data = WizardData(&picked);
    CutCollection cuts;
    cuts.InsertCut(0, 400, CutSegment::UNLABELED);
    AnswerAttributes(true);
    OrientationWizard wizard(data.get(), &cuts, CutSegment::UNLABELED);
    OrientationFilterPage* page = wizard.GetFilterPage();
    PickDirection(page->GetCrystalBall(), picked);
    wizard.restart();
    wizard.next();
    page->extractResults();
    wizard.next();
    // The resizing page now leads on with Next.
    QCOMPARE(wizard.currentId(), 2);
    QVERIFY(!wizard.currentPage()->isFinalPage());
    wizard.GetResizePage()->GetEditors().at(1)->SetCutRange(295, 330);
    wizard.next();
    OrientationFinishPage* finish = wizard.GetFinishPage();
    QCOMPARE(wizard.currentId(), 3);
    QCOMPARE(wizard.currentPage(), static_cast<QWizardPage*>(finish));
    QVERIFY(finish->isFinalPage());
    QCOMPARE(finish->GetLabel()->text(), QStringLiteral("Finish inserts 2 runs as result segments."));
    QVERIFY(finish->GetLabel()->wordWrap());
    // Nothing is inserted before Finish, nor by going back and on again.
    QVERIFY(Segments(cuts, CutSegment::RESULT).isEmpty());
    wizard.back();
    QCOMPARE(wizard.currentId(), 2);
    wizard.next();
    QCOMPARE(wizard.currentId(), 3);
    QVERIFY(Segments(cuts, CutSegment::RESULT).isEmpty());
    wizard.accept();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QCOMPARE(Segments(cuts, CutSegment::RESULT), (QList<QPair<int, int>>{{100, 140}, {295, 330}}));

    // Refining: the page says the earlier results go; Cancel there keeps
    // them.
    AnswerAttributes(true);
    OrientationWizard refine(data.get(), &cuts, CutSegment::RESULT);
    PickDirection(refine.GetFilterPage()->GetCrystalBall(), picked);
    refine.restart();
    refine.next();
    refine.GetFilterPage()->extractResults();
    QCOMPARE(*refine.GetFilterPage()->GetResults(), (QList<QPair<int, int>>{{100, 139}, {300, 319}}));
    refine.next();
    refine.next();
    QCOMPARE(refine.GetFinishPage()->GetLabel()->text(),
             QStringLiteral("Finish removes the earlier results and inserts 2 runs as result segments."));
    refine.reject();
    QCOMPARE(Segments(cuts, CutSegment::RESULT), (QList<QPair<int, int>>{{100, 140}, {295, 330}}));

    // Refining with nothing picked finds no runs; Finish keeps the earlier
    // results, and the page says so.
    AnswerAttributes(true);
    OrientationWizard empty(data.get(), &cuts, CutSegment::RESULT);
    empty.restart();
    empty.next();
    empty.GetFilterPage()->extractResults();
    empty.next();
    empty.next();
    QCOMPARE(empty.GetFinishPage()->GetLabel()->text(),
             QStringLiteral("No runs to insert: Finish leaves the segments as they are."));
    empty.accept();
    QCOMPARE(Segments(cuts, CutSegment::RESULT), (QList<QPair<int, int>>{{100, 140}, {295, 330}}));
}

void TestOrientationWizardGL::cancelledSearchKeepsTheEarlierRuns()
{
    QVector3D picked;
    auto data = WizardData(&picked);
    CutCollection cuts;
    cuts.InsertCut(0, 400, CutSegment::UNLABELED);
    cuts.InsertCut(200, CutSegment::UNLABELED);
    AnswerAttributes(true);
    OrientationWizard wizard(data.get(), &cuts, CutSegment::UNLABELED);
    OrientationFilterPage* page = wizard.GetFilterPage();
    PickDirection(page->GetCrystalBall(), picked);
    wizard.show();
    wizard.next();
    page->extractResults();
    const QList<QPair<int, int>> earlier{{100, 139}, {300, 319}};
    QCOMPARE(*page->GetResults(), earlier);
    const QImage map = page->GetMatchMap()->GetPixmap().toImage();

    // A longer minimum would keep one run, but the search is cancelled
    // while it goes through the cuts.
    page->GetMinimumLength()->setValue(30);
    OrientationProgressWatch watch;
    watch.cancelOn = QStringLiteral("Searching cut ");
    watch.Arm();
    page->extractResults();
    QVERIFY(watch.cancelled);
    QVERIFY(watch.seen.last().startsWith(QStringLiteral("Orientation Extraction|Searching cut ")));
    QVERIFY(watch.seen.last().endsWith(QStringLiteral(" of 2")));
    QCOMPARE(*page->GetResults(), earlier);
    QCOMPARE(page->GetResultLabel()->text(), QStringLiteral("Number matches: 2"));
    QCOMPARE(page->GetMatchMap()->GetPixmap().toImage(), map);
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog*>(widget) || !widget->isVisible());
    // Next proposes the earlier runs.
    wizard.next();
    QCOMPARE(EditorRanges(wizard.GetResizePage()), (QList<QPair<int, int>>{{100, 140}, {300, 320}}));

    // Run whole, the same search replaces them.
    wizard.back();
    page->extractResults();
    QCOMPARE(*page->GetResults(), (QList<QPair<int, int>>{{100, 139}}));
    QCOMPARE(page->GetResultLabel()->text(), QStringLiteral("Number matches: 1"));
}

// On a screen of 1100 by 800 every page, the crystal ball's with its
// results too, leaves the wizard with its frame on the screen, its buttons
// inside it and its page at least as large as the page needs (a page
// squeezed below that would draw its rows over each other).
void TestOrientationWizardGL::pagesFitTheScreen()
{
    WindowFit::SetFreeArea(QRect(0, 0, 1100, 800));
    struct Restore
    {
        ~Restore() { WindowFit::SetFreeArea(QRect()); }
    } restore;
    QVector3D picked;
    auto data = WizardData(&picked);
    CutCollection cuts;
    cuts.InsertCut(0, 400, CutSegment::UNLABELED);
    AnswerAttributes(true);
    OrientationWizard wizard(data.get(), &cuts, CutSegment::UNLABELED);
    WindowFit::Fit(&wizard, false); // as ModalSeam::Exec runs it
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    auto check = [&wizard](const char* page) {
        QApplication::processEvents();
        const QSize extra = WindowFit::FrameExtra(&wizard);
        const QString size = QString("%1: %2x%3").arg(page).arg(wizard.width()).arg(wizard.height());
        QVERIFY2(wizard.width() + extra.width() <= 1100 && wizard.height() + extra.height() <= 800, qPrintable(size));
        for (QWizard::WizardButton which : {QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton}) {
            QAbstractButton* button = wizard.button(which);
            if (!button->isVisible())
                continue;
            const QRect at(button->mapTo(&wizard, QPoint(0, 0)), button->size());
            QVERIFY2(wizard.rect().contains(at), qPrintable(size + " " + button->text()));
        }
        QWizardPage* shown = wizard.currentPage();
        QVERIFY2(shown->height() >= shown->minimumSizeHint().height(), qPrintable(size));
    };
    check("welcome");
    wizard.next();
    OrientationFilterPage* page = wizard.GetFilterPage();
    QCOMPARE(wizard.currentPage(), static_cast<QWizardPage*>(page));
    check("data search");
    PickDirection(page->GetCrystalBall(), picked);
    page->extractResults();
    QCOMPARE(page->GetResultLabel()->text(), QStringLiteral("Number matches: 2"));
    check("data search with results");
    wizard.next();
    QCOMPARE(wizard.currentId(), 2);
    check("resizing");
    wizard.next();
    QCOMPARE(wizard.currentId(), 3);
    check("closing");
}

#include "tst_orientationwizard_gl.moc"
KELVORA_TEST_MAIN(TestOrientationWizardGL)
