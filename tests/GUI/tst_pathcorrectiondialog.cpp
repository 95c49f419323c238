#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "GUI/DataProcessor/pathcorrectiondialog.h"
#include "GUI/DataProcessor/pathvisualisationwidget.h"
#include "GUI/mainwindow.h"
#include "hardvalues.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWheelEvent>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

const int kCorrectionRows = 401;

// Heading 180 (north) and speed 1 on every row.
std::unique_ptr<DataSet> Walk()
{
    return TestSupport::MakeColumnDataSet(
        {"Heading", "Speed"}, {std::vector<double>(kCorrectionRows, 180.0), std::vector<double>(kCorrectionRows, 1.0)});
}

// The true track drifts from the dead-reckoned one: 1.5 m per row, turned
// by 10 degrees. Its positions every 40 rows are the GPS file.
QString DriftFixes(DataSet* data, std::vector<LatLongPoint>* truth)
{
    DRPathBuilder builder(data, 0, 1);
    QList<LatLongPoint*> points;
    auto* start = new LatLongPoint{10.0, 20.0};
    builder.ComputePath(points, 1, start, 10, 1.5, 0, kCorrectionRows, false, 0.0);
    QByteArray file("time,lat,long\n");
    for (int i = 0; i < points.size(); i += 40) {
        file += QByteArray::number(i) + "," + QByteArray::number(points[i]->latitude, 'g', 17) + ","
                + QByteArray::number(points[i]->longitude, 'g', 17) + "\n";
        truth->push_back(*points[i]);
    }
    qDeleteAll(points);
    return TestSupport::WriteFile("drift.csv", file);
}

double Metres(const LatLongPoint& a, const LatLongPoint& b)
{
    return 1000.0
           * DataProcessor::HaversineDistance(QPointF(a.latitude, a.longitude), QPointF(b.latitude, b.longitude));
}

void FillForm(PathCorrectionDialog& dialog, const QString& file)
{
    dialog.m_Construction->setCurrentIndex(1);
    dialog.m_SpeedCoefficient->setValue(1.0);
    dialog.m_StartLat->setText("10");
    dialog.m_StartLong->setText("20");
    dialog.m_GPSFile->setText(file);
    dialog.m_Frequency->setValue(40);
    dialog.m_SamplingRate->setValue(1);
}

std::unique_ptr<TrackPath> Line(int n, double lat0, double lon0, double dLat, double dLon, int width = 1)
{
    auto track = std::make_unique<TrackPath>();
    auto* list = new QList<LatLongPoint*>();
    for (int i = 0; i < n; ++i)
        list->append(new LatLongPoint{lat0 + i * dLat, lon0 + i * dLon});
    track->SetPoints(list);
    track->SetWidth(width);
    return track;
}

// A 450 by 425 view shows 400 by 400 pixels of plot (margins of 25) over a
// track from (10, 20) to (14, 24): 0.01 degrees per pixel both ways, so the
// pixel (125, 300) shows latitude 11, longitude 21.
std::unique_ptr<TrackPath> ViewSquare()
{
    return Line(2, 10.0, 20.0, 4.0, 4.0);
}

void ViewWheel(QWidget* view, const QPointF& at, int angle)
{
    QWheelEvent wheel(at, view->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
}

void ViewDrag(QWidget* view, const QVector<QPoint>& path)
{
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, path.first());
    for (int i = 1; i < path.size(); ++i) {
        QMouseEvent move(QEvent::MouseMove, path[i], view->mapToGlobal(path[i]), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, path.last());
}

struct ViewShown
{
    double minLat, maxLat, minLong, maxLong;
};

ViewShown ViewShownOf(const PathVisualisationWidget& view)
{
    ViewShown b{};
    view.GetShownBounds(b.minLat, b.maxLat, b.minLong, b.maxLong);
    return b;
}

// The track's line as it was drawn with every segment: the line passes
// over points within 1.5 pixels of where it stands, and all the rest is
// stroked, over the view's background and axes.
QImage ViewEverySegment(const PathVisualisationWidget& view, const TrackPath& track)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(view.palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    PathVerticalAxis vertical = view.GetVerticalAxis();
    PathHorizontalAxis horizontal = view.GetHorizontalAxis();
    vertical.Paint(painter);
    horizontal.Paint(painter);
    QPolygonF line;
    for (const LatLongPoint* p : *track.GetPoints()) {
        const QPointF q = view.Position(p->latitude, p->longitude);
        if (line.isEmpty() || std::fabs(q.x() - line.last().x()) >= 1.5 || std::fabs(q.y() - line.last().y()) >= 1.5)
            line.append(q);
    }
    painter.setPen(QPen(track.GetColor(), 3));
    for (int from = 0; from + 1 < line.size(); from += 64)
        painter.drawPolyline(line.constData() + from, std::min(65, int(line.size()) - from));
    return image;
}

// Pixels where the two pictures differ by more than a quarter in a channel.
int ViewPixelsApart(const QImage& a, const QImage& b)
{
    int apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            apart += std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64
                     || std::abs(qBlue(p) - qBlue(q)) > 64;
        }
    }
    return apart;
}

} // namespace

class TestPathCorrectionDialog : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QDir::setCurrent(QDir::tempPath());
        ModalSeam::SetTestMode(true);
        ModalSeam::ClearAnswers();
    }
    void correctsASyntheticDrift();
    void correctsFromTheFixesPresent();
    void guards();
    void exports();
    void openedFromTheMenu();
    void viewPaintsNothingWithoutTracks();
    void viewBoundsAndTracks();
    void viewDrawsNoMoreThanThePixels();
    void viewAlignmentLinesFollowTheStride();
    void viewWheelZoomsAboutThePointer_data();
    void viewWheelZoomsAboutThePointer();
    void viewDragPansAndDoubleClickResets();
    void viewZoomKeepsTheDialogInStep();
    void viewRetracingTrackDrawsNoMoreSegmentsThanPixels();
    void viewDrawsEverySegmentOfAShortTrack();
    void readsWhateverStandsAboveTheFixes_data();
    void readsWhateverStandsAboveTheFixes();
};

void TestPathCorrectionDialog::correctsASyntheticDrift()
{
    auto data = Walk();
    std::vector<LatLongPoint> truth;
    const QString file = DriftFixes(data.get(), &truth);
    PathCorrectionDialog dialog(data.get());
    QCOMPARE(dialog.m_Heading->currentIndex(), 0);
    QCOMPARE(dialog.m_Speed->currentIndex(), 1);
    FillForm(dialog, file);

    dialog.generateDRPath();
    dialog.generateGPSPath();
    TrackPath* dr = dialog.GetTrack(PathCorrectionDialog::DRPath);
    TrackPath* gps = dialog.GetTrack(PathCorrectionDialog::GPSPath);
    QVERIFY(dr && gps);
    QCOMPARE(dr->GetColor(), QColor(Qt::red));
    QCOMPARE(gps->GetColor(), QColor(Qt::blue));
    QCOMPARE(gps->GetWidth(), 40);
    QCOMPARE(gps->GetPointCount(), 11);
    QCOMPARE(dr->GetPointCount(), kCorrectionRows + 1);
    QCOMPARE(dialog.m_GPSStartLat->text(), QString("10"));
    QVERIFY(Metres(*dr->GetPoints()->at(400), truth.back()) > 100.0);

    dialog.differencesPathLoop();
    QCOMPARE(dialog.GetPassCount(), 22);
    TrackPath* cor = dialog.GetTrack(PathCorrectionDialog::CorPath);
    QVERIFY(cor);
    QCOMPARE(cor->GetColor(), QColor(Qt::green));
    QCOMPARE(cor->GetPointCount(), kCorrectionRows + 1);
    for (int m = 0; m < int(truth.size()); ++m)
        QVERIFY2(
            Metres(*cor->GetPoints()->at(40 * m), truth[size_t(m)]) < 0.5,
            qPrintable(QString("fix %1: %2 m").arg(m).arg(Metres(*cor->GetPoints()->at(40 * m), truth[size_t(m)]))));
    QVERIFY(std::fabs(cor->GetSpeedCoefficients()[100] - 1.5) < 0.01);
    QVERIFY(std::fabs(std::fabs(cor->GetHeadingOffsets()[100]) - 10.0) < 0.1);
    // Every point has an entry in both arrays, none read past n.
    QCOMPARE(cor->GetSpeedCoefficients()[kCorrectionRows], cor->GetSpeedCoefficients()[kCorrectionRows - 1]);

    // Lengths: the corrected track is as long as the GPS one.
    QVERIFY(!dialog.m_DRLength->text().isEmpty());
    QVERIFY(std::fabs(dialog.m_CorLength->text().toDouble() - 0.6015) < 0.01);
    QVERIFY(std::fabs(dialog.m_GPSLength->text().toDouble() - 0.6) < 0.01);

    // The view holds the three tracks.
    QCOMPARE(dialog.GetView()->GetPath(2), cor);
    QVERIFY(dialog.GetView()->isVisible());
    if (qEnvironmentVariableIsSet("KELVORA_SCREENSHOTS")) { // to look at by hand
        dialog.GetView()->SetPathVisible(0, true);
        dialog.GetView()->grab().save(qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/path-correction-view.png");
        dialog.grab().save(qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/path-correction-dialog.png");
    }
}

// The drift of correctsASyntheticDrift with lines of the GPS file that hold
// no fix (a coordinate NA, a line of only a time, 0 N 0 E) and a heading and
// speed column with missing samples: every later fix keeps its rows, the
// GPS length and the correction come from the fixes present, and the
// tracks have a position on every row to the end.
void TestPathCorrectionDialog::correctsFromTheFixesPresent()
{
    auto clean = Walk();
    std::vector<LatLongPoint> truth;
    QList<QByteArray> lines = TestSupport::ReadFile(DriftFixes(clean.get(), &truth)).split('\n');
    // Line m + 1 holds fix m (rows 40 m on).
    lines[4] = "120,NA,NA";
    lines[8] = "280";
    lines[11] = "400,0,0";
    const QString file = TestSupport::WriteFile("gaps.csv", lines.join('\n'));
    const std::vector<int> present = {0, 1, 2, 4, 5, 6, 8, 9};

    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> heading(kCorrectionRows, 180.0), speed(kCorrectionRows, 1.0);
    for (int r : {0, 57, 58, 59, 200, 400})
        heading[size_t(r)] = none;
    for (int r : {90, 399})
        speed[size_t(r)] = none;
    auto data = TestSupport::MakeColumnDataSet({"Heading", "Speed"}, {heading, speed});
    PathCorrectionDialog dialog(data.get());
    FillForm(dialog, file);
    dialog.generateDRPath();
    dialog.generateGPSPath();
    TrackPath* gps = dialog.GetTrack(PathCorrectionDialog::GPSPath);
    QVERIFY(gps);
    QCOMPARE(gps->GetPointCount(), 11);
    for (int m = 0; m < 11; ++m) {
        const LatLongPoint* p = gps->GetPoints()->at(m);
        if (std::find(present.begin(), present.end(), m) == present.end()) {
            QVERIFY(std::isnan(p->latitude) && std::isnan(p->longitude));
            continue;
        }
        QCOMPARE(p->latitude, truth[size_t(m)].latitude);
        QCOMPARE(p->longitude, truth[size_t(m)].longitude);
    }
    double gpsKm = 0.0;
    for (size_t i = 1; i < present.size(); ++i)
        gpsKm += DataProcessor::HaversineDistance(
            QPointF(truth[size_t(present[i - 1])].latitude, truth[size_t(present[i - 1])].longitude),
            QPointF(truth[size_t(present[i])].latitude, truth[size_t(present[i])].longitude));
    QCOMPARE(dialog.m_GPSLength->text(), QString::number(gpsKm, 'g', 6));

    dialog.differencesPathLoop();
    TrackPath* dr = dialog.GetTrack(PathCorrectionDialog::DRPath);
    TrackPath* cor = dialog.GetTrack(PathCorrectionDialog::CorPath);
    QVERIFY(dr && cor);
    for (const TrackPath* track : {dr, cor}) {
        for (const LatLongPoint* p : *track->GetPoints())
            QVERIFY(std::isfinite(p->latitude) && std::isfinite(p->longitude));
    }
    for (int j = 0; j < kCorrectionRows; ++j)
        QVERIFY(std::isfinite(cor->GetSpeedCoefficients()[j]) && std::isfinite(cor->GetHeadingOffsets()[j]));
    for (int m : present)
        QVERIFY2(
            Metres(*cor->GetPoints()->at(40 * m), truth[size_t(m)]) < 0.5,
            qPrintable(QString("fix %1: %2 m").arg(m).arg(Metres(*cor->GetPoints()->at(40 * m), truth[size_t(m)]))));
    QCOMPARE(dialog.m_PathNote->text(),
             "DR Path: " + DRPathBuilder::BridgedText(8) + "\n"
                 + "GPS Path: 3 lines of the file hold no fix; the track and the correction join the fixes on either "
                   "side of them. Left out line 1 (the names line \"time,lat,long\").\n"
                 + "Cor Path: " + DRPathBuilder::BridgedText(6));
}

void TestPathCorrectionDialog::guards()
{
    auto data = Walk();
    PathCorrectionDialog dialog(data.get());
    QCOMPARE(dialog.m_Frequency->minimum(), 1);
    QCOMPARE(dialog.m_SamplingRate->minimum(), 1);
    QCOMPARE(dialog.m_StartIndex->maximum(), kCorrectionRows - 1);

    // Passes without the tracks they need say so.
    dialog.repeatDifferencesPath();
    QCOMPARE(ErrorReporter::Last().second, QString("Please compute the GPS path first."));
    dialog.differencesPathLoop();
    QCOMPARE(ErrorReporter::Last().second, QString("Please compute the DR path first."));
    QCOMPARE(dialog.GetPassCount(), 0);

    // A start position that is not one.
    dialog.m_StartLat->setText("north");
    dialog.m_StartLong->setText("20");
    dialog.generateDRPath();
    QCOMPARE(ErrorReporter::Last().first, QString("Error - Invalid Position"));
    QVERIFY(!dialog.GetTrack(PathCorrectionDialog::DRPath));

    // A missing GPS file and a file without fixes.
    dialog.m_GPSFile->setText(QDir::temp().filePath("no-such-fixes.csv"));
    dialog.generateGPSPath();
    QCOMPARE(ErrorReporter::Last().first, QString("Error reading file"));
    dialog.m_GPSFile->setText(TestSupport::WriteFile("empty.csv", "time,lat,long\n"));
    dialog.generateGPSPath();
    QVERIFY(ErrorReporter::Last().second.contains("no GPS fix"));
    QVERIFY(!dialog.GetTrack(PathCorrectionDialog::GPSPath));

    // KML of a track that does not exist asks nothing.
    ModalSeam::ClearAsked();
    dialog.exportCorPath();
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
}

void TestPathCorrectionDialog::exports()
{
    auto data = Walk();
    std::vector<LatLongPoint> truth;
    const QString file = DriftFixes(data.get(), &truth);
    PathCorrectionDialog dialog(data.get());
    FillForm(dialog, file);
    dialog.generateDRPath();
    dialog.generateGPSPath();
    dialog.generateDifferencesPath();
    QCOMPARE(dialog.GetPassCount(), 1);

    const QString kml = QDir::temp().filePath("corrected.kml");
    ModalSeam::PushAnswer(kml);
    ModalSeam::PushAnswer(100);
    dialog.exportCorPath();
    const QByteArray text = TestSupport::ReadFile(kml);
    QCOMPARE(text.count("1.000000 \n"), 5); // points 0, 100, 200, 300, 400

    const QString csv = QDir::temp().filePath("paths.csv");
    ModalSeam::PushAnswer(csv);
    dialog.exportPaths();
    const QList<QByteArray> lines = TestSupport::ReadFile(csv).split('\n');
    QCOMPARE(lines.first(), QByteArray("Heading,Speed,GPS_Latitude,GPS_Longitude,GPS_Distance,DR_Latitude,DR_Longitude,"
                                       "DR_Distance,Cor_Latitude,Cor_Longitude,Cor_Speed,Cor_Heading,"));
    QCOMPARE(lines.size(), kCorrectionRows + 2); // header, rows, the empty piece after the last line end
    QVERIFY(lines[1].startsWith("180,1,10,20,"));
    QCOMPARE(lines[2].split(',').at(2), QByteArray()); // no fix on row 1
    QVERIFY(!lines[41].split(',').at(2).isEmpty());    // the next fix on row 40
    for (int i = 1; i <= kCorrectionRows; ++i)
        QCOMPARE(lines[i].count(','), 12);
    // Positions as the tracks hold them, not six digits of them.
    const QList<LatLongPoint*>& dr = *dialog.GetTrack(PathCorrectionDialog::DRPath)->GetPoints();
    const QList<LatLongPoint*>& cor = *dialog.GetTrack(PathCorrectionDialog::CorPath)->GetPoints();
    for (int row : {1, 2, 250}) {
        const QList<QByteArray> fields = lines[row + 1].split(',');
        const double expected[4] = {dr.at(row)->latitude, dr.at(row)->longitude, cor.at(row)->latitude,
                                    cor.at(row)->longitude};
        const int columns[4] = {5, 6, 8, 9};
        for (int k = 0; k < 4; ++k) {
            const QString wrong = TestSupport::ReadsBackAs(QString(fields.at(columns[k])), expected[k]);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }
}

void TestPathCorrectionDialog::openedFromTheMenu()
{
    MainWindow w;
    w.SetDataSet(Walk().release());
    QMenu* more = w.GetDeriveMenu()->actions().last()->menu();
    QAction* entry = nullptr;
    for (QAction* action : more->actions())
        if (action->text() == "Path Correction")
            entry = action;
    QVERIFY(entry);
    entry->trigger();
    PathCorrectionDialog* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<PathCorrectionDialog*>(top))
            dialog = candidate;
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Path Correction"));
    QPointer<QWidget> view = dialog->GetView();
    // A new data set closes the window (and its view) first.
    w.SetDataSet(Walk().release());
    QTRY_VERIFY(view.isNull());
}

void TestPathCorrectionDialog::viewPaintsNothingWithoutTracks()
{
    PathVisualisationWidget view;
    view.resize(300, 300);
    double a, b, c, d;
    view.GetBounds(a, b, c, d);
    QCOMPARE(a, 180.0);
    QCOMPARE(b, -180.0);
    QCOMPARE(c, 180.0);
    QCOMPARE(d, -180.0);
    QImage image(300, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(view.GetPictureBuilds(), 0);
}

void TestPathCorrectionDialog::viewBoundsAndTracks()
{
    PathVisualisationWidget view;
    view.resize(400, 400);
    auto a = Line(10, 50.0, 8.0, 0.0, 0.01); // one latitude: zero span
    auto b = Line(5, 49.0, 7.0, 0.5, 0.0);
    view.AddPath(0, a.get());
    view.AddPath(0, b.get()); // the id keeps its track
    QCOMPARE(view.GetPath(0), a.get());
    view.AddPath(1, b.get());
    double minLat, maxLat, minLong, maxLong;
    view.GetBounds(minLat, maxLat, minLong, maxLong);
    QCOMPARE(minLat, 49.0);
    QCOMPARE(maxLat, 51.0);
    QCOMPARE(minLong, 7.0);
    QCOMPARE(maxLong, 8.09);
    // Latitude grows to the right, longitude upwards.
    QVERIFY(view.Position(51.0, 7.0).x() > view.Position(49.0, 7.0).x());
    QVERIFY(view.Position(49.0, 8.0).y() < view.Position(49.0, 7.0).y());

    // A hidden track still shows its dots and counts for the bounds.
    view.SetPathVisible(1, true);
    QImage image(400, 400, QImage::Format_ARGB32);
    view.render(&image);
    QCOMPARE(view.GetDrawnDots(), 10 + 5);
    QVERIFY(view.GetDrawnSegments() > 0);
    const int segments = view.GetDrawnSegments();
    view.SetPathVisible(1, false);
    view.render(&image);
    QVERIFY(view.GetDrawnSegments() < segments);
    QCOMPARE(view.GetDrawnDots(), 15);

    // User bounds only while user-specified.
    view.SetBounds(0, 1, 0, 1);
    QCOMPARE(view.GetHorizontalAxis().GetMinimum(), 49.0f);
    view.SetUserSpecified(true);
    view.SetBounds(0, 1, 0, 1);
    QCOMPARE(view.GetHorizontalAxis().GetMaximum(), 1.0f);
    view.RemovePath(0);
    QCOMPARE(view.GetPath(0), nullptr);
}

void TestPathCorrectionDialog::viewDrawsNoMoreThanThePixels()
{
    PathVisualisationWidget view;
    view.resize(600, 400);
    auto track = Line(1000000, 50.0, 8.0, 1e-6, 2e-6);
    view.AddPath(0, track.get());
    view.SetPathVisible(0, true);
    QImage image(600, 400, QImage::Format_ARGB32);
    view.render(&image);
    QVERIFY2(view.GetDrawnSegments() <= 600 + 400, qPrintable(QString::number(view.GetDrawnSegments())));
    QVERIFY(view.GetDrawnDots() <= 600 * 400);
    QCOMPARE(view.GetPictureBuilds(), 1);
    // Painting again without a change draws from the cached picture.
    view.render(&image);
    QCOMPARE(view.GetPictureBuilds(), 1);
    view.SetRenderLayer(0, false);
    view.render(&image);
    QCOMPARE(view.GetPictureBuilds(), 2);
    QCOMPARE(view.GetDrawnDots(), 0);
}

void TestPathCorrectionDialog::viewAlignmentLinesFollowTheStride()
{
    PathVisualisationWidget view;
    view.resize(400, 400);
    auto dr = Line(401, 50.0, 8.0, 1e-4, 0.0, 1);
    auto gps = Line(6, 50.0, 8.001, 80e-4, 0.0, 80);
    view.AddPath(0, dr.get());
    view.AddPath(1, gps.get());
    view.SetAlignVisible(1, 0, true);
    view.SetAlignmentSkip(1);
    QImage image(400, 400, QImage::Format_ARGB32);
    view.render(&image);
    QCOMPARE(view.GetDrawnAlignments(), 5); // GPS points 1..5 to DR points 80, 160, ..., 400
    view.SetAlignmentSkip(0);
    view.render(&image);
    QCOMPARE(view.GetDrawnAlignments(), 1);
    view.SetAlignVisible(1, 0, false);
    view.render(&image);
    QCOMPARE(view.GetDrawnAlignments(), 0);
}

void TestPathCorrectionDialog::viewWheelZoomsAboutThePointer_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("angle");
    QTest::newRow("one notch in") << QPoint(125, 300) << 120;
    QTest::newRow("two notches in, corner") << QPoint(25, 400) << 240;
    QTest::newRow("one notch out") << QPoint(300, 50) << -120;
    QTest::newRow("half a notch in") << QPoint(200, 200) << 60;
}

void TestPathCorrectionDialog::viewWheelZoomsAboutThePointer()
{
    QFETCH(QPoint, pointer);
    QFETCH(int, angle);
    PathVisualisationWidget view;
    view.resize(450, 425);
    auto track = ViewSquare();
    view.AddPath(0, track.get());
    QSignalSpy moved(&view, &PathVisualisationWidget::ViewBoundsChanged);
    const QPointF under = view.PositionAt(pointer);
    QCOMPARE(under.x(), 10.0 + (pointer.x() - 25) * 0.01);
    QCOMPARE(under.y(), 20.0 + (400 - pointer.y()) * 0.01);

    ViewWheel(&view, pointer, angle);
    const double factor = std::pow(1.25, angle / 120.0);
    const ViewShown b = ViewShownOf(view);
    QCOMPARE(b.minLat, under.x() - (under.x() - 10.0) / factor);
    QCOMPARE(b.maxLat, under.x() + (14.0 - under.x()) / factor);
    QCOMPARE(b.minLong, under.y() - (under.y() - 20.0) / factor);
    QCOMPARE(b.maxLong, under.y() + (24.0 - under.y()) / factor);
    // The position under the pointer stays where it was.
    const QPointF at = view.Position(under.x(), under.y());
    QVERIFY(std::fabs(at.x() - pointer.x()) < 1e-9 && std::fabs(at.y() - pointer.y()) < 1e-9);
    QVERIFY(view.IsUserSpecified());
    QCOMPARE(moved.count(), 1);
    QCOMPARE(view.GetHorizontalAxis().GetMinimum(), b.minLat);
    QCOMPARE(view.GetVerticalAxis().GetMaximum(), b.maxLong);
}

void TestPathCorrectionDialog::viewDragPansAndDoubleClickResets()
{
    PathVisualisationWidget view;
    view.resize(450, 425);
    auto track = ViewSquare();
    view.AddPath(0, track.get());
    ViewWheel(&view, QPoint(125, 300), 120); // 10.2 .. 13.4, 20.2 .. 23.4: 0.008 degrees per pixel
    ViewShown b = ViewShownOf(view);
    QCOMPARE(b.minLat, 10.2);
    QCOMPARE(b.maxLong, 23.4);

    // 40 pixels right and 20 up, through a detour: what was under the
    // pointer follows it.
    QSignalSpy moved(&view, &PathVisualisationWidget::ViewBoundsChanged);
    ViewDrag(&view, {QPoint(100, 100), QPoint(300, 350), QPoint(140, 80)});
    b = ViewShownOf(view);
    QCOMPARE(b.minLat, 10.2 - 40 * 0.008);
    QCOMPARE(b.maxLat, 13.4 - 40 * 0.008);
    QCOMPARE(b.minLong, 20.2 - 20 * 0.008);
    QCOMPARE(b.maxLong, 23.4 - 20 * 0.008);
    QCOMPARE(moved.count(), 2);
    // Moving without the button pressed does nothing.
    QMouseEvent hover(QEvent::MouseMove, QPointF(10, 10), view.mapToGlobal(QPoint(10, 10)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &hover);
    QCOMPARE(ViewShownOf(view).minLat, b.minLat);

    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    b = ViewShownOf(view);
    QCOMPARE(b.minLat, 10.0);
    QCOMPARE(b.maxLat, 14.0);
    QCOMPARE(b.minLong, 20.0);
    QCOMPARE(b.maxLong, 24.0);
    QVERIFY(!view.IsUserSpecified());

    // An empty view ignores the mouse.
    PathVisualisationWidget empty;
    empty.resize(450, 425);
    ViewWheel(&empty, QPoint(125, 300), 120);
    QVERIFY(!empty.IsUserSpecified());
}

void TestPathCorrectionDialog::viewZoomKeepsTheDialogInStep()
{
    auto data = Walk();
    PathCorrectionDialog dialog(data.get(), nullptr);
    dialog.m_Construction->setCurrentIndex(1);
    dialog.m_SpeedCoefficient->setValue(1.0);
    dialog.m_StartLat->setText("10");
    dialog.m_StartLong->setText("20");
    dialog.generateDRPath();
    PathVisualisationWidget* view = dialog.GetView();
    view->resize(450, 425);
    double minLat, maxLat, minLong, maxLong;
    view->GetBounds(minLat, maxLat, minLong, maxLong);
    QVERIFY(maxLat > minLat);

    // The wheel ticks "Custom Axis" and shows the zoomed bounds.
    ViewWheel(view, QPoint(225, 200), 120);
    QVERIFY(dialog.m_CustomAxis->isChecked());
    const ViewShown zoomed = ViewShownOf(*view);
    // The fields show the bounds as the view holds them, not to 0.01 degrees.
    QVERIFY(dialog.m_MinLat->value() == zoomed.minLat);
    QVERIFY(dialog.m_MaxLat->value() == zoomed.maxLat);
    QVERIFY(dialog.m_MinLong->value() == zoomed.minLong);
    QVERIFY(dialog.m_MaxLong->value() == zoomed.maxLong);
    QCOMPARE(ViewShownOf(*view).minLat, zoomed.minLat);
    // A field typed afterwards sets the bounds; the others stay where they were.
    dialog.m_MaxLat->setValue(30.0);
    QCOMPARE(ViewShownOf(*view).maxLat, 30.0);
    QVERIFY(ViewShownOf(*view).minLat == zoomed.minLat);
    QVERIFY(ViewShownOf(*view).minLong == zoomed.minLong);

    // A double-click returns to the tracks' extent and unticks the box.
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QVERIFY(!dialog.m_CustomAxis->isChecked());
    QVERIFY(!view->IsUserSpecified());
    QCOMPARE(ViewShownOf(*view).minLat, minLat);
    QVERIFY(dialog.m_MaxLong->value() == maxLong);
    // The box still drives the view.
    dialog.m_CustomAxis->setChecked(true);
    QVERIFY(view->IsUserSpecified());
}

void TestPathCorrectionDialog::viewRetracingTrackDrawsNoMoreSegmentsThanPixels()
{
    // 0.01 degrees per pixel; the track shuttles a million times between two
    // 10-pixel boxes 30 pixels apart (lat 1.0 to 1.4, long 1.0 to 1.1), each
    // step to a new place, so every step is longer than the 1.5 pixels that
    // let a line pass over a point.
    PathVisualisationWidget view;
    view.resize(600, 400);
    auto track = std::make_unique<TrackPath>();
    auto* list = new QList<LatLongPoint*>();
    const int n = 1000000;
    list->reserve(n);
    for (int i = 0; i < n; ++i) {
        const double jitterLat = (i % 97) * 0.1 / 97.0;
        const double jitterLong = (i % 89) * 0.1 / 89.0;
        list->append(new LatLongPoint{(i % 2 ? 1.3 : 1.0) + jitterLat, 1.0 + jitterLong});
    }
    track->SetPoints(list);
    track->SetColor(Qt::red);
    view.AddPath(0, track.get());
    view.SetPathVisible(0, true);
    view.SetUserSpecified(true);
    view.SetBounds(0.0, 5.5, 0.0, 3.75);
    QImage image(600, 400, QImage::Format_ARGB32);
    view.render(&image);
    // Every drawn segment passes through a pixel no earlier one did, and
    // all lie within the 41 by 11 pixels of the boxes' extent.
    QVERIFY2(view.GetDrawnSegments() <= 42 * 12, qPrintable(QString::number(view.GetDrawnSegments())));
    QVERIFY(view.GetDrawnSegments() >= 40);
    QVERIFY(view.GetDrawnDots() <= 42 * 12);

    // The picture is the one every segment gives, to the eye: over the
    // first 20000 steps, the pixels that differ by more than a quarter of a
    // colour channel are a small part of those the line covers (they are
    // its antialiased fringe, which thousands of overlapping strokes fill
    // up more: about one in ten).
    qDeleteAll(list->begin() + 20000, list->end());
    list->erase(list->begin() + 20000, list->end());
    view.RemovePath(0);
    view.AddPath(0, track.get());
    view.SetRenderLayer(0, false);
    image.fill(Qt::transparent);
    view.render(&image);
    const int drawn = view.GetDrawnSegments();
    QVERIFY(drawn <= 42 * 12);
    const QImage every = ViewEverySegment(view, *track);
    int covered = 0;
    for (int y = 0; y < every.height(); ++y)
        for (int x = 0; x < every.width(); ++x)
            covered += qRed(every.pixel(x, y)) > 200 && qGreen(every.pixel(x, y)) < 100;
    const int apart = ViewPixelsApart(image.convertToFormat(QImage::Format_ARGB32), every);
    QVERIFY2(apart * 6 <= covered,
             qPrintable(QString("%1 of %2 pixels apart, %3 segments").arg(apart).arg(covered).arg(drawn)));
}

void TestPathCorrectionDialog::viewDrawsEverySegmentOfAShortTrack()
{
    // A zigzag of 200 points across the view, each turn 2 pixels above the
    // last: nothing overlaps, so every segment is drawn.
    PathVisualisationWidget view;
    view.resize(450, 425);
    auto track = std::make_unique<TrackPath>();
    auto* list = new QList<LatLongPoint*>();
    for (int i = 0; i < 200; ++i)
        list->append(new LatLongPoint{i % 2 ? 4.0 : 0.0, i * 0.01});
    track->SetPoints(list);
    view.AddPath(0, track.get());
    view.SetPathVisible(0, true);
    QImage image(450, 425, QImage::Format_ARGB32);
    view.render(&image);
    QCOMPARE(view.GetDrawnSegments(), 199);

    // Zoomed out, turns less than a pixel apart run over each other's pixels...
    ViewWheel(&view, QPoint(225, 200), -120 * 8);
    view.render(&image);
    const int far = view.GetDrawnSegments();
    QVERIFY2(far < 199, qPrintable(QString::number(far)));
    // ...and zoomed in again every segment is drawn exactly.
    ViewWheel(&view, QPoint(225, 200), 120 * 8);
    view.render(&image);
    QCOMPARE(view.GetDrawnSegments(), 199);
    // Zoomed further in, every segment that crosses the plot is drawn (each
    // runs from latitude 0 to 4, beyond the shown latitudes), and a few more
    // in the margins below and above it.
    ViewWheel(&view, QPoint(225, 200), 120 * 4);
    view.render(&image);
    const ViewShown b = ViewShownOf(view);
    int crossing = 0;
    for (int k = 0; k < 199; ++k)
        crossing += k * 0.01 >= b.minLong && (k + 1) * 0.01 <= b.maxLong;
    QVERIFY(crossing > 50);
    QVERIFY2(view.GetDrawnSegments() >= crossing && view.GetDrawnSegments() <= crossing + 10,
             qPrintable(QString("%1 of %2").arg(view.GetDrawnSegments()).arg(crossing)));
}

void TestPathCorrectionDialog::readsWhateverStandsAboveTheFixes_data()
{
    QTest::addColumn<QString>("shape");
    // Per fix 0 .. 10: whether the GPS track holds it at its place.
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("note");
    const QString names = " Left out line 1 (the names line \"time,lat,long\").";
    QTest::newRow("a names line") << "names"
                                  << "xxxxxxxxxxx" << names.mid(1);
    QTest::newRow("no names line") << "bare"
                                   << "xxxxxxxxxxx" << QString();
    QTest::newRow("a title above the names")
        << "title"
        << "xxxxxxxxxxx"
        << "Left out line 1 (above the names and fixes \"Drift walk of logger 7\"), line 2 (the names line "
           "\"time,lat,long\").";
    QTest::newRow("no names, the first line without a fix")
        << "nofix"
        << ".xxxxxxxxxx"
        << "1 line of the file holds no fix; the track and the correction join the fixes on either side of it.";
    QTest::newRow("the line of fix 3 missing")
        << "missing"
        << "xxx.xxxxxxx"
        << "The file has no line for 1 time of its fixes (they come every 40; the first after line 4): its place "
           "holds no fix; the track and the correction join the fixes on either side of it."
               + names;
}

// "Data Start Index" 0 is the first fix whatever stands above it (no names
// line, a names line, a title over the names), a logger's line before its
// first fix is a place of the track, and a fix line the file lacks keeps
// its place: the GPS track holds every fix at its own stride, the
// correction meets the fixes, and the note names what was left out.
void TestPathCorrectionDialog::readsWhateverStandsAboveTheFixes()
{
    QFETCH(QString, shape);
    QFETCH(QString, present);
    QFETCH(QString, note);
    auto data = Walk();
    std::vector<LatLongPoint> truth;
    QList<QByteArray> lines = TestSupport::ReadFile(DriftFixes(data.get(), &truth)).split('\n');
    if (shape == "bare" || shape == "nofix")
        lines.removeFirst();
    if (shape == "title")
        lines.prepend("Drift walk of logger 7");
    if (shape == "nofix")
        lines[0] = "0,nofix,nofix";
    if (shape == "missing")
        lines.removeAt(4);
    const QString file = TestSupport::WriteFile("shaped-fixes.csv", lines.join('\n'));
    PathCorrectionDialog dialog(data.get());
    FillForm(dialog, file);
    QCOMPARE(dialog.m_DataStartIndex->value(), 0);
    dialog.generateDRPath();
    dialog.generateGPSPath();
    TrackPath* gps = dialog.GetTrack(PathCorrectionDialog::GPSPath);
    QVERIFY(gps);
    QCOMPARE(gps->GetPointCount(), 11);
    for (int m = 0; m < 11; ++m) {
        const LatLongPoint* p = gps->GetPoints()->at(m);
        if (present[m] != 'x') {
            QVERIFY2(std::isnan(p->latitude) && std::isnan(p->longitude), qPrintable(QString::number(m)));
            continue;
        }
        QCOMPARE(p->latitude, truth[size_t(m)].latitude);
        QCOMPARE(p->longitude, truth[size_t(m)].longitude);
    }
    const QString said = dialog.m_PathNote->text();
    QCOMPARE(said.section('\n', 0, 0).startsWith("GPS Path: ") ? said.section('\n', 0, 0).mid(10) : QString(), note);
    if (present[0] != 'x')
        return; // the rows before the first fix present keep the dead-reckoned drift
    dialog.differencesPathLoop();
    TrackPath* cor = dialog.GetTrack(PathCorrectionDialog::CorPath);
    QVERIFY(cor);
    for (int m = 0; m < 11; ++m) {
        if (present[m] != 'x')
            continue;
        const double off = Metres(*cor->GetPoints()->at(40 * m), truth[size_t(m)]);
        QVERIFY2(off < 0.5, qPrintable(QString("fix %1: %2 m").arg(m).arg(off)));
    }
}

KELVORA_TEST_MAIN(TestPathCorrectionDialog)
#include "tst_pathcorrectiondialog.moc"
