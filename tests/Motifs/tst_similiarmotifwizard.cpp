/*
 * Tests the wizard that looks for further copies of a motif and appends them to it. Planted makes
 * a series with the same wave at three places, and WizardFixture wraps it with cuts, a scene and a
 * motif that already holds the first copy. Building the wizard runs the search, so its page can be
 * read at once; validatePage then writes the chosen ranges into the motif. One test drives
 * MotifCentrePicker directly with hand-made scores, and the last goes through MotifWindow from the
 * click on Accept to the tile in the scene.
 */
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GUI/classwidget.h"
#include "LabelHandler/labelcollection.h"
#include "Motifs/Utilities/MotifScene/motifgraphicsitem.h"
#include "Motifs/motifinstance.h"
#include "Motifs/Utilities/MotifScene/motifscene.h"
#include "Motifs/motifcentrepicker.h"
#include "Motifs/Utilities/MotifWizard/similiarmotifsearchpage.h"
#include "Motifs/Utilities/MotifWizard/similiarmotifwizard.h"
#include "Motifs/Widgets/motifcandidatelistwidget.h"
#include "Motifs/motifcollection.h"
#include "Motifs/Widgets/motifinstancepushbutton.h"
#include "Motifs/Widgets/motifwindow.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldmultiplelineplot.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/selectionmultiplelineplotwidget.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>
#include <cmath>
#include <memory>
#include <random>

namespace {

using Ranges = QList<QPair<int, int>>;

// Three attributes of noise; attribute 0 carries a two-period wave of 40
// rows at 200, 700 and 1300.
std::unique_ptr<DataSet> Planted(int attributes = 3)
{
    // The fixed seed keeps the noise, and with it the matches, the same from run to run.
    std::mt19937 random(9);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::vector<std::vector<double>> columns(static_cast<std::size_t>(attributes), std::vector<double>(2000));
    for (auto& column : columns)
        for (double& v : column)
            v = noise(random);
    // Column 0 is written without a check, so at least one attribute is needed. The last wave
    // covers rows 1300 to 1339, well inside the 2000 rows.
    for (int start : {200, 700, 1300})
        for (int k = 0; k < 40; ++k)
            columns[0][start + k] += 5.0 * std::sin(2.0 * 3.141592653589793 * k / 20.0);
    QStringList names;
    for (int a = 0; a < attributes; ++a)
        names << QStringLiteral("A%1").arg(a);
    return TestSupport::MakeColumnDataSet(names, columns);
}

// The members are declared in the order they depend on each other: scene takes the address of
// cuts, so cuts has to be built before it and destroyed after it.
struct WizardFixture
{
    std::unique_ptr<DataSet> data;
    CutCollection cuts;
    MotifScene scene{&cuts, nullptr};
    MotifInstance motif;

    explicit WizardFixture(int attributes = 3)
        : data(Planted(attributes))
    {
        // The test mode and the queued answers are static and shared by all tests of the process;
        // clearing them keeps one test's leftover answer from reaching the next.
        ModalSeam::SetTestMode(true);
        ModalSeam::ClearAnswers();
        scene.SetDataSet(data.get());
        // One unlabelled segment over all the rows, so that no label limits the search until a
        // test adds one.
        cuts.InsertCut(0, 1999, CutSegment::UNLABELED);
        motif.SetLength(40);
        // The motif's own copy comes first in its list. The tests skip it by passing own = 1 to
        // FoundCopies.
        motif.AddInstance(200, 240);
    }
};

// The two ends are checked separately, each within 2 rows: for start 700, the range 698-742 passes
// and 697-737 does not.
bool Near(const QPair<int, int>& range, int start)
{
    return std::abs(range.first - start) <= 2 && std::abs(range.second - (start + 40)) <= 2;
}

// The ranges after the first `own` cover the copies at 700 and 1300 and
// nothing else. A centre found at the edge of its window can be found once
// more from the next window, one row on: both stand for the same copy.
bool FoundCopies(const MotifInstance& motif, int own)
{
    bool at700 = false;
    bool at1300 = false;
    for (int i = own; i < motif.GetInstanceCount(); ++i) {
        const QPair<int, int> range = motif.GetInstance(i);
        if (Near(range, 700))
            at700 = true;
        else if (Near(range, 1300))
            at1300 = true;
        else
            return false;
    }
    // Both flags are needed, so a motif without any appended range fails. Flags instead of a count
    // let the same copy turn up twice.
    return at700 && at1300;
}

} // namespace

// Each wizard test builds its own fixture before the wizard, which gets scene, cuts, data and
// motif as pointers and so must go first.
class TestSimiliarMotifWizard : public QObject
{
    Q_OBJECT
private slots:
    void findsPlantedCopiesAndAppendsThem();
    void keepsAwayFromLabelsAndSceneMotifs();
    void thresholdAboveEveryScorePicksNothing();
    void removedLinesAreExcludedAtFinish();
    void fewAttributesGiveFewOverlays();
    void pickerBlocksLaterRows();
    void searchOnAcceptRunsTheWizard();
};

void TestSimiliarMotifWizard::findsPlantedCopiesAndAppendsThem()
{
    WizardFixture f;
    SimiliarMotifWizard wizard(&f.scene, &f.cuts, f.data.get(), &f.motif, nullptr);
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Motif Wizard"));
    SimiliarMotifSearchPage* page = wizard.GetPage();
    QCOMPARE(page->GetSpinBox()->value(), 70);
    QCOMPARE(page->GetSlider()->value(), 70);
    const int centres = page->GetPicker().GetCentreCount();
    // At least 2 and not exactly 2, because one copy may be picked from two neighbouring windows.
    QVERIFY(centres >= 2);
    QCOMPARE(page->GetStatistics()->text(), QStringLiteral("Statistics: %1 matches found").arg(centres));
    QVERIFY(page->validatePage());
    // Each centre adds one range behind the motif's own, which stays unchanged at index 0.
    QCOMPARE(f.motif.GetInstanceCount(), 1 + centres);
    QCOMPARE(f.motif.GetInstance(0), qMakePair(200, 240));
    QVERIFY(FoundCopies(f.motif, 1));
}

void TestSimiliarMotifWizard::keepsAwayFromLabelsAndSceneMotifs()
{
    WizardFixture f;
    // Rows 1290 to 1350 cover the copy at 1300; the range 690-745 accepted below covers the one at
    // 700. With both blocked there is nothing left to find.
    CutSegment* labelled = f.cuts.InsertCut(1290, 1350, CutSegment::UNLABELED);
    labelled->SetState(CutSegment::LABELED);
    MotifInstance accepted;
    accepted.AddInstance(690, 745);
    auto* tile = new MotifGraphicsItem(&f.scene, f.data.get());
    tile->SetMotif(&accepted);
    f.scene.AddMotif(tile);
    SimiliarMotifWizard wizard(&f.scene, &f.cuts, f.data.get(), &f.motif, nullptr);
    QCOMPARE(wizard.GetPage()->GetPicker().GetCentreCount(), 0);
    // Finishing without a single centre must leave the motif as it was.
    wizard.GetPage()->validatePage();
    QCOMPARE(f.motif.GetInstances(), (Ranges{{200, 240}}));
}

void TestSimiliarMotifWizard::thresholdAboveEveryScorePicksNothing()
{
    WizardFixture f;
    SimiliarMotifWizard wizard(&f.scene, &f.cuts, f.data.get(), &f.motif, nullptr);
    SimiliarMotifSearchPage* page = wizard.GetPage();
    page->GetSpinBox()->setValue(100);
    // The slider stops at 99 and takes the spin box with it.
    QCOMPARE(page->GetSlider()->value(), 99);
    QCOMPARE(page->GetSpinBox()->value(), 99);
    QCOMPARE(page->GetPicker().GetCentreCount(), 0);
    QCOMPARE(page->GetStatistics()->text(), QStringLiteral("Statistics: 0 matches found"));
    // Only the motif's own range, in red, on each overlay.
    QCOMPARE(page->GetOverlays().first()->GetNumberOfLines(), 1);
    // A lower threshold has to bring the matches back within the same wizard, so the scores must
    // survive a pick that found nothing.
    page->GetSpinBox()->setValue(70);
    QVERIFY(page->GetPicker().GetCentreCount() >= 2);
}

void TestSimiliarMotifWizard::removedLinesAreExcludedAtFinish()
{
    WizardFixture f;
    SimiliarMotifWizard wizard(&f.scene, &f.cuts, f.data.get(), &f.motif, nullptr);
    SimiliarMotifSearchPage* page = wizard.GetPage();
    SelectionMultipleLinePlotWidget* overlay = page->GetOverlays().first();
    // The widget is never shown, so it gets its size here; the band from (1, 1) to (399, 199) then
    // spans the whole plot.
    overlay->resize(400, 200);
    // A rubber band over the whole plot takes every line that passes
    // through it: the two matches and the motif's own red line.
    QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    // The event is built by hand so that it names the left button as held, as during a real drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(399, 199), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(overlay, &move);
    QTest::mouseRelease(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(399, 199));
    // The count may be above 2, as the motif's own line and a copy found twice are taken too.
    QVERIFY(overlay->GetRemovedItems().size() >= 2);
    QCOMPARE(page->GetStatistics()->text(), QStringLiteral("Statistics: 0 matches found"));
    page->validatePage();
    // The own range stays although its red line lay inside the band: removing lines affects only
    // the matches to be appended.
    QCOMPARE(f.motif.GetInstances(), (Ranges{{200, 240}}));
}

void TestSimiliarMotifWizard::fewAttributesGiveFewOverlays()
{
    WizardFixture f(1);
    SimiliarMotifWizard wizard(&f.scene, &f.cuts, f.data.get(), &f.motif, nullptr);
    // The fixture's usual three attributes are cut to one, and the page must not make overlays for
    // attributes that do not exist.
    QCOMPARE(wizard.GetPage()->GetOverlays().size(), 1);
    wizard.GetPage()->validatePage();
    QVERIFY(FoundCopies(f.motif, 1));
}

void TestSimiliarMotifWizard::pickerBlocksLaterRows()
{
    // Two rows peak within one window: only the row scanned first keeps it.
    std::vector<float> first(40, 0.0f);
    std::vector<float> second(40, 0.0f);
    first[10] = 0.8f;
    first[12] = 0.9f;
    second[14] = 0.95f;
    second[30] = 0.9f;
    const float* rows[] = {first.data(), second.data()};
    MotifCentrePicker picker;
    // At threshold 0.7 row 0 has two candidates close together, and the higher one, 0.9 at 12,
    // wins over 0.8 at 10. Row 1 loses its 0.95 at 14, since 12 already holds 8 to 16, although
    // the score is higher; 30 is far enough away.
    picker.Pick(rows, 2, 40, {4, 4}, 0.7f, {});
    QVERIFY(picker.IsCentre(0, 12));
    QVERIFY(!picker.IsCentre(1, 14));
    QVERIFY(picker.IsCentre(1, 30));
    QCOMPARE(picker.GetCentreCount(), 2);
    QCOMPARE(picker.Ranges({}), (Ranges{{8, 16}, {26, 34}}));
    // The argument lists centres to leave out: without 30 its range 26-34 is gone. The picked
    // centres themselves are not changed.
    QCOMPARE(picker.Ranges({30}), (Ranges{{8, 16}}));
    // A cleared span drops the centres in it for every row.
    picker.Pick(rows, 2, 40, {4, 4}, 0.7f, {MotifCentrePicker::Around(10, 14, 0, 40)});
    QCOMPARE(MotifCentrePicker::Around(10, 14, 1, 40), qMakePair(7, 17));
    QVERIFY(!picker.IsCentre(0, 12));
    // Pick starts afresh, so nothing is left of the earlier two centres but 30. The 0.95 at 14
    // does not step in for 12, since it lies in the cleared span as well.
    QCOMPARE(picker.GetCentreCount(), 1);
    QVERIFY(picker.Pointers()[1][30]);
}

void TestSimiliarMotifWizard::searchOnAcceptRunsTheWizard()
{
    WizardFixture f;
    LabelCollection labels;
    LabeledDataTabWidget tabs;
    tabs.SetLabelCollection(&labels);
    MotifWindow window;
    window.SetDataSet(f.data.get());
    window.SetCutCollection(&f.cuts);
    window.SetLabelCollection(&labels);
    window.SetLabeledDataTabWidget(&tabs);
    auto* motif = new MotifInstance(&window);
    motif->SetLength(40);
    motif->AddInstance(200, 240);
    window.GetCandidates()->AddMotif(motif);
    window.visClassifications();
    window.GetSearchOnAcceptBox()->setChecked(true);
    // The answer and the dialog handler are queued before the click, because both are used while
    // the click is still being handled.
    ModalSeam::PushAnswer(QStringLiteral("Remove Overlapping Motifs"));
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* wizard = qobject_cast<SimiliarMotifWizard*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        // A QWizard that was never shown has no current page, and validateCurrentPage would then
        // return true without calling validatePage. restart() enters the first page, so the ranges
        // really are appended.
        wizard->restart();
        return wizard->validateCurrentPage() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    // The row's painted "Accept", clicked as the user clicks it.
    window.resize(1000, 800);
    // The row's button is painted and not a widget of its own, so the window must be laid out
    // before its rectangle can be asked for.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect accept = window.GetRowButtonRect(motif, QStringLiteral("Accept"));
    QVERIFY(!accept.isEmpty());
    // The click goes to the viewport, in whose coordinates the rectangle is used.
    QTest::mouseClick(window.GetCandidateView()->viewport(), Qt::LeftButton, Qt::NoModifier, accept.center());
    QCOMPARE(window.GetScene()->GetMotifs().size(), 1);
    QVERIFY(FoundCopies(*motif, 1));
    // One line per range: the plot in the scene must also show the copies that the wizard
    // appended.
    QCOMPARE(window.GetScene()->GetMotifs().first()->GetPlot()->GetNumberOfLines(), motif->GetInstanceCount());
    tabs.Clear();
}

KELVORA_TEST_MAIN(TestSimiliarMotifWizard)
#include "tst_similiarmotifwizard.moc"
