#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/Wizard/DataImport/alignmentcorrectionpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/importgpswizardpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/supplementaryimportform.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/constantspeedpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningparamsform.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningpathcorrectionpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningpathpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/ellipseheadingpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/ellipsepitchrollpage.h"
#include "DeadReckoningWizard/Wizard/analysisstepswizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/compassmatrix.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drtrackcolumns.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "DeadReckoningWizard/sensoraxisalignment.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/Pathferret/deadreckoningstrip.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

// A tag walked along seven straight legs, recorded in each of the eight
// mountings and with either sign of gravity on its accelerometer, taken
// through the chain the ellipse-fitting route of the wizard runs: sensor
// alignment, compass ellipsoid fit, pitch and roll, levelled heading,
// declination and the dead-reckoned track. Every leg must end near the
// true path.

namespace {

const double kWalkPi = 3.141592653589793;
const double kRate = 10.0;        // rows per second
const double kSpeed = 1.0;        // metres per second
const double kInclination = 67.0; // degrees below the horizon
const double kPitch = 15.0;       // the tag's pitch on the animal
const double kField = 45.0;       // field strength, logger units
const double kLegSeconds = 100.0;
const double kLegBearings[7] = {30.0, 120.0, 200.0, 290.0, 0.0, 80.0, 170.0};
const double kHardIron[3] = {7.5, -4.0, 11.0}; // on the logger's own axes
const double kLat0 = 51.5, kLon0 = -3.25;
const double kPiR = kWalkPi * 6.371e6;

struct Vec3
{
    double v[3];
};

double WalkRad(double degrees)
{
    return degrees * kWalkPi / 180.0;
}

// A vector given north, east, down, seen from an animal with this yaw
// (bearing), pitch (nose up) and roll, in the frame the heading rests on:
// x to the tail, y to the animal's left, z down.
Vec3 InAnimal(const Vec3& ned, double yaw, double pitch, double roll)
{
    const double cy = std::cos(WalkRad(yaw)), sy = std::sin(WalkRad(yaw));
    const double cp = std::cos(WalkRad(pitch)), sp = std::sin(WalkRad(pitch));
    const double cr = std::cos(WalkRad(roll)), sr = std::sin(WalkRad(roll));
    // Body axes forward, right, down in north-east-down: R = Rz(yaw) Ry(pitch) Rx(roll).
    const double r[3][3] = {{cy * cp, cy * sp * sr - sy * cr, cy * sp * cr + sy * sr},
                            {sy * cp, sy * sp * sr + cy * cr, sy * sp * cr - cy * sr},
                            {-sp, cp * sr, cp * cr}};
    double b[3];
    for (int j = 0; j < 3; ++j)
        b[j] = r[0][j] * ned.v[0] + r[1][j] * ned.v[1] + r[2][j] * ned.v[2];
    return {{-b[0], -b[1], b[2]}};
}

// The logger's own reading of a vector of the animal's frame when it is
// mounted this way: the alignment maps the logger's axes e_k onto
// MapVector(e_k), so the logger reads the projections on those.
Vec3 OnLogger(const Vec3& animal, int face, int orientation)
{
    Vec3 out{};
    for (int k = 0; k < 3; ++k) {
        float e[3] = {0.0f, 0.0f, 0.0f};
        e[k] = 1.0f;
        SensorAxisAlignment::MapVector(face, orientation, e[0], e[1], e[2]);
        out.v[k] = animal.v[0] * e[0] + animal.v[1] * e[1] + animal.v[2] * e[2];
    }
    return out;
}

struct Walk
{
    std::unique_ptr<DataSet> data;
    int startRow = 0;              // the first row dead reckoned
    std::vector<int> legEnds;      // one past each leg's last row
    std::vector<double> trueNorth; // metres at each leg's end
    std::vector<double> trueEast;
    std::vector<double> walked;   // metres walked at each leg's end
    std::vector<double> rowNorth; // metres at the start of each row
    std::vector<double> rowEast;
};

// Columns Acc_X..Comp_Z on the logger's axes and "Speed" (metres per second).
Walk RecordWalk(int face, int orientation, int gravitySign, double declination)
{
    std::vector<std::vector<double>> columns(7);
    const Vec3 field{{kField * std::cos(WalkRad(kInclination)) * std::cos(WalkRad(declination)),
                      kField * std::cos(WalkRad(kInclination)) * std::sin(WalkRad(declination)),
                      kField * std::sin(WalkRad(kInclination))}};
    const Vec3 down{{0.0, 0.0, 1.0}};
    const double accSign = gravitySign == SensorAxisAlignment::UpwardPositive ? -1.0 : 1.0;
    Walk walk;
    double north = 0.0, east = 0.0, walked = 0.0;
    auto add = [&](double yaw, double pitch, double roll, double speed) {
        walk.rowNorth.push_back(north);
        walk.rowEast.push_back(east);
        const Vec3 g = OnLogger(InAnimal(down, yaw, pitch, roll), face, orientation);
        const Vec3 m = OnLogger(InAnimal(field, yaw, pitch, roll), face, orientation);
        for (int k = 0; k < 3; ++k) {
            columns[size_t(k)].push_back(accSign * g.v[k]);
            columns[size_t(3 + k)].push_back(m.v[k] + kHardIron[k]);
        }
        columns[6].push_back(speed);
    };
    // A tumble through every attitude for the compass fit.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> angle(-180.0, 180.0), tilt(-85.0, 85.0);
    for (int i = 0; i < 1500; ++i)
        add(angle(random), tilt(random), angle(random), 0.0);
    // Standing still long enough for the pitch window to leave the tumble.
    walk.startRow = int(columns[0].size());
    for (int i = 0; i < 60; ++i)
        add(kLegBearings[0], kPitch, 0.0, 0.0);
    const double step = kSpeed / kRate;
    for (double bearing : kLegBearings) {
        for (int i = 0; i < int(kLegSeconds * kRate); ++i) {
            add(bearing, kPitch, 0.0, kSpeed);
            north += step * std::cos(WalkRad(bearing));
            east += step * std::sin(WalkRad(bearing));
            walked += step;
        }
        walk.legEnds.push_back(int(columns[0].size()));
        walk.trueNorth.push_back(north);
        walk.trueEast.push_back(east);
        walk.walked.push_back(walked);
    }
    // The pitch window's last half stands still too.
    for (int i = 0; i < 60; ++i)
        add(kLegBearings[6], kPitch, 0.0, 0.0);
    walk.data = TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "Speed"},
                                               std::move(columns));
    walk.data->SetSamplingRate(int(kRate));
    return walk;
}

int Column(const DataSet& data, int id)
{
    return data.GetAttributeIndex(DRAttributeName(id));
}

// The pages' chain from the logger's columns to Head_Yaw_Angle with the
// declination applied; false with a message on any refusal.
bool HeadingChain(DataSet* data, int face, int orientation, int gravitySign, double declination, QString& error)
{
    SensorAxisAlignment alignment;
    if (!alignment.Apply(data, {0, 1, 2, 3, 4, 5}, false, face, orientation, gravitySign)) {
        error = alignment.GetErrorText();
        return false;
    }
    const int n = data->GetItemCount();
    // The ellipse compass correction page.
    const double* cx = data->GetColumnData(Column(*data, DR_COMP_X_COR));
    const double* cy = data->GetColumnData(Column(*data, DR_COMP_Y_COR));
    const double* cz = data->GetColumnData(Column(*data, DR_COMP_Z_COR));
    double matrix[9], offset[3];
    DRDataProcessor processor;
    if (!processor.EllipsoidFit(matrix, offset, cx, cy, cz, n)) {
        error = QStringLiteral("no ellipsoid fits");
        return false;
    }
    CompassMatrix compass;
    compass.SetBias(offset);
    compass.SetMatrix(matrix);
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n)), z(static_cast<size_t>(n));
    compass.Correct(cx, cy, cz, n, x.data(), y.data(), z.data());
    // The pitch and roll page: window of two seconds, then the heading.
    std::vector<double> pitch(static_cast<size_t>(n)), roll(static_cast<size_t>(n));
    if (!processor.PitchRoll(pitch.data(), roll.data(), data, Column(*data, DR_ACC_X_COR), Column(*data, DR_ACC_Y_COR),
                             Column(*data, DR_ACC_Z_COR), 2 * int(kRate))) {
        error = processor.GetErrorText();
        return false;
    }
    DRDataProcessor::TiltCorrection(pitch.data(), roll.data(), x.data(), y.data(), z.data(), n, 0);
    std::vector<double> heading(static_cast<size_t>(n));
    DRDataProcessor::HeadingAngles(x.data(), y.data(), n, heading.data());
    // The heading page's declination.
    HeadYawMath::ApplyDeclination(heading.data(), n, declination, heading.data());
    return data->AddAttributeColumn(DRAttributeName(DR_HEAD_YAW_ANGLE), Other, std::move(heading));
}

// Metres north and east of the start of a track position.
void Metres(const LatLongPoint* p, double& north, double& east)
{
    north = (p->latitude - kLat0) * kPiR / 180.0;
    east = (p->longitude - kLon0) * kPiR * std::cos(WalkRad(kLat0)) / 180.0;
}

std::unique_ptr<TrackPath> WalkTrack(DataSet* data, const Walk& walk, QString& error)
{
    DRDataProcessor processor;
    std::unique_ptr<TrackPath> track(processor.DeadReckoningTrack(data, Column(*data, DR_HEAD_YAW_ANGLE),
                                                                  data->GetAttributeIndex("Speed"), 0, 1.0 / kRate,
                                                                  walk.startRow, kLat0, kLon0, false, 0.0));
    if (!track)
        error = processor.GetErrorText();
    return track;
}

// GPS fixes on the walk: from row `first` on, every `every` rows, the true
// position at the start of that row; 0 (no fix) elsewhere.
void AddFixes(Walk& walk, int first, int every)
{
    const int n = walk.data->GetItemCount();
    std::vector<double> lat(size_t(n), 0.0), lon(size_t(n), 0.0);
    for (int r = first; r < n; r += every) {
        lat[size_t(r)] = kLat0 + walk.rowNorth[size_t(r)] * 180.0 / kPiR;
        lon[size_t(r)] = kLon0 + walk.rowEast[size_t(r)] * 180.0 / (kPiR * std::cos(WalkRad(kLat0)));
    }
    walk.data->AddAttributeColumn(QStringLiteral("GPS_Latitude"), Other, std::move(lat));
    walk.data->AddAttributeColumn(QStringLiteral("GPS_Longitude"), Other, std::move(lon));
}

// Metres from the truth at the start of row r; NaN for a row without a position.
double Miss(const Walk& walk, const DataSet& data, const QString& latitude, const QString& longitude, int r)
{
    const LatLongPoint p{data.GetValue(r, data.GetAttributeIndex(latitude)),
                         data.GetValue(r, data.GetAttributeIndex(longitude))};
    double north, east;
    Metres(&p, north, east);
    return std::hypot(north - walk.rowNorth[size_t(r)], east - walk.rowEast[size_t(r)]);
}

std::vector<double> ColumnValues(const DataSet& data, const QString& name)
{
    const int column = data.GetAttributeIndex(name);
    const double* values = column >= 0 ? data.GetColumnData(column) : nullptr;
    return values ? std::vector<double>(values, values + data.GetItemCount()) : std::vector<double>();
}

// The logger clock of a walk's rows, from 10:00:00 ("VL_Hour", "VL_Min",
// "VL_Sec"; ten rows a second).
void AddClock(Walk& walk)
{
    const int n = walk.data->GetItemCount();
    std::vector<double> hour(static_cast<size_t>(n), 10.0), minute(static_cast<size_t>(n)),
        second(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        const int elapsed = r / int(kRate);
        minute[size_t(r)] = double(elapsed / 60);
        second[size_t(r)] = double(elapsed % 60);
    }
    walk.data->AddAttributeColumn(DRAttributeName(DR_VL_HOUR), Other, std::move(hour));
    walk.data->AddAttributeColumn(DRAttributeName(DR_VL_MIN), Other, std::move(minute));
    walk.data->AddAttributeColumn(DRAttributeName(DR_VL_SEC), Other, std::move(second));
}

// The latitude of a fix on the walk at the start of row r, moved north by
// the given metres.
double FixLatitude(const Walk& walk, int r, double north)
{
    return kLat0 + (walk.rowNorth[size_t(r)] + north) * 180.0 / kPiR;
}

double FixLongitude(const Walk& walk, int r)
{
    return kLon0 + walk.rowEast[size_t(r)] * 180.0 / (kPiR * std::cos(WalkRad(kLat0)));
}

// A GPS fix file in the nine-column layout: a fix on every `every`-th row
// from row `first` (each the first row of its second), moved north by the
// given metres. With `counted`, another layout: a fix number before the
// nine columns.
QString WriteFixFile(const QString& path, const Walk& walk, int first, int every, double north, bool counted = false)
{
    QByteArray text;
    for (int r = first; r < walk.data->GetItemCount(); r += every) {
        const int elapsed = r / int(kRate);
        if (counted)
            text += QByteArray::number((r - first) / every + 1) + ',';
        text += QStringLiteral("10,%1,%2,0.9,%3,%4,12,1,7\n")
                    .arg(elapsed / 60)
                    .arg(elapsed % 60)
                    .arg(FixLatitude(walk, r, north), 0, 'g', 17)
                    .arg(FixLongitude(walk, r), 0, 'g', 17)
                    .toUtf8();
    }
    return TestSupport::WriteFile(path, text);
}

// One run of the wizard as a user makes it after the heading steps (whose
// column it writes again, where it stands): with a GPS file, its import and
// alignment on the logger clock; constant speed, dead reckoning
// from startIndex, GPS correction with three iterations, Next up to "File
// Export". typedStart: the start position typed as the walk's origin, else
// the one the page proposes. The run's speed is in metres per second. A
// fix file with a fix number first (`counted`) has no preset names: Next
// says so, and the user names the columns by their headers. Where an
// earlier run wrote the columns, the user lets this run write over them
// ("Replace Columns", Yes).
void WizardRun(BreltWizard& wizard, DataSet* data, int startIndex, bool typedStart, double speed = kSpeed,
               const QString& gpsFile = QString(), bool counted = false)
{
    const bool later = data->GetAttributeIndex(DRAttributeName(DR_CONSTANT_SPEED)) >= 0;
    const bool fixesBefore = data->GetAttributeIndex(DRAttributeName(DR_GPS_HOUR)) >= 0;
    wizard.restart();
    std::vector<double> heading = ColumnValues(*data, DRAttributeName(DR_HEAD_YAW_ANGLE));
    QString error;
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    QVERIFY2(DRColumnWriter::Replace(data, DRAttributeName(DR_HEAD_YAW_ANGLE), std::move(heading), &error),
             qPrintable(error));
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    auto* steps = qobject_cast<AnalysisStepsWizardPage*>(wizard.currentPage());
    QVERIFY(steps);
    steps->GetChoice("Alignment")->setChecked(false);
    steps->GetChoice("Constant Speed")->setChecked(true);
    steps->GetChoice("Dead Reckoning")->setChecked(true);
    steps->GetChoice("Dead Reckoning - GPS Correction")->setChecked(true);
    steps->GetChoice("GPS Import")->setChecked(!gpsFile.isEmpty());
    wizard.next();
    if (!gpsFile.isEmpty()) {
        QCOMPARE(wizard.currentId(), 23);
        SupplementaryImportForm* form = qobject_cast<ImportGPSWizardPage*>(wizard.currentPage())->GetForm();
        ModalSeam::PushAnswer(gpsFile);
        form->locateFile();
        form->GetDelimiterBox()->setCurrentIndex(1);
        QTest::mouseClick(form->GetImportButton(), Qt::LeftButton);
        if (counted) {
            QCOMPARE(form->GetHeaderNames().value(5), QString("Col_6"));
            wizard.next();
            QCOMPARE(wizard.currentId(), 23);
            QCOMPARE(ErrorReporter::Last().second, ImportGPSWizardPage::FixesUnnamedText());
            const QStringList names = SupplementaryImport::ColumnNames(SupplementaryImport::Gps, 9);
            for (int c = 0; c < names.size(); ++c) {
                ModalSeam::PushAnswer(names[c]);
                form->headerClicked(c + 1);
            }
            QCOMPARE(form->GetHeaderNames().mid(1), names);
        }
        wizard.next();
        QCOMPARE(wizard.currentId(), 24);
        if (fixesBefore)
            ModalSeam::PushAnswer(int(QMessageBox::Yes));
        wizard.next(); // every fix has its logger row: no message
        QCOMPARE(ModalSeam::PendingAnswers(), 0);
    }
    QCOMPARE(wizard.currentId(), 16);
    qobject_cast<ConstantSpeed*>(wizard.currentPage())->GetSpeedBox()->setValue(speed);
    if (later)
        ModalSeam::PushAnswer(int(QMessageBox::Yes));
    wizard.next();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QCOMPARE(wizard.currentId(), 18);
    auto* path = qobject_cast<DeadReckoningPathPage*>(wizard.currentPage());
    DeadReckoningParamsForm* form = path->GetForm();
    QCOMPARE(form->GetSpeedCombo()->currentText(), DRAttributeName(DR_CONSTANT_SPEED));
    QCOMPARE(form->GetHeadingCombo()->currentText(), DRAttributeName(DR_HEAD_YAW_ANGLE));
    // A speed in metres per second: one sample's worth of metres per row.
    QCOMPARE(form->GetSpeedCoefficientBox()->value(), 1.0 / data->GetSamplingRate());
    form->GetStartIndexBox()->setValue(startIndex);
    if (typedStart)
        form->SetStartPosition(kLat0, kLon0);
    path->computePath();
    QVERIFY(path->GetTrack());
    // The earlier run's track, and with it its correction.
    if (later)
        ModalSeam::PushAnswer(int(QMessageBox::Yes));
    wizard.next();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QCOMPARE(wizard.currentId(), 19);
    auto* correction = qobject_cast<DeadReckoningPathCorrectionPage*>(wizard.currentPage());
    QCOMPARE(correction->GetDRLatitudeBox()->currentText(), DRAttributeName(DR_DR_LATITUDE));
    // The fixes the run imported: the one column of that name.
    QCOMPARE(correction->GetGPSLatitudeBox()->currentIndex(),
             data->GetAttributeIndex(DRAttributeName(DR_GPS_LATITUDE)));
    QCOMPARE(correction->GetGPSLongitudeBox()->currentIndex(),
             data->GetAttributeIndex(DRAttributeName(DR_GPS_LONGITUDE)));
    correction->computeDRTrackPath();
    correction->computeGPSTrackPath();
    ErrorReporter::Clear();
    ModalSeam::PushAnswer(3);
    correction->differencesPathLoop();
    QCOMPARE(ErrorReporter::Last().second, QString());
    const int asked = ModalSeam::AskedQuestions().size();
    wizard.next();
    QCOMPARE(wizard.currentId(), 14);
    QCOMPARE(ModalSeam::AskedQuestions().size(), asked);
}

// A copy of a data set's columns, with the value of one column at one row
// taken out (NaN) or, with dropRow, that row taken out of every column.
std::unique_ptr<DataSet> CopyWithout(const DataSet& data, int column, int row, bool dropRow)
{
    std::vector<std::vector<double>> columns;
    QStringList names;
    for (int c = 0; c < data.GetAttributeCount(); ++c) {
        const double* values = data.GetColumnData(c);
        std::vector<double> copy(values, values + data.GetItemCount());
        if (dropRow)
            copy.erase(copy.begin() + row);
        else if (c == column)
            copy[size_t(row)] = std::numeric_limits<double>::quiet_NaN();
        columns.push_back(std::move(copy));
        names << data.GetAttributeName(c);
    }
    auto copy = TestSupport::MakeColumnDataSet(names, std::move(columns));
    copy->SetSamplingRate(data.GetSamplingRate());
    return copy;
}

// The wizard taken through its pages as a user takes it: the alignment in
// the tag's mounting with the sign of gravity the page proposes, the
// ellipse-fitting heading, a constant speed and the track from startRow at
// the walk's origin. The track's positions go to `track`, the alignment
// page's note to `note`.
void PagesTrack(DataSet* data, int face, int orientation, int startRow, std::vector<double>& track, QString& note)
{
    BreltWizard wizard(data, nullptr);
    wizard.restart();
    auto* steps = qobject_cast<AnalysisStepsWizardPage*>(wizard.currentPage());
    QVERIFY(steps);
    steps->GetChoice("Alignment")->setChecked(true);
    steps->GetChoice("VeDBA")->setChecked(false);
    steps->GetChoice("Head Yaw (Ellipse Fitting)")->setChecked(true);
    steps->GetChoice("Constant Speed")->setChecked(true);
    steps->GetChoice("Dead Reckoning")->setChecked(true);
    wizard.next();
    QCOMPARE(wizard.currentId(), AlignmentCorrectionPage::kPageId);
    auto* alignment = qobject_cast<AlignmentCorrectionPage*>(wizard.currentPage());
    alignment->GetFaceBox()->setCurrentIndex(face);
    alignment->GetOrientationBox()->setCurrentIndex(orientation);
    note = alignment->GetSignNote()->text();
    wizard.next();
    QCOMPARE(wizard.currentId(), 6);
    wizard.next();
    QCOMPARE(wizard.currentId(), 7);
    auto* pitchRoll = qobject_cast<EllipsePitchRollPage*>(wizard.currentPage());
    QCOMPARE(pitchRoll->GetWindowBox()->value(), 2 * int(kRate));
    pitchRoll->computePitchRoll();
    wizard.next();
    QCOMPARE(wizard.currentId(), 8);
    wizard.next();
    QCOMPARE(wizard.currentId(), 16);
    qobject_cast<ConstantSpeed*>(wizard.currentPage())->GetSpeedBox()->setValue(kSpeed);
    wizard.next();
    QCOMPARE(wizard.currentId(), 18);
    auto* path = qobject_cast<DeadReckoningPathPage*>(wizard.currentPage());
    path->GetForm()->GetStartIndexBox()->setValue(startRow);
    path->GetForm()->SetStartPosition(kLat0, kLon0);
    path->computePath();
    QVERIFY(path->GetTrack());
    track.clear();
    for (const LatLongPoint* p : *path->GetTrack()->GetPoints()) {
        track.push_back(p->latitude);
        track.push_back(p->longitude);
    }
}

const char* const kMountingNames[8] = {"up 0",   "up 90",   "up 180",   "up 270",
                                       "down 0", "down 90", "down 180", "down 270"};

} // namespace

class TestDRWalk : public QObject
{
    Q_OBJECT
private slots:
    void everyMountingAndSignWalksTheTruePath_data();
    void everyMountingAndSignWalksTheTruePath();
    void declinationTurnsTheTrackClockwise();
    void wrongSignIsNotBroughtRightByTheMounting();
    void init();
    void gravitySignIsProposedFromTheData_data();
    void gravitySignIsProposedFromTheData();
    void laterRunsGiveTheFirstRunsCorrectedTrack();
    void lateStartOnAFixStartsThere();
    void aSecondGpsImportReplacesTheFirst_data();
    void aSecondGpsImportReplacesTheFirst();
    void pathFerretWalksTheWizardsTrack();
    void oneMissingAccelerometerSampleKeepsTheTrack();
    void pagesWalkTheSameTrackAtAnyScale_data();
    void pagesWalkTheSameTrackAtAnyScale();
};

void TestDRWalk::init()
{
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ErrorReporter::Clear();
}

void TestDRWalk::everyMountingAndSignWalksTheTruePath_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("gravitySign");
    for (int sign = 0; sign < 2; ++sign) {
        for (int m = 0; m < 8; ++m) {
            const QByteArray name = QByteArray(kMountingNames[m]) + (sign ? ", +1 g up" : ", +1 g down");
            QTest::newRow(name.constData()) << m / 4 << m % 4 << sign;
        }
    }
}

void TestDRWalk::everyMountingAndSignWalksTheTruePath()
{
    QFETCH(int, face);
    QFETCH(int, orientation);
    QFETCH(int, gravitySign);
    const double declination = 3.0;
    Walk walk = RecordWalk(face, orientation, gravitySign, declination);
    QString error;
    QVERIFY2(HeadingChain(walk.data.get(), face, orientation, gravitySign, declination, error), qPrintable(error));
    std::unique_ptr<TrackPath> track = WalkTrack(walk.data.get(), walk, error);
    QVERIFY2(track, qPrintable(error));
    const QList<LatLongPoint*>& points = *track->GetPoints();
    for (size_t leg = 0; leg < walk.legEnds.size(); ++leg) {
        // The position after the leg's last row (the track starts with the
        // start twice).
        const int index = walk.legEnds[leg] - 1 - walk.startRow + 2;
        QVERIFY(index < points.size());
        double north, east;
        Metres(points[index], north, east);
        const double miss = std::hypot(north - walk.trueNorth[leg], east - walk.trueEast[leg]);
        QVERIFY2(miss <= 0.01 * walk.walked[leg],
                 qPrintable(QStringLiteral("leg %1 ends %2 m off after %3 m (at %4 N %5 E, true %6 N %7 E)")
                                .arg(leg + 1)
                                .arg(miss)
                                .arg(walk.walked[leg])
                                .arg(north)
                                .arg(east)
                                .arg(walk.trueNorth[leg])
                                .arg(walk.trueEast[leg])));
    }
}

// The same walk with and without its declination: the track without it
// is the true one turned anticlockwise by the declination about the start.
void TestDRWalk::declinationTurnsTheTrackClockwise()
{
    const double declination = 12.0;
    Walk walk = RecordWalk(SensorAxisAlignment::FaceDown, 1, SensorAxisAlignment::UpwardPositive, declination);
    Walk plain = RecordWalk(SensorAxisAlignment::FaceDown, 1, SensorAxisAlignment::UpwardPositive, declination);
    QString error;
    QVERIFY2(HeadingChain(walk.data.get(), 1, 1, 1, declination, error), qPrintable(error));
    QVERIFY2(HeadingChain(plain.data.get(), 1, 1, 1, 0.0, error), qPrintable(error));
    const int n = walk.data->GetItemCount();
    const double* turned = walk.data->GetColumnData(Column(*walk.data, DR_HEAD_YAW_ANGLE));
    const double* magnetic = plain.data->GetColumnData(Column(*plain.data, DR_HEAD_YAW_ANGLE));
    for (int i = walk.startRow; i < n; ++i)
        QVERIFY(std::fabs(HeadYawMath::WrapHeading(magnetic[i] - declination - turned[i])) < 1e-9);
    std::unique_ptr<TrackPath> trueTrack = WalkTrack(walk.data.get(), walk, error);
    std::unique_ptr<TrackPath> magneticTrack = WalkTrack(plain.data.get(), plain, error);
    QVERIFY(trueTrack && magneticTrack);
    const int last = trueTrack->GetPoints()->size() - 1;
    double tn, te, mn, me;
    Metres(trueTrack->GetPoints()->at(last), tn, te);
    Metres(magneticTrack->GetPoints()->at(last), mn, me);
    const double trueBearing = std::atan2(te, tn) * 180.0 / kWalkPi;
    const double magneticBearing = std::atan2(me, mn) * 180.0 / kWalkPi;
    QVERIFY2(std::fabs(HeadYawMath::WrapHeading(trueBearing - magneticBearing - declination)) < 0.05,
             qPrintable(QStringLiteral("%1 against %2").arg(trueBearing).arg(magneticBearing)));
    QVERIFY(std::fabs(std::hypot(tn, te) - std::hypot(mn, me)) < 0.01);
    // And the true track ends where the walk did.
    QVERIFY(std::hypot(tn - walk.trueNorth.back(), te - walk.trueEast.back()) < 0.01 * walk.walked.back());
}

// A logger that reads +1 g on its upward axis taken as if it read it on the
// downward one: with the mounting alone no setting walks the true path.
void TestDRWalk::wrongSignIsNotBroughtRightByTheMounting()
{
    for (int m = 0; m < 8; ++m) {
        Walk walk = RecordWalk(1, 1, SensorAxisAlignment::UpwardPositive, 0.0);
        QString error;
        QVERIFY2(HeadingChain(walk.data.get(), m / 4, m % 4, SensorAxisAlignment::DownwardPositive, 0.0, error),
                 qPrintable(error));
        std::unique_ptr<TrackPath> track = WalkTrack(walk.data.get(), walk, error);
        QVERIFY(track);
        double worst = 0.0;
        for (size_t leg = 0; leg < walk.legEnds.size(); ++leg) {
            double north, east;
            Metres(track->GetPoints()->at(walk.legEnds[leg] - 1 - walk.startRow + 2), north, east);
            worst =
                std::max(worst, std::hypot(north - walk.trueNorth[leg], east - walk.trueEast[leg]) / walk.walked[leg]);
        }
        QVERIFY2(worst > 0.05, kMountingNames[m]);
    }
}

void TestDRWalk::gravitySignIsProposedFromTheData_data()
{
    everyMountingAndSignWalksTheTruePath_data();
}

// Whatever the mounting, the chosen mounting and the file's mean
// acceleration tell which sign the tag reads gravity with; the page takes
// it and says why, and the user may still choose the other.
void TestDRWalk::gravitySignIsProposedFromTheData()
{
    QFETCH(int, face);
    QFETCH(int, orientation);
    QFETCH(int, gravitySign);
    Walk walk = RecordWalk(face, orientation, gravitySign, 0.0);
    int sign = -1;
    double downward = 0.0;
    QVERIFY(SensorAxisAlignment::ProposeGravitySign(walk.data.get(), {0, 1, 2}, false, face, orientation, &sign,
                                                    &downward));
    QCOMPARE(sign, gravitySign);
    QVERIFY2(std::fabs(downward) > 0.7 && std::fabs(downward) < 1.0, qPrintable(QString::number(downward)));

    BreltWizard wizard(walk.data.get(), nullptr);
    auto* page = qobject_cast<AlignmentCorrectionPage*>(wizard.page(AlignmentCorrectionPage::kPageId));
    page->GetFaceBox()->setCurrentIndex(face);
    page->GetOrientationBox()->setCurrentIndex(orientation);
    page->GetGravityBox()->setCurrentIndex(1 - gravitySign);
    page->initializePage();
    QCOMPARE(page->GetGravityBox()->currentIndex(), gravitySign);
    const QString why = QStringLiteral("The data read %1 g on the downward axis: %2.")
                            .arg(QString::number(downward, 'f', 2), page->GetGravityBox()->currentText());
    QCOMPARE(page->GetSignNote()->text(), why);
    QVERIFY(page->GetCaption()->text().contains(page->GetGravityBox()->currentText().mid(8)));
    // The user's choice stands until the mounting changes.
    page->GetGravityBox()->setCurrentIndex(1 - gravitySign);
    QCOMPARE(page->GetGravityBox()->currentIndex(), 1 - gravitySign);
}

// A logger that reads +1 g on its upward axis with one empty Acc_X field
// in its record: the pages propose the sign all the same (from the values
// present) and the wizard walks the track of the logger without that row.
void TestDRWalk::oneMissingAccelerometerSampleKeepsTheTrack()
{
    const int face = SensorAxisAlignment::FaceDown, orientation = 1;
    Walk walk = RecordWalk(face, orientation, SensorAxisAlignment::UpwardPositive, 0.0);
    const int gapRow = 700; // in the tumble, well before the track starts
    std::unique_ptr<DataSet> gap = CopyWithout(*walk.data, 0, gapRow, false);
    std::unique_ptr<DataSet> without = CopyWithout(*walk.data, 0, gapRow, true);
    std::vector<double> gapTrack, withoutTrack;
    QString gapNote, withoutNote;
    PagesTrack(gap.get(), face, orientation, walk.startRow, gapTrack, gapNote);
    if (QTest::currentTestFailed())
        return;
    PagesTrack(without.get(), face, orientation, walk.startRow - 1, withoutTrack, withoutNote);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(gapNote.contains("+1 g on the upward axis"), qPrintable(gapNote));
    QCOMPARE(gapNote, withoutNote + " 1 missing sample was left out.");
    QCOMPARE(gapTrack.size(), withoutTrack.size());
    double worst = 0.0;
    for (size_t i = 0; i < gapTrack.size(); ++i)
        worst = std::max(worst, std::fabs(gapTrack[i] - withoutTrack[i]));
    QVERIFY2(worst <= 1e-9, qPrintable(QString::number(worst)));
    // And that track is the walk's: the last leg ends where it did.
    const int last = int(gapTrack.size()) / 2 - 1;
    const LatLongPoint end{gapTrack[size_t(2 * last)], gapTrack[size_t(2 * last + 1)]};
    double north, east;
    Metres(&end, north, east);
    QVERIFY2(std::hypot(north - walk.trueNorth.back(), east - walk.trueEast.back()) < 0.01 * walk.walked.back(),
             qPrintable(QStringLiteral("%1 N %2 E").arg(north).arg(east)));

    // An accelerometer column without any value proposes nothing, and the
    // page says which column and why.
    const double no = std::numeric_limits<double>::quiet_NaN();
    auto empty =
        TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z"},
                                       {{0.1, 0.2, 0.1}, {no, no, no}, {-1, -1, -1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}});
    BreltWizard wizard(empty.get(), nullptr);
    auto* page = qobject_cast<AlignmentCorrectionPage*>(wizard.page(AlignmentCorrectionPage::kPageId));
    page->initializePage();
    QCOMPARE(page->GetSignNote()->text(),
             QString("Acc_Y holds no value: all 3 of its samples are missing. Choose the sign yourself."));
}

// Three runs of the wizard on one data set without closing it, each with
// the GPS correction: the later runs find their columns wherever the
// earlier runs moved them and give the first run's corrected track. Rows
// before the start have no corrected position; between the start and the
// first fix the corrected track is the raw one moved onto that fix.
void TestDRWalk::laterRunsGiveTheFirstRunsCorrectedTrack()
{
    const double declination = 8.0;
    const int face = SensorAxisAlignment::FaceUp, orientation = 2;
    Walk walk = RecordWalk(face, orientation, SensorAxisAlignment::UpwardPositive, declination);
    QString error;
    QVERIFY2(HeadingChain(walk.data.get(), face, orientation, SensorAxisAlignment::UpwardPositive, declination, error),
             qPrintable(error));
    const int start = walk.startRow + 60; // the first step
    const int firstFix = start + 250;
    AddFixes(walk, firstFix, 100);
    DataSet* data = walk.data.get();
    LabelCollection labels;
    BreltWizard wizard(data, &labels);
    const QStringList results = {"Corrected_Latitude", "Corrected_Longitude", "Heading Offset", "Speed Coefficent"};
    std::vector<std::vector<double>> first;
    for (int run = 0; run < 3; ++run) {
        WizardRun(wizard, data, start, true);
        if (QTest::currentTestFailed())
            return;
        std::vector<std::vector<double>> columns;
        for (const QString& name : results + QStringList{"DR_Latitude", "DR_Longitude"}) {
            QCOMPARE(data->GetAttributeNames()->count(name), 1);
            columns.push_back(ColumnValues(*data, name));
        }
        if (run == 0) {
            first = columns;
            continue;
        }
        for (size_t c = 0; c < columns.size(); ++c) {
            for (int r = 0; r < data->GetItemCount(); ++r) {
                const double a = first[c][size_t(r)], b = columns[c][size_t(r)];
                QVERIFY2((std::isnan(a) && std::isnan(b)) || a == b,
                         qPrintable(QStringLiteral("run %1, column %2, row %3: %4 against %5")
                                        .arg(run + 1)
                                        .arg(c)
                                        .arg(r)
                                        .arg(b)
                                        .arg(a)));
            }
        }
    }
    const DeadReckoningParams* params = *wizard.GetParamsField();
    for (int r = 0; r < start; ++r) {
        for (const QString& name : results)
            QVERIFY2(std::isnan(data->GetValue(r, data->GetAttributeIndex(name))), qPrintable(name));
    }
    double rawWorst = 0.0;
    for (int r = start; r <= firstFix; ++r)
        rawWorst = std::max(rawWorst, Miss(walk, *data, "DR_Latitude", "DR_Longitude", r));
    for (int r = start; r < firstFix; ++r) {
        const double miss = Miss(walk, *data, "Corrected_Latitude", "Corrected_Longitude", r);
        QVERIFY2(miss <= 2.0 * rawWorst + 1e-6, qPrintable(QStringLiteral("row %1: %2 m off").arg(r).arg(miss)));
        QCOMPARE(data->GetValue(r, data->GetAttributeIndex("Heading Offset")), params->headingOffset);
        QCOMPARE(data->GetValue(r, data->GetAttributeIndex("Speed Coefficent")), params->speedCoefficient);
    }
    QVERIFY(Miss(walk, *data, "Corrected_Latitude", "Corrected_Longitude", firstFix) < 1e-6);
    // It walks on: the first rows do not stand at the first fix.
    QVERIFY(Miss(walk, *data, "Corrected_Latitude", "Corrected_Longitude", start) < 2.0 * rawWorst + 1e-6);
    QVERIFY(rawWorst < 1.0);
}

// A run started late, on a row that holds a fix: the page proposes that
// fix as the start position, the raw track starts on it, and the corrected
// track has no position before it.
void TestDRWalk::lateStartOnAFixStartsThere()
{
    Walk walk = RecordWalk(SensorAxisAlignment::FaceUp, 0, SensorAxisAlignment::DownwardPositive, 0.0);
    QString error;
    QVERIFY2(HeadingChain(walk.data.get(), 0, 0, 0, 0.0, error), qPrintable(error));
    const int firstStep = walk.startRow + 60;
    AddFixes(walk, firstStep, 100);
    DataSet* data = walk.data.get();
    const int late = walk.legEnds[2]; // a fix lies on the first row of leg 4
    QVERIFY((late - firstStep) % 100 == 0);
    LabelCollection labels;
    BreltWizard wizard(data, &labels);
    WizardRun(wizard, data, late, false);
    if (QTest::currentTestFailed())
        return;
    const DeadReckoningParams* params = *wizard.GetParamsField();
    QCOMPARE(params->startIndex, late);
    QCOMPARE(params->startLatitude, data->GetValue(late, data->GetAttributeIndex("GPS_Latitude")));
    QCOMPARE(params->startLongitude, data->GetValue(late, data->GetAttributeIndex("GPS_Longitude")));
    QVERIFY(Miss(walk, *data, "DR_Latitude", "DR_Longitude", late) < 1e-6);
    // The whole leg after the start is walked from there.
    const int legEnd = walk.legEnds[3];
    QVERIFY(Miss(walk, *data, "DR_Latitude", "DR_Longitude", legEnd) < 0.01 * 100.0);
    QVERIFY(Miss(walk, *data, "Corrected_Latitude", "Corrected_Longitude", legEnd) < 0.5);
    for (int r = 0; r < late; ++r) {
        QVERIFY(std::isnan(data->GetValue(r, data->GetAttributeIndex("Corrected_Latitude"))));
        QVERIFY(std::isnan(data->GetValue(r, data->GetAttributeIndex("DR_Latitude"))));
    }
}

// Two runs of the wizard, one after the other on one data set, each
// importing a GPS file: the second file holds the same fixes moved 111 m
// north. The second run's start position and corrected track follow the
// fixes it imported, which replace the first run's, and no two columns
// share a name.
void TestDRWalk::aSecondGpsImportReplacesTheFirst_data()
{
    QTest::addColumn<bool>("counted");
    QTest::newRow("same layout") << false;
    QTest::newRow("another layout: a fix number first") << true;
}

// The second file's fixes replace the first's, in the columns the first
// import wrote (whatever the second file's layout, once its columns are
// named): the start position and the correction use them.
void TestDRWalk::aSecondGpsImportReplacesTheFirst()
{
    QFETCH(bool, counted);
    Walk walk = RecordWalk(SensorAxisAlignment::FaceUp, 0, SensorAxisAlignment::DownwardPositive, 0.0);
    QString error;
    QVERIFY2(HeadingChain(walk.data.get(), 0, 0, 0, 0.0, error), qPrintable(error));
    AddClock(walk);
    DataSet* data = walk.data.get();
    const int start = walk.startRow + 60; // the first step, a fix
    QVERIFY(start % int(kRate) == 0);
    QTemporaryDir dir;
    LabelCollection labels;
    int firstLat = -1;
    for (const double north : {0.0, 111.0}) {
        const bool second = north > 0.0;
        const QString file = WriteFixFile(dir.filePath(QStringLiteral("fixes-%1.txt").arg(north)), walk, start, 100,
                                          north, second && counted);
        BreltWizard wizard(data, &labels);
        WizardRun(wizard, data, start, false, kSpeed, file, second && counted);
        if (QTest::currentTestFailed())
            return;
        wizard.accept();

        const DeadReckoningParams* params = *wizard.GetParamsField();
        QCOMPARE(params->startLatitude, FixLatitude(walk, start, north));
        QCOMPARE(params->startLongitude, FixLongitude(walk, start));
        const int lat = data->GetAttributeIndex(QStringLiteral("GPS_Latitude"));
        // Written where the first import put it.
        if (second)
            QCOMPARE(lat, firstLat);
        firstLat = lat;
        const int corrected = data->GetAttributeIndex(QStringLiteral("Corrected_Latitude"));
        const int correctedLon = data->GetAttributeIndex(QStringLiteral("Corrected_Longitude"));
        for (int r = start; r < data->GetItemCount(); r += 100) {
            QCOMPARE(data->GetValue(r, lat), FixLatitude(walk, r, north));
            // The corrected track passes through the fix.
            const double missNorth = (data->GetValue(r, corrected) - FixLatitude(walk, r, north)) * kPiR / 180.0;
            const double missEast =
                (data->GetValue(r, correctedLon) - FixLongitude(walk, r)) * kPiR * std::cos(WalkRad(kLat0)) / 180.0;
            QVERIFY2(std::hypot(missNorth, missEast) < 1e-3,
                     qPrintable(QStringLiteral("%1 m north: row %2 is %3 m north, %4 m east of its fix")
                                    .arg(north)
                                    .arg(r)
                                    .arg(missNorth)
                                    .arg(missEast)));
        }
        const QStringList names = *data->GetAttributeNames();
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        QCOMPARE(data->GetAttributeTypes()->size(), names.size());
    }
}

// "Dead Reckoning 3-D" draws the track the wizard computes: east and north
// of its start, from the run's start index, with the wizard's heading rule
// (bearing 180 - heading). Rows before the start index move the tag (the
// calibration tumble at walking speed here) but not the drawn track.
void TestDRWalk::pathFerretWalksTheWizardsTrack()
{
    Walk walk = RecordWalk(SensorAxisAlignment::FaceDown, 1, SensorAxisAlignment::UpwardPositive, 0.0);
    QString error;
    QVERIFY2(HeadingChain(walk.data.get(), 1, 1, 1, 0.0, error), qPrintable(error));
    DataSet* data = walk.data.get();
    std::unique_ptr<TrackPath> track = WalkTrack(data, walk, error);
    QVERIFY2(track, qPrintable(error));
    QVERIFY(DRTrackColumns::Write(data, *track, walk.startRow, &error));
    std::vector<double> speed = ColumnValues(*data, "Speed");
    for (int r = 0; r < walk.startRow; ++r)
        speed[size_t(r)] = kSpeed;
    QVERIFY(DRColumnWriter::Replace(data, "Speed", std::move(speed), &error));

    QCOMPARE(DeadReckoningStrip::RunStartRow(data), qint64(walk.startRow));
    DeadReckoningStrip strip;
    QVERIFY(strip.Build(data, Column(*data, DR_HEAD_YAW_ANGLE), data->GetAttributeIndex("Speed"), 0.0, nullptr,
                        DeadReckoningStrip::RunStartRow(data)));
    const QList<LatLongPoint*>& points = *track->GetPoints();
    QCOMPARE(strip.GetPoint(walk.startRow), QPointF(0.0, 0.0));
    for (int r = walk.startRow; r < data->GetItemCount(); r += 97) {
        // Strip point r + 1 and track point r - start + 2: after row r.
        double north, east;
        Metres(points[r - walk.startRow + 2], north, east);
        const QPointF drawn = strip.GetPoint(r + 1) / kRate; // speed x 1 / rate metres per row
        QVERIFY2(std::hypot(drawn.x() - east, drawn.y() - north) < 0.05,
                 qPrintable(QStringLiteral("row %1: drawn %2 E %3 N, wizard %4 E %5 N")
                                .arg(r)
                                .arg(drawn.x())
                                .arg(drawn.y())
                                .arg(east)
                                .arg(north)));
    }
}

void TestDRWalk::pagesWalkTheSameTrackAtAnyScale_data()
{
    QTest::addColumn<int>("exponent");
    // About 1e20, 1e160, 1e200 and 1e300 times the logger's g.
    for (int exponent : {66, 531, 664, 996})
        QTest::addRow("accelerometer at 2^%d", exponent) << exponent;
}

// An accelerometer that logs in units far past a float's range: the
// alignment page proposes the same sign of gravity, and the pages (tilt
// from unit vectors, heading, track) walk the track of the same logger in
// g, to the bit; no row loses its value.
void TestDRWalk::pagesWalkTheSameTrackAtAnyScale()
{
    QFETCH(int, exponent);
    const int face = SensorAxisAlignment::FaceDown, orientation = 3;
    Walk logged = RecordWalk(face, orientation, SensorAxisAlignment::UpwardPositive, 0.0);
    Walk scaled = RecordWalk(face, orientation, SensorAxisAlignment::UpwardPositive, 0.0);
    const double factor = std::ldexp(1.0, exponent);
    const int rows = scaled.data->GetItemCount();
    for (int column = 0; column < 3; ++column) {
        std::vector<double> values(scaled.data->GetColumnData(column), scaled.data->GetColumnData(column) + rows);
        for (double& v : values)
            v *= factor;
        QVERIFY(scaled.data->SetColumnValues(column, values.data(), rows));
    }
    std::vector<double> loggedTrack, scaledTrack;
    QString loggedNote, scaledNote;
    PagesTrack(logged.data.get(), face, orientation, logged.startRow, loggedTrack, loggedNote);
    if (QTest::currentTestFailed())
        return;
    PagesTrack(scaled.data.get(), face, orientation, scaled.startRow, scaledTrack, scaledNote);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(scaledNote.endsWith("g on the downward axis: +1 g on the upward axis."), qPrintable(scaledNote));
    QCOMPARE(scaledNote.section(':', 1), loggedNote.section(':', 1));
    QCOMPARE(scaledTrack.size(), loggedTrack.size());
    for (size_t i = 0; i < scaledTrack.size(); ++i)
        QVERIFY2(scaledTrack[i] == loggedTrack[i], qPrintable(QString("track value %1").arg(i)));
    // The aligned columns are the logged ones scaled alike.
    const int aligned = scaled.data->GetAttributeIndex("Acc_X_Cor");
    QVERIFY(aligned >= 0);
    for (int row = 0; row < rows; row += 97) {
        for (int k = 0; k < 3; ++k)
            QCOMPARE(scaled.data->GetValue(row, aligned + k), logged.data->GetValue(row, aligned + k) * factor);
    }
}

KELVORA_TEST_MAIN(TestDRWalk)
#include "tst_drwalk.moc"
