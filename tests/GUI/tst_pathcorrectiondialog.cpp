#include "Common/errorreporter.h"
#include "Common/modalseam.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "GUI/DataProcessor/pathcorrectiondialog.h"
#include "GUI/DataProcessor/pathvisualisationwidget.h"
#include "GUI/mainwindow.h"
#include "Visualizers/LocationPathVis/trackpath.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

const int kRows = 401;

// Heading 180 (north) and speed 1 on every row.
std::unique_ptr<DataSet> Walk()
{
    return TestSupport::MakeColumnDataSet({"Heading", "Speed"},
                                          {std::vector<double>(kRows, 180.0), std::vector<double>(kRows, 1.0)});
}

// The true track drifts from the dead-reckoned one: 1.5 m per row, turned
// by 10 degrees. Its positions every 40 rows are the GPS file.
QString DriftFixes(DataSet* data, std::vector<LatLongPoint>* truth)
{
    DRPathBuilder builder(data, 0, 1);
    QList<LatLongPoint*> points;
    auto* start = new LatLongPoint{10.0, 20.0};
    builder.ComputePath(points, 1, start, 10, 1.5, 0, kRows, false, 0.0);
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
    void guards();
    void exports();
    void openedFromTheMenu();
    void viewPaintsNothingWithoutTracks();
    void viewBoundsAndTracks();
    void viewDrawsNoMoreThanThePixels();
    void viewAlignmentLinesFollowTheStride();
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
    QCOMPARE(dr->GetPointCount(), kRows + 1);
    QCOMPARE(dialog.m_GPSStartLat->text(), QString("10"));
    QVERIFY(Metres(*dr->GetPoints()->at(400), truth.back()) > 100.0);

    dialog.differencesPathLoop();
    QCOMPARE(dialog.GetPassCount(), 22);
    TrackPath* cor = dialog.GetTrack(PathCorrectionDialog::CorPath);
    QVERIFY(cor);
    QCOMPARE(cor->GetColor(), QColor(Qt::green));
    QCOMPARE(cor->GetPointCount(), kRows + 1);
    for (int m = 0; m < int(truth.size()); ++m)
        QVERIFY2(
            Metres(*cor->GetPoints()->at(40 * m), truth[size_t(m)]) < 0.5,
            qPrintable(QString("fix %1: %2 m").arg(m).arg(Metres(*cor->GetPoints()->at(40 * m), truth[size_t(m)]))));
    QVERIFY(std::fabs(cor->GetSpeedCoefficients()[100] - 1.5) < 0.01);
    QVERIFY(std::fabs(std::fabs(cor->GetHeadingOffsets()[100]) - 10.0) < 0.1);
    // Every point has an entry in both arrays, none read past n.
    QCOMPARE(cor->GetSpeedCoefficients()[kRows], cor->GetSpeedCoefficients()[kRows - 1]);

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

void TestPathCorrectionDialog::guards()
{
    auto data = Walk();
    PathCorrectionDialog dialog(data.get());
    QCOMPARE(dialog.m_Frequency->minimum(), 1);
    QCOMPARE(dialog.m_SamplingRate->minimum(), 1);
    QCOMPARE(dialog.m_StartIndex->maximum(), kRows - 1);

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
    QCOMPARE(lines.size(), kRows + 2); // header, rows, the empty piece after the last line end
    QVERIFY(lines[1].startsWith("180,1,10,20,"));
    QCOMPARE(lines[2].split(',').at(2), QByteArray()); // no fix on row 1
    QVERIFY(!lines[41].split(',').at(2).isEmpty());    // the next fix on row 40
    for (int i = 1; i <= kRows; ++i)
        QCOMPARE(lines[i].count(','), 12);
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

KELVORA_TEST_MAIN(TestPathCorrectionDialog)
#include "tst_pathcorrectiondialog.moc"
