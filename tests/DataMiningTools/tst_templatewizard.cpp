/*
 * Runs the template wizard from stored pattern to stored result segments on data whose right
 * answers are known. Two shapes are planted at fixed rows in a noisy data set and stored as
 * patterns in a sandbox database, so each search must find those rows again. The questions a
 * search asks are answered from a queue that has to be filled beforehand, in the order of asking,
 * and must be empty when a test ends. The tests then look at the centre points, at the views that
 * borrow the result, and at the segments written to the cut collection. Several of them follow who
 * holds the score matrix and the pattern while results are replaced, handed on or freed.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/windowfit.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/collectionsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/attributematchdialog.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/resultfilterpage.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/selectpatternspage.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/templatematcherpage.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/templatewizard.h"
#include "DataMiningTools/TemplateMatcher/centrepointscanner.h"
#include "DataMiningTools/TemplateMatcher/matchresult.h"
#include "DataMiningTools/TemplateMatcher/templatematcher.h"
#include "Visualizers/HeatMap/Widgets/thresholdmap.h"
#include "Visualizers/HeatMap/Widgets/thresholdmapdistribution.h"
#include "Visualizers/HeatMap/Widgets/twodimensionalheatmapviz.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/oldlineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/selectionmultiplelineplotwidget.h"
#include "patterndatabase.h"
#include "templatebuilder.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The planted centres and the expected hit counts below depend on these two values. A template
// spans 41 rows, from centre - 20 to centre + 20.
const int kRows = 3000;
const int kHalf = 20; // templates are 2 * kHalf + 1 rows long

// Two distinct shapes, each 41 rows, centred on k = 0.
double ShapeA(int k)
{
    // Maps k from -20..20 to t from 0..1. The shape is two equal humps with a dip between them: at
    // k = 0, t is 0.5 and the value is 1 * (1 - 0.6) = 0.4.
    const double t = double(k + kHalf) / (2 * kHalf);
    return std::sin(M_PI * t) * (1.0 + 0.6 * std::sin(3.0 * M_PI * t));
}

double ShapeB(int k)
{
    // A swing up and then a weaker one down, unlike the symmetric shape A: about 0.61 at k = -10
    // and about -0.22 at k = 10.
    const double t = double(k + kHalf) / (2 * kHalf);
    return std::sin(2.0 * M_PI * t) * std::exp(-2.0 * t);
}

// A small deterministic noise in [-1, 1].
double WizardNoise(unsigned& state)
{
    // Unsigned arithmetic wraps by definition, so the sequence is the same wherever unsigned has
    // 32 bits. The caller keeps the state, and each call advances it.
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, so the quotient lies in 0 up to just under 2, and the
    // result in -1 up to just under 1.
    return double(state >> 8) / double(1u << 23) - 1.0;
}

// The centres lie far enough apart, and far enough from both ends, that no planted windows overlap
// and c + k stays inside the rows: the largest index is 2300 + 20.
const std::vector<int> kCentresA{400, 1200, 2300};
const std::vector<int> kCentresB{800, 1700};

// Attributes "x" (shape A planted at kCentresA) and "y" (shape B at
// kCentresB) over a little noise.
DataSet* PlantedSet()
{
    std::vector<std::vector<double>> rows(kRows, std::vector<double>(2, 0.0));
    // The fixed seed makes each call build the same data. The two columns draw in turn from one
    // sequence, so changing the order of the draws changes both.
    unsigned state = 7;
    for (int i = 0; i < kRows; ++i) {
        rows[size_t(i)][0] = 0.02 * WizardNoise(state);
        rows[size_t(i)][1] = 0.02 * WizardNoise(state);
    }
    // The shapes are added on top of the noise, so a planted stretch resembles its template
    // closely without being equal to it.
    for (int c : kCentresA)
        for (int k = -kHalf; k <= kHalf; ++k)
            rows[size_t(c + k)][0] += ShapeA(k);
    for (int c : kCentresB)
        for (int k = -kHalf; k <= kHalf; ++k)
            rows[size_t(c + k)][1] += ShapeB(k);
    return TestSupport::MakeDataSet({"x", "y"}, rows);
}

SignalTemplateDataObject* ShapedTemplate(const QString& attribute, double (*shape)(int))
{
    // Samples the shape at the same 41 offsets that PlantedSet uses, so that the best fit lies
    // exactly on a planted centre.
    std::vector<double> values;
    for (int k = -kHalf; k <= kHalf; ++k)
        values.push_back(shape(k));
    return TemplateBuilder::Make(attribute, values);
}

// Stores a pattern of one template collection holding one template.
int StoreShapedPattern(int collectionId, const QString& name, const QString& attribute, double (*shape)(int))
{
    // The pattern object is only needed until it has been inserted; tests load it again by the
    // returned id, which init() requires to be positive.
    PatternsDataObject pattern;
    pattern.SetCollectionID(collectionId);
    pattern.SetName(name);
    pattern.SetDescription(name + " test");
    pattern.AddSignalCollection(TemplateBuilder::Collection(1.0, {ShapedTemplate(attribute, shape)}));
    return pattern.InsertPattern(true);
}

QList<QPair<int, int>> WizardSegments(const CutCollection& cuts, CutSegment::SEGMENT_STATE state)
{
    // Pairs come in segment order as (start, end), with both values taken as the segment gives
    // them.
    QList<QPair<int, int>> out;
    for (int i = 0; i < cuts.GetSegmentCount(); ++i) {
        CutSegment* s = cuts.GetSegment(i);
        if (s->GetState() == state)
            out.append(qMakePair(s->GetStart(), s->GetEnd()));
    }
    return out;
}

QList<int> ResultCentres(const CutCollection& cuts)
{
    QList<int> centres;
    // Halving start + end gives back the hit's centre: a hit at 1200 is stored as 1180 to 1220,
    // and 2400 / 2 = 1200. Sorting lets callers compare against ascending lists.
    for (const auto& s : WizardSegments(cuts, CutSegment::RESULT))
        centres.append((s.first + s.second) / 2);
    std::sort(centres.begin(), centres.end());
    return centres;
}

// Answers the algorithm question and the attribute dialog of one search.
void AnswerSearch(const QString& algorithm = QStringLiteral("Normalized Correlation"))
{
    // The order matters: a search asks for the algorithm first and opens the attribute dialog
    // second, and answers are used up in the order they were pushed. Call this once before every
    // search that is meant to run to its end.
    ModalSeam::PushAnswer(algorithm);
    // Clicks the dialog's own button, so its save path runs as it would for a user, and then
    // returns the code that the waiting caller receives.
    ModalSeam::PushDialogHandler([](QDialog* d) {
        d->findChild<QPushButton*>("saveButton")->click();
        return int(QDialog::Accepted);
    });
}

// The positions of a row's centre points.
QList<int> CentreColumns(ResultFilterPage* page, int row)
{
    // Reads the page's marks directly, so the page must hold a result and the row must exist. The
    // columns come out in ascending order.
    QList<int> out;
    for (int c = 0; c < page->GetColumns(); ++c)
        if (page->GetCentres()[row][c])
            out.append(c);
    return out;
}

void Drag(QWidget* widget, Qt::MouseButton button, int x0, int x1)
{
    // Coordinates are local to the widget, with y fixed at 5. The move carries the held button
    // only in its buttons state, and the release no longer lists it there, as Qt reports a real
    // drag.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x0, 5), button, button, Qt::NoModifier);
    // sendEvent delivers at once and leaves ownership with the caller, which is why the events can
    // live on the stack.
    QApplication::sendEvent(widget, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(x1, 5), Qt::NoButton, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x1, 5), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Every view of the page resized and painted: reads whatever it holds.
void PaintViews(ResultFilterPage* page)
{
    for (QWidget* view : std::initializer_list<QWidget*>{page->GetHeatMap(), page->GetThresholdMap(),
                                                        page->GetDistribution()}) {
        // The changed width forces a resize and the minimum height gives the strips room to draw.
        // repaint() acts at once but does nothing on a hidden widget, so callers show the wizard
        // first.
        view->resize(view->width() + 7, std::max(view->height(), 30));
        view->repaint();
    }
    for (SelectionMultipleLinePlotWidget* plot : page->GetOverlayPlots())
        plot->repaint();
}

} // namespace

// Each test starts from the same data, one unlabelled segment over all rows and two stored
// patterns, so no test depends on the segments or patterns left by another.
class TestTemplateWizard : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after every test function, and for a data-driven
    // test around every data row.
    void init();
    void cleanup();

    void centreScan_data();
    void centreScan();

    void attributeDialogMatchesNames();
    void shortFormFindsPlantedTemplate();
    void thresholdChangesTheHits();
    void struckOutHitsAreNotStored();
    void fullFormSearchesLastSelectedFirst();
    void noPatternSelectedStays();
    void resultPageStaysOnTheScreen();
    void cancelStopsTheSearch_data();
    void cancelStopsTheSearch();
    void refineReplacesEarlierResults();
    void failedRefineKeepsEarlierResults();
    void refineWithEveryHitRemovedClearsResults();
    void viewsLetGoBeforeTheMatrixIsFreed();
    void missingPatternReportsTheMatcherError();
    void combinedSearchPageHandsOn();
    void replacingTheResultWhileViewsShowIt();
    void resultOutlivesThePageAndItsViews();
    void hitsLeftOutAreReported_data();
    void hitsLeftOutAreReported();

private:
    TestSupport::PatternDatabaseSandbox m_Database;
    std::unique_ptr<DataSet> m_Data;
    // Held by pointer so that init() can start each test with a new collection; the wizards get
    // the raw pointer and must be gone before cleanup().
    std::unique_ptr<CutCollection> m_Cutp;
    CutCollection& Cuts() { return *m_Cutp; }
    int m_CollectionId = 0;
    // Database ids of the patterns stored by init(): shape A on attribute "x" and shape B on
    // attribute "y".
    int m_A = 0;
    int m_B = 0;
};

void TestTemplateWizard::init()
{
    QVERIFY(m_Database.Open());
    m_Data.reset(PlantedSet());
    m_Cutp.reset(new CutCollection());
    // One unlabelled segment over all rows, which later InsertCut calls split or overlay with
    // results.
    m_Cutp->InsertCut(0, kRows, CutSegment::UNLABELED);
    CollectionsDataObject birds;
    birds.SetName("Birds");
    // The patterns are stored under this collection id, so it has to be inserted before them.
    m_CollectionId = birds.InsertCollection(false);
    QVERIFY(m_CollectionId > 0);
    m_A = StoreShapedPattern(m_CollectionId, "A", "x", ShapeA);
    m_B = StoreShapedPattern(m_CollectionId, "B", "y", ShapeB);
    QVERIFY(m_A > 0 && m_B > 0);
}

void TestTemplateWizard::cleanup()
{
    // An answer left in the queue means that a question the test expected was not asked. This also
    // proves that cancelled searches stop asking.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    m_Cutp.reset();
    m_Data.reset();
    m_Database.Close();
}

void TestTemplateWizard::centreScan_data()
{
    QTest::addColumn<QVector<float>>("row");
    QTest::addColumn<float>("threshold");
    QTest::addColumn<int>("half");
    QTest::addColumn<QList<int>>("centres");

    const float masked = TemplateMatcher::MaskValue;
    // The closest value, 0.79, still misses the threshold of 0.8, so no window is opened.
    QTest::newRow("all below") << QVector<float>{0.1f, 0.5f, 0.79f, 0.2f} << 0.8f << 2 << QList<int>{};
    // Column 1 is the first to reach 0.8 and opens the window 1..3. The centre goes to its best
    // cell, column 3, and not to the cell that opened it.
    QTest::newRow("best in window") << QVector<float>{0.0f, 0.85f, 0.9f, 0.95f, 0.1f, 0.0f} << 0.8f << 3
                                    << QList<int>{3};
    QTest::newRow("later wins ties") << QVector<float>{0.9f, 0.9f, 0.0f, 0.0f} << 0.8f << 2 << QList<int>{1};
    // The window covers c .. c + half - 1; c + half is skipped as a start.
    QTest::newRow("column after window skipped")
        << QVector<float>{0.9f, 0.0f, 0.95f, 0.9f, 0.0f} << 0.8f << 2 << QList<int>{0, 3};
    // A window of no width still marks the cell that opened it, and the scan goes on with the very
    // next column.
    QTest::newRow("half 0 every cell") << QVector<float>{0.9f, 0.9f, 0.1f, 0.8f} << 0.8f << 0
                                       << QList<int>{0, 1, 3};
    QTest::newRow("threshold 0 one per run of half+1")
        << QVector<float>{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f} << 0.0f << 2 << QList<int>{1, 4, 6};
    // Masked cells fail even a threshold of 0, so slider position 0 cannot turn unsearched rows
    // into hits.
    QTest::newRow("masked never") << QVector<float>{masked, masked, 0.9f} << 0.0f << 1 << QList<int>{2};
    // Comparisons with NaN are false, so such a cell neither opens a window nor wins one.
    QTest::newRow("nan never") << QVector<float>{std::nanf(""), 0.2f} << 0.1f << 0 << QList<int>{1};
    // Column 3 opens a window that would run to column 12; it is cut at the row's end, and column
    // 4 wins with 0.9.
    QTest::newRow("window cut at the end") << QVector<float>{0.0f, 0.0f, 0.0f, 0.85f, 0.9f} << 0.8f << 10
                                           << QList<int>{4};
}

void TestTemplateWizard::centreScan()
{
    QFETCH(QVector<float>, row);
    QFETCH(float, threshold);
    QFETCH(int, half);
    QFETCH(QList<int>, centres);
    // Chars are used because std::vector<bool> packs its bits and has no bool array to point at.
    // The extra element at the end is a guard that must stay 0.
    std::vector<char> marks(size_t(row.size()) + 1, 0);
    std::vector<int> list;
    CentrePointScanner::ScanRow(row.data(), row.size(), threshold, half, reinterpret_cast<bool*>(marks.data()),
                                &list);
    QList<int> found;
    for (int c = 0; c < row.size(); ++c)
        if (marks[size_t(c)])
            found.append(c);
    QCOMPARE(found, centres);
    // The scan reports its centres twice, as marks and as a list. Both must agree, and the list
    // must be in ascending order.
    QCOMPARE(QList<int>(list.begin(), list.end()), centres);
    QCOMPARE(int(marks.back()), 0); // nothing written past the row
}

void TestTemplateWizard::attributeDialogMatchesNames()
{
    PatternsDataObject pattern;
    auto* collection = new SignalTemplateCollectionDataObject();
    collection->AddSignal(ShapedTemplate("y", ShapeA));
    collection->AddSignal(ShapedTemplate("X", ShapeA)); // case differs: no match
    collection->AddSignal(ShapedTemplate("x", ShapeA));
    pattern.AddSignalCollection(collection);
    // The dialog pairs each template attribute with a column of the data set. It needs both the
    // data set and the pattern before PopulateRows can make rows.
    AttributeMatchDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Match Attributes"));
    dialog.PopulateRows(); // nothing set yet
    QCOMPARE(dialog.GetRows().size(), 0);
    dialog.SetDataSet(m_Data.get());
    dialog.SetPattern(&pattern);
    dialog.PopulateRows();
    QCOMPARE(dialog.GetRows().size(), 3);
    const QHash<QString, int> map = dialog.GetAttributeMap();
    QCOMPARE(map.value("y"), 1);
    // value() also gives 0 for a name that is absent, so the later change to 1 is what shows that
    // "X" really has an entry.
    QCOMPARE(map.value("X"), 0); // first item stays selected
    QCOMPARE(map.value("x"), 0);
    // Rows follow the order in which the templates were added, so row 1 is "X"; choosing another
    // column by hand must reach the map.
    dialog.GetRows().at(1).second->setCurrentIndex(1);
    QCOMPARE(dialog.GetAttributeMap().value("X"), 1);
}

// A stored template planted at known rows is found there: the short form
// (strip's "Search Selection") run as the program runs it, through exec.
void TestTemplateWizard::shortFormFindsPlantedTemplate()
{
    // Declared before the wizard, and so destroyed after it, since the wizard is given only the
    // raw pointer.
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(m_A, true));
    QVERIFY(pattern);
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED, pattern.get());
    QCOMPARE(wizard.windowTitle(), QString("Template Wizard"));
    QCOMPARE(wizard.minimumHeight(), 650);
    // Given a pattern there is nothing to select, so the wizard has the result page alone.
    QCOMPARE(wizard.pageIds(), QList<int>{3});
    QList<int> seenCentres;
    QString statistics;
    // This handler stands in for the wizard's own exec loop. It is pushed before the search
    // answers because the wizard is the first dialog to be asked for.
    ModalSeam::PushDialogHandler([&](QDialog* d) {
        auto* w = qobject_cast<TemplateWizard*>(d);
        w->restart(); // as showing it would: enters the result page, which searches
        // QCOMPARE leaves its function with a plain return, which a lambda returning int cannot
        // do. The inner lambda takes that return, and accept() is still reached after a failed
        // check.
        [&] {
        ResultFilterPage* page = w->GetResultFilterPage();
        QCOMPARE(w->currentId(), 3);
        QCOMPARE(page->GetRows(), 1);
        QCOMPARE(page->GetColumns(), kRows);
        QCOMPARE(page->GetLowerThreshold(), 0.8f);
        QCOMPARE(page->GetSpinBox()->value(), 80);
        QCOMPARE(page->GetSlider()->value(), 80);
        seenCentres = CentreColumns(page, 0);
        statistics = page->GetStatisticsLabel()->text();
        QCOMPARE(page->GetOverlayPlots().size(), 1);
        // The template line plus one line per hit.
        QCOMPARE(page->GetOverlayPlots().at(0)->GetNumberOfLines(), 1 + int(kCentresA.size()));
        // The views show the page's own matrix, not a copy, so the pointers must be equal.
        QCOMPARE(page->GetHeatMap()->GetResults(), page->GetResults());
        QCOMPARE(page->GetThresholdMap()->GetModel().GetResults(), page->GetResults());
        }();
        w->accept(); // Finish
        return w->result();
    });
    AnswerSearch();
    QCOMPARE(ModalSeam::Exec(&wizard), int(QDialog::Accepted));
    QCOMPARE(ErrorReporter::Shown().size(), 0);

    const QList<int> expected(kCentresA.begin(), kCentresA.end());
    QCOMPARE(seenCentres, expected);
    QCOMPARE(statistics, QString("Statistics: 3 matches found"));
    QCOMPARE(ResultCentres(*m_Cutp), expected);
    for (const auto& s : WizardSegments(*m_Cutp, CutSegment::RESULT))
        QCOMPARE(s.second - s.first, 2 * kHalf); // the first template's length, centred
    QVERIFY(wizard.GetResultFilterPage()->GetResults() == nullptr); // freed after storing
    // The questions asked, in order.
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    // Three entries: the wizard itself, the algorithm question and the attribute dialog.
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked.at(1).title, QString("Matching Algorithm"));
    QCOMPARE(asked.at(2).title, QString("Match Attributes"));
}

void TestTemplateWizard::thresholdChangesTheHits()
{
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(m_A, true));
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED, pattern.get());
    AnswerSearch();
    wizard.restart();
    ResultFilterPage* page = wizard.GetResultFilterPage();
    QCOMPARE(CentreColumns(page, 0).size(), 3);
    // Spin box and slider follow each other and both drive the page.
    page->GetSpinBox()->setValue(100);
    // Both reach 100, so the threshold shown is the one applied.
    QCOMPARE(page->GetSlider()->value(), 100);
    QCOMPARE(page->GetSpinBox()->value(), 100);
    QCOMPARE(page->GetLowerThreshold(), 1.0f);
    QCOMPARE(page->GetThresholdMap()->GetThreshold(), 1.0f);
    // 99 must arrive as 0.99 in the page and in the strip alike, so each percent step has its own
    // threshold.
    page->GetSpinBox()->setValue(99);
    QCOMPARE(page->GetLowerThreshold(), 0.99f);
    QCOMPARE(page->GetThresholdMap()->GetThreshold(), 0.99f);
    // A stricter threshold may drop planted hits because of the noise, but it must not add any.
    QVERIFY(CentreColumns(page, 0).size() <= 3);
    page->GetSlider()->setValue(0);
    QCOMPARE(page->GetSpinBox()->value(), 0);
    // Every unmasked column qualifies: one centre in every run of half + 1.
    const QList<int> all = CentreColumns(page, 0);
    // With 3000 rows and a run of 21 columns per centre, 3000 / 21 = 142, so at least 141 centres
    // are demanded.
    QVERIFY2(all.size() >= kRows / (kHalf + 1) - 1, qPrintable(QString::number(all.size())));
    QCOMPARE(page->GetMatchCount(), all.size());
    // The overlay draws the best hits only, the statistics count them all.
    QCOMPARE(page->GetOverlayPlots().at(0)->GetNumberOfLines(),
             1 + std::min(all.size(), ResultFilterPage::kMaxOverlayMatches));
    QCOMPARE(page->GetStatisticsLabel()->text(), QString("Statistics: %1 matches found").arg(all.size()));
    // Going back to 80 gives the first three hits again: changing the threshold rescans the scores
    // and does not alter them.
    page->GetSpinBox()->setValue(80);
    QCOMPARE(CentreColumns(page, 0), QList<int>(kCentresA.begin(), kCentresA.end()));
}

void TestTemplateWizard::struckOutHitsAreNotStored()
{
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(m_A, true));
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED, pattern.get());
    AnswerSearch();
    wizard.restart();
    ResultFilterPage* page = wizard.GetResultFilterPage();
    ThresholdMap* map = page->GetThresholdMap();
    // The strip's rows start 40 pixels from its left edge, so at this width row r lies at x = 40 +
    // r.
    map->resize(40 + kRows, 30); // one pixel per row
    // A left drag over the strip around the first hit strikes it out.
    Drag(map, Qt::LeftButton, 40 + 390, 40 + 410);
    // The drag covers rows 390 to 410, which hold only the centre 400. Removal is by centre
    // column, and the distribution view has to follow it.
    QCOMPARE(map->GetRemovedItems(), QList<int>{400});
    QCOMPARE(page->GetStatisticsLabel()->text(), QString("Statistics: 2 matches found"));
    QCOMPARE(page->GetDistribution()->GetModel().GetExcluded(), QList<int>{400});
    QVERIFY(!page->GetDistribution()->GetModel().IsShown(400));
    QVERIFY(page->GetDistribution()->GetModel().IsShown(1200));
    wizard.accept();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    // Finish stores what is left after the removal, so row 400 gets no result segment.
    QCOMPARE(ResultCentres(*m_Cutp), (QList<int>{1200, 2300}));
}

// Patterns A, B, A selected: the last one is searched first, and each Finish
// stores one pattern's hits before the next search.
void TestTemplateWizard::fullFormSearchesLastSelectedFirst()
{
    // The cast selects the constructor that takes a parent widget; a bare nullptr would fit the
    // pattern pointer just as well.
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED, static_cast<QWidget*>(nullptr));
    QCOMPARE(wizard.pageIds(), (QList<int>{0, 1, 3}));
    wizard.show();
    wizard.restart();
    QCOMPARE(wizard.currentId(), 0);
    wizard.next();
    QCOMPARE(wizard.currentId(), 1);
    SelectPatternsPage* select = wizard.GetSelectPatternsPage();
    QCOMPARE(select->GetCollectionsList()->count(), 2); // "Templates" and "Birds"
    QListWidgetItem* birds = select->GetCollectionsList()->findItems("Birds", Qt::MatchExactly).value(0);
    QVERIFY(birds);
    // Called directly in place of a click on the collection; it fills the pattern list that pick()
    // searches by name.
    select->populatePatternsList(birds);
    QCOMPARE(select->GetPatternsList()->count(), 2);
    // Picking the same pattern twice adds it twice, which the selected list must allow: a later
    // search of it may see other segments.
    auto pick = [&](const QString& name) {
        select->GetPatternsList()->setCurrentItem(select->GetPatternsList()->findItems(name, Qt::MatchExactly)[0]);
        select->GetApplyButton()->click();
    };
    pick("A");
    pick("B");
    pick("B");
    // Remove the last B again.
    select->GetSelectedList()->setCurrentRow(2);
    select->GetRemoveButton()->click();
    pick("A");
    QCOMPARE(select->GetSelectedList()->count(), 3);

    QStringList order;
    AnswerSearch();
    wizard.next(); // appends A, B, A and searches the last id
    QCOMPARE(wizard.currentId(), 3);
    ResultFilterPage* page = wizard.GetResultFilterPage();
    // A search takes its id off the end of the list when it starts, so A, B, A has already become
    // A, B.
    QCOMPARE(*wizard.GetPatternIds(), (QVector<int>{m_A, m_B}));
    order << page->GetPattern()->GetName();

    AnswerSearch();
    // While ids remain, accept() stores the current hits and goes on to the next search instead of
    // closing the wizard.
    wizard.accept(); // stores A's hits, searches B
    QVERIFY(wizard.isVisible());
    order << page->GetPattern()->GetName();
    QCOMPARE(ResultCentres(*m_Cutp), QList<int>(kCentresA.begin(), kCentresA.end()));
    QCOMPARE(CentreColumns(page, 0), QList<int>(kCentresB.begin(), kCentresB.end()));

    AnswerSearch();
    wizard.accept(); // stores B's hits, searches A again: its rows are results now, masked
    order << page->GetPattern()->GetName();
    // The planted rows of A became results in the first round, so this search of unlabelled
    // segments finds nothing that reaches the threshold.
    QCOMPARE(CentreColumns(page, 0), QList<int>{});

    // The id list is empty and there are no hits to store, so this call closes the wizard; no
    // search follows and no answers are queued.
    wizard.accept();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QCOMPARE(order, (QStringList{"A", "B", "A"}));
    QList<int> all(kCentresA.begin(), kCentresA.end());
    all << kCentresB[0] << kCentresB[1];
    std::sort(all.begin(), all.end());
    QCOMPARE(ResultCentres(*m_Cutp), all);
    QCOMPARE(ErrorReporter::Shown().size(), 0);
}

void TestTemplateWizard::noPatternSelectedStays()
{
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED, static_cast<QWidget*>(nullptr));
    wizard.show();
    wizard.restart();
    // The first next() only moves to the selection page. The second one is refused there, because
    // nothing was picked.
    wizard.next();
    wizard.next();
    QCOMPARE(wizard.currentId(), 1);
    QCOMPARE(ErrorReporter::Last().second, QString("Error: No pattern selected"));
    // The refused step must not leave an id behind, and no search question may have been asked
    // either.
    QVERIFY(wizard.GetPatternIds()->isEmpty());
}

// The result page widens the wizard to 900 pixels; standing where the user
// left it on a 1100 by 800 screen, it must not grow past the right edge.
void TestTemplateWizard::resultPageStaysOnTheScreen()
{
    const QRect screen(0, 0, 1100, 800);
    WindowFit::SetFreeArea(screen);
    // Resets the free area even when a failed check returns early; otherwise the small screen
    // would stay in force for later tests.
    struct Restore
    {
        ~Restore() { WindowFit::SetFreeArea(QRect()); }
    } restore;
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED, static_cast<QWidget*>(nullptr));
    wizard.resize(700, 650);
    wizard.show();
    // From x = 282 a width of 900 would end at 1182, beyond the 1100 pixels available, so the
    // wizard has to move left when the result page opens.
    wizard.move(282, 40);
    wizard.restart();
    wizard.next();
    SelectPatternsPage* select = wizard.GetSelectPatternsPage();
    select->populatePatternsList(select->GetCollectionsList()->findItems("Birds", Qt::MatchExactly).value(0));
    select->GetPatternsList()->setCurrentRow(0);
    select->GetApplyButton()->click();
    AnswerSearch();
    wizard.next();
    QCOMPARE(wizard.currentId(), 3);
    QCOMPARE(wizard.width(), 900);
    // pos() is the corner of the window frame while size() leaves the frame out, so the frame's
    // extra size is added before checking.
    const QRect frame(wizard.pos(), wizard.size() + WindowFit::FrameExtra(&wizard));
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                     .arg(frame.x())
                                                     .arg(frame.y())
                                                     .arg(frame.width())
                                                     .arg(frame.height())));
    // Moved only as far as needed: its top stays.
    QCOMPARE(wizard.pos().y(), 40);
}

void TestTemplateWizard::cancelStopsTheSearch_data()
{
    QTest::addColumn<bool>("cancelAlgorithm");
    QTest::newRow("algorithm question") << true;
    QTest::newRow("attribute dialog") << false;
}

void TestTemplateWizard::cancelStopsTheSearch()
{
    QFETCH(bool, cancelAlgorithm);
    // Earlier results that a refine would replace.
    m_Cutp->InsertCut(100, 140, CutSegment::RESULT);
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(m_A, true));
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::RESULT, pattern.get());
    // Cancelling the algorithm question must keep the attribute dialog from opening, so only one
    // answer is queued; in the other case the first question is answered and the second cancelled.
    if (cancelAlgorithm) {
        ModalSeam::PushCancel();
    } else {
        ModalSeam::PushAnswer(QStringLiteral("Correlation"));
        ModalSeam::PushCancel();
    }
    wizard.restart();
    ResultFilterPage* page = wizard.GetResultFilterPage();
    QVERIFY(page->GetResults() == nullptr);
    QVERIFY(page->GetCentres() == nullptr);
    QCOMPARE(page->GetOverlayPlots().size(), 0);
    QCOMPARE(ErrorReporter::Shown().size(), 0); // cancelled, not failed
    // Without a matrix there is nothing to store, so Finish closes the wizard and leaves the
    // earlier result segment as it was.
    wizard.accept();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QCOMPARE(WizardSegments(*m_Cutp, CutSegment::RESULT), (QList<QPair<int, int>>{{100, 140}}));
}

void TestTemplateWizard::refineReplacesEarlierResults()
{
    // Earlier results: one over the second planted hit, one elsewhere.
    m_Cutp->InsertCut(1150, 1250, CutSegment::RESULT);
    m_Cutp->InsertCut(2500, 2600, CutSegment::RESULT);
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(m_A, true));
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::RESULT, pattern.get());
    AnswerSearch();
    wizard.restart();
    // Only the earlier results were searched.
    QCOMPARE(CentreColumns(wizard.GetResultFilterPage(), 0), QList<int>{1200});
    wizard.accept();
    // Both earlier segments are gone: the one around 1200 shrinks to the hit itself, and 2500 to
    // 2600 disappears because nothing was found there.
    QCOMPARE(ResultCentres(*m_Cutp), QList<int>{1200});
    QCOMPARE(WizardSegments(*m_Cutp, CutSegment::RESULT).value(0), qMakePair(1200 - kHalf, 1200 + kHalf));
}

void TestTemplateWizard::failedRefineKeepsEarlierResults()
{
    m_Cutp->InsertCut(1150, 1250, CutSegment::RESULT);
    // A template longer than the data cannot be searched... the engine
    // fails on a template without values; store one through the database.
    PatternsDataObject broken;
    broken.SetCollectionID(m_CollectionId);
    broken.SetName("broken");
    auto* collection = new SignalTemplateCollectionDataObject();
    collection->SetFrequencyFactor(1.0);
    // The template has an attribute name but no values, so the questions are answered as usual and
    // the failure comes only from the matching itself.
    auto* empty = new SignalTemplateDataObject();
    empty->SetAttributeName("x");
    collection->AddSignal(empty);
    broken.AddSignalCollection(collection);
    // The pattern goes to the wizard by address, straight from the stack, and is never inserted
    // into the database.
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::RESULT, &broken);
    AnswerSearch();
    wizard.restart();
    // Unlike a cancelled search, a failed one reports an error, and it does so exactly once.
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QVERIFY(ErrorReporter::Last().second.startsWith("Error:"));
    QVERIFY(wizard.GetResultFilterPage()->GetResults() == nullptr);
    wizard.accept();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    // A failed search leaves no matrix, so Finish must not clear the results that it could not
    // replace.
    QCOMPARE(WizardSegments(*m_Cutp, CutSegment::RESULT), (QList<QPair<int, int>>{{1150, 1250}}));
}

void TestTemplateWizard::refineWithEveryHitRemovedClearsResults()
{
    m_Cutp->InsertCut(1150, 1250, CutSegment::RESULT);
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(m_A, true));
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::RESULT, pattern.get());
    AnswerSearch();
    wizard.restart();
    ResultFilterPage* page = wizard.GetResultFilterPage();
    // Reports the removal straight to the strip, without a drag. 1200 is the only hit, since only
    // rows 1150 to 1250 were searched.
    page->GetThresholdMap()->ItemsRemovedFromPlot({1200});
    QCOMPARE(page->GetMatchCount(), 0);
    wizard.accept();
    // The search did succeed here, so its empty outcome counts and replaces the earlier results.
    // Only a search without a matrix leaves them alone.
    QCOMPARE(WizardSegments(*m_Cutp, CutSegment::RESULT), (QList<QPair<int, int>>{}));
}

// The views borrow the matrix, the centre points and the pattern: after the
// page stores the hits (and frees them) no view holds them any more, and a
// resize or paint of every view is safe (the sanitizer build checks it).
void TestTemplateWizard::viewsLetGoBeforeTheMatrixIsFreed()
{
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED, static_cast<QWidget*>(nullptr));
    wizard.show();
    // Ids are taken from the end, so A is searched first and B stays for the second search.
    wizard.GetPatternIds()->append(m_B);
    wizard.GetPatternIds()->append(m_A);
    AnswerSearch();
    wizard.GetResultFilterPage()->RunTemplateSearch();
    ResultFilterPage* page = wizard.GetResultFilterPage();
    QVERIFY(page->GetResults());
    // Validation stores A's hits and frees the matrix, but returns false because B is still
    // waiting. The test drives the page itself, so it also starts the next search itself.
    QVERIFY(!page->validatePage()); // one id left
    QVERIFY(page->GetResults() == nullptr);
    QVERIFY(page->GetHeatMap()->GetResults() == nullptr);
    QVERIFY(page->GetHeatMap()->GetPattern() == nullptr);
    // Both strips share a base class, so one loop can check that matrix, centres and pattern were
    // all let go.
    for (ThresholdStripWidget* strip :
         {static_cast<ThresholdStripWidget*>(page->GetThresholdMap()),
          static_cast<ThresholdStripWidget*>(page->GetDistribution())}) {
        QVERIFY(strip->GetModel().GetResults() == nullptr);
        QVERIFY(strip->GetModel().GetCentres() == nullptr);
        QVERIFY(strip->GetPattern() == nullptr);
        strip->resize(strip->width() + 7, strip->height());
        strip->repaint();
    }
    page->GetHeatMap()->resize(page->GetHeatMap()->width() + 7, page->GetHeatMap()->height());
    page->GetHeatMap()->repaint();
    QCOMPARE(page->GetOverlayPlots().size(), 0);
    // The next search hands new results to every view.
    AnswerSearch();
    page->RunTemplateSearch();
    QCOMPARE(page->GetPattern()->GetName(), QString("B"));
    QCOMPARE(page->GetHeatMap()->GetResults(), page->GetResults());
    QCOMPARE(page->GetDistribution()->GetModel().GetCentres(), page->GetCentres());
    QCOMPARE(page->GetThresholdMap()->GetPattern(), page->GetPattern());
    // The last id has been used, so storing B's hits now lets the wizard finish.
    QVERIFY(page->validatePage());
}

void TestTemplateWizard::missingPatternReportsTheMatcherError()
{
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED, static_cast<QWidget*>(nullptr));
    // An id that init() did not store, so the lookup yields no pattern.
    wizard.GetPatternIds()->append(m_A + 1000);
    ModalSeam::PushAnswer(QStringLiteral("Normalized Correlation"));
    ModalSeam::PushDialogHandler([](QDialog* d) {
        // No pattern: no rows to map.
        const auto* dialog = qobject_cast<AttributeMatchDialog*>(d);
        // Accepts only if the dialog has no rows. A rejection would count as a cancelled search,
        // which shows no error, and the check for one error below would fail.
        return dialog && dialog->GetRows().isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    wizard.GetResultFilterPage()->RunTemplateSearch();
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QVERIFY(ErrorReporter::Last().second.startsWith("Error:"));
    QVERIFY(wizard.GetResultFilterPage()->GetResults() == nullptr);
    // The failed search has used up the only id, so the page has nothing left to do and does not
    // hold the wizard back.
    QVERIFY(wizard.GetResultFilterPage()->validatePage());
    QCOMPARE(WizardSegments(*m_Cutp, CutSegment::RESULT).size(), 0);
}

// The combined search-and-result page that no window builds: it searches,
// shows the pattern, and hands its result on to the result filter page.
void TestTemplateWizard::combinedSearchPageHandsOn()
{
    // The pages work on this list through a pointer, so it is declared before the wizard and
    // outlives them.
    QVector<int> ids{m_A};
    QWizard wizard;
    // Built first because the search page takes a pointer to the page that receives its result.
    auto* results = new ResultFilterPage(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED, &ids, &wizard);
    auto* search = new TemplateMatcherPage(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED, &ids, results);
    wizard.setPage(2, search);
    wizard.setPage(3, results);
    AnswerSearch();
    wizard.restart();
    QCOMPARE(search->GetNameEdit()->text(), QString("A"));
    QCOMPARE(search->GetDescriptionEdit()->text(), QString("A test"));
    QCOMPARE(search->GetColorMapCombo()->count(), 4);
    QCOMPARE(search->GetColorMapCombo()->currentIndex(), 2);
    // This page starts at 75, not at the result page's usual 80; the value must travel along with
    // the result.
    QCOMPARE(search->GetSlider()->value(), 75);
    QCOMPARE(search->GetHeatMap()->GetResults(), search->GetResults());
    QCOMPARE(search->GetThresholdMap()->GetThreshold(), 0.75f);
    search->GetColorMapCombo()->setCurrentIndex(1);
    QCOMPARE(search->GetHeatMap()->GetColorMap(), 1);
    QCOMPARE(search->GetThresholdMap()->GetColorMap(), 1);

    bool plotted = false;
    ModalSeam::PushDialogHandler([&plotted](QDialog* d) {
        // The cast gives null for any other kind of dialog, so the flag is set only by a plot
        // window of the right size that holds data.
        auto* plot = dynamic_cast<OldLinePlotWidget*>(d);
        plotted = plot && d->size() == QSize(500, 300) && plot->GetData();
        return int(QDialog::Accepted);
    });
    search->viewSignal(); // one collection, one window
    QVERIFY(plotted);

    // Remembered before the step so that the pointer can show that the matrix itself moved and was
    // not copied or computed again.
    float** matrix = search->GetResults();
    wizard.next();
    QCOMPARE(wizard.currentId(), 3);
    // After the step only the result page holds the matrix. If the search page kept it too, both
    // would free it.
    QVERIFY(search->GetResults() == nullptr);
    QVERIFY(search->GetHeatMap()->GetResults() == nullptr);
    QCOMPARE(results->GetResults(), matrix);
    QCOMPARE(results->GetLowerThreshold(), 0.75f);
    QCOMPARE(results->GetHeatMap()->GetResults(), matrix);
    QCOMPARE(CentreColumns(results, 0), QList<int>(kCentresA.begin(), kCentresA.end()));
    wizard.accept();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QCOMPARE(ResultCentres(*m_Cutp), QList<int>(kCentresA.begin(), kCentresA.end()));
}

// A result replaced while the views show it: the views move to the new one
// before the old is freed, and a matrix handed over again is kept.
void TestTemplateWizard::replacingTheResultWhileViewsShowIt()
{
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(m_A, true));
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED, pattern.get());
    AnswerSearch();
    wizard.show(); // enters the result page, which searches
    ResultFilterPage* page = wizard.GetResultFilterPage();
    QVERIFY(page->GetResults());
    PaintViews(page);

    std::unique_ptr<PatternsDataObject> b(PatternsDataObject::GetPattern(m_B, true));
    // A matcher run apart from the page supplies a second, real result. Attribute "y" is column 1
    // of the data.
    TemplateMatcher matcher(m_Data.get(), b.get(), 0, 1);
    QVERIFY(matcher.Convolve({{"y", 1}}));
    // Kept as a bare pointer for the comparisons only: from the next call on, the MatchResult owns
    // the matrix and the pattern, and the test must not free them.
    float** cells = matcher.GetResults();
    page->SetResult(std::make_unique<MatchResult>(cells, matcher.GetResultRows(), matcher.GetResultColumns(),
                                                  std::move(b), QHash<QString, int>{{"y", 1}}),
                    0.8f);
    QCOMPARE(page->GetResults(), cells);
    QCOMPARE(page->GetHeatMap()->GetResults(), cells);
    QCOMPARE(page->GetThresholdMap()->GetModel().GetResults(), cells);
    // The centre points are computed anew for the new scores, so the views have to take those over
    // as well as the matrix.
    QCOMPARE(page->GetDistribution()->GetModel().GetCentres(), page->GetCentres());
    QCOMPARE(page->GetThresholdMap()->GetPattern(), page->GetPattern());
    QCOMPARE(CentreColumns(page, 0), QList<int>(kCentresB.begin(), kCentresB.end()));
    QCOMPARE(page->GetStatisticsLabel()->text(), QString("Statistics: 2 matches found"));
    PaintViews(page);

    // The same matrix and pattern handed over again stay the page's.
    page->SetResults(cells, page->GetRows(), page->GetColumns(), page->GetPattern(), 0.8f, {{"y", 1}});
    QCOMPARE(page->GetResults(), cells);
    QCOMPARE(page->GetHeatMap()->GetResults(), cells);
    QCOMPARE(CentreColumns(page, 0), QList<int>(kCentresB.begin(), kCentresB.end()));
    PaintViews(page);
    wizard.accept();
    QCOMPARE(ResultCentres(*m_Cutp), QList<int>(kCentresB.begin(), kCentresB.end()));
}

// A result taken off the page stays whole after the page and its views are
// gone; a page torn down while it shows a result clears its views first.
void TestTemplateWizard::resultOutlivesThePageAndItsViews()
{
    std::unique_ptr<MatchResult> kept;
    // The first round takes the result off the page, the second destroys the wizard while the page
    // still shows one. Neither round finishes the wizard, so no segments are stored and both
    // searches see the same data.
    for (bool takeOut : {true, false}) {
        std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(m_A, true));
        auto wizard = std::make_unique<TemplateWizard>(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED,
                                                       pattern.get());
        AnswerSearch();
        wizard->show();
        ResultFilterPage* page = wizard->GetResultFilterPage();
        PaintViews(page);
        if (takeOut) {
            // Taking the result must clear the views at once, as the page no longer decides when
            // the matrix is freed.
            kept = page->GetState()->TakeResult();
            QVERIFY(page->GetHeatMap()->GetResults() == nullptr);
            QVERIFY(page->GetThresholdMap()->GetModel().GetCentres() == nullptr);
            QCOMPARE(page->GetOverlayPlots().size(), 0);
            PaintViews(page);
        }
        // Destroyed before the pattern, which goes at the end of this round. The kept result must
        // then rely on neither of them.
        wizard.reset();
    }
    QVERIFY(kept);
    QCOMPARE(kept->GetPattern()->GetName(), QString("A"));
    // Centres, scores and pattern name are read after everything that produced them is gone, so
    // the result has to own all three.
    QCOMPARE(kept->GetCentreColumns(0), std::vector<int>(kCentresA.begin(), kCentresA.end()));
    for (int c : kCentresA) {
        QVERIFY(kept->GetCentres()[0][c]);
        QVERIFY(kept->GetScores()[0][c] >= 0.8f);
    }
}

// A hit whose rows cross a segment boundary cannot become a segment: Finish
// says how many hits became segments and how many were left out, and says
// nothing when every hit became one.
void TestTemplateWizard::hitsLeftOutAreReported_data()
{
    QTest::addColumn<bool>("boundaryInsideFirstHit");
    QTest::newRow("every hit becomes a segment") << false;
    QTest::newRow("first hit crosses a boundary") << true;
}

void TestTemplateWizard::hitsLeftOutAreReported()
{
    QFETCH(bool, boundaryInsideFirstHit);
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(m_A, true));
    TemplateWizard wizard(m_Data.get(), m_Cutp.get(), CutSegment::UNLABELED, pattern.get());
    AnswerSearch();
    wizard.show();
    ResultFilterPage* page = wizard.GetResultFilterPage();
    QVERIFY(page->GetResults());
    const QList<int> centres = CentreColumns(page, 0);
    QVERIFY(centres.size() >= 2);
    // The cut is made after the search, so the hits stay the same, but rows 380 to 420 of the
    // first one now lie in two segments.
    if (boundaryInsideFirstHit)
        m_Cutp->InsertCut(centres.first(), CutSegment::UNLABELED);
    // Counted before Finish, so that the questions of the search itself do not blur the check for
    // one message more or none.
    const int asked = ModalSeam::AskedQuestions().size();
    wizard.accept();
    const QList<ModalSeam::Asked> questions = ModalSeam::AskedQuestions();
    const int left = boundaryInsideFirstHit ? 1 : 0;
    QCOMPARE(WizardSegments(*m_Cutp, CutSegment::RESULT).size(), centres.size() - left);
    QCOMPARE(questions.size(), asked + left);
    if (boundaryInsideFirstHit) {
        QCOMPARE(questions.last().title, QString("Search Results"));
        // With three hits and one left out, the text starts "2 of 3 hits became result segments, 1
        // left out".
        QCOMPARE(questions.last().text, ResultFilterPage::HitsLeftOutText(centres.size() - 1, 1));
        QVERIFY(questions.last().text.startsWith(
            QString("%1 of %2 hits became result segments, 1 left out").arg(centres.size() - 1).arg(centres.size())));
    }
}

KELVORA_TEST_MAIN(TestTemplateWizard)
#include "tst_templatewizard.moc"
