/*
 * Checks the geometry behind three views, a dead-reckoned track, a rotating cube and a space-time
 * cube, by calling their calculations directly with small data sets whose results can be worked
 * out by hand. The track export is driven through its real window: answers for the dialogs are
 * queued first, exportPath then consumes them in order, and the written KML and the reported
 * errors are read back. The queue and the error list are shared by the whole process, so init
 * empties them before each test. A strip must be built before it is fitted, and fitted before its
 * drawn points mean anything.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/mathconstants.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "Visualizers/LocationPathVis/slippymap.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningglwidget.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningwindow.h"
#include "Visualizers/Pathferret/Widgets/exportpathdialog.h"
#include "Visualizers/Pathferret/deadreckoningstrip.h"
#include "Visualizers/RotationVis/Widgets/rotationvisdialog.h"
#include "Visualizers/RotationVis/rotationcube.h"
#include "Visualizers/SpaceTimeCube/Widgets/spacetimecubewidget.h"
#include "Visualizers/SpaceTimeCube/spacetimecubegeometry.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// Column 0 is the heading and column 1 the speed, which is why the tests pass 0 and 1 as column
// indices.
std::unique_ptr<DataSet> DRViewsTrack(const std::vector<double>& heading, const std::vector<double>& speed)
{
    return TestSupport::MakeColumnDataSet({"heading", "speed"}, {heading, speed});
}

// A file that cannot be opened gives a marker text, so that a missing file is not mistaken for an
// empty one.
QByteArray DRViewsRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The coordinate lines of a written KML document.
QStringList DRViewsCoordinateLines(const QByteArray& kml)
{
    QStringList lines;
    bool inside = false;
    // The closing tag is tested before a line is taken and the opening tag after it, so neither
    // tag ends up among the coordinates. Both tags must stand alone on their lines to be
    // recognised.
    for (const QString& line : QString::fromLatin1(kml).split('\n')) {
        if (line == "</coordinates>")
            inside = false;
        if (inside)
            lines << line;
        if (line == "<coordinates>")
            inside = true;
    }
    return lines;
}

} // namespace

// The maths behind the dead-reckoning track view, the rotation view and the
// space-time cube, and the track export, without a GL context.
class TestDRViews : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again before each data row, so answers and
    // errors left by one row cannot reach the next.
    void init();
    void stripIntegratesHeadingAndSpeed_data();
    void stripIntegratesHeadingAndSpeed();
    void stripRefusesMissingColumns();
    void stripStartsAtTheRunsStartRow_data();
    void stripStartsAtTheRunsStartRow();
    void stripCarriesAcrossMissingSamples_data();
    void stripCarriesAcrossMissingSamples();
    void fitKeepsProportions_data();
    void fitKeepsProportions();
    void decimationKeepsTheShapeWithinAPixel();
    void drawnRangeEndsExactly();
    void facingFace_data();
    void facingFace();
    void rowAnglesStayInsideTheData();
    void rotationColumnsProposedByName_data();
    void rotationColumnsProposedByName();
    void cubeHeightsAndFloor();
    void cubeDecimation();
    void timeGrid_data();
    void timeGrid();
    void gridLabels();
    void mapSizeFollowsTheSkew_data();
    void mapSizeFollowsTheSkew();
    void cameraMatrix();
    void timeLabelsShareMinutes();
    void exportWritesEveryTwentiethPoint();
    void exportCancelLeavesTheFile_data();
    void exportCancelLeavesTheFile();
    void exportFailureIsReported();
    void droppedSegmentNarrowsTheExport();
    void exportDialogReadsItsFields();
    void exportPathStarts_data();
    void exportPathStarts();
    void exportPathDefaultSpeedMoves();
};

void TestDRViews::init()
{
    // In test mode the modal dialogs take their answers from the queue and do not wait for a user.
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestDRViews::stripIntegratesHeadingAndSpeed_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("offset");
    // The movement expected from a single row; the test multiplies it by the number of rows
    // passed.
    QTest::addColumn<QPointF>("step");
    // The dead-reckoning wizard's rule: bearing 180 - heading, so heading
    // 180 runs north, 90 east and 0 south.
    QTest::newRow("north") << 180.0 << 2.0 << 0.0 << QPointF(std::sin(MathConstants::kPi) * 2.0, 2.0);
    // With the bearing 180 - heading, the movement is x = sin(heading) * speed and y =
    // -cos(heading) * speed. Heading 90 at speed 1 gives x = 1 and a y that is zero except for
    // rounding.
    QTest::newRow("east") << 90.0 << 1.0 << 0.0 << QPointF(1.0, -std::cos(MathConstants::kPi / 2));
    // The offset is added to the heading: 270 + 90 = 360 points south, so y falls by 1.5 per row.
    QTest::newRow("south by offset") << 270.0 << 1.5 << 90.0 << QPointF(std::sin(2.0 * MathConstants::kPi) * 1.5, -1.5);
    // 30.1 and 0.1 have no exact binary form. The data are held in single precision, so the
    // expected step must be computed from the rounded values.
    QTest::newRow("single precision") << 30.1 << 0.1 << 0.0
                                      << QPointF(std::sin(double(float(30.1)) * MathConstants::kPi / 180)
                                                     * double(float(0.1)),
                                                 -std::cos(double(float(30.1)) * MathConstants::kPi / 180)
                                                     * double(float(0.1)));
}

void TestDRViews::stripIntegratesHeadingAndSpeed()
{
    QFETCH(double, heading);
    QFETCH(double, speed);
    QFETCH(double, offset);
    QFETCH(QPointF, step);
    auto data = DRViewsTrack({heading, heading, heading}, {speed, speed, speed});
    DeadReckoningStrip strip;
    QVERIFY(strip.Build(data.get(), 0, 1, offset));
    // Three rows make four points, because point 0 is the start and point k is the place reached
    // after row k - 1.
    QCOMPARE(strip.GetPointCount(), 4);
    QCOMPARE(strip.GetPoint(0), QPointF(0, 0));
    for (int k = 1; k <= 3; ++k) {
        // The sum runs in double precision and only the stored point is rounded to float, so the
        // expected value is rounded once, after the multiplication.
        QCOMPARE(strip.GetPoint(k).x(), double(float(step.x() * k)));
        QCOMPARE(strip.GetPoint(k).y(), double(float(step.y() * k)));
    }
    // The bounds always hold the origin.
    QVERIFY(strip.GetBounds().left() <= 0 && strip.GetBounds().right() >= 0);
    // QRectF calls the smaller y its top. As y grows northwards here, top() is the southern edge
    // and bottom() the northern one.
    QVERIFY(strip.GetBounds().top() <= 0 && strip.GetBounds().bottom() >= 0);
}

// Rows before the wizard's start index (no position in "DR_Latitude" and
// "DR_Longitude" there: no value, or 0.0 in both as earlier versions wrote
// them) do not move the drawn track.
void TestDRViews::stripStartsAtTheRunsStartRow_data()
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<std::vector<double>>("latitudes");
    QTest::addColumn<std::vector<double>>("longitudes");
    QTest::newRow("no value before the start")
        << std::vector<double>{none, none, 5.0, 5.0} << std::vector<double>{none, none, -3.0, -3.0};
    // A pair of zeros counts as no position, but one zero alone does not: latitude 0 with
    // longitude -3 is a real place on the equator.
    QTest::newRow("0 N 0 E before the start, as written before")
        << std::vector<double>{0.0, 0.0, 5.0, 5.0} << std::vector<double>{0.0, 0.0, -3.0, -3.0};
    // A run that starts on the equator or the prime meridian starts there.
    QTest::newRow("a start on the equator")
        << std::vector<double>{0.0, 0.0, 0.0, 0.0} << std::vector<double>{0.0, 0.0, -3.0, -3.0};
}

void TestDRViews::stripStartsAtTheRunsStartRow()
{
    QFETCH(std::vector<double>, latitudes);
    QFETCH(std::vector<double>, longitudes);
    auto data = TestSupport::MakeColumnDataSet({"Heading", "Speed", "DR_Latitude", "DR_Longitude"},
                                               {{90, 90, 90, 90}, {1, 1, 1, 1}, latitudes, longitudes});
    // In each data row the first two positions are missing, so the run starts at row 2.
    QCOMPARE(DeadReckoningStrip::RunStartRow(data.get()), qint64(2));
    DeadReckoningStrip strip;
    QVERIFY(strip.Build(data.get(), 0, 1, 0.0, nullptr, DeadReckoningStrip::RunStartRow(data.get())));
    // Rows before the start still get a point, so that point indices keep matching the rows: 4
    // rows, 5 points.
    QCOMPARE(strip.GetPointCount(), 5);
    for (int k = 0; k <= 2; ++k)
        QCOMPARE(strip.GetPoint(k), QPointF(0, 0));
    // Only rows 2 and 3 move the track, one unit east each, which puts the last point at x = 2.
    QCOMPARE(strip.GetPoint(4).x(), 2.0);
    auto plain = DRViewsTrack({90, 90}, {1, 1});
    // Without the two position columns there is nothing to search, and the run starts at row 0.
    QCOMPARE(DeadReckoningStrip::RunStartRow(plain.get()), qint64(0));
}

void TestDRViews::stripCarriesAcrossMissingSamples_data()
{
    QTest::addColumn<QVector<int>>("noHeading");
    QTest::addColumn<QVector<int>>("noSpeed");
    QTest::newRow("none") << QVector<int>{} << QVector<int>{};
    // Rows 2, 5 and 6 each lack one value, so three rows are bridged.
    QTest::newRow("scattered") << QVector<int>{2, 6} << QVector<int>{5};
    // The turn to north at row 4 falls into the gap. Rows 4 and 5 therefore go on east with their
    // own speeds 5 and 6, and the track turns at row 6.
    QTest::newRow("a run at the turn") << QVector<int>{3, 4, 5} << QVector<int>{};
    // Row 1 has a heading but still no speed, so the track first moves at row 2. A missing speed
    // at the beginning must not be read as a heading or speed of some earlier track.
    QTest::newRow("first rows") << QVector<int>{0} << QVector<int>{0, 1};
    // The last row lacks both values and repeats row 6: north at speed 7.
    QTest::newRow("last row") << QVector<int>{7} << QVector<int>{7};
    // No heading ever becomes known, so each point stays at the origin and the 8 rows count as
    // bridged.
    QTest::newRow("whole heading column") << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7} << QVector<int>{};
}

// East for four rows, then north, with speeds 1 to 8: a row without a
// heading or a speed moves with the last ones (the track stays at its
// start until both are known), so the drawn track goes on to its end.
void TestDRViews::stripCarriesAcrossMissingSamples()
{
    QFETCH(QVector<int>, noHeading);
    QFETCH(QVector<int>, noSpeed);
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> heading = {90, 90, 90, 90, 180, 180, 180, 180};
    std::vector<double> speed = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int r : noHeading)
        heading[size_t(r)] = none;
    for (int r : noSpeed)
        speed[size_t(r)] = none;
    // East is +x, north +y; a held row repeats the last heading and speed.
    double x = 0.0, y = 0.0;
    // NaN stands for not yet known; it is what holds the track at its start until both values have
    // been seen.
    double lastHeading = none, lastSpeed = none;
    std::vector<QPointF> expected{{0, 0}};
    qint64 bridged = 0;
    for (size_t k = 0; k < heading.size(); ++k) {
        // The conditional applies to the whole or-expression, so a row that lacks both values is
        // counted once.
        bridged += std::isnan(heading[k]) || std::isnan(speed[k]) ? 1 : 0;
        lastHeading = std::isnan(heading[k]) ? lastHeading : heading[k];
        lastSpeed = std::isnan(speed[k]) ? lastSpeed : speed[k];
        if (!std::isnan(lastHeading) && !std::isnan(lastSpeed)) {
            const double h = lastHeading * MathConstants::kPi / 180.0;
            // The step uses the carried values, not the row's own, which may be NaN. Adding a
            // single NaN to x or y would spoil each later point.
            x += std::sin(h) * lastSpeed;
            y -= std::cos(h) * lastSpeed;
        }
        // Only the copy put in the list is rounded; x and y go on in double, so rounding errors do
        // not build up from row to row.
        expected.push_back(QPointF(double(float(x)), double(float(y))));
    }
    auto data = DRViewsTrack(heading, speed);
    DeadReckoningStrip strip;
    QVERIFY(strip.Build(data.get(), 0, 1));
    QCOMPARE(strip.GetPointCount(), 9);
    for (int k = 0; k < 9; ++k)
        QCOMPARE(strip.GetPoint(k), expected[size_t(k)]);
    QCOMPARE(strip.GetBridgedRows(), bridged);
    // One NaN in the bounds would make the scale of the fit NaN and the whole track would vanish.
    QVERIFY(std::isfinite(strip.GetBounds().width()) && std::isfinite(strip.GetBounds().height()));
}

void TestDRViews::stripRefusesMissingColumns()
{
    auto data = DRViewsTrack({0}, {1});
    DeadReckoningStrip strip;
    // The data set has columns 0 and 1, so speed column 2 does not exist. The strip stays empty
    // and gives a reason.
    QVERIFY(!strip.Build(data.get(), 0, 2));
    QVERIFY(!strip.GetErrorText().isEmpty());
    QCOMPARE(strip.GetPointCount(), 0);
    // A missing data set is refused in the same way, and the calls below must then be harmless on
    // an empty strip.
    QVERIFY(!strip.Build(nullptr, 0, 1));
    strip.Fit(100, 100); // nothing to fit, nothing breaks
    std::vector<QPointF> drawn;
    strip.AppendDrawnRange(0, 5, &drawn);
    QVERIFY(drawn.empty());
}

void TestDRViews::fitKeepsProportions_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("speed");
    // Pixels per unit of track, one factor for both axes, since two factors would distort the
    // shape.
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("lastPoint");
    // 4 rows in a 200 x 100 area.
    QTest::newRow("north: the height alone, along the left edge") << 180.0 << 5.0 << 100.0 / 20 << QPointF(0, 100);
    // Four rows of 10 units to the west cover 40 units, and 200 / 40 = 5. The track's left end is
    // at pixel 0, so it starts at the right edge and ends at the left.
    QTest::newRow("west: the width alone, from the right") << 270.0 << 10.0 << 200.0 / 40 << QPointF(0, 0);
    // With no extent on either axis a quotient would divide by zero, so the scale falls back to 1.
    QTest::newRow("standing still: scale 1") << 45.0 << 0.0 << 1.0 << QPointF(0, 0);
}

void TestDRViews::fitKeepsProportions()
{
    QFETCH(double, heading);
    QFETCH(double, speed);
    QFETCH(double, scale);
    QFETCH(QPointF, lastPoint);
    auto data = DRViewsTrack(std::vector<double>(4, heading), std::vector<double>(4, speed));
    DeadReckoningStrip strip;
    QVERIFY(strip.Build(data.get(), 0, 1));
    strip.Fit(200, 100);
    QCOMPARE(strip.GetScale(), scale);
    // Point 4 is the last one, as 4 rows make points 0 to 4.
    const QPointF last = strip.GetFittedPoint(4);
    // The stored points are floats, and a heading such as 180 degrees leaves a tiny sideways
    // drift, so an exact comparison would be too strict.
    QVERIFY2(std::abs(last.x() - lastPoint.x()) < 1e-4 && std::abs(last.y() - lastPoint.y()) < 1e-4,
             qPrintable(QString("%1, %2").arg(last.x()).arg(last.y())));

    // A square track in a wide area: limited by the height, proportions kept.
    auto square = DRViewsTrack({180, 90, 0, 270}, {10, 10, 10, 10});
    // Building again replaces the earlier track in the same strip. This one runs north, east,
    // south and back west, a square of 10 by 10 units.
    QVERIFY(strip.Build(square.get(), 0, 1));
    strip.Fit(200, 100);
    // The width would allow 200 / 10 = 20 and the height 100 / 10 = 10; the smaller factor wins,
    // or the track would leave the area.
    QCOMPARE(strip.GetScale(), 10.0);
    // After north and east the track stands at (10, 10), the far corner, which the scale of 10
    // puts at (100, 100).
    QVERIFY(std::abs(strip.GetFittedPoint(2).x() - 100.0) < 1e-4);
    QVERIFY(std::abs(strip.GetFittedPoint(2).y() - 100.0) < 1e-4);
    // Centred: the 100 x 100 track leaves 50 pixels on either side.
    QCOMPARE(strip.GetCentringOffset(200, 100), QPointF(50, 0));
    // Straight north: no x extent, the line stands in the middle.
    auto north = DRViewsTrack({180, 180}, {10, 10});
    QVERIFY(strip.Build(north.get(), 0, 1));
    strip.Fit(200, 100);
    // The height is filled, so y needs no shift, while a width of 0 leaves 200 / 2 = 100 pixels on
    // each side.
    QCOMPARE(strip.GetCentringOffset(200, 100), QPointF(100, 0));
}

void TestDRViews::decimationKeepsTheShapeWithinAPixel()
{
    // A slow spiral of 200 000 rows: far more rows than pixels.
    const int rows = 200000;
    // The heading turns by 0.05 degrees a row, a full turn in 7200 rows. At one unit per row that
    // is a circle about 2292 units across, so in 300 pixels a row moves only about 0.13 pixel and
    // most points can be dropped.
    std::vector<double> heading(rows);
    std::vector<double> speed(rows, 1.0);
    for (int i = 0; i < rows; ++i)
        heading[size_t(i)] = std::fmod(i * 0.05, 360.0);
    auto data = DRViewsTrack(heading, speed);
    DeadReckoningStrip strip;
    QVERIFY(strip.Build(data.get(), 0, 1));
    strip.Fit(400, 300);
    const std::vector<int>& kept = strip.GetDrawnIndices();
    QVERIFY(int(kept.size()) <= DeadReckoningStrip::kMaxDrawnPoints);
    QVERIFY2(kept.size() < size_t(rows) / 5, qPrintable(QString::number(kept.size())));
    // The first and last points must survive, or the drawn track would start late or stop short.
    // The last index equals the number of rows because there is one more point than rows.
    QCOMPARE(kept.front(), 0);
    QCOMPARE(kept.back(), rows);
    QVERIFY(std::is_sorted(kept.begin(), kept.end()));
    // Every point left out lies within the minimum step of the kept point
    // before it.
    size_t k = 0;
    for (int i = 0; i <= rows; ++i) {
        // Moves k to the last kept point at or before i. This works only because the kept indices
        // are sorted, and it makes the check a single pass instead of a search per point.
        while (k + 1 < kept.size() && kept[k + 1] <= i)
            ++k;
        const QPointF a = strip.GetFittedPoint(kept[k]);
        const QPointF p = strip.GetFittedPoint(i);
        // The step is tested on each axis by itself and not as a distance. The 1e-9 absorbs
        // rounding in the subtraction.
        QVERIFY(std::abs(a.x() - p.x()) < strip.GetMinStep() + 1e-9);
        QVERIFY(std::abs(a.y() - p.y()) < strip.GetMinStep() + 1e-9);
    }

    // Too many distinct pixels: the step grows until the cap holds.
    std::vector<double> zigzag(rows);
    // Alternating east and south gives a staircase 100000 units wide and high. Fitted into 100000
    // pixels the scale is 1, so each of the 200000 steps reaches a new pixel and a step of one
    // pixel would drop nothing.
    for (int i = 0; i < rows; ++i)
        zigzag[size_t(i)] = (i % 2) ? 0.0 : 90.0;
    auto wide = DRViewsTrack(zigzag, std::vector<double>(rows, 1.0));
    QVERIFY(strip.Build(wide.get(), 0, 1));
    strip.Fit(100000, 100000);
    // The extra one leaves room for the last point, which is kept even when the cap is already
    // reached.
    QVERIFY(int(strip.GetDrawnIndices().size()) <= DeadReckoningStrip::kMaxDrawnPoints + 1);
    QVERIFY(strip.GetMinStep() > 1.0);
}

void TestDRViews::drawnRangeEndsExactly()
{
    // The 1000 rows of 0.01 cover 10 units in 10 pixels, which is 0.01 pixel per row.
    auto data = DRViewsTrack(std::vector<double>(1000, 0.0), std::vector<double>(1000, 0.01));
    DeadReckoningStrip strip;
    QVERIFY(strip.Build(data.get(), 0, 1));
    strip.Fit(10, 10); // 1000 steps over 10 pixels: few points kept
    std::vector<QPointF> drawn;
    // The end is exclusive, so the last point drawn is 456. Both ends are added exactly even if
    // decimation dropped them; otherwise the line would jump as the range moves.
    strip.AppendDrawnRange(123, 457, &drawn);
    // The 334 points of the range span little more than 3 pixels, so only a handful of them are
    // worth drawing.
    QVERIFY(drawn.size() < 10);
    QCOMPARE(drawn.front(), strip.GetFittedPoint(123));
    QCOMPARE(drawn.back(), strip.GetFittedPoint(456));
    // AppendDrawnRange adds to the vector and does not empty it, so it has to be cleared between
    // calls.
    drawn.clear();
    strip.AppendDrawnRange(-5, 5000, &drawn); // clamped to the points
    QCOMPARE(drawn.front(), strip.GetFittedPoint(0));
    // Clamping stops at point 1000, the last of the 1001 points.
    QCOMPARE(drawn.back(), strip.GetFittedPoint(1000));
    drawn.clear();
    strip.AppendDrawnRange(7, 7, &drawn);
    QVERIFY(drawn.empty());
}

void TestDRViews::facingFace_data()
{
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("roll");
    QTest::addColumn<int>("face");
    // The facing side is the one whose normal, after the rotation, points most towards the viewer
    // on +z.
    QTest::newRow("level: front") << 0.0 << 0.0 << int(RotationCube::Front);
    QTest::newRow("pitch 90: top") << 90.0 << 0.0 << int(RotationCube::Top);
    QTest::newRow("pitch -90: bottom") << -90.0 << 0.0 << int(RotationCube::Bottom);
    QTest::newRow("pitch 180: back") << 180.0 << 0.0 << int(RotationCube::Back);
    // Roll turns about the viewing axis itself, so it spins the picture but cannot bring another
    // side to the front.
    QTest::newRow("roll alone keeps the front") << 0.0 << 60.0 << int(RotationCube::Front);
    // Pitch first, then roll about the viewing axis: the top stays in view.
    QTest::newRow("pitch 90 then roll 90") << 90.0 << 90.0 << int(RotationCube::Top);
    // At 30 degrees the front's normal keeps cos 30 = 0.87 towards the viewer, and the top's has
    // only sin 30 = 0.5.
    QTest::newRow("pitch 30") << 30.0 << 0.0 << int(RotationCube::Front);
}

void TestDRViews::facingFace()
{
    QFETCH(double, pitch);
    QFETCH(double, roll);
    QFETCH(int, face);
    QCOMPARE(int(RotationCube::FacingFace(pitch, roll)), face);
    // Pitch turns y towards z: the top's normal (0, 1, 0) goes to (0, 0, 1)
    // at 90 degrees, whatever the roll.
    const QVector3D top = RotationCube::ModelMatrix(90.0, roll).mapVector(QVector3D(0, 1, 0));
    QVERIFY(qFuzzyCompare(top.z() + 1.0f, 2.0f));
    QCOMPARE(RotationCube::GetFace(RotationCube::Top).colour, QColor(0, 0, 255));
    QCOMPARE(RotationCube::GetFace(RotationCube::Front).colour, QColor(255, 0, 0));
}

void TestDRViews::rowAnglesStayInsideTheData()
{
    auto data = DRViewsTrack({10, 20, 30}, {1, 2, 3});
    double pitch = 0;
    double roll = 0;
    // Column 0 serves as pitch and column 1 as roll, so row 2 gives 30 and 3.
    QVERIFY(RotationCube::RowAngles(data.get(), 0, 1, 2, &pitch, &roll));
    QCOMPARE(pitch, 30.0);
    QCOMPARE(roll, 3.0);
    // Rows run from 0 to 2, so 3 and -1 are refused with false instead of being moved to the
    // nearest row.
    QVERIFY(!RotationCube::RowAngles(data.get(), 0, 1, 3, &pitch, &roll));
    QVERIFY(!RotationCube::RowAngles(data.get(), 0, 1, -1, &pitch, &roll));
    // The roll column 2 does not exist; an invalid column is refused just as an invalid row is.
    QVERIFY(!RotationCube::RowAngles(data.get(), 0, 2, 0, &pitch, &roll));
    QVERIFY(!RotationCube::RowAngles(nullptr, 0, 1, 0, &pitch, &roll));
}

void TestDRViews::rotationColumnsProposedByName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("pitch"); // -1: the box starts empty
    QTest::addColumn<int>("roll");
    QTest::newRow("accelerometer only") << QStringList{"Acc_X", "Acc_Y", "Acc_Z"} << -1 << -1;
    QTest::newRow("derived pitch and roll") << QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Pitch", "Roll"} << 3 << 4;
    // Case and position do not matter: the names alone decide, and roll may stand in front of
    // pitch.
    QTest::newRow("roll before pitch") << QStringList{"roll_deg", "Time", "pitch_deg"} << 2 << 0;
    // One match is not enough. Both boxes stay empty here, although the first name holds the word
    // pitch, because a rotation needs the pair.
    QTest::newRow("head pitch alone") << QStringList{"Head_Pitch_Angle", "Acc_X"} << -1 << -1;
    QTest::newRow("pitch without roll") << QStringList{"Pitch", "Heading"} << -1 << -1;
}

// The rotation view's chooser proposes the columns named as a pitch and a
// roll, two of them; where the names hold none it proposes nothing and
// says that no column fits.
void TestDRViews::rotationColumnsProposedByName()
{
    QFETCH(QStringList, names);
    QFETCH(int, pitch);
    QFETCH(int, roll);
    // The values play no part in the proposal; the columns merely have to exist and have equal
    // length.
    std::vector<std::vector<double>> columns(size_t(names.size()), std::vector<double>{1.0, 2.0});
    auto data = TestSupport::MakeColumnDataSet(names, std::move(columns));
    RotationVisDialog dialog(data.get());
    // Each column can still be chosen by hand, even when none is proposed.
    QCOMPARE(dialog.GetPitchCombo()->count(), names.size());
    QCOMPARE(dialog.GetPitchAttribute(), pitch);
    QCOMPARE(dialog.GetRollAttribute(), roll);
    auto* note = dialog.findChild<QLabel*>("noColumnFits");
    // The note must appear exactly when nothing is proposed; a note beside a proposed pair would
    // contradict it.
    QCOMPARE(note != nullptr, pitch < 0);
    if (note)
        QVERIFY(note->text().startsWith("No column fits"));
}

void TestDRViews::cubeHeightsAndFloor()
{
    // Height is index * 2 / count - 1, running upwards from the floor. With 8 points index 4 is at
    // 0 and index 7 at 0.75, so the last point stays just below the top at 1.
    QCOMPARE(SpaceTimeCubeGeometry::PointHeight(0, 8), -1.0);
    QCOMPARE(SpaceTimeCubeGeometry::PointHeight(7, 8), 1.0 - 2.0 / 8);
    QCOMPARE(SpaceTimeCubeGeometry::PointHeight(4, 8), 0.0);

    SlippyMap map;
    map.SetSize(300, 300);
    map.SetZoom(15);
    map.SetCentre(51.5, -0.1);
    // The map is invalidated after its size, zoom or centre changes and before a position is
    // projected, here and again after the zoom below.
    map.invalidate();
    // A position's pixel in the map's area, scaled to -1 .. 1.
    const QPointF centre = SpaceTimeCubeGeometry::ProjectToCube(map, 51.5, -0.1);
    const QPointF pixel = map.pixelFromLatLong(51.5, -0.1);
    // Pixels 0 to 300 become -1 to 1, so pixel 150 is the middle of the floor.
    QCOMPARE(centre, QPointF(pixel.x() / 300 * 2 - 1, pixel.y() / 300 * 2 - 1));
    // The centre lies in the middle of the floor (within the pixel the tile
    // offset rounds to); the map's corners on its edges, north at z = -1.
    const double pixelSize = 2.0 / 300;
    QVERIFY2(std::abs(centre.x()) < pixelSize && std::abs(centre.y()) < pixelSize,
             qPrintable(QString("%1 %2").arg(centre.x()).arg(centre.y())));
    // Tile coordinates with fractions. Tiles are 256 pixels wide, so going back 150 / 256 of a
    // tile on each axis reaches the north-west corner of the 300 pixel map.
    const QPointF t = SlippyMap::tileFromLatLong(51.5, -0.1, 15);
    double north = 0, west = 0;
    SlippyMap::latLongFromTile(t.x() - 150.0 / 256, t.y() - 150.0 / 256, 15, north, west);
    const QPointF corner = SpaceTimeCubeGeometry::ProjectToCube(map, north, west);
    // The corner is measured from the projected centre and not from 0, which cancels the shared
    // rounding of the tile offset and allows the tight tolerance of 1e-6.
    QVERIFY(std::abs(corner.x() - centre.x() + 1.0) < 1e-6 && std::abs(corner.y() - centre.y() + 1.0) < 1e-6);
    // A zoom change moves the projected position with the map.
    const QPointF east = SpaceTimeCubeGeometry::ProjectToCube(map, 51.5, -0.09);
    map.SetZoom(16);
    map.invalidate();
    const QPointF eastZoomed = SpaceTimeCubeGeometry::ProjectToCube(map, 51.5, -0.09);
    // One zoom level doubles the pixels per degree, so the distance from the centre must double as
    // well. If the projection kept the old zoom, the factor would be 1.
    QVERIFY(std::abs((eastZoomed.x() - SpaceTimeCubeGeometry::ProjectToCube(map, 51.5, -0.1).x())
                     - 2.0 * (east.x() - centre.x()))
            < 1e-6);
    // A position that is not a number stays NaN, so it cannot turn up as a point at an edge or in
    // the middle of the floor.
    QVERIFY(std::isnan(SpaceTimeCubeGeometry::ProjectToCube(map, std::nan(""), 0.0).x()));
}

void TestDRViews::cubeDecimation()
{
    // Small tracks draw every point, drop lines at every point below 100.
    std::vector<int> all = SpaceTimeCubeGeometry::DrawnIndices(7);
    QCOMPARE(all, std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
    QCOMPARE(SpaceTimeCubeGeometry::DropLineIndices(7, 7), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
    // The first argument is the size of the track and sets the stride, 250 / 100 = 2; the second
    // is how many points are shown so far and ends the list. The stride thus stays put while the
    // cursor moves.
    QCOMPARE(SpaceTimeCubeGeometry::DropLineIndices(250, 10), std::vector<int>({0, 2, 4, 6, 8}));
    // The curtain uses every fifth point, and the same rule holds: the second argument only cuts
    // the list off.
    QCOMPARE(SpaceTimeCubeGeometry::CurtainIndices(12, 12), std::vector<int>({0, 5, 10}));
    QCOMPARE(SpaceTimeCubeGeometry::CurtainIndices(12, 6), std::vector<int>({0, 5}));

    // A week at 40 Hz: a bounded number of points, the last one exact.
    const int n = 24000000;
    const std::vector<int> drawn = SpaceTimeCubeGeometry::DrawnIndices(n);
    // The stride rarely hits the last index by itself, so that index is added, which accounts for
    // the one above the maximum.
    QVERIFY(drawn.size() <= size_t(SpaceTimeCubeGeometry::kMaxDrawnPoints) + 1);
    QCOMPARE(drawn.front(), 0);
    QCOMPARE(drawn.back(), n - 1);
    // 24000000 / 100 gives a stride of 240000 and exactly 100 drop lines.
    QCOMPARE(SpaceTimeCubeGeometry::DropLineIndices(n, n).size(), size_t(100));
    const std::vector<int> curtain = SpaceTimeCubeGeometry::CurtainIndices(n, n);
    QVERIFY(curtain.size() <= size_t(SpaceTimeCubeGeometry::kMaxCurtainQuads));
    // For long tracks the stride grows but remains a multiple of 5, so the curtain still stands on
    // points that the basic spacing would use.
    QCOMPARE(curtain[1] % 5, 0);
    // Below the cursor, ending at the cursor's own point.
    const std::vector<int> below = SpaceTimeCubeGeometry::IndicesBelow(drawn, 5000000);
    // The cursor is exclusive: with 5000000 points shown, the last is 4999999. It is added even
    // when the decimated list skips it, so the line reaches the cursor.
    QVERIFY(below.back() == 4999999);
    // The point before must be a different one; adding the cursor's point twice would draw a
    // segment without length.
    QVERIFY(below[below.size() - 2] < 4999999);
    QVERIFY(SpaceTimeCubeGeometry::IndicesBelow(drawn, 0).empty());
}

void TestDRViews::timeGrid_data()
{
    QTest::addColumn<double>("last");
    QTest::addColumn<double>("step");
    QTest::addColumn<QVector<double>>("lines");
    QTest::addColumn<QVector<double>>("labels");
    // Lines start one step above the floor, as the floor itself marks 0, whereas the labels
    // include the 0.
    QTest::newRow("100 points, step 10") << 100.0 << 10.0 << QVector<double>({10, 20, 30, 40, 50, 60, 70, 80, 90, 100})
                                         << QVector<double>({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    // A step of 0 is what GridStep returns for short tracks. It has to be taken as 1, since
    // stepping by 0 would never reach the end.
    QTest::newRow("fewer than 10 points: step 1")
        << 4.0 << 0.0 << QVector<double>({1, 2, 3, 4}) << QVector<double>({0, 1, 2, 3, 4});
    // The grid stops at the last full step: 20 is drawn, and no line is squeezed in at 25.
    QTest::newRow("a step that does not divide")
        << 25.0 << 10.0 << QVector<double>({10, 20}) << QVector<double>({0, 10, 20});
    // Without a span there is nothing to divide, so no line appears and the single label 0
    // remains.
    QTest::newRow("no span") << 0.0 << 1.0 << QVector<double>() << QVector<double>({0});
}

void TestDRViews::timeGrid()
{
    QFETCH(double, last);
    QFETCH(double, step);
    QFETCH(QVector<double>, lines);
    QFETCH(QVector<double>, labels);
    QVector<double> gotLines;
    for (const auto& line : SpaceTimeCubeGeometry::GridLines(0.0, last, step)) {
        gotLines << line.value;
        // For example value 10 of 100 lies at 10 / 100 * 2 - 1 = -0.8. In the row without a span
        // the list is empty, so the division by last is not reached.
        QCOMPARE(line.y, line.value / last * 2.0 - 1.0);
    }
    QCOMPARE(gotLines, lines);
    QVector<double> gotLabels;
    for (const auto& label : SpaceTimeCubeGeometry::GridLabels(0.0, last, step))
        gotLabels << label.value;
    QCOMPARE(gotLabels, labels);
    // A tenth of the count, rounded down: 99 gives 9 and 7 gives 0.
    QCOMPARE(SpaceTimeCubeGeometry::GridStep(99), 9.0);
    QCOMPARE(SpaceTimeCubeGeometry::GridStep(7), 0.0);
}

void TestDRViews::gridLabels()
{
    // The list is indexed by row and not by minute, which is why the same text appears twice.
    const QStringList labels({"0 (mins)", "0 (mins)", "1 (mins)"});
    QCOMPARE(SpaceTimeCubeGeometry::GridLabel(&labels, 2), QString("1 (mins)"));
    QCOMPARE(SpaceTimeCubeGeometry::GridLabel(&labels, 1), QString("0 (mins)"));
    // Beyond the labels: the last one.
    QCOMPARE(SpaceTimeCubeGeometry::GridLabel(&labels, 3), QString("1 (mins)"));
    // The grid may reach past the last row, so an index beyond the list is held at its end instead
    // of reading outside it.
    QCOMPARE(SpaceTimeCubeGeometry::GridLabel(&labels, 40), QString("1 (mins)"));
    // No labels, or an empty list (a start index past the rows): numbers.
    const QStringList none;
    // An empty list has no last label to fall back on and is treated like a missing one: the
    // number itself is shown.
    QCOMPARE(SpaceTimeCubeGeometry::GridLabel(&none, 3), QString("3"));
    QCOMPARE(SpaceTimeCubeGeometry::GridLabel(nullptr, 20), QString("20"));
}

void TestDRViews::mapSizeFollowsTheSkew_data()
{
    QTest::addColumn<double>("rotation");
    QTest::addColumn<QSize>("size");
    // 600 / 1.9 and 400 / 1.9 are cut to whole pixels, 315 and 210.
    QTest::newRow("straight") << 0.0 << QSize(315, 210);
    // Turned by 90 degrees, the map needs the view's height as its width and the other way round.
    QTest::newRow("quarter turn") << 90.0 << QSize(210, 315);
    // A tilted map has to cover the box around the turned view. At 45 degrees both sides
    // contribute to both axes: (315 + 210) * 0.7071 is about 371.
    QTest::newRow("45 degrees") << 45.0 << QSize(int((315 + 210) * std::sqrt(0.5)), int((315 + 210) * std::sqrt(0.5)));
}

void TestDRViews::mapSizeFollowsTheSkew()
{
    QFETCH(double, rotation);
    QFETCH(QSize, size);
    // 600 / 1.9 = 315.8, 400 / 1.9 = 210.5.
    const QSize got = SpaceTimeCubeGeometry::MapSize(600, 400, rotation);
    // One pixel of leeway, because cutting to whole pixels before or after the rotation may differ
    // by one.
    QVERIFY2(std::abs(got.width() - size.width()) <= 1 && std::abs(got.height() - size.height()) <= 1,
             qPrintable(QString("%1 x %2").arg(got.width()).arg(got.height())));
    // Without a rotation no sine or cosine is involved, so the size has to match exactly.
    if (rotation == 0.0)
        QCOMPARE(got, size);
}

void TestDRViews::cameraMatrix()
{
    // With no turn or shift and a scale of 1 only the camera distance is left: it moves the cube 5
    // units away, so z = 1 becomes -4.
    const QMatrix4x4 start = SpaceTimeCubeGeometry::ViewMatrix(0, 0, 0, 0, 0, 0, 1);
    QCOMPARE(start.map(QVector3D(1, 1, 1)), QVector3D(1, 1, -4));
    // Left turns the cube about the vertical axis: +x goes to -z.
    const QMatrix4x4 turned = SpaceTimeCubeGeometry::ViewMatrix(0, 90, 0, 0, 0, 0, 1);
    // The turn takes (1, 0, 0) to (0, 0, -1), and the camera distance of 5 then makes z = -6.
    const QVector3D x = turned.map(QVector3D(1, 0, 0));
    QVERIFY(std::abs(x.x()) < 1e-6 && std::abs(x.z() + 6.0f) < 1e-6);
    // Scaling comes before the shift: 1 * 2 + 0.2 = 2.2. In the opposite order the shift would be
    // scaled too and dragging would speed up with the zoom.
    const QMatrix4x4 moved = SpaceTimeCubeGeometry::ViewMatrix(0, 0, 0, 0.2, 0, 0, 2);
    QCOMPARE(moved.map(QVector3D(1, 0, 0)), QVector3D(2.2f, 0, -5));
    // Orthographic: the cube's corner (2, 2) fills the view's corner.
    QCOMPARE(SpaceTimeCubeGeometry::Projection().map(QVector3D(2, 2, 0)), QVector3D(1, 1, 0));
}

void TestDRViews::timeLabelsShareMinutes()
{
    // The caller owns the returned list. It holds one label for each row from the start up to, but
    // not including, the end: 2500 - 2390 = 110.
    std::unique_ptr<QStringList> labels(SpaceTimeCubeWidget::MakeTimeLabels(2390, 2500));
    QCOMPARE(labels->size(), 110);
    QCOMPARE(labels->at(0), QString("0 (mins)"));
    QCOMPARE(labels->at(9), QString("0 (mins)"));
    // Label 10 belongs to row 2400, the first row of minute 1 at 2400 rows a minute. Minutes count
    // from row 0 of the data, so the first ten labels still read 0.
    QCOMPARE(labels->at(10), QString("1 (mins)"));
    QCOMPARE(labels->last(), QString("1 (mins)"));
    // One string per minute, shared by its rows.
    QVERIFY(labels->at(10).constData() == labels->at(109).constData());
    // An empty range gives an empty list and not null.
    std::unique_ptr<QStringList> none(SpaceTimeCubeWidget::MakeTimeLabels(10, 10));
    QVERIFY(none->isEmpty());
}

void TestDRViews::exportWritesEveryTwentiethPoint()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("track.kml");
    std::vector<double> heading(41), speed(41);
    // Heading and speed change from row to row, so taking the wrong rows, or a wrong offset or
    // coefficient, changes the written points.
    for (int i = 0; i < 41; ++i) {
        heading[size_t(i)] = i * 3.0;
        speed[size_t(i)] = 1.0 + i % 3;
    }
    auto data = DRViewsTrack(heading, speed);
    DeadReckoningWindow window(nullptr, data.get(), 0, 1);
    // The answers are used up in the order of the questions: the file name first, the parameters
    // second. Swapping the two pushes would hand the wrong answer to each.
    ModalSeam::PushAnswer(path);
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        // If some other dialog turns up, the cast gives null and the dialog is rejected, so the
        // test fails on its checks and does not crash.
        auto* d = qobject_cast<ExportPathDialog*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        d->GetLatitudeEdit()->setText("51.5");
        d->GetLongitudeEdit()->setText("-0.1");
        d->GetSpeedCoefficientBox()->setValue(1.5);
        d->GetHeadingOffsetBox()->setValue(10);
        return int(QDialog::Accepted);
    });
    window.exportPath();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // Exactly two questions: the file and the parameters. A third would mean that a warning was
    // shown.
    QCOMPARE(ModalSeam::AskedQuestions().size(), 2);
    QCOMPARE(ModalSeam::AskedQuestions().at(0).title, QString("Export Path"));

    // The same track as the builder makes, points 0, 20 and 40.
    QList<LatLongPoint*> points;
    auto* start = new LatLongPoint{51.5, -0.1};
    DRPathBuilder builder(data.get(), 0, 1);
    // The arguments repeat what was typed into the dialog: heading offset 10, speed coefficient
    // 1.5, and the 41 rows from 0.
    QVERIFY(builder.ComputePath(points, DRPathBuilder::Cartesian, start, 10, 1.5, 0, 41, false, 0.0));
    QStringList expected;
    // KML puts the longitude before the latitude. The comparison is on text, so the 14 decimals,
    // the fixed third value and the trailing space belong to the expected format.
    for (int i : {0, 20, 40})
        expected << QString::number(points[i]->longitude, 'f', 14) + "," + QString::number(points[i]->latitude, 'f', 14)
                        + ",1.000000 ";
    // The list holds plain pointers, so the points have to be deleted by hand once their texts are
    // made.
    qDeleteAll(points);
    QCOMPARE(DRViewsCoordinateLines(DRViewsRead(path)), expected);
}

void TestDRViews::exportCancelLeavesTheFile_data()
{
    QTest::addColumn<bool>("cancelFile");
    QTest::newRow("file dialog cancelled") << true;
    QTest::newRow("parameters cancelled after the file was chosen") << false;
}

void TestDRViews::exportCancelLeavesTheFile()
{
    QFETCH(bool, cancelFile);
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.kml");
    {
        // The inner block closes the file, so its content is on disk before the export can touch
        // it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an earlier export\n");
    }
    auto data = DRViewsTrack({0, 0, 0}, {1, 1, 1});
    DeadReckoningWindow window(nullptr, data.get(), 0, 1);
    if (cancelFile) {
        // One cancel is enough, as the parameters must not be asked for once the file dialog is
        // given up.
        ModalSeam::PushCancel();
    } else {
        ModalSeam::PushAnswer(path);
        ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Rejected); });
    }
    window.exportPath();
    // The old content survives only if the file is not opened for writing until both dialogs are
    // accepted, since opening it would already empty it.
    QCOMPARE(DRViewsRead(path), QByteArray("an earlier export\n"));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // Nothing may be left in the queue: a remaining answer would show that the second dialog was
    // never opened.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
}

void TestDRViews::exportFailureIsReported()
{
    QTemporaryDir dir;
    // The folder does not exist, so opening the file for writing fails after both dialogs have
    // been accepted.
    const QString path = dir.filePath("no-such-folder/track.kml");
    auto data = DRViewsTrack({0, 0, 0}, {1, 1, 1});
    DeadReckoningWindow window(nullptr, data.get(), 0, 1);
    ModalSeam::PushAnswer(path);
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* d = qobject_cast<ExportPathDialog*>(dialog);
        d->GetLatitudeEdit()->setText("1");
        d->GetLongitudeEdit()->setText("2");
        return int(QDialog::Accepted);
    });
    window.exportPath();
    // One failure gives one message, not one from opening and another from writing.
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, QString("Error writing file"));
    QVERIFY(ErrorReporter::Last().second.startsWith("Error writing file: "));
    QVERIFY(!QFile::exists(path));
}

void TestDRViews::droppedSegmentNarrowsTheExport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("segment.kml");
    auto data = DRViewsTrack(std::vector<double>(200, 45.0), std::vector<double>(200, 2.0));
    CutCollection cuts;
    cuts.InsertCut(0, 200, CutSegment::UNLABELED);
    // The second cut lies inside the first and splits it, so the RESULT part becomes segment 1
    // between two unlabelled ones.
    cuts.InsertCut(60, 120, CutSegment::RESULT);
    DeadReckoningWindow window(&cuts, data.get(), 0, 1);
    DeadReckoningGLWidget* view = window.GetGLWidget();
    // Segments are numbered from 0, so the count itself is the first invalid index. The refusal
    // must come before the valid drop, or it could not be told from a changed range.
    QVERIFY(!view->DropSegment(QByteArray::number(cuts.GetSegmentCount())));
    QVERIFY(view->DropSegment("1"));
    int from = 0, to = 0;
    view->GetRange(&from, &to);
    // The bounds are read from the collection and not written as 60 and 120, so the test holds
    // whatever convention the segment uses for its end.
    QCOMPARE(from, cuts.GetSegment(1)->GetStart());
    QCOMPARE(to, cuts.GetSegment(1)->GetEnd());
    ModalSeam::PushAnswer(path);
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* d = qobject_cast<ExportPathDialog*>(dialog);
        // The enum value doubles as the position in the combo box, so the two entries must stay in
        // the order of the enum.
        d->GetExportOptionCombo()->setCurrentIndex(DRPathBuilder::NativeLatLong);
        d->GetLatitudeEdit()->setText("10");
        d->GetLongitudeEdit()->setText("20");
        d->GetSpeedCoefficientBox()->setValue(1.0);
        return int(QDialog::Accepted);
    });
    // This forgets the questions asked so far, while the answers queued above stay in place for
    // the export.
    ModalSeam::ClearAsked();
    window.exportPath();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // Great-circle steps of the segment's rows only: to - from + 1 points,
    // every 20th written, the start first.
    const int points = to - from + 1;
    const QStringList lines = DRViewsCoordinateLines(DRViewsRead(path));
    // Rounds up, because point 0 is written even when the last group of 20 is not full: 61 points
    // give (61 + 19) / 20 = 4 lines, for points 0, 20, 40 and 60.
    QCOMPARE(lines.size(), (points + 19) / 20);
    QCOMPARE(lines.first(), QString("20.00000000000000,10.00000000000000,1.000000 "));
    for (const auto& asked : ModalSeam::AskedQuestions()) // nothing left out
        QVERIFY2(!asked.text.contains("left out"), qPrintable(asked.text));
}

void TestDRViews::exportDialogReadsItsFields()
{
    ExportPathDialog dialog;
    QCOMPARE(dialog.GetExportOptionCombo()->count(), 2);
    QCOMPARE(dialog.GetExportOptionCombo()->itemText(0), QString("Cartesian"));
    QCOMPARE(dialog.GetExportOptionCombo()->itemText(1), QString("Native Lat/Long"));
    QCOMPARE(dialog.GetSpeedCoefficientBox()->minimum(), -4.0);
    QCOMPARE(dialog.GetSpeedCoefficientBox()->maximum(), 4.0);
    QCOMPARE(dialog.GetHeadingOffsetBox()->minimum(), -360);
    dialog.GetLatitudeEdit()->setText("12,5"); // a comma is no decimal point
    // NaN keeps unreadable text apart from a typed 0, which is a valid latitude on the equator.
    QVERIFY(std::isnan(dialog.GetLatitude())); // no position, never 0
    dialog.GetLatitudeEdit()->setText("12.5");
    // Blanks around the number are ignored, as they easily come along when a position is pasted.
    dialog.GetLongitudeEdit()->setText(" 7.25 ");
    QCOMPARE(dialog.GetLatitude(), 12.5);
    QCOMPARE(dialog.GetLongitude(), 7.25);
    dialog.GetExportOptionCombo()->setCurrentIndex(1);
    QCOMPARE(dialog.GetExportOption(), 1);
}

namespace {

// Finds a button by its visible text, at whatever depth it sits in the dialog. The text has to
// match exactly; without a match the result is null.
QPushButton* DRViewsButton(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

// "Export Path" as a user meets it: the start typed into its two boxes, the
// numbers typed into theirs, then "Export". A start the path pages' reader
// cannot read, or a number that is none of its box, is refused with that
// reader's message and nothing is written; a start that reads is where the
// track begins.
void TestDRViews::exportPathStarts_data()
{
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("speed");   // typed over the box's own, or none
    QTest::addColumn<QString>("heading"); // likewise
    QTest::addColumn<QString>("title");   // of the refusal; empty: exported
    QTest::addColumn<QString>("message");
    const QString position = "Error - Invalid Position";
    // The latitude is read first, so its message appears. The comma is not taken as a decimal
    // point here, although the speed box in the last row accepts one.
    QTest::newRow("decimal comma") << "51,1234567"
                                   << "-1.2345678"
                                   << ""
                                   << "" << position
                                   << "Invalid Start Latitude \"51,1234567\". Please enter a number from -90 to 90.";
    QTest::newRow("a letter after the number")
        << "51.1234567 N"
        << "-1.2345678"
        << ""
        << "" << position << "Invalid Start Latitude \"51.1234567 N\". Please enter a number from -90 to 90.";
    // Empty boxes must not fall back to 0, 0, which would place the track in the sea off Africa
    // without a word.
    QTest::newRow("empty boxes") << ""
                                 << ""
                                 << ""
                                 << "" << position
                                 << "Invalid Start Latitude \"\". Please enter a number from -90 to 90.";
    // A readable number is still refused when it lies outside the range of a longitude; the
    // latitude is valid, so the second message is the one shown.
    QTest::newRow("longitude past 180") << "51.5"
                                        << "181"
                                        << ""
                                        << "" << position
                                        << "Invalid Start Longitude \"181\". Please enter a number from -180 to 180.";
    // 1e400 is well formed but beyond the largest double, about 1.8e308, so it has a message of
    // its own, separate from that for a value outside the box's limits.
    QTest::newRow("speed 1e400") << "51.5"
                                 << "-0.1"
                                 << "1e400"
                                 << ""
                                 << "Export Path"
                                 << "Invalid Speed Coef \"1e400\": it is too large to hold.";
    // A whole number that can be read but exceeds the limit of 360. It must be refused and not
    // quietly cut to the limit.
    QTest::newRow("heading 400") << "51.5"
                                 << "-0.1"
                                 << ""
                                 << "400"
                                 << "Export Path"
                                 << "Invalid Heading Offset \"400\": it lies outside -360 .. 360.";
    QTest::newRow("a start that reads") << "51.1234567"
                                        << "-1.2345678"
                                        << "0,5"
                                        << "-90"
                                        << ""
                                        << "";
}

void TestDRViews::exportPathStarts()
{
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, speed);
    QFETCH(QString, heading);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("start.kml");
    auto data = DRViewsTrack(std::vector<double>(41, 0.0), std::vector<double>(41, 1.0));
    DeadReckoningWindow window(nullptr, data.get(), 0, 1);
    ModalSeam::PushAnswer(path);
    ModalSeam::PushDialogHandler([&](QDialog* dialog) {
        auto* d = qobject_cast<ExportPathDialog*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        // Real key presses go through the validators and signals of the boxes, which setText or
        // setValue would partly pass by.
        QTest::keyClicks(d->GetLatitudeEdit(), latitude);
        QTest::keyClicks(d->GetLongitudeEdit(), longitude);
        // The common base class lets the decimal and the whole-number box go through the same
        // loop.
        const QPair<QAbstractSpinBox*, QString> boxes[2] = {{d->GetSpeedCoefficientBox(), speed},
                                                            {d->GetHeadingOffsetBox(), heading}};
        for (const auto& box : boxes) {
            // An empty text in the data row leaves the value the dialog proposes.
            if (box.second.isEmpty())
                continue;
            // Selecting first makes the typed text replace the proposed value; otherwise the keys
            // would be inserted into it.
            box.first->selectAll();
            QTest::keyClicks(box.first, box.second);
        }
        // Clicking the button runs the dialog's own checks, which closing it with accept() would
        // skip.
        DRViewsButton(d, "Export")->click();
        // Refused, the dialog is still open: the user gives up.
        return d->result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    window.exportPath();
    if (!title.isEmpty()) {
        QCOMPARE(ErrorReporter::Shown().size(), 1);
        QCOMPARE(ErrorReporter::Last().first, title);
        QCOMPARE(ErrorReporter::Last().second, message);
        // A refusal has to come before the file is created, so not even an empty file may be
        // found.
        QVERIFY(!QFile::exists(path));
        return;
    }
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // Heading -90 at half a metre a row: west from the start.
    const QStringList lines = DRViewsCoordinateLines(DRViewsRead(path));
    // 41 rows with every 20th point written give points 0, 20 and 40.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.first(), QString("-1.23456780000000,51.12345670000000,1.000000 "));
    // Longitude is the first field of a line, and going west makes it smaller than at the start.
    QVERIFY(lines.last().split(',').first().toDouble() < -1.2345678);
}

// The speed a new dialog proposes is the wizard's own 0.2, which moves the
// track: the exported points are not all the start.
void TestDRViews::exportPathDefaultSpeedMoves()
{
    ExportPathDialog fresh;
    // Checked on an untouched dialog, since the export below shows only that the track moves and
    // not by how much.
    QCOMPARE(fresh.GetSpeedCoefficient(), 0.2);
    QTemporaryDir dir;
    const QString path = dir.filePath("moves.kml");
    auto data = DRViewsTrack(std::vector<double>(41, 90.0), std::vector<double>(41, 1.0));
    DeadReckoningWindow window(nullptr, data.get(), 0, 1);
    ModalSeam::PushAnswer(path);
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* d = qobject_cast<ExportPathDialog*>(dialog);
        d->GetLatitudeEdit()->setText("51.5");
        // Only the start is filled in; the speed box is left alone so that its proposed value is
        // what the export uses.
        d->GetLongitudeEdit()->setText("-0.1");
        DRViewsButton(d, "Export")->click();
        return d->result();
    });
    window.exportPath();
    const QStringList lines = DRViewsCoordinateLines(DRViewsRead(path));
    QCOMPARE(lines.size(), 3);
    // Between the first and the last line lie 40 rows of 1.0 * 0.2 to the east, 8 units in total,
    // which shows in the 14 decimals. A proposed speed of 0 would make the lines equal.
    QVERIFY(lines.first() != lines.last());
}

KELVORA_TEST_MAIN(TestDRViews)
#include "tst_drviews.moc"
