/*
 * Drives the dead reckoning path page, its parameter form and the related dialogs as a user would,
 * and compares the results with a track built directly from the same columns. Small data sets made
 * in memory feed a page; Compute builds a track from the form, and Next turns that track into two
 * position columns and a stored parameter record. The page reads the data set, the record and the
 * head yaw collection through pointers to pointers, so a test can swap them under a living page.
 * Queued answers replace modal questions, and messages are read back from a shared error store, so
 * both are cleared before a test runs.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/progressreporter.h"
#include "DataHandler/Processor/Widgets/kmlexportdialog.h"
#include "DataHandler/Processor/Widgets/latlongdistancedialog.h"
#include "DataHandler/dataset.h"
#include "DataHandler/headyawcollection.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/constantspeedpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningcomputeparamsdialog.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningparamsform.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningpathpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/headingcorrectiondialog.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/headingoffsetdialog.h"
#include "DeadReckoningWizard/Wizard/analysisstepswizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/Wizard/drlongstep.h"
#include "DeadReckoningWizard/deadreckoningparams.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "DeadReckoningWizard/drtrackcolumns.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"
#include "Visualizers/LocationPathVis/slippymap.h"
#include "Visualizers/Pathferret/Widgets/exportpathdialog.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Several expected values follow from this count: a track started at row 4 has 20 - 4 + 2 = 18
// points, and one started at row 12 has 10. The literal fix rows 3 and 4 and gap rows 6, 7, 10 and
// 19 must stay inside it.
const int kPathRows = 20;

// A walk: speed, heading turning by 17 degrees a row, GPS columns with the
// first fix in row 3 (row 1 has a latitude only), no value between fixes
// as the wizard's GPS import leaves them.
std::unique_ptr<DataSet> PathData(int rows = kPathRows)
{
    // Columns 0 to 2 are filled on every row below, while 3 and 4 are set to NaN first so that a
    // row left alone reads as no value and not as a position at 0.0.
    std::vector<std::vector<double>> columns(5, std::vector<double>(size_t(rows), 0.0));
    columns[3].assign(size_t(rows), std::numeric_limits<double>::quiet_NaN());
    columns[4].assign(size_t(rows), std::numeric_limits<double>::quiet_NaN());
    for (int i = 0; i < rows; ++i) {
        // Row 6 as an example: pressure 6, speed 1.0 + 0.25 * 1 = 1.25, heading 102 - 180 = -78.
        // The speed repeats every five rows between 1.0 and 2.0, so a threshold inside that range
        // separates the rows.
        columns[0][size_t(i)] = double(i % 7);
        columns[1][size_t(i)] = 1.0 + 0.25 * (i % 5);
        columns[2][size_t(i)] = double((i * 17) % 360) - 180.0;
    }
    // Row 1 gets a latitude without a longitude, so a search that looks at one column alone would
    // stop here instead of at row 3.
    columns[3][1] = 12.0;
    // Nine decimals are more than the six significant digits the form shows, which lets the tests
    // tell a carried value from one read back out of the text.
    columns[3][3] = 51.123456789;
    columns[4][3] = -3.987654321;
    columns[3][4] = 52.0;
    columns[4][4] = -4.0;
    return TestSupport::MakeColumnDataSet({"Pressure", "VeDBA", "Head_Yaw_Angle", "GPS_Latitude", "GPS_Longitude"},
                                          std::move(columns));
}

// The track DRPathBuilder makes itself for the same parameters; freed by
// the caller through a TrackPath.
std::unique_ptr<TrackPath> BuilderTrack(DataSet* data, int headingOffset, double coef, int startIndex, double lat,
                                        double lon, bool thresholdOn, double threshold)
{
    // The list is handed to the track below even when the build fails, so the caller gets a track
    // object in both cases and must look at its points to see whether there are any.
    auto* points = new QList<LatLongPoint*>();
    auto* start = new LatLongPoint{lat, lon};
    // The column numbers go in as heading first (2), then speed (1), matching the layout of
    // PathData. Data passed here has to keep those two columns in place.
    DRPathBuilder builder(data, 2, 1);
    // The start point is deleted here when ComputePath returns false. After a success it is left
    // alone, because deleting it then would leave the track with a dangling first point.
    if (!builder.ComputePath(*points, DRPathBuilder::Cartesian, start, headingOffset, coef, startIndex,
                             data->GetItemCount(), thresholdOn, threshold))
        delete start;
    auto track = std::make_unique<TrackPath>();
    track->SetPoints(points);
    return track;
}

// Holds a page together with all the variables the page was given addresses of. Members are
// destroyed in reverse order of declaration, so the page, declared last, goes before the data,
// record and stacks it points at; keep it last when adding members.
struct PathPageFixture
{
    explicit PathPageFixture(int rows = kPathRows)
        : data(PathData(rows))
    {
        // The pointer has to be set before the page is filled, since initializePage reads the
        // columns through it.
        field = data.get();
        page =
            std::make_unique<DeadReckoningPathPage>(&stack, &queue, nullptr, &field, &paramsField, &headYaw, nullptr);
        // A bare page has no wizard to enter it, so the fixture makes the call itself. Tests that
        // change the data set or its sampling rate afterwards call it again to refresh the form.
        page->initializePage();
    }

    std::unique_ptr<DataSet> data;
    // Tests assign another data set here to change what the page works on without building a new
    // page. It must not be left on a local set that is destroyed before the fixture.
    DataSet* field = nullptr;
    DeadReckoningParams params;
    DeadReckoningParams* paramsField = &params;
    // Null until a test sets it; the page sees the change because it was given the address of this
    // pointer.
    HeadYawCollection* headYaw = nullptr;
    QVector<int> stack;
    QList<int> queue;
    std::unique_ptr<DeadReckoningPathPage> page;
};

// Cancels at its first report.
class CancellingReporter : public ProgressReporter
{
public:
    void Start(const QString&, qint64 maximum) override { started = maximum; }
    void Update(qint64 value) override { updates.append(value); }
    void Finish() override { ++finished; }
    // Turns true after the first Update, so work that reports and then asks stops with exactly one
    // recorded value. Before any report it answers false, which lets the pass begin.
    bool Cancelled() const override { return !updates.isEmpty(); }
    // Minus one marks that Start was not called, which a maximum of 0 could not show.
    qint64 started = -1;
    QList<qint64> updates;
    int finished = 0;
};

// Builds the expected file text in full, so the export is compared character by character, line
// ends included. The pairs hold latitude first, but KML wants longitude first, hence second before
// first in the loop; both are written with 14 decimals.
QString KmlDocument(const QList<QPair<double, double>>& points)
{
    QString text = "<kml>\n<Document>\n<name>tt_GPS.kml</name>\n<Placemark id='plot'>\n<name>ge_plot</name>\n"
                   "<visibility>1</visibility>\n<LineString id='poly_plot'>\n<extrude>0</extrude>\n"
                   "<tessellate>1</tessellate>\n<altitudeMode>clampToGround</altitudeMode>\n<coordinates>\n";
    for (const auto& p : points)
        text += QString::number(p.second, 'f', 14) + "," + QString::number(p.first, 'f', 14) + ",1.000000 \n";
    text += "</coordinates>\n</LineString>\n</Placemark>\n</Document>\n</kml>\n";
    return text;
}

} // namespace

// Qt Test calls the private slots in the order declared here and takes a slot ending in _data as
// the table for the slot of the same name. A failed QVERIFY or QCOMPARE returns from the slot at
// once, so the statements after it do not run.
class TestDRPathPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void trackColumnsLayout_data();
    void trackColumnsLayout();
    void startPositionIsTheFirstFullFix_data();
    void startPositionIsTheFirstFullFix();
    void startPositionFollowsTheStartIndex_data();
    void startPositionFollowsTheStartIndex();
    void speedCoefficientFollowsTheSpeedColumn();
    void cancelledTrackFreesItsPoints();
    void pageFillsTheFormOnEntry();
    void computeAndNextWriteTheBuilderTrack();
    void computeFitsTheMapToTheTrack();
    void startPositionIsCarriedExactly();
    void nextTwiceKeepsOneColumnPair();
    void nextCancelledWritesNothing();
    void guardsSayWhatIsMissing();
    void startIndexReachesTheLastRow();
    void kmlExportWritesTheTrack();
    void adjustOpensTheDialogsThatApply();
    void wizardRunReachesThePathPage();
    void paramsDialogRoundTripsEveryField();
    void paramsDialogStartsFromDefaults();
    void paramsDialogComputeWritesColumns();
    void headingCorrectionRewritesInPlace();
    void headingOffsetUsesTheTypedOffset();
    void exportDialogsGiveTheirFields();
    void dialogsOverNoColumnsGiveMinusOne();
    void withoutAFixComputeWaitsForATypedStart_data();
    void withoutAFixComputeWaitsForATypedStart();
    void computeSaysTheRowsItBridged();
    void nextReadsTheTypedSpeedWhole_data();
    void nextReadsTheTypedSpeedWhole();
};

// Qt Test calls this before each test function and again before each row of a table. The question
// queue and the last message are shared by all tests, so answers left behind by a failed test
// would otherwise be given to the next one.
void TestDRPathPage::init()
{
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

// The rule behind the table is that a start index must lie within 0 and the row count, and the
// track must hold at least rows - start points. Spare points at the end are allowed.
void TestDRPathPage::trackColumnsLayout_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("array");
    // Tracks held as a list of points and as one array of positions.
    for (bool array : {false, true}) {
        const char* form = array ? "array" : "list";
        // Seven points for five rows is the length ComputePath gives a Cartesian track from row 0,
        // two more than the rows need.
        QTest::addRow("start 0, Cartesian length, %s", form) << 7 << 0 << 5 << true << array;
        QTest::addRow("start 2, %s", form) << 5 << 2 << 5 << true << array;
        // A start equal to the row count is still accepted: 5 - 5 = 0 points are needed, and all
        // five rows come out without a position.
        QTest::addRow("start at the end, %s", form) << 2 << 5 << 5 << true << array;
        // Rows 1 to 4 need four points and the track has three, so the call has to refuse rather
        // than leave the last row unfilled.
        QTest::addRow("track too short, %s", form) << 3 << 1 << 5 << false << array;
        QTest::addRow("start beyond the rows, %s", form) << 9 << 6 << 5 << false << array;
        QTest::addRow("negative start, %s", form) << 9 << -1 << 5 << false << array;
    }
    // An empty array is a track of no points, as an empty list is.
    QTest::addRow("no points, array") << 0 << 0 << 0 << true << true;
}

// Gives point k the position (10 + k, -20 - k), so the value in a row tells which point was put
// there. The same expectations hold for both ways a track can store its points.
void TestDRPathPage::trackColumnsLayout()
{
    QFETCH(int, points);
    QFETCH(int, startIndex);
    QFETCH(int, rows);
    QFETCH(bool, ok);
    QFETCH(bool, array);
    TrackPath track;
    if (array) {
        std::vector<LatLongPoint> positions;
        for (int k = 0; k < points; ++k)
            positions.push_back({10.0 + k, -20.0 - k});
        track.SetPointArray(std::move(positions));
    } else {
        // The track takes over the list and its points, so neither is deleted here.
        auto* list = new QList<LatLongPoint*>();
        for (int k = 0; k < points; ++k)
            list->append(new LatLongPoint{10.0 + k, -20.0 - k});
        track.SetPoints(list);
    }
    // The single 99.0 is a marker: after a refusal it must still be there, which shows that the
    // output was not touched before the checks were done.
    std::vector<double> lat{99.0}, lon{99.0};
    QString error;
    QCOMPARE(DRTrackColumns::MakeColumns(track, startIndex, rows, &lat, &lon, &error), ok);
    if (!ok) {
        QVERIFY(error.startsWith("Error - "));
        QCOMPARE(lat, std::vector<double>{99.0});
        return;
    }
    // The columns are sized to the rows of the data and not to the points, so the two spare points
    // of the seven-point case are dropped.
    QCOMPARE(int(lat.size()), rows);
    QCOMPARE(int(lon.size()), rows);
    for (int r = 0; r < rows; ++r) {
        // Rows before the start have no position.
        if (r < startIndex) {
            QVERIFY(std::isnan(lat[size_t(r)]) && std::isnan(lon[size_t(r)]));
            continue;
        }
        // With a start of 2, row 3 holds point 1, which is 11.0 and -21.0.
        QCOMPARE(lat[size_t(r)], 10.0 + (r - startIndex));
        QCOMPARE(lon[size_t(r)], -20.0 - (r - startIndex));
    }
    // Reading the columns of an array track makes no list view.
    if (points > 0)
        QCOMPARE(track.GetPointArray() != nullptr, array);
}

// The names decide whether the columns are searched at all. The values are the same in all the
// rows of this table, so a false can come from the names alone.
void TestDRPathPage::startPositionIsTheFirstFullFix_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("latitude");
    QTest::newRow("first row with both values") << QStringList{"GPS_Latitude", "GPS_Longitude"} << true << 51.5;
    QTest::newRow("no longitude column") << QStringList{"GPS_Latitude", "Other"} << false << 0.0;
    QTest::newRow("no latitude column") << QStringList{"Other", "GPS_Longitude"} << false << 0.0;
    // Fixes under the names "GPS Import" gives them.
    QTest::newRow("columns of other names") << QStringList{"gps_lat", "gps_long"} << true << 51.5;
    // A track the program wrote is no GPS fix.
    QTest::newRow("a dead-reckoned pair only") << QStringList{"DR_Latitude", "DR_Longitude"} << false << 0.0;
    QTest::newRow("a track of the Dead Reckoning operation")
        << QStringList{"dead_reckoning_lat", "dead_reckoning_long"} << false << 0.0;
    QTest::newRow("a corrected track") << QStringList{"Corrected_Latitude_2", "Corrected_Longitude_2"} << false << 0.0;
}

void TestDRPathPage::startPositionIsTheFirstFullFix()
{
    QFETCH(QStringList, names);
    QFETCH(bool, found);
    QFETCH(double, latitude);
    // Rows between fixes: 0.0 in both (files written before), no value.
    const double none = std::numeric_limits<double>::quiet_NaN();
    // Row 0 is 0.0 in both columns and row 1 has no value, so the first fix is row 2 with 51.5 and
    // -3.25. Row 3 is a later fix that must not be taken.
    auto data = TestSupport::MakeColumnDataSet(names, {{0.0, none, 51.5, 52.0}, {0.0, none, -3.25, 1.0}});
    // Latitude and longitude start at -1.0 so that a search without a result can be seen to leave
    // them unchanged.
    double lat = -1.0, lon = -1.0;
    QCOMPARE(DRTrackColumns::FindStartPosition(data.get(), &lat, &lon), found);
    QCOMPARE(lat, found ? latitude : -1.0);
    QCOMPARE(lon, found ? -3.25 : -1.0);

    auto zeros = TestSupport::MakeColumnDataSet({"GPS_Latitude", "GPS_Longitude"}, {{0.0, 0.0}, {0.0, 0.0}});
    QVERIFY(!DRTrackColumns::FindStartPosition(zeros.get(), &lat, &lon));
    // One rule of a position: a fix on the equator or the prime meridian
    // is a fix (Geodesy::IsFix), only 0 N 0 E is none.
    auto equator = TestSupport::MakeColumnDataSet({"GPS_Latitude", "GPS_Longitude"}, {{0.0, 0.0}, {0.0, 8.0}});
    // The last argument receives the row of the fix and the one before it is the start index to
    // search from. Here row 0 is 0 N 0 E and is skipped, while row 1, at latitude 0.0 and
    // longitude 8.0, counts.
    int row = -1;
    QVERIFY(DRTrackColumns::FindStartPosition(equator.get(), &lat, &lon, 0, &row));
    QCOMPARE(row, 1);
    QCOMPARE(lat, 0.0);
    QCOMPARE(lon, 8.0);

    // A coordinate of no value is no fix either: never a start at NaN.
    auto gaps =
        TestSupport::MakeColumnDataSet({"GPS_Latitude", "GPS_Longitude"}, {{none, 50.0, 51.5}, {4.0, none, -3.25}});
    // The row is reset because the search before left 1 in it. Row 0 lacks the latitude and row 1
    // the longitude, so the two half fixes must not be joined into one and row 2 is the answer.
    row = -1;
    QVERIFY(DRTrackColumns::FindStartPosition(gaps.get(), &lat, &lon, 0, &row));
    QCOMPARE(row, 2);
    QCOMPARE(lat, 51.5);
    QCOMPARE(lon, -3.25);
}

// The order of preference is the start row itself, then the nearest fix before it, then the first
// one after it. From row 9 that gives row 4 and not the earlier fix on row 3.
void TestDRPathPage::startPositionFollowsTheStartIndex_data()
{
    // PathData's fixes lie on rows 3 and 4.
    QTest::addColumn<int>("start");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<QString>("note");
    QTest::newRow("none before: the first after")
        << 0 << 51.123456789
        << "Start position: no GPS fix at or before the start index; the first one after it, on row 3.";
    QTest::newRow("on the start row") << 4 << 52.0 << "Start position: the GPS fix on row 4, the start index.";
    QTest::newRow("the nearest before") << 9 << 52.0
                                        << "Start position: the GPS fix on row 4, the nearest before the start index.";
}

// The start position the page proposes is the fix the run starts from, and
// it moves with the start index; a position the user typed stays.
void TestDRPathPage::startPositionFollowsTheStartIndex()
{
    QFETCH(int, start);
    QFETCH(double, latitude);
    QFETCH(QString, note);
    PathPageFixture f;
    DeadReckoningParamsForm* form = f.page->GetForm();
    // A spin box sends no change signal when it is given the value it already has. Going through 5
    // first makes sure that the next line is a change for 0, 4 and 9 alike, so the proposal is
    // worked out again.
    form->GetStartIndexBox()->setValue(5);
    form->GetStartIndexBox()->setValue(start);
    QCOMPARE(form->GetStartLatitude(), latitude);
    QCOMPARE(form->GetStartNote()->text(), note);
    // Read is what Compute works from, so the proposal has to arrive there and not just in the
    // visible text.
    QCOMPARE(form->Read().startLatitude, latitude);

    form->GetStartLatitudeEdit()->setText("10.5");
    // The index moves to a row whose proposal differs: from 0 to 9 it would go from 51.123456789
    // to 52.0, and from 4 or 9 back to 0 the other way. The typed 10.5 has to survive that.
    form->GetStartIndexBox()->setValue(start == 0 ? 9 : 0);
    QCOMPARE(form->GetStartLatitude(), 10.5);
}

// "Speed Coef" proposes one sample's metres for a speed in metres per
// second, and 0.2 for VeDBA; a typed coefficient is kept when the column
// changes.
void TestDRPathPage::speedCoefficientFollowsTheSpeedColumn()
{
    PathPageFixture f;
    // At 40 samples a second, a speed of 1 m/s covers 1 / 40 = 0.025 metres in one sample. The
    // fixture has already filled the form before the rate was set, so the page is entered again.
    f.data->SetSamplingRate(40);
    f.page->initializePage();
    DeadReckoningParamsForm* form = f.page->GetForm();
    QCOMPARE(form->GetSpeedCombo()->currentText(), QString("VeDBA"));
    QCOMPARE(form->GetSpeedCoefficientBox()->value(), 0.2);
    // Item 0 is the Pressure column. Any column that is not VeDBA is enough here to bring up the
    // proposal made from the sampling rate.
    form->GetSpeedCombo()->setCurrentIndex(0);
    QCOMPARE(form->GetSpeedCoefficientBox()->value(), 0.025);
    // A spin box rounds to its number of decimals, so with two of them 0.025 could not be held.
    QVERIFY(form->GetSpeedCoefficientBox()->decimals() >= 4);
    // From here on the coefficient counts as the user's, so going back to VeDBA must not bring 0.2
    // back.
    form->GetSpeedCoefficientBox()->setValue(0.5);
    form->GetSpeedCombo()->setCurrentIndex(1);
    QCOMPARE(form->GetSpeedCoefficientBox()->value(), 0.5);
}

// Runs the same long pass twice, once cancelled at the first report and once to its end. A cancel
// gives a null track and sets WasCancelled, which is how a caller tells it from a failure.
void TestDRPathPage::cancelledTrackFreesItsPoints()
{
    // The pass reports after every 65536 rows, so the data needs well over that many to be
    // cancelled in the middle.
    auto data = PathData(200000);
    CancellingReporter progress;
    DRDataProcessor processor;
    TrackPath* track = processor.DeadReckoningTrack(data.get(), 2, 1, 0, 0.2, 10, 1.0, 2.0, false, 0.0, &progress);
    QVERIFY(!track);
    QVERIFY(processor.WasCancelled());
    // The maximum is the number of rows walked from the start index, 199990, not the row count of
    // the data.
    QCOMPARE(progress.started, qint64(200000 - 10));
    QCOMPARE(progress.updates, QList<qint64>{65536});
    // Finish has to come on the cancelled path too, or a progress display would stay open.
    QCOMPARE(progress.finished, 1);

    // Without a cancel the reporter sees the whole pass.
    class Counting : public CancellingReporter
    {
    public:
        bool Cancelled() const override { return false; }
    } counting;
    std::unique_ptr<TrackPath> whole(
        processor.DeadReckoningTrack(data.get(), 2, 1, 0, 0.2, 10, 1.0, 2.0, false, 0.0, &counting));
    // The processor is used again after a cancel, so its flag has to be reset by the new run.
    QVERIFY(whole);
    QVERIFY(!processor.WasCancelled());
    QCOMPARE(whole->GetPointCount(), 200000 - 10 + 2);
    // The three reports are 1, 2 and 3 times 65536. A fourth would need 262144 rows, more than the
    // 199990 of this pass.
    QCOMPARE(counting.updates, (QList<qint64>{65536, 131072, 196608}));
}

// Enters the same page several times over different data sets and visit histories and looks at
// what the form proposes. The combo boxes are rebuilt on entry, while a start position already in
// the form is kept when the new data offers none.
void TestDRPathPage::pageFillsTheFormOnEntry()
{
    PathPageFixture f;
    DeadReckoningParamsForm* form = f.page->GetForm();
    QCOMPARE(form->GetSpeedCombo()->count(), 5);
    QCOMPARE(form->GetSpeedCombo()->currentText(), QString("VeDBA"));
    QCOMPARE(form->GetHeadingCombo()->currentText(), QString("Head_Yaw_Angle"));
    QCOMPARE(form->GetSpeedCoefficientBox()->value(), 0.2);
    // The text has six significant digits of 51.123456789. It is for display; the exact value is
    // kept beside it and is what the run uses.
    QCOMPARE(form->GetStartLatitudeEdit()->text(), QString("51.1235"));
    QCOMPARE(form->GetStartLongitudeEdit()->text(), QString("-3.98765"));
    QVERIFY(form->GetThresholdSwitch()->isChecked());
    // Page 14 is where the wizard goes after this page, as the full wizard run further down also
    // shows.
    QCOMPARE(f.page->nextId(), 14);

    // The switch's click enables and disables the threshold.
    QTest::mouseClick(form->GetThresholdSwitch(), Qt::LeftButton);
    QVERIFY(!form->GetThresholdBox()->isEnabled());
    QTest::mouseClick(form->GetThresholdSwitch(), Qt::LeftButton);
    QVERIFY(form->GetThresholdBox()->isEnabled());

    // Without the standard columns the first item stays chosen.
    auto plain = TestSupport::MakeColumnDataSet({"a", "b"}, {{1.0}, {2.0}});
    // Both local data sets in this test replace the fixture's own through this pointer.
    f.field = plain.get();
    f.page->initializePage();
    QCOMPARE(form->GetSpeedCombo()->currentIndex(), 0);
    QCOMPARE(form->GetHeadingCombo()->currentIndex(), 0);
    QCOMPARE(form->GetStartLatitudeEdit()->text(), QString("51.1235")); // kept

    // After "Constant Speed" its column is the proposed speed, also beside
    // an older VeDBA; the coefficient takes 1 m/s at 40 Hz.
    auto constant = TestSupport::MakeColumnDataSet({"VeDBA", "Head_Yaw_Angle", "Constant_Speed"},
                                                   {{1.0, 1.0}, {0.0, 0.0}, {1.0, 1.0}});
    f.field = constant.get();
    f.page->initializePage();
    QCOMPARE(form->GetSpeedCombo()->currentText(), QString("Constant_Speed"));
    // A run whose "VeDBA Calculation" came after: its column, rewritten where
    // it stands before the older Constant_Speed, is the speed.
    const QVector<int> visited = f.stack;
    // The stack lists page ids in the order visited. Page 16 is Constant Speed and 15 the VeDBA
    // calculation; the later of the two names the proposed speed column, so 16 before 15 gives
    // VeDBA and the reverse gives Constant_Speed.
    f.stack = {2, 16, 15};
    f.page->initializePage();
    QCOMPARE(form->GetSpeedCombo()->currentText(), QString("VeDBA"));
    f.stack = {2, 15, 16};
    f.page->initializePage();
    QCOMPARE(form->GetSpeedCombo()->currentText(), QString("Constant_Speed"));
    f.stack = visited;
    f.page->initializePage();
    form->GetSpeedCoefficientBox()->setValue(0.025);
    QCOMPARE(form->GetSpeedCoefficientBox()->value(), 0.025);
    QVERIFY(form->GetSpeedCoefficientBox()->decimals() >= 4);
    // The local data sets are destroyed before the fixture, so the pointer goes back to data that
    // lives as long as the page.
    f.field = f.data.get();
}

// Follows one run from typed parameters to written columns. Compute makes the track and shows it
// without touching the data; Next then writes the columns and fills the shared record, and both
// are checked against a track built without the page.
void TestDRPathPage::computeAndNextWriteTheBuilderTrack()
{
    PathPageFixture f;
    DeadReckoningParamsForm* form = f.page->GetForm();
    // Set first because the proposed start position follows the index: row 4 gives 52.0 and -4.0,
    // and the expected track below is built with those numbers.
    form->GetStartIndexBox()->setValue(4);
    form->GetHeadingOffsetBox()->setValue(-30);
    form->GetSpeedCoefficientBox()->setValue(1.5);
    // The speeds run 1.0, 1.25, 1.5, 1.75 and 2.0, so 1.6 lies between them and not at an end,
    // where it would treat all rows alike.
    form->GetThresholdBox()->setValue(1.6);
    QTest::mouseClick(f.page->GetComputeButton(), Qt::LeftButton);
    QVERIFY2(f.page->GetTrack(), qPrintable(ErrorReporter::Last().second));
    // The map shows the page's own track object and not a copy, so replacing one without the other
    // would leave the map with an old pointer.
    QCOMPARE(f.page->GetMapView()->GetPath(0), f.page->GetTrack());
    QCOMPARE(f.page->GetTrack()->GetColor(), QColor(Qt::red));

    // Row 4, the start index, holds a fix: the run starts from it.
    QCOMPARE(form->GetStartLatitude(), 52.0);
    const std::unique_ptr<TrackPath> expected = BuilderTrack(f.data.get(), -30, 1.5, 4, 52.0, -4.0, true, 1.6);
    QCOMPARE(f.page->GetTrack()->GetPointCount(), expected->GetPointCount());
    // Sixteen rows from 4 to 19, plus two further points: 18.
    QCOMPARE(expected->GetPointCount(), kPathRows - 4 + 2);

    // QWizard calls validatePage when Next is pressed; a false keeps the user on the page.
    QVERIFY(f.page->validatePage());
    const int latAttr = f.data->GetAttributeIndex("DR_Latitude");
    const int lonAttr = f.data->GetAttributeIndex("DR_Longitude");
    // PathData has columns 0 to 4, so the new pair is appended as 5 and 6.
    QCOMPARE(latAttr, 5);
    QCOMPARE(lonAttr, 6);
    const QList<LatLongPoint*>& points = *expected->GetPoints();
    for (int r = 0; r < kPathRows; ++r) {
        // Rows before the start have no position.
        if (r < 4) {
            QVERIFY(std::isnan(f.data->GetValue(r, latAttr)) && std::isnan(f.data->GetValue(r, lonAttr)));
            continue;
        }
        // Row 4 takes point 0 and row 19 takes point 15. Points 16 and 17 have no row and are not
        // written.
        QCOMPARE(f.data->GetValue(r, latAttr), points[r - 4]->latitude);
        QCOMPARE(f.data->GetValue(r, lonAttr), points[r - 4]->longitude);
    }
    // The walk moved: the threshold held some rows, not all.
    QVERIFY(points[kPathRows - 5]->latitude != points[0]->latitude);
    // The ranges were recomputed with the new columns.
    double largest = 0.0;
    for (int r = 0; r < kPathRows; ++r)
        largest = std::max(largest, f.data->GetValue(r, latAttr));
    QCOMPARE(f.data->GetMaxValue(latAttr), largest);

    // The record becomes valid through Next. Later steps rely on that flag to tell a finished run
    // from default values.
    QVERIFY(f.params.valid);
    QCOMPARE(f.params.startIndex, 4);
    // The offset box holds whole degrees, while the record stores a double.
    QCOMPARE(f.params.headingOffset, -30.0);
    QCOMPARE(f.params.speedCoefficient, 1.5);
    QCOMPARE(f.params.speedThreshold, 1.6);
    QVERIFY(f.params.thresholdEnabled);
    QCOMPARE(f.params.speedAttribute, 1);
    QCOMPARE(f.params.headingAttribute, 2);
    QCOMPARE(f.params.startLatitude, 52.0);
    QCOMPARE(f.params.startLongitude, -4.0);
}

// A track kilometres long is shown whole after "Compute", with the zoom
// slider at the map's zoom.
void TestDRPathPage::computeFitsTheMapToTheTrack()
{
    PathPageFixture f;
    // The page needs a real size and has to be shown, because the fitted zoom depends on the width
    // and height of the map view.
    f.page->resize(1000, 760);
    f.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
    // With speeds averaging 1.5 over 20 rows, a coefficient of 99 gives a walk of up to about 20 *
    // 1.5 * 99 = 2970 metres, too long for a close zoom to show whole.
    f.page->GetForm()->GetSpeedCoefficientBox()->setValue(99.0);
    f.page->computePath();
    TrackPath* track = f.page->GetTrack();
    QVERIFY(track);
    SlippyMapPathVis* view = f.page->GetMapView();
    for (const LatLongPoint* p : *track->GetPoints()) {
        // Positions are turned into pixels of the view with the zoom chosen by Compute, so a point
        // outside the rectangle means that the track was cut off.
        const QPointF at = view->GetMap()->pixelFromLatLong(p->latitude, p->longitude);
        QVERIFY2(QRectF(0, 0, view->width(), view->height()).contains(at),
                 qPrintable(QStringLiteral("(%1, %2) at zoom %3").arg(at.x()).arg(at.y()).arg(view->GetZoom())));
    }
    QCOMPARE(f.page->GetZoomWidget()->GetSlider()->value(), view->GetZoom());
}

// The form keeps the exact proposed value beside its shortened text and compares the text when it
// is read. Text that is unchanged gives the exact value, any other text is parsed.
void TestDRPathPage::startPositionIsCarriedExactly()
{
    PathPageFixture f;
    DeadReckoningParamsForm* form = f.page->GetForm();
    f.page->computePath();
    QVERIFY(f.page->GetTrack());
    const LatLongPoint* start = f.page->GetTrack()->GetPoints()->first();
    QCOMPARE(start->latitude, 51.123456789);
    QCOMPARE(start->longitude, -3.987654321);

    // Typed text is read as typed; text that is no position is none (NaN),
    // never 0.
    form->GetStartLatitudeEdit()->setText("51.1236");
    form->GetStartLongitudeEdit()->setText("3,5");
    QCOMPARE(form->GetStartLatitude(), 51.1236);
    QVERIFY(std::isnan(form->GetStartLongitude()));
    // The exact value comes back only with the text the form showed.
    form->GetStartLongitudeEdit()->setText("-3.98765");
    QCOMPARE(form->GetStartLongitude(), -3.987654321);
}

// Pressing Next, going back and pressing Next again must replace the earlier pair. Appending a
// second one would leave two columns of the same name, and a lookup by name could find the old
// values.
void TestDRPathPage::nextTwiceKeepsOneColumnPair()
{
    PathPageFixture f;
    f.page->computePath();
    QVERIFY(f.page->validatePage());
    // A column added between the two calls shows the position of the rewrite: a remove followed by
    // an append would put the pair behind it.
    f.data->AddAttributeColumn("Later", Other, std::vector<double>(kPathRows, 1.0));
    QVERIFY(f.page->validatePage());
    const QStringList names = *f.data->GetAttributeNames();
    QCOMPARE(names.count("DR_Latitude"), 1);
    QCOMPARE(names.count("DR_Longitude"), 1);
    // Written again where the first Next put them: the later column stays behind.
    QCOMPARE(names.mid(names.size() - 3), (QStringList{"DR_Latitude", "DR_Longitude", "Later"}));
    QCOMPARE(f.data->GetAttributeCount(), names.size());
}

// Next over as many rows as run beside the window, its progress cancelled:
// no column is written and nothing is said; Next again writes the track.
void TestDRPathPage::nextCancelledWritesNothing()
{
    // A few rows over the limit make sure that the long step with its own progress is used; the 20
    // rows of the other tests would be written directly.
    PathPageFixture f(DRLongStep::kBesideRows + 10);
    f.page->computePath();
    QVERIFY(f.page->GetTrack());
    const QStringList names = *f.data->GetAttributeNames();
    ErrorReporter::Clear();
    {
        // The object cancels progresses as long as it lives. The inner braces end it before the
        // second Next, which has to run through.
        TestSupport::CancelEveryProgress cancel;
        QVERIFY(!f.page->validatePage());
        // Exactly one progress was cancelled, which shows that the refusal came from the cancel
        // and not from one of the guards.
        QCOMPARE(cancel.Cancelled(), 1);
    }
    QCOMPARE(*f.data->GetAttributeNames(), names);
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QVERIFY(f.page->validatePage());
    const int rows = f.data->GetItemCount();
    std::vector<double> latitudes, longitudes;
    QString error;
    // The expected values are made again from the page's track. The start index in the record can
    // be used here because the successful Next has just stored it.
    QVERIFY(
        DRTrackColumns::MakeColumns(*f.page->GetTrack(), f.params.startIndex, rows, &latitudes, &longitudes, &error));
    const int latitude = f.data->GetAttributeIndex("DR_Latitude");
    const int longitude = f.data->GetAttributeIndex("DR_Longitude");
    QVERIFY(latitude >= 0 && longitude >= 0);
    // Comparing the bytes asks for the very same values, and a NaN equals itself this way, which
    // it would not with ==.
    QVERIFY(std::memcmp(f.data->GetColumnData(latitude), latitudes.data(), sizeof(double) * size_t(rows)) == 0);
    QVERIFY(std::memcmp(f.data->GetColumnData(longitude), longitudes.data(), sizeof(double) * size_t(rows)) == 0);
}

// A track is tied to the data set, the row count and the start index it was computed with. When
// one of them changes, Next has to refuse, because the points would land on the wrong rows. The
// steps build on each other, so their order matters.
void TestDRPathPage::guardsSayWhatIsMissing()
{
    PathPageFixture f;
    const QStringList before = *f.data->GetAttributeNames();

    // Before the first Compute.
    f.page->exportToKML();
    QCOMPARE(ErrorReporter::Last().second, QString("Error - There is no track yet; press Compute first."));
    // The check for a track comes before the file question, so the user is not asked for a name
    // that cannot be used.
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QVERIFY(!f.page->validatePage());
    QCOMPARE(ErrorReporter::Last().second, QString("Error - There is no track yet; press Compute first."));
    QVERIFY(!f.params.valid);

    // The start index moved after Compute.
    f.page->computePath();
    QVERIFY(f.page->GetTrack());
    f.page->GetForm()->GetStartIndexBox()->setValue(3);
    QVERIFY(!f.page->validatePage());
    QVERIFY(ErrorReporter::Last().second.contains("press Compute again"));
    // Set back so that the next refusal is not caused by the 3 typed above.
    f.page->GetForm()->GetStartIndexBox()->setValue(0);

    // The data gained rows after Compute.
    const double row[5] = {0, 1, 0, 0, 0};
    f.data->AppendRow(row, 5);
    QVERIFY(!f.page->validatePage());
    QVERIFY(ErrorReporter::Last().second.contains("press Compute again"));
    QCOMPARE(*f.data->GetAttributeNames(), before);
    QVERIFY(!f.params.valid);

    // Another data set with as many rows.
    auto other = PathData();
    f.field = other.get();
    QVERIFY(!f.page->validatePage());
    QVERIFY(ErrorReporter::Last().second.contains("press Compute again"));
    QCOMPARE(other->GetAttributeCount(), 5);
    f.field = f.data.get();

    // A column removed after the page was filled: the combo no longer
    // names the column at its index.
    f.data->RemoveAttribute(QString("Pressure"));
    // Kept to show that a refused Compute leaves the earlier track on the page.
    TrackPath* shown = f.page->GetTrack();
    f.page->computePath();
    QCOMPARE(ErrorReporter::Last().second, QString("Error - Choose a speed column of the data set."));
    QCOMPARE(f.page->GetTrack(), shown);

    // A start index beyond the rows of the data as it is now.
    auto small = TestSupport::MakeColumnDataSet({"VeDBA", "Head_Yaw_Angle"}, {{1.0, 1.0}, {0.0, 0.0}});
    f.field = small.get();
    f.page->GetForm()->GetStartIndexBox()->setValue(1);
    // Taking the column out and adding it again swaps the two, VeDBA from 0 to 1. The combo boxes
    // are out of date until initializePage fills them again.
    small->RemoveAttribute(QString("VeDBA"));
    small->AddAttributeColumn("VeDBA", Other, {1.0, 1.0});
    f.page->initializePage();
    f.page->GetForm()->GetStartIndexBox()->setValue(1);
    // Two rows make 1 the highest start index. The box limits the input to rows that exist.
    QCOMPARE(f.page->GetForm()->GetStartIndexBox()->maximum(), 1);
    // The small set has no GPS columns, so the run uses the start position that the form kept from
    // the earlier data.
    f.page->computePath();
    QVERIFY(f.page->GetTrack() != shown);
    QVERIFY(f.page->validatePage());
    // Row 0 lies before the start index 1 and so has no position, even in a set of two rows.
    QVERIFY(std::isnan(small->GetValue(0, small->GetAttributeIndex("DR_Latitude"))));

    // No columns at all.
    auto empty = TestSupport::MakeColumnDataSet({}, {});
    f.field = empty.get();
    f.page->initializePage();
    f.page->computePath();
    // The check for rows comes before the one for columns, so an empty set is reported as having
    // no rows and not as missing a speed.
    QCOMPARE(ErrorReporter::Last().second, QString("Error - The data set holds no rows."));
    f.field = f.data.get();
}

void TestDRPathPage::startIndexReachesTheLastRow()
{
    // The row count is what matters, not the values: one narrow column.
    const int rows = 24000000;
    // The columns are moved into the data set because a copy would need the same memory a second
    // time.
    std::vector<std::vector<double>> columns(2, std::vector<double>(size_t(rows), 0.0));
    auto data = TestSupport::MakeColumnDataSet({"VeDBA", "Head_Yaw_Angle"}, std::move(columns));
    DeadReckoningParamsForm form;
    form.SetColumns(data.get());
    QCOMPARE(form.GetStartIndexBox()->maximum(), rows - 1);
    form.GetStartIndexBox()->setValue(rows - 1);
    QCOMPARE(form.GetStartIndexBox()->value(), rows - 1);
    // No fix in the data: the run starts where the user says.
    form.GetStartLatitudeEdit()->setText("51.5");
    form.GetStartLongitudeEdit()->setText("-3.2");
    QString error;
    // Check does the validation without building a track, which keeps the test quick at this size.
    QVERIFY2(form.Check(data.get(), &error), qPrintable(error));
}

void TestDRPathPage::kmlExportWritesTheTrack()
{
    PathPageFixture f;
    // Twenty rows from row 12 give 8 + 2 = 10 points, a number that does not divide by the step of
    // 3 used below.
    f.page->GetForm()->GetStartIndexBox()->setValue(12);
    f.page->computePath();
    QVERIFY(f.page->GetTrack());
    // A reference into the page's current track, good until the next Compute. Nothing below
    // computes again.
    const QList<LatLongPoint*>& points = *f.page->GetTrack()->GetPoints();
    QCOMPARE(points.size(), 10);

    QTemporaryDir dir;
    const QString file = dir.filePath("track.KML");
    // Answers are taken in the order pushed, so the file name has to come before the step, as the
    // page asks for them in that order.
    ModalSeam::PushAnswer(file);
    ModalSeam::PushAnswer(3);
    QTest::mouseClick(f.page->GetKmlButton(), Qt::LeftButton);
    QList<QPair<double, double>> written;
    // A step of 3 over ten points writes points 0, 3, 6 and 9.
    for (int k = 0; k < points.size(); k += 3)
        written.append({points[k]->latitude, points[k]->longitude});
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(in.readAll()), KmlDocument(written));
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].title, QString("Export Path"));
    QCOMPARE(asked[1].title, QString("Sampling Rate"));

    // A cancelled step writes every point.
    ModalSeam::PushAnswer(file);
    // The cancel answers the second question. Cancelling the step still exports, with a step of
    // one, while cancelling the file name does not.
    ModalSeam::PushCancel();
    f.page->exportToKML();
    written.clear();
    for (const LatLongPoint* p : points)
        written.append({p->latitude, p->longitude});
    // The QFile is still open from the first read, and open fails on an open file, so it is closed
    // before the rewritten file is read.
    in.close();
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(in.readAll()), KmlDocument(written));

    // A cancelled file dialog writes nothing; an unwritable file is reported.
    ModalSeam::PushCancel();
    f.page->exportToKML();
    // No answer is left, so the cancel was really taken by the file question.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    ErrorReporter::Clear();
    // The folder does not exist inside the temporary directory, so the file cannot be created
    // whatever rights the test runs with.
    ModalSeam::PushAnswer(dir.filePath("missing/track.KML"));
    ModalSeam::PushAnswer(1);
    f.page->exportToKML();
    QCOMPARE(ErrorReporter::Last().first, QString("Error writing file"));
    QVERIFY(!QFile::exists(dir.filePath("missing/track.KML")));
}

// The dialogs on offer depend on the data: corrected compass columns open the heading correction,
// and a pitch and roll in the head yaw collection add the heading offset. The cases are built up
// in turn on one page.
void TestDRPathPage::adjustOpensTheDialogsThatApply()
{
    PathPageFixture f;
    f.page->adjustCallibration();
    QVERIFY(f.page->GetOpenDialogs().isEmpty());
    QVERIFY(ErrorReporter::Last().second.contains("Comp_X_ErrorCor"));

    // The corrected compass: the heading correction dialog; its Compute
    // redraws the track from the rewritten heading.
    const int n = kPathRows;
    // A sensor lying level, with all of its acceleration on the z axis, and a compass vector that
    // turns by 0.3 radians a row on a unit circle. That heading differs from the one in PathData,
    // so the redrawn track must end elsewhere.
    std::vector<double> ax(n), ay(n), az(n), cx(n), cy(n), cz(n);
    for (int i = 0; i < n; ++i) {
        ax[size_t(i)] = 0.0;
        ay[size_t(i)] = 0.0;
        az[size_t(i)] = 1.0;
        const double t = i * 0.3;
        cx[size_t(i)] = std::cos(t);
        cy[size_t(i)] = std::sin(t);
        cz[size_t(i)] = 0.0;
    }
    f.data->AddAttributeColumn("Acc_X_Cor", Other, std::move(ax));
    f.data->AddAttributeColumn("Acc_Y_Cor", Other, std::move(ay));
    f.data->AddAttributeColumn("Acc_Z_Cor", Other, std::move(az));
    f.data->AddAttributeColumn("Comp_X_ErrorCor", Other, std::move(cx));
    f.data->AddAttributeColumn("Comp_Y_ErrorCor", Other, std::move(cy));
    f.data->AddAttributeColumn("Comp_Z_ErrorCor", Other, std::move(cz));
    f.page->computePath();
    QVERIFY(f.page->GetTrack());
    // The number is copied out because the click below replaces the track, and a reference into
    // the old one could not be read afterwards.
    const double lastBefore = f.page->GetTrack()->GetPoints()->last()->latitude;
    f.page->adjustCallibration();
    QCOMPARE(f.page->GetOpenDialogs().size(), 1);
    auto* dialog = qobject_cast<HeadingCorrectionDialog*>(f.page->GetOpenDialogs().first());
    QVERIFY(dialog);
    TrackPath* before = f.page->GetTrack();
    // Clicking Compute rewrites the heading column and signals the page, which then builds a new
    // track on its own without its Compute being pressed.
    QTest::mouseClick(dialog->GetComputeButton(), Qt::LeftButton);
    QVERIFY(f.page->GetTrack() != before);
    QVERIFY(f.page->GetTrack()->GetPoints()->last()->latitude != lastBefore);

    // The head yaw pitch and roll: the offset dialog too.
    HeadYawCollection collection;
    std::vector<double> zeros(size_t(n), 0.0);
    collection.SetPitch(zeros.data());
    collection.SetRoll(zeros.data());
    f.headYaw = &collection;
    f.page->adjustCallibration();
    // A further call adds to the dialogs already open: one from before and two new ones, with the
    // offset dialog at position 1.
    QCOMPARE(f.page->GetOpenDialogs().size(), 3);
    QVERIFY(qobject_cast<HeadingOffsetDialog*>(f.page->GetOpenDialogs()[1]));
    // The page closes them when it goes.
    QPointer<QDialog> open = f.page->GetOpenDialogs()[1];
    // The page goes before the local collection, which its dialog works with and which is
    // destroyed ahead of the fixture.
    f.page.reset();
    QVERIFY(!open);
}

// Runs the real wizard from the choice of steps to the page after the path, so the page ids, the
// order of the steps and the shared record are checked together.
void TestDRPathPage::wizardRunReachesThePathPage()
{
    auto data = PathData();
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.restart();
    auto* steps = qobject_cast<AnalysisStepsWizardPage*>(wizard.currentPage());
    QVERIFY(steps);
    QAbstractButton* drBox = steps->GetChoice("Dead Reckoning");
    QVERIFY(drBox->isEnabled());
    // Alignment is switched off and Constant Speed on, so the route goes over page 16 straight to
    // the path page, 18.
    steps->GetChoice("Alignment")->setChecked(false);
    steps->GetChoice("Constant Speed")->setChecked(true);
    drBox->setChecked(true);
    wizard.next();
    QCOMPARE(wizard.currentId(), 16);
    wizard.next();
    QCOMPARE(wizard.currentId(), 18);
    auto* page = qobject_cast<DeadReckoningPathPage*>(wizard.currentPage());
    QVERIFY(page);
    // No track has been computed yet, so validatePage refuses and the wizard stays on 18. The same
    // call succeeds after Compute.
    wizard.next();
    QCOMPARE(wizard.currentId(), 18);
    page->computePath();
    wizard.next();
    QCOMPARE(wizard.currentId(), 14);
    QVERIFY(data->GetAttributeIndex("DR_Latitude") >= 0);
    QVERIFY((*wizard.GetParamsField())->valid);
}

// Gives the record values that differ from the proposals, opens the dialog on it and reads the
// form back. A field that is not copied in one direction shows up as a proposal in place of the
// given value.
void TestDRPathPage::paramsDialogRoundTripsEveryField()
{
    auto data = PathData();
    DataSet* field = data.get();
    DeadReckoningParams params;
    // The flag makes the dialog take its values from the record. Without it the form would start
    // from the proposals.
    params.valid = true;
    params.startLatitude = -33.123456789012;
    params.startLongitude = 151.98765432101;
    params.thresholdEnabled = false;
    params.speedThreshold = 0.75;
    // The box holds whole degrees and the fraction is cut off, not rounded: -12.7 becomes -12 and
    // not -13.
    params.headingOffset = -12.7;
    params.speedCoefficient = 3.25;
    // Neither the proposed speed nor heading, and columns with a value on
    // every row (the GPS columns have none between fixes).
    params.speedAttribute = 2;
    params.headingAttribute = 0;
    params.startIndex = 6;
    DeadReckoningParams* paramsField = &params;
    DeadReckoningComputeParamsDialog dialog(&field, &paramsField);
    QCOMPARE(dialog.windowTitle(), QString("Dead Reckoning Parameters"));
    DeadReckoningParamsForm* form = dialog.GetForm();
    QCOMPARE(form->GetHeadingOffsetBox()->value(), -12);
    QCOMPARE(form->GetStartLatitudeEdit()->text(), QString("-33.1235"));
    // The form's threshold stays enabled: only a click changes that.
    QVERIFY(form->GetThresholdBox()->isEnabled());

    DeadReckoningParams expected = params;
    expected.headingOffset = -12.0;
    // Read describes what is typed and does not claim a finished run, so the flag comes back false
    // although the record has it set.
    expected.valid = false;
    const DeadReckoningParams read = form->Read();
    QCOMPARE(read.startLatitude, expected.startLatitude);
    QCOMPARE(read.startLongitude, expected.startLongitude);
    QCOMPARE(read.thresholdEnabled, expected.thresholdEnabled);
    QCOMPARE(read.valid, false);
    QCOMPARE(read.speedThreshold, expected.speedThreshold);
    QCOMPARE(read.headingOffset, expected.headingOffset);
    QCOMPARE(read.speedCoefficient, expected.speedCoefficient);
    QCOMPARE(read.speedAttribute, expected.speedAttribute);
    QCOMPARE(read.headingAttribute, expected.headingAttribute);
    QCOMPARE(read.startIndex, expected.startIndex);

    // Compute stores the form back; the valid flag keeps its value.
    QSignalSpy computed(&dialog, &DeadReckoningComputeParamsDialog::newPathComputed);
    // Cleared so that a Compute that set the flag would be noticed.
    params.valid = false;
    QTest::mouseClick(dialog.GetComputeButton(), Qt::LeftButton);
    QCOMPARE(computed.count(), 1);
    QVERIFY(!params.valid);
    QCOMPARE(params.headingOffset, -12.0);
    QCOMPARE(params.startLatitude, -33.123456789012);
    // The record gets the full decimals back although the form shows a shortened text.
    QCOMPARE(params.startLongitude, 151.98765432101);
    QCOMPARE(params.headingAttribute, 0);
}

// A record that is not valid is ignored as a whole, and the dialog falls back to the proposals
// made from the data.
void TestDRPathPage::paramsDialogStartsFromDefaults()
{
    auto data = PathData();
    DataSet* field = data.get();
    DeadReckoningParams params; // not valid
    // A value that would show if the dialog read the record in spite of the flag.
    params.speedCoefficient = 9.0;
    DeadReckoningParams* paramsField = &params;
    DeadReckoningComputeParamsDialog dialog(&field, &paramsField);
    DeadReckoningParamsForm* form = dialog.GetForm();
    QCOMPARE(form->GetSpeedCombo()->currentText(), QString("VeDBA"));
    QCOMPARE(form->GetHeadingCombo()->currentText(), QString("Head_Yaw_Angle"));
    QCOMPARE(form->GetSpeedCoefficientBox()->value(), 0.2);
    QCOMPARE(form->GetStartLatitude(), 51.123456789);

    // A latitude column without a longitude column is no source of a fix. Both fields stay empty
    // instead of showing the 5.0 alone.
    auto noGps = TestSupport::MakeColumnDataSet({"VeDBA", "GPS_Latitude"}, {{1.0}, {5.0}});
    DataSet* noGpsField = noGps.get();
    DeadReckoningComputeParamsDialog bare(&noGpsField, &paramsField);
    QVERIFY(bare.GetForm()->GetStartLatitudeEdit()->text().isEmpty());
    QVERIFY(bare.GetForm()->GetStartLongitudeEdit()->text().isEmpty());
}

// Compute in this dialog writes the columns directly, where the page leaves that to Next.
void TestDRPathPage::paramsDialogComputeWritesColumns()
{
    auto data = PathData();
    DataSet* field = data.get();
    DeadReckoningParams params;
    DeadReckoningParams* paramsField = &params;
    DeadReckoningComputeParamsDialog dialog(&field, &paramsField);
    dialog.GetForm()->GetStartIndexBox()->setValue(0);
    dialog.GetForm()->GetThresholdSwitch()->setChecked(false);
    dialog.computePath();
    // Built after the dialog has added its columns. They are appended at the end, so heading and
    // speed are still columns 2 and 1.
    const std::unique_ptr<TrackPath> expected =
        BuilderTrack(data.get(), 0, 0.2, 0, 51.123456789, -3.987654321, false, 0.0);
    const QStringList names = *data->GetAttributeNames();
    QCOMPARE(names.mid(names.size() - 2), (QStringList{"DR_Latitude", "DR_Longitude"}));
    // With a start index of 0, row r holds point r and no row is left without a position.
    for (int r = 0; r < kPathRows; ++r) {
        QCOMPARE(data->GetValue(r, 5), expected->GetPoints()->at(r)->latitude);
        QCOMPARE(data->GetValue(r, 6), expected->GetPoints()->at(r)->longitude);
    }
    QCOMPARE(data->GetValue(0, 5), 51.123456789);

    // A refusal changes neither the data nor the record.
    const quint64 revision = data->GetRevision();
    // The columns move down by one and the open form still has the old positions, which makes the
    // next Compute refuse.
    data->RemoveAttribute(QString("Pressure"));
    const quint64 removed = data->GetRevision();
    QVERIFY(removed != revision);
    const DeadReckoningParams kept = params;
    QSignalSpy computed(&dialog, &DeadReckoningComputeParamsDialog::newPathComputed);
    dialog.computePath();
    QCOMPARE(computed.count(), 0);
    QCOMPARE(data->GetRevision(), removed);
    QCOMPARE(params.speedAttribute, kept.speedAttribute);
    QVERIFY(ErrorReporter::Last().second.startsWith("Error - "));
}

// The corrected heading replaces the values of the existing column, so the parameters that refer
// to it by number stay right.
void TestDRPathPage::headingCorrectionRewritesInPlace()
{
    auto data = PathData();
    // Without the corrected columns the dialog can be opened, but its Compute has to refuse with a
    // message, no signal and no change to the data.
    HeadingCorrectionDialog missing(data.get());
    QSignalSpy missingSpy(&missing, &HeadingCorrectionDialog::newCallibration);
    const quint64 revision = data->GetRevision();
    missing.computePath();
    QCOMPARE(missingSpy.count(), 0);
    QCOMPARE(data->GetRevision(), revision);
    QVERIFY(ErrorReporter::Last().second.startsWith("Error - "));

    const int n = kPathRows;
    const char* names[6] = {"Acc_X_Cor",       "Acc_Y_Cor",       "Acc_Z_Cor",
                            "Comp_X_ErrorCor", "Comp_Y_ErrorCor", "Comp_Z_ErrorCor"};
    // Columns 2, 3 and 4 of the six are the acceleration on z and the compass on x and y. The
    // others are zero, which gives a level sensor turning by 0.2 radians a row.
    for (int c = 0; c < 6; ++c) {
        std::vector<double> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            values[size_t(i)] = c == 2 ? 1.0 : c == 3 ? std::cos(i * 0.2) : c == 4 ? std::sin(i * 0.2) : 0.0;
        data->AddAttributeColumn(names[c], Other, std::move(values));
    }
    HeadingCorrectionDialog dialog(data.get());
    dialog.GetYawOffsetBox()->setValue(10.0);
    dialog.GetPitchOffsetBox()->setValue(2.0);
    QSignalSpy spy(&dialog, &HeadingCorrectionDialog::newCallibration);
    dialog.computePath();
    QCOMPARE(spy.count(), 1);
    DRDataProcessor processor;
    // Pitch comes first and yaw third in this call. It is made after the dialog has rewritten the
    // heading, which is harmless because the result comes from the acceleration and compass
    // columns.
    std::unique_ptr<double[]> expected(processor.CorrectedHeading(data.get(), 2.0, 0.0, 10.0, 0));
    QVERIFY(expected);
    QCOMPARE(data->GetAttributeIndex("Head_Yaw_Angle"), 2);
    for (int i = 0; i < n; ++i)
        QCOMPARE(data->GetValue(i, 2), expected[size_t(i)]);
    // A second press with the same offsets gives the same column.
    dialog.computePath();
    for (int i = 0; i < n; ++i)
        QCOMPARE(data->GetValue(i, 2), expected[size_t(i)]);
}

// Checks that the offset typed in the dialog reaches the calibration, the corrected samples and
// the heading column, and what happens when pitch and roll are missing or one component is zero.
void TestDRPathPage::headingOffsetUsesTheTypedOffset()
{
    auto data = PathData();
    const int n = kPathRows;
    for (const char* name : {"Mag_X", "Mag_Y", "Mag_Z"}) {
        // Character 4 of the name is the axis letter. The samples lie on a circle of radius 1
        // centred on 0.3 and -0.2 at height 0.1, which is the offset typed below.
        std::vector<double> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            values[size_t(i)] = name[4] == 'X'   ? 0.3 + std::cos(i * 0.25)
                                : name[4] == 'Y' ? -0.2 + std::sin(i * 0.25)
                                                 : 0.1;
        data->AddAttributeColumn(name, Other, std::move(values));
    }
    HeadYawCollection collection;
    // PathData has five columns, so the three added above are 5, 6 and 7.
    collection.SetCompassAttributes(5, 6, 7);
    collection.GetCalibration()->SetOffset(0.5, 3.0, -0.25);
    HeadingOffsetDialog refused(&collection, data.get());
    QCOMPARE(refused.GetXOffsetBox()->value(), 0.5);
    QCOMPARE(refused.GetYOffsetBox()->value(), 2.0); // clamped to the range
    refused.recomputePath();
    QCOMPARE(ErrorReporter::Last().second, QString("Error - The head yaw calibration holds no pitch and roll."));
    // A refusal makes no corrected samples, so a caller has to expect null here.
    QVERIFY(!refused.GetCorrectedX());

    std::vector<double> pitch(size_t(n), 0.0), roll(size_t(n), 0.0);
    collection.SetPitch(pitch.data());
    collection.SetRoll(roll.data());
    HeadingOffsetDialog dialog(&collection, data.get());
    dialog.GetXOffsetBox()->setValue(0.3);
    dialog.GetYOffsetBox()->setValue(-0.2);
    dialog.GetZOffsetBox()->setValue(0.1);
    QSignalSpy spy(&dialog, &HeadingOffsetDialog::newCallibration);
    QTest::mouseClick(dialog.GetAdjustButton(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    double x = 0, y = 0, z = 0;
    collection.GetCalibration()->GetOffset(x, y, z);
    QCOMPARE(x, 0.3);
    QCOMPARE(y, -0.2);
    QCOMPARE(z, 0.1);
    QCOMPARE(dialog.GetCorrectedCount(), n);
    for (int i = 0; i < n; ++i) {
        // The correction subtracts the offset from the raw sample; for y that is minus -0.2, hence
        // the plus in the next line.
        QCOMPARE(dialog.GetCorrectedX()[i], data->GetValue(i, 5) - 0.3);
        QCOMPARE(dialog.GetCorrectedY()[i], data->GetValue(i, 6) + 0.2);
        QCOMPARE(dialog.GetCorrectedZ()[i], data->GetValue(i, 7) - 0.1);
    }
    DRDataProcessor processor;
    // Computed after the click, because the call reads the offset from the collection and the
    // dialog has to have stored it there first.
    std::unique_ptr<double[]> expected(processor.Heading(pitch.data(), roll.data(), data.get(), &collection, false));
    QVERIFY(expected);
    for (int i = 0; i < n; ++i)
        QCOMPARE(data->GetValue(i, 2), expected[size_t(i)]);
    // The circle centred on the offset: the heading turns with the samples.
    QVERIFY(std::abs(data->GetValue(1, 2) - data->GetValue(0, 2)) > 1.0);
    QVERIFY(dialog.GetNoteLabel()->text().isEmpty());

    // A zero component: the heading derives the offset from the ranges and
    // the dialog says so, showing the offset that was used.
    collection.GetCalibration()->SetFlatRange(0, 10);
    collection.GetCalibration()->SetSideRange(10, 20);
    dialog.GetZOffsetBox()->setValue(0.0);
    dialog.recomputePath();
    QCOMPARE(spy.count(), 2);
    QVERIFY(dialog.GetNoteLabel()->text().contains("zero component"));
    collection.GetCalibration()->GetOffset(x, y, z);
    // Either z is no longer zero or x is no longer the typed 0.3. One of the two is enough to show
    // that the typed offset was replaced.
    QVERIFY(z != 0.0 || x != 0.3);
    // The box holds two decimals, so the derived offset is rounded the same way before it is
    // compared.
    QCOMPARE(dialog.GetXOffsetBox()->value(), std::round(x * 100.0) / 100.0);
}

void TestDRPathPage::exportDialogsGiveTheirFields()
{
    ExportPathDialog path;
    QCOMPARE(path.GetExportOptionCombo()->count(), 2);
    QCOMPARE(path.GetExportOptionCombo()->itemText(1), QString("Native Lat/Long"));
    path.GetExportOptionCombo()->setCurrentIndex(1);
    // A decimal comma spoils the latitude, and then the longitude is NaN as well although its own
    // text is good: the two are read as one position or not at all.
    path.GetLatitudeEdit()->setText("51,5");
    path.GetLongitudeEdit()->setText("-3.25");
    // Both values lie outside their boxes and are clamped to the lower ends, -4.0 and -360.
    path.GetSpeedCoefficientBox()->setValue(-5.0);
    path.GetHeadingOffsetBox()->setValue(-400);
    QCOMPARE(path.GetExportOption(), 1);
    QVERIFY(std::isnan(path.GetLatitude())); // no position: never 0
    QVERIFY(std::isnan(path.GetLongitude()));
    path.GetLatitudeEdit()->setText("51.5");
    QCOMPARE(path.GetLatitude(), 51.5);
    QCOMPARE(path.GetLongitude(), -3.25);
    QCOMPARE(path.GetSpeedCoefficient(), -4.0);
    QCOMPARE(path.GetHeadingOffset(), -360);

    auto data = PathData();
    KMLExportDialog kml(data.get());
    QCOMPARE(kml.windowTitle(), QString("KML Export Dialog"));
    QVERIFY(!kml.GetFileEdit()->isEnabled());
    QCOMPARE(kml.GetSamplingRate(), 5);
    // Zero is raised to 1, the smallest step, since a step of 0 would not advance through the
    // rows.
    kml.GetSamplingRateBox()->setValue(0);
    QCOMPARE(kml.GetSamplingRate(), 1);
    ModalSeam::PushAnswer(QString("/tmp/out.KML"));
    QTest::mouseClick(kml.GetBrowseButton(), Qt::LeftButton);
    QCOMPARE(kml.GetFilePath(), QString("/tmp/out.KML"));
    // Cancelling clears the path chosen before, so a caller that finds it empty knows that there
    // is no file to write.
    ModalSeam::PushCancel();
    kml.exportFile();
    QCOMPARE(kml.GetFilePath(), QString());
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("Export Path"));
    kml.GetLatitudeCombo()->setCurrentIndex(3);
    kml.GetLongitudeCombo()->setCurrentIndex(4);
    QCOMPARE(kml.GetLatitudeAttribute(), 3);
    QCOMPARE(kml.GetLongitudeAttribute(), 4);

    LatLongDistanceDialog distance(data.get());
    QCOMPARE(distance.windowTitle(), QString("Distance and Speed Dialog"));
    // The combos get 4, 3, 2, 1 and 0. With five different values, an accessor that reads the
    // wrong combo is noticed.
    for (int i = 0; i < 5; ++i)
        distance.GetCombo(i)->setCurrentIndex(4 - i);
    QCOMPARE(distance.GetGPSLatitudeAttribute(), 4);
    QCOMPARE(distance.GetGPSLongitudeAttribute(), 3);
    QCOMPARE(distance.GetDRLatitudeAttribute(), 2);
    QCOMPARE(distance.GetDRLongitudeAttribute(), 1);
    QCOMPARE(distance.GetSpeedAttribute(), 0);

    // "Export", "Compute": accept; "Cancel": reject.
    const QList<QPushButton*> buttons = kml.findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->text() == "Compute")
            button->click();
    }
    QCOMPARE(kml.result(), int(QDialog::Accepted));
}

// An index of -1 says that there is no column to choose. It has to hold for a data set without
// columns and for a null pointer alike.
void TestDRPathPage::dialogsOverNoColumnsGiveMinusOne()
{
    auto empty = TestSupport::MakeColumnDataSet({}, {});
    KMLExportDialog kml(empty.get());
    QCOMPARE(kml.GetLatitudeAttribute(), -1);
    QCOMPARE(kml.GetLongitudeAttribute(), -1);
    LatLongDistanceDialog distance(nullptr);
    QCOMPARE(distance.GetSpeedAttribute(), -1);
    DataSet* field = empty.get();
    DeadReckoningParams params;
    DeadReckoningParams* paramsField = &params;
    DeadReckoningComputeParamsDialog dialog(&field, &paramsField);
    dialog.computePath();
    QCOMPARE(ErrorReporter::Last().second, QString("Error - The data set holds no rows."));
    QCOMPARE(empty->GetAttributeCount(), 0);
}

// The column called between is the value that fills the GPS columns. The note depends on whether
// the names are recognised as a GPS pair, and it repeats the names found in the data.
void TestDRPathPage::withoutAFixComputeWaitsForATypedStart_data()
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<double>("between");
    QTest::addColumn<QString>("note");
    QTest::newRow("no GPS columns")
        << QStringList{"VeDBA", "Head_Yaw_Angle"} << none
        << "No columns are named as a GPS latitude and longitude (such as \"GPS_Latitude\" and \"GPS_Longitude\"), "
           "so none is read for a start position: type the start position.";
    // Fixes under names that do not say so: the note says what is missing.
    QTest::newRow("fixes in columns named y and x")
        << QStringList{"VeDBA", "Head_Yaw_Angle", "y", "x"} << 51.5
        << "No columns are named as a GPS latitude and longitude (such as \"GPS_Latitude\" and \"GPS_Longitude\"), "
           "so none is read for a start position: type the start position.";
    QTest::newRow("GPS columns of no value between fixes")
        << QStringList{"VeDBA", "Head_Yaw_Angle", "GPS_Latitude", "GPS_Longitude"} << none
        << "No GPS fix in the data (no row whose \"GPS_Latitude\" and \"GPS_Longitude\" hold a position): type the "
           "start position.";
    // Files written before held 0.0 between fixes: still no fix.
    QTest::newRow("GPS columns of 0.0 between fixes")
        << QStringList{"VeDBA", "Head_Yaw_Angle", "GPS_Latitude", "GPS_Longitude"} << 0.0
        << "No GPS fix in the data (no row whose \"GPS_Latitude\" and \"GPS_Longitude\" hold a position): type the "
           "start position.";
    // The page says what it looked in: the columns of the names they hold.
    QTest::newRow("fix columns of other names")
        << QStringList{"VeDBA", "Head_Yaw_Angle", "gps_lat", "gps_long"} << none
        << "No GPS fix in the data (no row whose \"gps_lat\" and \"gps_long\" hold a position): type the start "
           "position.";
}

// Data without a fix never sets the track off from 0 N 0 E: the page says
// that there is no fix, and Compute refuses until a position is typed.
void TestDRPathPage::withoutAFixComputeWaitsForATypedStart()
{
    QFETCH(QStringList, names);
    QFETCH(double, between);
    QFETCH(QString, note);
    // All columns start with the fill value over six rows; speed and heading are then overwritten.
    // In the y and x case this makes every row a full position of 51.5 and 51.5, and the names
    // alone keep it from being used.
    std::vector<std::vector<double>> columns(size_t(names.size()), std::vector<double>(6, between));
    columns[0].assign(6, 1.0);
    columns[1].assign(6, 0.0);
    // One latitude without its longitude is no fix (where 0.0 stands
    // between fixes, 51 N 0 E would be one on the prime meridian).
    if (names.size() > 2 && std::isnan(between))
        columns[2][3] = 51.0;
    auto data = TestSupport::MakeColumnDataSet(names, std::move(columns));
    DataSet* field = data.get();
    DeadReckoningParams params;
    DeadReckoningParams* paramsField = &params;
    HeadYawCollection* headYaw = nullptr;
    QVector<int> stack;
    QList<int> queue;
    DeadReckoningPathPage page(&stack, &queue, nullptr, &field, &paramsField, &headYaw, nullptr);
    page.initializePage();
    DeadReckoningParamsForm* form = page.GetForm();
    QCOMPARE(form->GetStartNote()->text(), note);
    // The text can also be had without a form, and both ways must give the same wording.
    QCOMPARE(DeadReckoningParamsForm::NoFixText(data.get()), note);
    QVERIFY(form->GetStartLatitudeEdit()->text().isEmpty());

    QTest::mouseClick(page.GetComputeButton(), Qt::LeftButton);
    QVERIFY(!page.GetTrack());
    QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Error"), DeadReckoningParamsForm::NoStartText(data.get())));
    const bool named = names.contains("GPS_Latitude") || names.contains("gps_lat");
    QVERIFY(ErrorReporter::Last().second.startsWith(
        named ? "Error - Type the start latitude and longitude: no GPS fix in the data"
              : "Error - Type the start latitude and longitude: no columns are named as a GPS latitude"));
    // Data without recognised names must not be told that it has no fix, because its positions
    // were not looked at.
    QVERIFY(!form->GetStartNote()->text().startsWith("No GPS fix in the data") || named);
    // A decimal comma, or a latitude past the pole, is no position either.
    for (const char* latitude : {"51,5", "91"}) {
        form->GetStartLatitudeEdit()->setText(latitude);
        // The longitude is good in both rounds, so the message has to name the latitude.
        form->GetStartLongitudeEdit()->setText("-3.2");
        QTest::mouseClick(page.GetComputeButton(), Qt::LeftButton);
        QVERIFY(!page.GetTrack());
        QVERIFY2(
            ErrorReporter::Last().second.startsWith(QString("Error - Invalid Start Latitude \"%1\"").arg(latitude)),
            qPrintable(ErrorReporter::Last().second));
    }
    // The longitude typed in the loop is still there, so correcting the latitude completes the
    // position.
    form->GetStartLatitudeEdit()->setText("51.5");
    QTest::mouseClick(page.GetComputeButton(), Qt::LeftButton);
    QVERIFY(page.GetTrack());
    QCOMPARE(page.GetTrack()->GetPoints()->first()->latitude, 51.5);
    QCOMPARE(page.GetTrack()->GetPoints()->first()->longitude, -3.2);
}

// A heading and a speed with missing samples: "Compute" on the page and in
// the parameters dialog makes the track of the held values to its end and
// says under the buttons how many rows it bridged; Next writes a position
// on every row from the start index on.
void TestDRPathPage::computeSaysTheRowsItBridged()
{
    PathPageFixture f;
    const double none = std::numeric_limits<double>::quiet_NaN();
    // Copies of the columns, since the changed values are written back through SetColumnValues.
    std::vector<double> heading(f.data->GetColumnData(2), f.data->GetColumnData(2) + kPathRows);
    std::vector<double> speed(f.data->GetColumnData(1), f.data->GetColumnData(1) + kPathRows);
    // The gaps are rows 6 and 7 in the heading and rows 10 and 19 in the speed. They do not
    // overlap, which gives the 4 in the expected text.
    heading[6] = heading[7] = none;
    speed[10] = none;
    // A gap on the last row has no later value to join up with, so the track reaches its end just
    // by holding the last one.
    speed[kPathRows - 1] = none;
    QVERIFY(f.data->SetColumnValues(2, heading.data(), kPathRows));
    QVERIFY(f.data->SetColumnValues(1, speed.data(), kPathRows));
    DeadReckoningParamsForm* form = f.page->GetForm();
    QVERIFY(form->GetResultNote()->text().isEmpty());
    // With the threshold off, no row stands still because of its speed, so a track that stops can
    // be put down to the gaps.
    form->GetThresholdSwitch()->setChecked(false);
    f.page->computePath();
    QVERIFY2(f.page->GetTrack(), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(form->GetResultNote()->text(), DRPathBuilder::BridgedText(4));
    QCOMPARE(form->GetResultNote()->text(),
             QStringLiteral("4 rows without a heading or a speed were bridged: the track holds the last heading and "
                            "speed over them."));
    QVERIFY(f.page->validatePage());
    const int latAttr = f.data->GetAttributeIndex("DR_Latitude");
    const int lonAttr = f.data->GetAttributeIndex("DR_Longitude");
    for (int r = 3; r < kPathRows; ++r)
        QVERIFY2(std::isfinite(f.data->GetValue(r, latAttr)) && std::isfinite(f.data->GetValue(r, lonAttr)),
                 qPrintable(QString::number(r)));
    // Past the gaps the track still moves.
    QVERIFY(f.data->GetValue(kPathRows - 1, latAttr) != f.data->GetValue(9, latAttr));

    // The parameters dialog says it too; a track without gaps says nothing.
    DeadReckoningComputeParamsDialog dialog(&f.field, &f.paramsField);
    dialog.computePath();
    QCOMPARE(dialog.GetForm()->GetResultNote()->text(), DRPathBuilder::BridgedText(4));
    auto clean = PathData();
    DataSet* cleanField = clean.get();
    // Uses the same record over data without gaps, so the missing note comes from the data and not
    // from other parameters.
    DeadReckoningComputeParamsDialog cleanDialog(&cleanField, &f.paramsField);
    cleanDialog.computePath();
    QVERIFY(cleanDialog.GetForm()->GetResultNote()->text().isEmpty());
}

// A wizard page's Next reads its typed box whole: "1,5" is a speed of 1.5;
// a text that does not read within 0 .. 99.99 is refused naming the field,
// the page stays, and no column is written.
void TestDRPathPage::nextReadsTheTypedSpeedWhole_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("reason"); // empty when taken
    QTest::newRow("1,5") << "1,5" << 1.5 << "";
    QTest::newRow("2.25") << "2.25" << 2.25 << "";
    // The box shows two decimals: more are refused, not rounded away.
    QTest::newRow("1.234") << "1.234" << 0.0 << "it has more than 2 decimals";
    QTest::newRow("400") << "400" << 0.0 << "it lies outside 0 .. 99.99";
    // More than a double can represent, so reading it overflows. It has its own reason, separate
    // from a number that is merely out of range.
    QTest::newRow("1e400") << "1e400" << 0.0 << "it is too large to hold";
    QTest::newRow("empty") << "" << 0.0 << "nothing is typed";
    QTest::newRow("word") << "fast" << 0.0 << "it is no number";
}

void TestDRPathPage::nextReadsTheTypedSpeedWhole()
{
    QFETCH(QString, typed);
    QFETCH(double, speed);
    QFETCH(QString, reason);
    auto data = TestSupport::MakeColumnDataSet({"a"}, {{1.0, 2.0, 3.0}});
    DataSet* field = data.get();
    QVector<int> stack;
    QList<int> queue;
    ConstantSpeed page(&stack, &queue, nullptr, &field, nullptr);
    // The text is typed into the line edit inside the spin box, because setValue would skip the
    // reading of text that is tested here.
    QLineEdit* edit = page.GetSpeedBox()->findChild<QLineEdit*>();
    // The value the box starts with is selected and deleted first. In the empty case nothing
    // follows, and the box has to stay empty.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    // Called before the column is looked up, since the page writes it from here. The result is
    // kept so that both outcomes can be checked below.
    const bool next = page.validatePage();
    const int column = data->GetAttributeIndex(QStringLiteral("Constant_Speed"));
    if (reason.isEmpty()) {
        QVERIFY(next);
        QVERIFY(column >= 0);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(data->GetValue(row, column), speed);
        return;
    }
    QVERIFY(!next);
    QCOMPARE(column, -1);
    // For 400 the message reads: Invalid Speed "400": it lies outside 0 .. 99.99. Passing both
    // texts to one arg call keeps a percent sign in the typed text from being taken as a place for
    // the reason.
    QCOMPARE(ErrorReporter::Last(),
             qMakePair(QString("Error"), QString("Invalid Speed \"%1\": %2.").arg(typed, reason)));
    // The refused text stays as typed, so the user can correct it instead of finding a clamped or
    // restored number.
    QCOMPARE(edit->text(), typed);
}

// The moc file included after this line holds the meta-object code of the test class. It is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
KELVORA_TEST_MAIN(TestDRPathPage)
#include "tst_drpathpage.moc"
