#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/compassmatrix.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "DeadReckoningWizard/sensoraxisalignment.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

#include <cmath>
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
    std::vector<double> walked; // metres walked at each leg's end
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
    auto add = [&](double yaw, double pitch, double roll, double speed) {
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
    Walk walk;
    // Standing still long enough for the pitch window to leave the tumble.
    walk.startRow = int(columns[0].size());
    for (int i = 0; i < 60; ++i)
        add(kLegBearings[0], kPitch, 0.0, 0.0);
    double north = 0.0, east = 0.0, walked = 0.0;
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
};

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

KELVORA_TEST_MAIN(TestDRWalk)
#include "tst_drwalk.moc"
