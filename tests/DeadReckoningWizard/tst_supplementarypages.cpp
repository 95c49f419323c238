#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/windowfit.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/Wizard/DataImport/aligngpsdatawizardpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/alignmentcorrectionpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/alignvldatawizardpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/importgpswizardpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/importvldatawizardpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/supplementaryimportform.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/constantspeedpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningcomputeparamsdialog.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningparamsform.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningpathcorrectionpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningpathpage.h"
#include "DeadReckoningWizard/Wizard/analysisstepswizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/deadreckoningparams.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "DeadReckoningWizard/supplementaryimport.h"
#include "FileHandler/datafilewriter.h"
#include "FileHandler/delimitedimport.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/overviewtimelinewidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"
#include "Visualizers/LocationPathVis/Widgets/trackpathviswidget.h"
#include "Visualizers/LocationPathVis/trackprojection.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiselectionplotareawidget.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Logger rows at 2 Hz from 10:00:00: VL_Hour, VL_Min, VL_Sec, Acc_X.
std::unique_ptr<DataSet> SupplementaryLogger(int rows)
{
    std::vector<std::vector<double>> columns(4);
    for (int r = 0; r < rows; ++r) {
        columns[0].push_back(10.0);
        columns[1].push_back(double(r / 2 / 60));
        columns[2].push_back(double((r / 2) % 60));
        columns[3].push_back(double(r));
    }
    auto data = TestSupport::MakeColumnDataSet({"VL_Hour", "VL_Min", "VL_Sec", "Acc_X"}, std::move(columns));
    data->SetSamplingRate(2);
    return data;
}

void SupplementaryTick(BreltWizard& wizard, const QString& step, bool on)
{
    auto* steps = qobject_cast<AnalysisStepsWizardPage*>(wizard.currentPage());
    QVERIFY(steps);
    if (steps->GetChoice(step)->parentWidget() == steps->GetAdvancedBox())
        steps->GetAdvancedBox()->setChecked(true);
    QVERIFY2(steps->GetChoice(step)->isEnabled(), qPrintable(step));
    steps->GetChoice(step)->setChecked(on);
    // No speed step: the runs here go straight to their own pages.
    QAbstractButton* vedba = steps->GetChoice("VeDBA");
    vedba->setAutoExclusive(false);
    vedba->setChecked(false);
}

// The wizard started again with "GPS Import" ticked and "Alignment" not:
// on the GPS page.
ImportGPSWizardPage* SupplementaryGpsPage(BreltWizard& wizard)
{
    wizard.restart();
    SupplementaryTick(wizard, "GPS Import", true);
    SupplementaryTick(wizard, "Alignment", false);
    wizard.next();
    return qobject_cast<ImportGPSWizardPage*>(wizard.currentPage());
}

// Imports a file on a form: chooses it through the file question, picks the
// delimiter (-1 keeps the one proposed) and presses "Import".
void SupplementaryImportFile(SupplementaryImportForm* form, const QString& path, int delimiter,
                             const QVariant& warningAnswer = QVariant())
{
    ModalSeam::PushAnswer(path);
    form->locateFile();
    QCOMPARE(form->GetFileEdit()->text(), path);
    if (delimiter >= 0)
        form->GetDelimiterBox()->setCurrentIndex(delimiter);
    if (warningAnswer.isValid())
        ModalSeam::PushAnswer(warningAnswer);
    QTest::mouseClick(form->GetImportButton(), Qt::LeftButton);
}

QByteArray SupplementaryUtf16(const char* text)
{
    const QString unicode = QString::fromUtf8(text);
    return QByteArray(reinterpret_cast<const char*>(unicode.utf16()), unicode.size() * 2);
}

// Drags over a plot from row a to row b.
void SupplementaryDrag(MultiSelectionPlotAreaWidget* plot, int a, int b)
{
    TimeAxis* axis = plot->GetTimeAxis();
    QVERIFY(axis);
    const int xa = int(axis->GetStartPoint().x() + axis->IndexToPixel(a)) + 1;
    const int xb = int(axis->GetStartPoint().x() + axis->IndexToPixel(b)) + 1;
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, QPoint(xa, 20));
    QTest::mouseMove(plot, QPoint(xb, 20));
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, QPoint(xb, 20));
}

// Fixes at 10:00:01, 10:00:04 and 10:00:07 (logger rows 2, 8 and 14),
// their latitudes 51.5 + north, 51.6 + north and 51.8 + north.
QString SupplementaryFixFile(const QString& path, double north)
{
    QByteArray text;
    const double lat[3] = {51.5, 51.6, 51.8};
    for (int k = 0; k < 3; ++k)
        text += QStringLiteral("10,0,%1,1.1,%2,-3.2,5,1,7\n").arg(1 + 3 * k).arg(lat[k] + north, 0, 'g', 17).toUtf8();
    return TestSupport::WriteFile(path, text);
}

// Every column of a data set: names, types, values and ranges.
struct SupplementaryColumns
{
    QStringList names;
    QList<AttributeType> types;
    std::vector<std::vector<double>> values;
    std::vector<double> minima;
    std::vector<double> maxima;

    explicit SupplementaryColumns(const DataSet& data)
        : names(*data.GetAttributeNames())
        , types(data.GetAttributeTypes() ? *data.GetAttributeTypes() : QList<AttributeType>())
    {
        for (int a = 0; a < data.GetAttributeCount(); ++a) {
            const double* v = data.GetColumnData(a);
            values.emplace_back(v, v + data.GetItemCount());
            minima.push_back(data.GetMinValue(a));
            maxima.push_back(data.GetMaxValue(a));
        }
    }
};

// A column's values, and whether two columns hold the same values (a row
// without a value in both counts as the same).
std::vector<double> SupplementaryValues(const DataSet& data, const QString& name)
{
    const int at = data.GetAttributeIndex(name);
    const double* v = at >= 0 ? data.GetColumnData(at) : nullptr;
    return v ? std::vector<double>(v, v + data.GetColumnLength(at)) : std::vector<double>();
}

bool SupplementarySame(const std::vector<double>& a, const std::vector<double>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); });
}

void SupplementaryCompare(const SupplementaryColumns& actual, const SupplementaryColumns& expected)
{
    QCOMPARE(actual.names, expected.names);
    QCOMPARE(actual.types, expected.types);
    for (size_t a = 0; a < expected.values.size(); ++a) {
        QVERIFY2(SupplementarySame(actual.values[a], expected.values[a]), qPrintable(expected.names[int(a)]));
        QCOMPARE(actual.minima[a], expected.minima[a]);
        QCOMPARE(actual.maxima[a], expected.maxima[a]);
    }
}

// A walk north-east whose heading column is 20 degrees off, dead-reckoned
// ("DR_Latitude", "DR_Longitude") from row drStart on (no position before),
// with a GPS fix of the true walk every 50 rows.
std::unique_ptr<DataSet> CorrectionWalk(int n, int drStart)
{
    std::vector<double> heading(static_cast<size_t>(n)), truth(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        truth[size_t(k)] = 135.0 + 20.0 * std::sin(k / 40.0);
        heading[size_t(k)] = truth[size_t(k)] - 20.0;
    }
    auto trueSet = TestSupport::MakeColumnDataSet({"Heading", "Speed"}, {truth, std::vector<double>(size_t(n), 1.0)});
    auto drSet = TestSupport::MakeColumnDataSet({"Heading", "Speed"}, {heading, std::vector<double>(size_t(n), 1.0)});
    QList<LatLongPoint*> truePath, drPath;
    DRPathBuilder(trueSet.get(), 0, 1)
        .ComputePath(truePath, DRPathBuilder::NativeLatLong, new LatLongPoint{51.5, -3.2}, 0, 1.5, 0, n, false, 0.0);
    DRPathBuilder(drSet.get(), 0, 1)
        .ComputePath(drPath, DRPathBuilder::NativeLatLong, new LatLongPoint{51.5, -3.2}, 0, 1.0, 0, n, false, 0.0);
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::vector<double>> columns(6, std::vector<double>(size_t(n), 0.0));
    for (int k = 0; k < n; ++k) {
        columns[0][size_t(k)] = heading[size_t(k)];
        columns[1][size_t(k)] = 1.0;
        columns[2][size_t(k)] = k < drStart ? none : drPath[k]->latitude;
        columns[3][size_t(k)] = k < drStart ? none : drPath[k]->longitude;
        if (k % 50 == 0) {
            columns[4][size_t(k)] = truePath[k]->latitude;
            columns[5][size_t(k)] = truePath[k]->longitude;
        }
    }
    qDeleteAll(truePath);
    qDeleteAll(drPath);
    return TestSupport::MakeColumnDataSet(
        {"Heading", "Speed", "DR_Latitude", "DR_Longitude", "GPS_Latitude", "GPS_Longitude"}, std::move(columns));
}

} // namespace

class TestSupplementaryPages : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void gpsImportedAndAligned();
    void sparseFixesAreGapsInEveryView_data();
    void sparseFixesAreGapsInEveryView();
    void importRefusals();
    void loggerImportedAndMergedWithLabelsKept();
    void multiSelectionDrag();
    void mainWindowSegmentsFollowAMergeThatAddsRows();
    void closingAfterAMergeTakesItsRowsBack();
    void correctionPageDrawsAndWritesTheCorrectedTrack();
    void cancelledRunLeavesTheColumnsAsTheyWere_data();
    void cancelledRunLeavesTheColumnsAsTheyWere();
    void gpsNamesOfOtherColumnsAreAskedFor();
    void aYesChangesOnlyWhatItsQuestionNames_data();
    void aYesChangesOnlyWhatItsQuestionNames();
    void replacedColumnsKeepTheirPlaceForTheAlignmentPage();
    void alignmentCaptionWholeAfterGpsImport_data();
    void alignmentCaptionWholeAfterGpsImport();
    void correctionValuesShowWhatNextWrites();
    void correctionPageProposesTheFixesByTheirNames_data();
    void correctionPageProposesTheFixesByTheirNames();
    void gpsFilesReadAsWritten_data();
    void gpsFilesReadAsWritten();
    void gpsFilesWithGapsReadUnderTheirNames_data();
    void gpsFilesWithGapsReadUnderTheirNames();
    void gpsFilesRefusedWithTheCause_data();
    void gpsFilesRefusedWithTheCause();
    void gpsRowWithoutFix_data();
    void gpsRowWithoutFix();
    void gpsFixesOnNoRowAreRefusedAndEarlierFixesKept_data();
    void gpsFixesOnNoRowAreRefusedAndEarlierFixesKept();
    void loggerFileReadAsTheMainImportReadsIt();
    void filesReadOnBothPages_data();
    void filesReadOnBothPages();
    void gpsChosenDelimiterDerivesRowsAndNames();
};

void TestSupplementaryPages::init()
{
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestSupplementaryPages::gpsImportedAndAligned()
{
    auto data = SupplementaryLogger(20); // 10:00:00 .. 10:00:09
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.restart();
    SupplementaryTick(wizard, "GPS Import", true);
    SupplementaryTick(wizard, "Alignment", false);
    wizard.next();
    QCOMPARE(wizard.currentId(), 23);
    auto* import = qobject_cast<ImportGPSWizardPage*>(wizard.currentPage());

    // Next before an import is refused.
    wizard.next();
    QCOMPARE(wizard.currentId(), 23);
    QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Error"), QString("Error - No data file has been imported.")));

    // Fixes at 10:00:01, 10:00:04, 10:00:30 (no logger row), 10:00:07.
    QTemporaryDir dir;
    const QString path = dir.filePath("gps.txt");
    TestSupport::WriteFile(path, "10,0,1,1.1,51.5,-3.2,5,1,7\n"
                                 "10,0,4,1.2,51.6,-3.3,5,1,7\n"
                                 "10,0,30,1.3,51.7,-3.4,5,1,7\n"
                                 "10,0,7,1.4,51.8,-3.5,5,1,8\n");
    SupplementaryImportFile(import->GetForm(), path, 1);
    QCOMPARE(import->GetForm()->GetHeaderNames(),
             (QStringList{"GPS_Hour", "GPS_Min", "GPS_Sec", "GPS_HDOP", "GPS_Latitude", "GPS_Longitude", "GPS_Altitude",
                          "GPS_Valid", "GPS_No_Satellites"}));
    QTableView* preview = import->GetForm()->GetPreview();
    new QAbstractItemModelTester(preview->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 preview->model());
    QCOMPARE(preview->model()->rowCount(), 4);
    QCOMPARE(preview->model()->index(3, 4).data().toString(), QString("51.8"));
    QCOMPARE(preview->model()->headerData(8, Qt::Horizontal).toString(), QString("GPS_No_Satellites"));
    // A renamed header is the name the column takes; a comma is refused.
    ModalSeam::PushAnswer(QString("Sats"));
    import->headerClicked(8);
    QCOMPARE(preview->model()->headerData(8, Qt::Horizontal).toString(), QString("Sats"));
    ModalSeam::PushAnswer(QString("a,b"));
    import->headerClicked(8);
    QVERIFY(ErrorReporter::Last().second.startsWith("Error - A column name must not hold a comma"));
    ModalSeam::PushAnswer(QString());
    import->headerClicked(8);
    QCOMPARE(import->GetForm()->GetHeaderNames().last(), QString("Sats"));
    import->GetForm()->GetRateBox()->setValue(1);
    wizard.next();

    QCOMPARE(wizard.currentId(), 24);
    DataSet* gps = *wizard.GetGpsDataSetField();
    QVERIFY(gps);
    QCOMPARE(gps->GetSamplingRate(), 1);
    QCOMPARE(gps->GetAttributeName(8), QString("Sats"));
    auto* align = qobject_cast<AlignGPSDataWizardPage*>(wizard.currentPage());
    QCOMPARE(align->GetLoggerBox(AlignGPSDataWizardPage::Hour)->currentText(), QString("VL_Hour"));
    QCOMPARE(align->GetLoggerBox(AlignGPSDataWizardPage::Sec)->currentText(), QString("VL_Sec"));
    QCOMPARE(align->GetLoggerBox(AlignGPSDataWizardPage::Millisec)->currentText(), QString("Not Available"));
    QCOMPARE(align->GetGpsBox(AlignGPSDataWizardPage::Min)->currentText(), QString("GPS_Min"));
    QCOMPARE(align->GetGpsBox(AlignGPSDataWizardPage::Day)->currentData().toInt(), -1);
    QCOMPARE(align->GetLatitudeBox()->currentText(), QString("GPS_Latitude"));

    // The preview track of every fix.
    align->GetMap()->resize(400, 350);
    QTest::mouseClick(align->GetComputeButton(), Qt::LeftButton);
    QVERIFY(align->GetMap()->HasPath(0));
    QCOMPARE(align->GetPreviewTrack()->GetPointCount(), 4);
    QCOMPARE(align->GetPreviewTrack()->GetPoints()->at(1)->latitude, 51.6);
    QCOMPARE(align->GetPreviewTrack()->GetPoints()->at(1)->longitude, -3.3);
    // The map draws it.
    QImage picture(400, 350, QImage::Format_ARGB32);
    align->GetMap()->render(&picture);
    QCOMPARE(align->GetMap()->GetDrawnPointCount(), 4);

    wizard.next();
    QCOMPARE(wizard.currentId(), 14);
    // The fix without a row is listed in the scrolling message.
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    QCOMPARE(asked.last().kind, ModalSeam::Kind::Dialog);
    QCOMPARE(asked.last().title, QString("Warning Message"));
    QCOMPARE(data->GetAttributeCount(), 13);
    const int lat = data->GetAttributeIndex("GPS_Latitude");
    QCOMPARE(lat, 8);
    // 10:00:01 is row 2, 10:00:04 row 8, 10:00:07 row 14.
    // The rows between fixes hold no value, never 0.0.
    for (int r = 0; r < 20; ++r) {
        const double expected = r == 2    ? 51.5
                                : r == 8  ? 51.6
                                : r == 14 ? 51.8
                                          : std::numeric_limits<double>::quiet_NaN();
        QVERIFY2(SupplementarySame({data->GetValue(r, lat)}, {expected}), qPrintable(QString::number(r)));
    }
    QCOMPARE(data->GetValue(14, 12), 8.0);
}

void TestSupplementaryPages::sparseFixesAreGapsInEveryView_data()
{
    // What the rows between fixes held: no value, as the wizard's import
    // leaves them now, or 0.0 in every GPS column, as files written before
    // hold them (opened again, they read as before: no position).
    QTest::addColumn<bool>("olderFile");
    QTest::newRow("the wizard's import") << false;
    QTest::newRow("a file written before, 0.0 between fixes") << true;
}

// A GPS of three fixes over 400 logger rows through the wizard's pages: the
// GPS columns hold no value between the fixes, so the path view's points,
// the statistics and a saved file hold the three fixes and nothing at
// 0 N 0 E, and a save opens again with its gaps as gaps.
void TestSupplementaryPages::sparseFixesAreGapsInEveryView()
{
    QFETCH(bool, olderFile);
    const int rows = 400;
    auto data = SupplementaryLogger(rows); // two rows a second from 10:00:00
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.restart();
    SupplementaryTick(wizard, "GPS Import", true);
    SupplementaryTick(wizard, "Alignment", false);
    wizard.next();
    auto* import = qobject_cast<ImportGPSWizardPage*>(wizard.currentPage());
    QVERIFY(import);
    QTemporaryDir dir;
    const QString path = dir.filePath("sparse.txt");
    TestSupport::WriteFile(path, "10,0,10,1.1,51.5,-3.2,5,1,7\n"
                                 "10,1,0,1.2,51.52,-3.25,5,1,7\n"
                                 "10,3,0,1.3,51.55,-3.1,5,1,8\n");
    SupplementaryImportFile(import->GetForm(), path, 1);
    wizard.next();
    QCOMPARE(wizard.currentId(), 24);
    wizard.next();
    QCOMPARE(wizard.currentId(), 14);
    const int lat = data->GetAttributeIndex("GPS_Latitude");
    const int lon = data->GetAttributeIndex("GPS_Longitude");
    QVERIFY(lat >= 0 && lon >= 0);
    const int fixRows[] = {20, 120, 360};
    const double fixLat[] = {51.5, 51.52, 51.55};
    const double fixLon[] = {-3.2, -3.25, -3.1};
    const int firstGps = data->GetAttributeIndex("GPS_Hour");
    if (olderFile) {
        for (int c = firstGps; c < data->GetAttributeCount(); ++c) {
            std::vector<double> values(data->GetColumnData(c), data->GetColumnData(c) + rows);
            for (double& v : values)
                v = std::isnan(v) ? 0.0 : v;
            QVERIFY(data->SetColumnValues(c, values.data(), rows));
        }
    }
    // Every GPS column: a value on the fix rows only, none (or the older
    // file's 0.0) on the others.
    for (int c = firstGps; c < data->GetAttributeCount(); ++c) {
        for (int r = 0; r < rows; ++r) {
            const bool fix = std::find(std::begin(fixRows), std::end(fixRows), r) != std::end(fixRows);
            const double v = data->GetValue(r, c);
            QVERIFY2(fix ? std::isfinite(v) : (olderFile ? v == 0.0 : std::isnan(v)),
                     qPrintable(QString("%1 row %2: %3").arg(data->GetAttributeName(c)).arg(r).arg(v)));
        }
    }

    // Path Visualisation on the GPS columns: three positions, and the map
    // fits them alone (30,000 points at 0 N 0 E zoomed it out to level 5).
    TrackPathVisWidget view(&labels, data.get(), lat, lon);
    view.computePath();
    const QList<LatLongPoint*>* points = view.GetTrack()->GetPoints();
    QCOMPARE(points->size(), rows);
    QList<LatLongPoint*> positions;
    for (LatLongPoint* p : *points) {
        if (TrackProjection::IsPosition(p))
            positions.append(p);
    }
    QCOMPARE(positions.size(), 3);
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(positions[k]->latitude, fixLat[k]);
        QCOMPARE(positions[k]->longitude, fixLon[k]);
    }
    QRectF all, fixes;
    QVERIFY(TrackProjection::TileBounds(*points, &all));
    QVERIFY(TrackProjection::TileBounds(positions, &fixes));
    QCOMPARE(all, fixes);
    QVERIFY(TrackProjection::FitTileBounds(all, QSizeF(400, 350), 16, 18).zoom >= 10);

    if (olderFile)
        return; // a file written before keeps its zeros in statistics and saves
    // The statistics are of the three fixes.
    const PresentStatistics statistics = PresentStatistics::Of(data->GetColumnData(lat), rows);
    QCOMPARE(statistics.present, std::int64_t(3));
    QCOMPARE(statistics.missing, std::int64_t(rows - 3));
    QVERIFY(std::fabs(statistics.mean - (51.5 + 51.52 + 51.55) / 3.0) < 1e-12);
    QCOMPARE(data->GetMinValue(lat), 51.5);
    QCOMPARE(data->GetMaxValue(lon), -3.1);

    // A save writes the rows between fixes as empty fields in the GPS
    // columns, never 0, and opens again with them as gaps.
    const QString saved = dir.filePath("saved.csv");
    DataFileWriter writer(saved);
    writer.SetDataSet(data.get());
    QVERIFY(writer.Write());
    const QList<QByteArray> lines = TestSupport::ReadFile(saved).split('\n');
    const QList<QByteArray> names = lines[0].split(',');
    QCOMPARE(names.size(), data->GetAttributeCount());
    for (int r = 0; r < rows; ++r) {
        const bool fix = std::find(std::begin(fixRows), std::end(fixRows), r) != std::end(fixRows);
        const QList<QByteArray> fields = lines[r + 1].split(',');
        QCOMPARE(fields.size(), names.size());
        for (int c = firstGps; c < names.size(); ++c)
            QVERIFY2(fields[c].isEmpty() != fix, qPrintable(QString("row %1 column %2").arg(r).arg(c)));
    }
    QCOMPARE(lines[fixRows[1] + 1].split(',')[lat], QByteArray("51.52"));
    const DelimitedLayout layout = DelimiterDetector::Propose(saved);
    DelimitedFileReader reader(saved);
    const DelimitedImport::Outcome read = DelimitedImport::Read(reader, layout);
    QVERIFY2(read.data, qPrintable(read.error));
    QCOMPARE(read.data->GetItemCount(), rows);
    QCOMPARE(layout.names, *data->GetAttributeNames());
    QCOMPARE(read.data->GetAttributeCount(), data->GetAttributeCount());
    for (int c = 0; c < data->GetAttributeCount(); ++c) {
        for (int r = 0; r < rows; ++r) {
            const double want = data->GetValue(r, c);
            const double got = read.data->GetValue(r, c);
            QVERIFY2(
                got == want || (std::isnan(got) && std::isnan(want)),
                qPrintable(QString("%1 row %2: %3, not %4").arg(data->GetAttributeName(c)).arg(r).arg(got).arg(want)));
        }
    }
}

void TestSupplementaryPages::importRefusals()
{
    auto data = SupplementaryLogger(4);
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.restart();
    SupplementaryTick(wizard, "GPS Import", true);
    wizard.next();
    auto* import = qobject_cast<ImportGPSWizardPage*>(wizard.currentPage());
    QVERIFY(import);
    // "Import" without a file.
    QTest::mouseClick(import->GetForm()->GetImportButton(), Qt::LeftButton);
    QCOMPARE(ErrorReporter::Last().second, QString("Error - No data file has been specified to be imported."));
    // A missing file: reported, nothing imported.
    QTemporaryDir dir;
    SupplementaryImportFile(import->GetForm(), dir.filePath("none.txt"), 0);
    QCOMPARE(ErrorReporter::Last().first, QString("Error reading file"));
    QVERIFY(ErrorReporter::Last().second.startsWith("Error reading file: "));
    QVERIFY(!*wizard.GetGpsDataSetField());
    // A file of three columns gets "Col_" names; a second import replaces it.
    const QString three = dir.filePath("three.txt");
    TestSupport::WriteFile(three, "1\t2\t3\n4\t5\t6\n");
    SupplementaryImportFile(import->GetForm(), three, 0);
    QCOMPARE(import->GetForm()->GetHeaderNames(), (QStringList{"Col_1", "Col_2", "Col_3"}));
    ModalSeam::PushAnswer(QString("First"));
    import->headerClicked(0);
    const QString two = dir.filePath("two.txt");
    TestSupport::WriteFile(two, "1\t2\n");
    SupplementaryImportFile(import->GetForm(), two, 0);
    QCOMPARE(import->GetForm()->GetHeaderNames(), (QStringList{"Col_1", "Col_2"}));
    QCOMPARE((*wizard.GetGpsDataSetField())->GetItemCount(), 1);
    // Malformed files: an empty one, one of binary bytes, one of ragged lines.
    const QString empty = dir.filePath("empty.txt");
    TestSupport::WriteFile(empty, QByteArray());
    DataSet* before = *wizard.GetGpsDataSetField();
    SupplementaryImportFile(import->GetForm(), empty, 0);
    QCOMPARE(ErrorReporter::Last().second, QString("Error reading file: The file holds no data rows."));
    QCOMPARE(*wizard.GetGpsDataSetField(), before);
    const QString binary = dir.filePath("binary.txt");
    TestSupport::WriteFile(binary, QByteArray("\x00\xff\x01\t\xfe\n\x00\x00\t\t\t\n", 12));
    SupplementaryImportFile(import->GetForm(), binary, 0);
    const QString ragged = dir.filePath("ragged.txt");
    TestSupport::WriteFile(ragged, "1,2,3\n4\n5,6,7,8,9\n\n10,11,12\n");
    SupplementaryImportFile(import->GetForm(), ragged, 1);
    QCOMPARE(import->GetForm()->GetHeaderNames(), (QStringList{"Col_1", "Col_2", "Col_3"}));
    QCOMPARE(import->GetForm()->GetPreview()->model()->rowCount(), (*wizard.GetGpsDataSetField())->GetItemCount());
    // The rate box starts at 40 and refuses 0.
    QCOMPARE(import->GetForm()->GetRateBox()->value(), 40);
    QCOMPARE(import->GetForm()->GetRateBox()->minimum(), 1);
    QCOMPARE(import->GetForm()->GetStartRowBox()->maximum(), std::numeric_limits<int>::max() - 1);
}

void TestSupplementaryPages::loggerImportedAndMergedWithLabelsKept()
{
    auto data = SupplementaryLogger(10);
    LabelCollection labels;
    CutCollection cuts;
    cuts.InsertCut(0, 10, CutSegment::UNLABELED);
    CutSegment* labelled = cuts.InsertCut(4, 7, CutSegment::UNLABELED);
    BehaviorLabel label;
    label.LabelSegment(labelled);
    BreltWizard wizard(data.get(), &labels);
    wizard.SetCutCollection(&cuts);
    wizard.resize(600, 800);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    wizard.restart();
    SupplementaryTick(wizard, "VL Import", true);
    SupplementaryTick(wizard, "Alignment", false);
    wizard.next();
    QCOMPARE(wizard.currentId(), 20);
    auto* import = qobject_cast<ImportVLDataWizardPage*>(wizard.currentPage());
    QTemporaryDir dir;
    const QString path = dir.filePath("second.txt");
    QByteArray text;
    for (int r = 0; r < 8; ++r) {
        QStringList fields;
        for (int c = 0; c < 12; ++c)
            fields << QString::number(c == 0 ? 100 + r : c);
        text += fields.join('\t').toLatin1() + "\n";
    }
    text += "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\n"; // a number past the columns: one mismatch warning
    TestSupport::WriteFile(path, text);
    SupplementaryImportFile(import->GetForm(), path, 0, int(QMessageBox::Ok));
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("Warning"));
    QVERIFY(ModalSeam::AskedQuestions().last().text.startsWith("There are 1 attribute mis-match warnings: \n1. "));
    QCOMPARE(import->GetForm()->GetHeaderNames().value(7), QString("VL_Unknown"));
    QCOMPARE(import->GetForm()->GetPreview()->model()->rowCount(), 50);
    wizard.next();

    QCOMPARE(wizard.currentId(), 21);
    auto* align = qobject_cast<AlignVLDataWizardPage*>(wizard.currentPage());
    QCOMPARE(align->GetParamBox(0)->currentText(), QString("VL_Hour"));
    QCOMPARE(align->GetParamBox(5)->currentText(), QString("Acc_Z"));
    // At zoom 1 each plot fills the width its scroll area has, also when the
    // scroll area is laid out after the page (as on a real screen, where the
    // page itself keeps its size).
    QApplication::processEvents();
    for (MultiSelectionPlotAreaWidget* plot : {align->GetFirstPlot(), align->GetSecondPlot()}) {
        auto* scroll = qobject_cast<QScrollArea*>(plot->parentWidget()->parentWidget());
        QVERIFY(scroll);
        QCOMPARE(plot->width(), scroll->width() - 5);
        scroll->resize(scroll->width() - 40, scroll->height());
        QCOMPARE(plot->width(), scroll->width() - 5);
        scroll->resize(scroll->width() + 40, scroll->height());
    }
    // Next without both selections is refused.
    wizard.next();
    QCOMPARE(wizard.currentId(), 21);
    QCOMPARE(ErrorReporter::Last().second, QString("Error - Start and End alignments must be set before continuing."));
    // The same moment: main row 2 and second row 5 (shift -3).
    QApplication::processEvents();
    SupplementaryDrag(align->GetFirstPlot(), 2, 6);
    align->setFirstDataSelection();
    SupplementaryDrag(align->GetSecondPlot(), 5, 7);
    align->setSecondDataSelection();
    QCOMPARE(align->GetRangeEdit(0)->text(), QString("2"));
    QCOMPARE(align->GetRangeEdit(2)->text(), QString("5"));
    QCOMPARE(align->GetFirstPlot()->GetSelections().size(), 1);
    QCOMPARE(align->GetFirstPlot()->GetPressedX(), -1);
    const double before = data->GetValue(labelled->GetStart(), 3);
    wizard.next();

    QCOMPARE(wizard.currentId(), 14);
    QCOMPARE(data->GetItemCount(), 13);
    QCOMPARE(data->GetAttributeCount(), 16);
    // The second logger's channels beside the main one's, each name once.
    QCOMPARE(*data->GetAttributeNames(),
             (QStringList{"VL_Hour", "VL_Min", "VL_Sec", "Acc_X", "Acc_X_2", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y",
                          "Comp_Z", "VL_Presure", "VL_Unknown", "VL_Sec_2", "VL_Min_2", "VL_Hour_2", "VL_Unknown_2"}));
    // Second row 5 sits beside main row 2 (now row 5).
    QCOMPARE(data->GetValue(5, 3), 2.0);
    QCOMPARE(data->GetValue(5, 4), 105.0);
    QCOMPARE(data->GetValue(0, 3), 0.0);
    QCOMPARE(data->GetValue(0, 4), 100.0);
    // Segments and the label moved with their samples.
    QCOMPARE(labelled->GetStart(), 7);
    QCOMPARE(data->GetValue(labelled->GetStart(), 3), before);
    QCOMPARE(cuts.GetSegment(0)->GetStart(), 0);
    QCOMPARE(cuts.GetSegment(cuts.GetSegmentCount() - 1)->GetEnd(), 13);
}

void TestSupplementaryPages::mainWindowSegmentsFollowAMergeThatAddsRows()
{
    MainWindow w;
    w.SetDataSet(SupplementaryLogger(10).release());
    w.GetCutCollection()->InsertCut(3, 6, CutSegment::UNLABELED);
    // One panel shown in the strip.
    w.GetAttributesMenu()->actions().at(3)->trigger();
    QCOMPARE(w.GetLinePlotWidget()->GetPlotCount(), 1);
    QCOMPARE(w.GetLinePlotWidget()->GetPlot(0)->GetTimeAxis()->GetLastIndex(), 9);
    w.FindAction("Dead Reckoning Wizard")->trigger();
    BreltWizard* wizard = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<BreltWizard*>(widget))
            wizard = found;
    }
    QVERIFY(wizard);
    QCOMPARE(wizard->GetCutCollection(), w.GetCutCollection());
    wizard->restart();
    QCOMPARE(wizard->currentId(), BreltWizard::kWelcomePageId);
    wizard->next();
    SupplementaryTick(*wizard, "VL Import", true);
    SupplementaryTick(*wizard, "Alignment", false);
    wizard->next();
    auto* import = qobject_cast<ImportVLDataWizardPage*>(wizard->currentPage());
    QTemporaryDir dir;
    const QString path = dir.filePath("second.txt");
    TestSupport::WriteFile(path, "1\t2\n3\t4\n5\t6\n7\t8\n");
    SupplementaryImportFile(import->GetForm(), path, 0);
    wizard->next();
    auto* align = qobject_cast<AlignVLDataWizardPage*>(wizard->currentPage());
    QVERIFY(align);
    // Main row 0 is second row 2: two rows of zeros go in front.
    align->GetRangeEdit(0)->setText("0");
    align->GetRangeEdit(1)->setText("1");
    align->GetRangeEdit(2)->setText("2");
    align->GetRangeEdit(3)->setText("3");
    const CutSegment* cut = w.GetCutCollection()->GetSegment(1);
    QCOMPARE(cut->GetStart(), 3);
    wizard->next();
    QCOMPARE(wizard->currentId(), 14);
    QCOMPARE(w.GetDataSet()->GetItemCount(), 12);
    QCOMPARE(cut->GetStart(), 5);
    QCOMPARE(w.GetCutCollection()->GetSegment(w.GetCutCollection()->GetSegmentCount() - 1)->GetEnd(), 12);
    // The views repaint over the grown data; the strip's panels span it.
    QCOMPARE(w.GetAttributesMenu()->actions().size(), 6);
    QCOMPARE(w.GetLinePlotWidget()->GetPlotCount(), 1);
    QCOMPARE(w.GetLinePlotWidget()->GetPlot(0)->GetTimeAxis()->GetLastIndex(), 11);
    w.GetLinePlotWidget()->repaint();
    w.GetOverviewWidget()->repaint();
    wizard->close();
}

// "VL Import" merged a second logger that adds rows in front and at the
// end; meanwhile the user derived a column in the main window. Closing the
// wizard takes the merged rows and columns back: the logger's columns as
// they were, the segments on their rows, the strip over the rows left, and
// the user's column over them. Where the user labelled the merged rows,
// the rows stay and the wizard says so.
void TestSupplementaryPages::closingAfterAMergeTakesItsRowsBack()
{
    for (bool labelOnMergedRows : {false, true}) {
        MainWindow w;
        w.SetDataSet(SupplementaryLogger(10).release());
        CutSegment* cut = w.GetCutCollection()->InsertCut(3, 6, CutSegment::LABELED);
        w.GetAttributesMenu()->actions().at(3)->trigger();
        DataSet* data = w.GetDataSet();
        const SupplementaryColumns before(*data);
        w.FindAction("Dead Reckoning Wizard")->trigger();
        QPointer<BreltWizard> wizard;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<BreltWizard*>(widget))
                wizard = found;
        }
        QVERIFY(wizard);
        wizard->next(); // Welcome -> Analysis Steps
        SupplementaryTick(*wizard, "VL Import", true);
        SupplementaryTick(*wizard, "Alignment", false);
        wizard->next();
        auto* import = qobject_cast<ImportVLDataWizardPage*>(wizard->currentPage());
        QTemporaryDir dir;
        QByteArray text;
        for (int r = 0; r < 15; ++r)
            text += QByteArray::number(r) + "\t" + QByteArray::number(100 + r) + "\n";
        SupplementaryImportFile(import->GetForm(), TestSupport::WriteFile(dir.filePath("second.txt"), text), 0);
        wizard->next();
        auto* align = qobject_cast<AlignVLDataWizardPage*>(wizard->currentPage());
        QVERIFY(align);
        // Main row 0 is second row 2: two rows in front, three at the end.
        for (int i = 0; i < 4; ++i)
            align->GetRangeEdit(i)->setText(QString::number(i));
        wizard->next();
        QCOMPARE(wizard->currentId(), 14);
        QCOMPARE(data->GetItemCount(), 15);
        QCOMPARE(cut->GetStart(), 5);
        QCOMPARE(w.GetLinePlotWidget()->GetPlot(0)->GetTimeAxis()->GetLastIndex(), 14);
        std::vector<double> derived(15);
        for (int r = 0; r < 15; ++r)
            derived[size_t(r)] = 0.5 * r;
        QVERIFY(data->AddAttributeColumn("Moving Average", Other, std::vector<double>(derived)));
        w.dataColumnsChanged();
        if (labelOnMergedRows)
            QVERIFY(w.GetCutCollection()->InsertCut(0, 1, CutSegment::LABELED));
        ModalSeam::ClearAsked();
        wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!wizard);

        if (labelOnMergedRows) {
            QCOMPARE(data->GetItemCount(), 15);
            QCOMPARE(cut->GetStart(), 5);
            QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
            QCOMPARE(ModalSeam::AskedQuestions().first().kind, ModalSeam::Kind::Warning);
            QCOMPARE(ModalSeam::AskedQuestions().first().text,
                     QString("Cancel took back what this run of the wizard wrote, except:\nThe 5 rows that \"VL "
                             "Import\" added (2 in front, 3 at the end) stay, with the columns it added: segments "
                             "on them were labelled or taken as results since."));
            continue;
        }
        QVERIFY(ModalSeam::AskedQuestions().isEmpty());
        QCOMPARE(data->GetItemCount(), 10);
        const SupplementaryColumns after(*data);
        QCOMPARE(after.names, before.names + QStringList{"Moving Average"});
        for (size_t a = 0; a < before.values.size(); ++a)
            QVERIFY2(after.values[a] == before.values[a], qPrintable(before.names[int(a)]));
        QVERIFY(after.values.back() == std::vector<double>(derived.begin() + 2, derived.begin() + 12));
        // The segments on their rows again, tiling the rows left.
        QCOMPARE(cut->GetStart(), 3);
        QCOMPARE(cut->GetEnd(), 6);
        QCOMPARE(w.GetCutCollection()->GetSegment(0)->GetStart(), 0);
        QCOMPARE(w.GetCutCollection()->GetSegment(w.GetCutCollection()->GetSegmentCount() - 1)->GetEnd(), 10);
        QVERIFY(w.GetCutCollection()->IsTiled());
        // The views over the rows left.
        QCOMPARE(w.GetAttributesMenu()->actions().size(), 5);
        QCOMPARE(w.GetLinePlotWidget()->GetPlotCount(), 1);
        QCOMPARE(w.GetLinePlotWidget()->GetPlot(0)->GetTimeAxis()->GetLastIndex(), 9);
        w.GetLinePlotWidget()->repaint();
        w.GetOverviewWidget()->repaint();
    }
}

void TestSupplementaryPages::multiSelectionDrag()
{
    auto data = SupplementaryLogger(100);
    MultiSelectionPlotAreaWidget plot;
    plot.SetDataSet(data.get());
    int from = 0;
    int to = 0;
    QVERIFY(!plot.GetCurrentSelection(from, to)); // no panel
    plot.AddPlot(3);
    plot.resize(400, 100);
    plot.SetSize(400, 100);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    TimeAxis* axis = plot.GetTimeAxis();
    // A press left of the axis is ignored.
    QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, QPoint(int(axis->GetStartPoint().x()) - 5, 10));
    QCOMPARE(plot.GetPressedX(), -1);
    // A leftward drag past the right end: from > to, the end at the axis end.
    const int xEnd = int(axis->GetEndPoint().x());
    QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, QPoint(xEnd + 30, 10));
    QTest::mouseMove(&plot, QPoint(xEnd + 30, 10));
    QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, QPoint(xEnd + 30, 10));
    QCOMPARE(plot.GetCurrentX(), xEnd);
    const int xMid = int(axis->GetStartPoint().x() + axis->IndexToPixel(50));
    QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, QPoint(xEnd, 10));
    QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, QPoint(xMid, 10));
    QVERIFY(plot.GetCurrentSelection(from, to));
    QVERIFY(from > to);
    QCOMPARE(from, 99);
    // A resize drops the current range.
    plot.resize(300, 100);
    QVERIFY(!plot.GetCurrentSelection(from, to));
}

void TestSupplementaryPages::correctionPageDrawsAndWritesTheCorrectedTrack()
{
    // A track north-east with the heading column 20 degrees off.
    const int n = 401;
    std::vector<double> heading(n);
    std::vector<double> truth(n);
    for (int k = 0; k < n; ++k) {
        truth[size_t(k)] = 135.0 + 20.0 * std::sin(k / 40.0);
        heading[size_t(k)] = truth[size_t(k)] - 20.0;
    }
    auto trueSet = TestSupport::MakeColumnDataSet({"Heading", "Speed"}, {truth, std::vector<double>(n, 1.0)});
    QList<LatLongPoint*> truePath;
    QVERIFY(DRPathBuilder(trueSet.get(), 0, 1)
                .ComputePath(truePath, DRPathBuilder::NativeLatLong, new LatLongPoint{51.5, -3.2}, 0, 1.5, 0, n, false,
                             0.0));
    auto drSet = TestSupport::MakeColumnDataSet({"Heading", "Speed"}, {heading, std::vector<double>(n, 1.0)});
    QList<LatLongPoint*> drPath;
    QVERIFY(
        DRPathBuilder(drSet.get(), 0, 1)
            .ComputePath(drPath, DRPathBuilder::NativeLatLong, new LatLongPoint{51.5, -3.2}, 0, 1.0, 0, n, false, 0.0));
    std::vector<std::vector<double>> columns(6, std::vector<double>(size_t(n), 0.0));
    for (int k = 0; k < n; ++k) {
        columns[0][size_t(k)] = heading[size_t(k)];
        columns[1][size_t(k)] = 1.0;
        columns[2][size_t(k)] = drPath[k]->latitude;
        columns[3][size_t(k)] = drPath[k]->longitude;
        if (k % 50 == 0) {
            columns[4][size_t(k)] = truePath[k]->latitude;
            columns[5][size_t(k)] = truePath[k]->longitude;
        }
    }
    qDeleteAll(truePath);
    qDeleteAll(drPath);
    auto data = TestSupport::MakeColumnDataSet(
        {"Heading", "Speed", "DR_Latitude", "DR_Longitude", "GPS_Latitude", "GPS_Longitude"}, std::move(columns));

    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.restart();
    SupplementaryTick(wizard, "Dead Reckoning - GPS Correction", true);
    SupplementaryTick(wizard, "Alignment", false);
    wizard.next();
    QCOMPARE(wizard.currentId(), 19);
    auto* page = qobject_cast<DeadReckoningPathCorrectionPage*>(wizard.currentPage());
    QCOMPARE(page->GetDRLatitudeBox()->currentText(), QString("DR_Latitude"));
    QCOMPARE(page->GetGPSLongitudeBox()->currentText(), QString("GPS_Longitude"));
    // "Adjust Path" shows the parameters dialog as a window of its own that
    // goes with the page; a path it computes is taken up as the DR track.
    page->GetAdjustPathButton()->click();
    auto* adjust = page->findChild<DeadReckoningComputeParamsDialog*>();
    QVERIFY(adjust);
    QVERIFY(adjust->isWindow());
    QVERIFY(!page->GetDRTrack());
    emit adjust->newPathComputed();
    QVERIFY(page->GetDRTrack());
    QCOMPARE(page->GetDRTrack()->GetPointCount(), n);
    adjust->close();

    // Nothing to correct yet.
    page->differencesPathLoop();
    QCOMPARE(ErrorReporter::Last().second, QString("Error - Add the DR path and the GPS path first."));
    page->computeDRTrackPath();
    page->computeGPSTrackPath();
    QCOMPARE(page->GetDRTrack()->GetPointCount(), n);
    QCOMPARE(page->GetGPSTrack()->GetPointCount(), 9);
    QVERIFY(page->GetMap()->HasPath(0) && page->GetMap()->HasPath(1));
    page->repeatDifferencesPath();
    QVERIFY(ErrorReporter::Last().second.startsWith("Error - Compute the dead-reckoned path first"));
    page->viewCorrectionValues();
    QCOMPARE(ErrorReporter::Last().second, QString("Error - Apply the correction loop first."));

    DeadReckoningParams* params = *wizard.GetParamsField();
    params->headingAttribute = 0;
    params->speedAttribute = 1;
    params->speedCoefficient = 1.0;
    params->valid = true;
    page->repeatHeadingDifferencesPath();
    QCOMPARE(ErrorReporter::Last().second, QString("Error - Apply the correction loop before repeating a correction."));
    ModalSeam::PushAnswer(6);
    page->differencesPathLoop();
    TrackPath* corrected = page->GetCorrectedTrack();
    QVERIFY(corrected);
    QCOMPARE(page->GetMap()->GetPath(2), corrected);
    QCOMPARE(corrected->GetPointCount(), n + 1);
    for (int k = 0; k < n; k += 50) {
        const double off = 1000.0
                           * DataProcessor::HaversineDistance(QPointF(data->GetValue(k, 4), data->GetValue(k, 5)),
                                                              QPointF(corrected->GetPoints()->at(k)->latitude,
                                                                      corrected->GetPoints()->at(k)->longitude));
        QVERIFY2(off < 1.0, qPrintable(QString("row %1: %2 m").arg(k).arg(off)));
    }
    // Hiding a layer.
    QTest::mouseClick(page->GetVisibleBox(0), Qt::LeftButton);
    QVERIFY(!page->GetMap()->GetVisibleIds().contains(0));

    // The values table follows the next pass.
    page->viewCorrectionValues();
    QTableView* view = page->GetValuesView();
    QVERIFY(view);
    new QAbstractItemModelTester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, view->model());
    QCOMPARE(view->model()->rowCount(), n + 1);
    QCOMPARE(view->model()->columnCount(), 4);
    QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QString("Speed Factor"));
    QCOMPARE(view->model()->index(0, 0).data().toString(),
             QString::number(corrected->GetPoints()->at(0)->latitude, 'g', 6));
    QVERIFY(view->model()->index(n, 2).data().isNull());
    page->repeatDifferencesPath();
    QVERIFY(page->GetCorrectedTrack() != nullptr);
    QCOMPARE(view->model()->index(100, 3).data().toString(),
             QString::number(page->GetCorrectedTrack()->GetHeadingOffsets()[100], 'g', 6));

    wizard.next();
    QCOMPARE(wizard.currentId(), 14);
    QCOMPARE(data->GetAttributeNames()->mid(6),
             (QStringList{"Corrected_Latitude", "Corrected_Longitude", "Heading Offset", "Speed Coefficent"}));
    QCOMPARE(data->GetValue(200, 6), page->GetCorrectedTrack()->GetPoints()->at(200)->latitude);
    QCOMPARE(data->GetValue(200, 9), page->GetCorrectedTrack()->GetSpeedCoefficients()[200]);
}

void TestSupplementaryPages::cancelledRunLeavesTheColumnsAsTheyWere_data()
{
    QTest::addColumn<bool>("imported"); // a finished run imported fixes before
    QTest::addColumn<int>("cancelOn");  // the page the run is cancelled on
    QTest::addColumn<bool>("closed");   // the window closed instead of Cancel
    QTest::newRow("first import, on its page") << false << 23 << false;
    QTest::newRow("first import, at the end") << false << 14 << false;
    QTest::newRow("second import, on its page") << true << 23 << false;
    QTest::newRow("second import, at the end") << true << 14 << false;
    QTest::newRow("second import, window closed") << true << 14 << true;
}

// A run that imports fixes (replacing those of a finished run) and writes
// a speed column, cancelled: the data set has the columns it had before,
// in their order, with their values and ranges, and the main window is
// told when they changed.
void TestSupplementaryPages::cancelledRunLeavesTheColumnsAsTheyWere()
{
    QFETCH(bool, imported);
    QFETCH(int, cancelOn);
    QFETCH(bool, closed);
    auto data = SupplementaryLogger(20);
    QTemporaryDir dir;
    // Over a finished run's columns the user lets the run write (Yes).
    auto run = [&](BreltWizard& wizard, double north, int stopOn) {
        const bool over = data->GetAttributeIndex("GPS_Latitude") >= 0;
        wizard.restart();
        SupplementaryTick(wizard, "GPS Import", true);
        SupplementaryTick(wizard, "Alignment", false);
        SupplementaryTick(wizard, "Constant Speed", true);
        wizard.next();
        QCOMPARE(wizard.currentId(), 23);
        auto* import = qobject_cast<ImportGPSWizardPage*>(wizard.currentPage());
        SupplementaryImportFile(import->GetForm(),
                                SupplementaryFixFile(dir.filePath(QStringLiteral("gps%1.txt").arg(north)), north), 1);
        if (stopOn == 23)
            return;
        wizard.next();
        QCOMPARE(wizard.currentId(), 24);
        if (over)
            ModalSeam::PushAnswer(int(QMessageBox::Yes));
        wizard.next();
        QCOMPARE(wizard.currentId(), 16);
        qobject_cast<ConstantSpeed*>(wizard.currentPage())->GetSpeedBox()->setValue(2.5);
        if (over)
            ModalSeam::PushAnswer(int(QMessageBox::Yes));
        wizard.next();
        QCOMPARE(wizard.currentId(), 14);
        QCOMPARE(ModalSeam::PendingAnswers(), 0);
    };
    LabelCollection labels;
    if (imported) {
        BreltWizard first(data.get(), &labels);
        run(first, 0.0, 14);
        first.accept();
        QCOMPARE(data->GetAttributeNames()->count("GPS_Latitude"), 1);
    }
    const SupplementaryColumns before(*data);

    BreltWizard wizard(data.get(), &labels);
    QSignalSpy changed(&wizard, &BreltWizard::DataColumnsChanged);
    run(wizard, 0.25, cancelOn);
    if (QTest::currentTestFailed())
        return;
    if (cancelOn == 14) {
        // The run's own columns are in the set, once each, until the cancel.
        QCOMPARE(data->GetAttributeNames()->count("GPS_Latitude"), 1);
        QCOMPARE(data->GetValue(8, data->GetAttributeIndex("GPS_Latitude")), 51.85);
        QCOMPARE(data->GetAttributeNames()->count("Constant_Speed"), 1);
    }
    const int signalled = changed.count();
    if (closed) {
        wizard.show();
        QVERIFY(wizard.close());
    } else {
        wizard.reject();
    }
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    SupplementaryCompare(SupplementaryColumns(*data), before);
    if (QTest::currentTestFailed())
        return;
    // Told once more when columns went, not at all when none did.
    QCOMPARE(changed.count(), cancelOn == 14 ? signalled + 1 : 0);
}

void TestSupplementaryPages::aYesChangesOnlyWhatItsQuestionNames_data()
{
    const QStringList gps = SupplementaryImport::ColumnNames(SupplementaryImport::Gps, 9);
    const QStringList track = {"DR_Latitude", "DR_Longitude"};
    const QStringList corrections = {"Corrected_Latitude", "Corrected_Longitude", "Heading Offset", "Speed Coefficent"};
    QTest::addColumn<QStringList>("before"); // columns of the data set before the run (an earlier run's, the user's)
    QTest::addColumn<bool>("importFixes");   // the run imports a GPS file
    // What each question of the run names, in the order asked: the columns
    // taken, then those its Yes empties beside them (with what they were
    // fitted to).
    QTest::addColumn<QList<QStringList>>("taken");
    QTest::addColumn<QList<QStringList>>("emptied");
    QTest::addColumn<QList<int>>("fittedTo");
    const int fixes = DRFittedColumns::Fixes, onTrack = DRFittedColumns::Track, nothing = DRFittedColumns::Nothing;

    // Over an earlier run's fixes and track the columns beside them are
    // taken as their corrections: named, with the reason, then emptied.
    // The second question names them again, since its Yes empties them too.
    QTest::newRow("earlier fixes and track")
        << gps + track << true << QList<QStringList>{gps, track} << QList<QStringList>{corrections, corrections}
        << QList<int>{fixes, onTrack};
    QTest::newRow("earlier track") << track << false << QList<QStringList>{track} << QList<QStringList>{corrections}
                                   << QList<int>{onTrack};
    // A question about other columns than what a correction is fitted to
    // names none of them, and they keep their values.
    QTest::newRow("a column of the user's named like a GPS column")
        << QStringList{"GPS_HDOP"} << true << QList<QStringList>{{"GPS_HDOP"}} << QList<QStringList>{QStringList()}
        << QList<int>{nothing};
    QTest::newRow("a speed of the user's")
        << QStringList{"Constant_Speed"} << false << QList<QStringList>{{"Constant_Speed"}}
        << QList<QStringList>{QStringList()} << QList<int>{nothing};
    QTest::newRow("nothing to ask") << QStringList() << true << QList<QStringList>() << QList<QStringList>()
                                    << QList<int>();
}

// The user keeps columns named like each column of a GPS correction (a
// Moving Average so named, say) beside columns an earlier run wrote. A run
// imports fixes, writes a speed and a dead-reckoned track, and every
// "Replace Columns" is answered Yes: each question names every column its
// Yes changes, and a column no question named keeps its values. Cancel
// puts back every column as it was, the emptied ones included.
void TestSupplementaryPages::aYesChangesOnlyWhatItsQuestionNames()
{
    QFETCH(QStringList, before);
    QFETCH(bool, importFixes);
    QFETCH(QList<QStringList>, taken);
    QFETCH(QList<QStringList>, emptied);
    QFETCH(QList<int>, fittedTo);
    const int rows = 20;
    auto data = SupplementaryLogger(rows);
    QVERIFY(data->AddAttributeColumn("Head_Yaw_Angle", Other, std::vector<double>(size_t(rows), 45.0)));
    const QStringList users = {"Corrected_Latitude", "Corrected_Longitude", "Heading Offset", "Speed Coefficent"};
    QStringList columns = before;
    columns += users;
    for (int c = 0; c < columns.size(); ++c) {
        std::vector<double> values(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r)
            values[size_t(r)] = 1000.5 + 10.0 * c + 0.25 * r;
        QVERIFY(data->AddAttributeColumn(columns[c], Other, std::move(values)));
    }
    data->ComputeMinMax();
    const SupplementaryColumns start(*data);
    QTemporaryDir dir;

    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.restart();
    SupplementaryTick(wizard, "GPS Import", importFixes);
    SupplementaryTick(wizard, "Alignment", false);
    SupplementaryTick(wizard, "Constant Speed", true);
    SupplementaryTick(wizard, "Dead Reckoning", true);
    wizard.next();
    if (importFixes) {
        QCOMPARE(wizard.currentId(), 23);
        auto* import = qobject_cast<ImportGPSWizardPage*>(wizard.currentPage());
        SupplementaryImportFile(import->GetForm(), SupplementaryFixFile(dir.filePath("gps.txt"), 0.25), 1);
        wizard.next();
        QCOMPARE(wizard.currentId(), 24);
    }
    int asked = 0;
    // Next with Yes to any question; what changed is what the question named.
    auto nextSayingYes = [&](int to) {
        const SupplementaryColumns was(*data);
        ModalSeam::ClearAsked();
        ModalSeam::ClearAnswers();
        ModalSeam::PushAnswer(int(QMessageBox::Yes));
        wizard.next();
        QCOMPARE(wizard.currentId(), to);
        QStringList named, goes;
        const QList<ModalSeam::Asked> questions = ModalSeam::AskedQuestions();
        if (ModalSeam::PendingAnswers() == 0) {
            QCOMPARE(questions.size(), 1);
            QVERIFY(asked < taken.size());
            QStringList apart;
            for (const QString& name : taken[asked])
                apart.append(name + "_2");
            QCOMPARE(questions[0].title, QString("Replace Columns"));
            QCOMPARE(questions[0].text, BreltWizard::ReplaceColumnsText(taken[asked], apart, emptied[asked],
                                                                        DRFittedColumns::Kind(fittedTo[asked])));
            named = taken[asked] + emptied[asked];
            goes = emptied[asked];
            ++asked;
        } else {
            QVERIFY(questions.isEmpty());
        }
        for (int a = 0; a < was.names.size(); ++a) {
            const QString& name = was.names[a];
            if (!named.contains(name))
                QVERIFY2(SupplementarySame(SupplementaryValues(*data, name), was.values[size_t(a)]),
                         qPrintable(name + " changed, unnamed"));
        }
        for (const QString& name : qAsConst(goes)) {
            for (double value : SupplementaryValues(*data, name))
                QVERIFY2(std::isnan(value), qPrintable(name));
        }
    };
    if (importFixes) {
        nextSayingYes(16);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(wizard.currentId(), 16);
    qobject_cast<ConstantSpeed*>(wizard.currentPage())->GetSpeedBox()->setValue(1.5);
    nextSayingYes(18);
    if (QTest::currentTestFailed())
        return;
    auto* path = qobject_cast<DeadReckoningPathPage*>(wizard.currentPage());
    QVERIFY(path);
    path->GetForm()->SetStartPosition(51.5, -3.2);
    path->computePath();
    QVERIFY(path->GetTrack());
    nextSayingYes(14);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(asked, taken.size());
    // A column named like a correction that no question named has its values.
    QStringList named;
    for (const QStringList& list : qAsConst(emptied))
        named += list;
    for (const QString& name : users) {
        if (!named.contains(name))
            QVERIFY2(SupplementaryValues(*data, name) == start.values[size_t(start.names.indexOf(name))],
                     qPrintable(name));
    }

    wizard.reject();
    SupplementaryCompare(SupplementaryColumns(*data), start);
}

// A GPS column named like another column of the data set than a GPS
// column writes over it only when the user agrees, asked when the
// alignment writes it ("Replace Columns", as every step asks); No keeps
// the logger's column and names the GPS one apart. Two GPS columns of one
// name are refused on the import page, where the user renames them.
void TestSupplementaryPages::gpsNamesOfOtherColumnsAreAskedFor()
{
    for (bool replace : {false, true}) {
        auto data = SupplementaryLogger(20);
        LabelCollection labels;
        BreltWizard wizard(data.get(), &labels);
        auto* import = SupplementaryGpsPage(wizard);
        QTemporaryDir dir;
        SupplementaryImportFile(import->GetForm(), SupplementaryFixFile(dir.filePath("gps.txt"), 0.0), 1);
        ModalSeam::PushAnswer(QString("GPS_Min"));
        import->headerClicked(0);
        ErrorReporter::Clear();
        wizard.next();
        QCOMPARE(wizard.currentId(), 23);
        QCOMPARE(ErrorReporter::Last().second,
                 QString("Error - Two columns are named \"GPS_Min\". Click a column's header to rename it."));

        ModalSeam::PushAnswer(QString("Acc_X"));
        import->headerClicked(0);
        ModalSeam::ClearAsked();
        wizard.next();
        QCOMPARE(wizard.currentId(), 24);
        QVERIFY(ModalSeam::AskedQuestions().isEmpty());
        ModalSeam::PushAnswer(int(replace ? QMessageBox::Yes : QMessageBox::No));
        wizard.next();
        QCOMPARE(wizard.currentId(), 14);
        QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
        QCOMPARE(ModalSeam::AskedQuestions().first().title, QString("Replace Columns"));
        QCOMPARE(ModalSeam::AskedQuestions().first().text, BreltWizard::ReplaceColumnsText({"Acc_X"}, {"Acc_X_2"}));
        const QStringList names = *data->GetAttributeNames();
        QCOMPARE(names.count("Acc_X"), 1);
        QCOMPARE(names.size(), replace ? 3 + 9 : 4 + 9);
        QCOMPARE(data->GetAttributeIndex("Acc_X"), 3);
        // The fix hours, or the logger's row numbers beside them.
        QCOMPARE(data->GetValue(8, 3), replace ? 10.0 : 8.0);
        if (!replace)
            QCOMPARE(data->GetValue(8, data->GetAttributeIndex("Acc_X_2")), 10.0);
    }
}

// A GPS column that replaces a column before the sensor channels ("Replace
// Columns", Yes) takes that column's place: nothing moves, and the alignment
// page proposes the sensors by their names.
void TestSupplementaryPages::replacedColumnsKeepTheirPlaceForTheAlignmentPage()
{
    auto logger = SupplementaryLogger(20);
    std::vector<std::vector<double>> columns;
    QStringList names = {"Col_0"};
    columns.emplace_back(20, -1.0);
    for (const char* name : {"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure"}) {
        names << name;
        columns.emplace_back(20, double(names.size()));
    }
    for (int c = 0; c < 3; ++c) {
        names << logger->GetAttributeName(c);
        const double* v = logger->GetColumnData(c);
        columns.emplace_back(v, v + 20);
    }
    auto data = TestSupport::MakeColumnDataSet(names, std::move(columns));
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.restart();
    SupplementaryTick(wizard, "GPS Import", true);
    wizard.next();
    auto* import = qobject_cast<ImportGPSWizardPage*>(wizard.currentPage());
    QTemporaryDir dir;
    SupplementaryImportFile(import->GetForm(), SupplementaryFixFile(dir.filePath("gps.txt"), 0.0), 1);
    ModalSeam::PushAnswer(QString("Col_0"));
    import->headerClicked(3); // the HDOP column
    wizard.next();
    QCOMPARE(wizard.currentId(), 24);
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    wizard.next();
    QCOMPARE(wizard.currentId(), AlignmentCorrectionPage::kPageId);
    // The GPS column in place of the one it replaced; the others where they were.
    QCOMPARE(data->GetAttributeNames()->mid(0, names.size()), names);
    QCOMPARE(data->GetValue(2, 0), 1.1);
    auto* page = qobject_cast<AlignmentCorrectionPage*>(wizard.currentPage());
    QStringList proposed;
    for (int i = 0; i < 6; ++i)
        proposed << page->GetColumnBox(i)->currentText();
    QCOMPARE(proposed, (QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z"}));
}

void TestSupplementaryPages::alignmentCaptionWholeAfterGpsImport_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("0 Degrees") << 0;
    QTest::newRow("90 Degrees") << 1;
    QTest::newRow("270 Degrees") << 3;
}

// With "GPS Import" ticked the step list is at its widest; on an 1100 x 800
// screen the alignment page after the GPS pages still shows the picture
// and every word of its caption (a picture on its side is the widest).
void TestSupplementaryPages::alignmentCaptionWholeAfterGpsImport()
{
    QFETCH(int, orientation);
    auto data = SupplementaryLogger(20);
    for (const char* name : {"Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z"})
        data->AddAttributeColumn(name, Other, std::vector<double>(20, 1.0));
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    // As the menu entry opens it.
    wizard.StartOnWelcomePage();
    wizard.resize(1000, 760);
    WindowFit::SetFreeArea(QRect(0, 0, 1100, 800));
    wizard.show();
    WindowFit::Fit(&wizard);
    wizard.restart();
    wizard.next();
    SupplementaryTick(wizard, "GPS Import", true);
    wizard.next();
    QCOMPARE(wizard.currentId(), 23);
    auto* import = qobject_cast<ImportGPSWizardPage*>(wizard.currentPage());
    QTemporaryDir dir;
    const QString path = dir.filePath("gps.txt");
    TestSupport::WriteFile(path, "10,0,1,1.1,51.5,-3.2,5,1,7\n10,0,4,1.2,51.6,-3.3,5,1,7\n");
    SupplementaryImportFile(import->GetForm(), path, 1);
    import->GetForm()->GetRateBox()->setValue(1);
    wizard.next();
    QCOMPARE(wizard.currentId(), 24);
    wizard.next();
    QCOMPARE(wizard.currentId(), AlignmentCorrectionPage::kPageId);
    auto* page = qobject_cast<AlignmentCorrectionPage*>(wizard.currentPage());
    page->GetOrientationBox()->setCurrentIndex(orientation);
    QApplication::processEvents();
    WindowFit::SetFreeArea(QRect());

    QLabel* caption = page->GetCaption();
    QVERIFY(caption->text().endsWith(QStringLiteral("reads +1 g.")));
    // Wrapped to its width and as high as that needs ...
    QVERIFY2(
        caption->height() >= caption->heightForWidth(caption->width()),
        qPrintable(
            QStringLiteral("%1 high, needs %2").arg(caption->height()).arg(caption->heightForWidth(caption->width()))));
    // ... within the width shown: the page's body scrolls up and down only.
    QWidget* clip = page;
    if (auto* body = page->findChild<QScrollArea*>(QStringLiteral("pageBody")))
        clip = body->viewport();
    for (QWidget* shown : {static_cast<QWidget*>(caption), static_cast<QWidget*>(page->GetPicture())}) {
        const QRect seen(shown->mapTo(clip, QPoint(0, 0)), shown->size());
        QVERIFY2(seen.left() >= 0 && seen.right() < clip->width(),
                 qPrintable(QStringLiteral("%1 to %2 in %3").arg(seen.left()).arg(seen.right()).arg(clip->width())));
    }
    // Nor does the page widen the wizard past the screen.
    QVERIFY(wizard.frameGeometry().width() <= 1100);
}

void TestSupplementaryPages::correctionPageProposesTheFixesByTheirNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("latitude"); // the GPS boxes' proposal, empty for none
    QTest::addColumn<QString>("longitude");
    const QStringList track = {"Acc_X", "Head_Yaw_Angle", "VeDBA", "DR_Latitude", "DR_Longitude"};
    QTest::newRow("the wizard's names") << track + QStringList{"GPS_Latitude", "GPS_Longitude"} << "GPS_Latitude"
                                        << "GPS_Longitude";
    QTest::newRow("GPS Import's names") << track + QStringList{"gps_lat", "gps_long"} << "gps_lat"
                                        << "gps_long";
    QTest::newRow("plain names beside a corrected track")
        << track + QStringList{"Corrected_Latitude", "Corrected_Longitude", "Latitude", "Longitude"} << "Latitude"
        << "Longitude";
    // No name says a fix: the boxes stay empty for the user to choose,
    // never Acc_X for both.
    QTest::newRow("no fix columns") << track << QString() << QString();
}

// The correction page proposes the GPS columns by the names they hold (a
// dead-reckoned or corrected track is none), and leaves the choice to the
// user where no name fits; a GPS track is then refused until one is chosen.
void TestSupplementaryPages::correctionPageProposesTheFixesByTheirNames()
{
    QFETCH(QStringList, names);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    std::vector<std::vector<double>> columns(size_t(names.size()));
    for (size_t c = 0; c < columns.size(); ++c)
        columns[c] = {51.0 + 0.001 * double(c), 51.1, 51.2, 51.3};
    auto data = TestSupport::MakeColumnDataSet(names, std::move(columns));
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.restart();
    SupplementaryTick(wizard, "Dead Reckoning - GPS Correction", true);
    SupplementaryTick(wizard, "Alignment", false);
    wizard.next();
    auto* page = qobject_cast<DeadReckoningPathCorrectionPage*>(wizard.currentPage());
    QVERIFY(page);
    QCOMPARE(page->GetDRLatitudeBox()->currentText(), QString("DR_Latitude"));
    QCOMPARE(page->GetGPSLatitudeBox()->currentText(), latitude);
    QCOMPARE(page->GetGPSLongitudeBox()->currentText(), longitude);
    QCOMPARE(page->GetGPSLatitudeBox()->count(), names.size());
    ErrorReporter::Clear();
    page->computeGPSTrackPath();
    if (latitude.isEmpty())
        QCOMPARE(ErrorReporter::Last().second, QString("Error - Choose the GPS latitude and longitude columns."));
    else
        QVERIFY(ErrorReporter::Shown().isEmpty());
}

// "View Correction Values" after a run that started at row 20, with the
// first fix it can use at row 50: a titled window wide enough for its
// numbers, opening at the first row with a position, and every cell what
// Next then writes into the columns (an empty cell where they hold none).
void TestSupplementaryPages::correctionValuesShowWhatNextWrites()
{
    const int n = 301;
    auto data = CorrectionWalk(n, 20);
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.restart();
    SupplementaryTick(wizard, "Dead Reckoning - GPS Correction", true);
    SupplementaryTick(wizard, "Alignment", false);
    wizard.next();
    auto* page = qobject_cast<DeadReckoningPathCorrectionPage*>(wizard.currentPage());
    QVERIFY(page);
    DeadReckoningParams* params = *wizard.GetParamsField();
    params->headingAttribute = 0;
    params->speedAttribute = 1;
    params->speedCoefficient = 1.0;
    params->headingOffset = 3.0;
    params->startIndex = 20;
    params->valid = true;
    page->computeDRTrackPath();
    page->computeGPSTrackPath();
    ModalSeam::PushAnswer(2);
    page->differencesPathLoop();
    QVERIFY(page->GetCorrectedTrack());
    page->viewCorrectionValues();
    QTableView* view = page->GetValuesView();
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QCOMPARE(view->windowTitle(), QString("Correction Values"));
    QAbstractItemModel* model = view->model();
    QCOMPARE(model->rowCount(), n + 1);
    // Every column shows its numbers whole, side by side, and a screenful of rows.
    QVERIFY(view->width() >= view->verticalHeader()->width() + view->horizontalHeader()->length());
    QVERIFY2(view->height() >= 20 * view->rowHeight(0), qPrintable(QString::number(view->height())));
    for (int column = 0; column < 4; ++column) {
        const QString text = model->index(100, column).data().toString();
        QVERIFY(view->columnWidth(column) > view->fontMetrics().horizontalAdvance(text));
    }
    QCOMPARE(view->rowAt(0), 20);

    QVERIFY(page->validatePage());
    const QStringList written = {"Corrected_Latitude", "Corrected_Longitude", "Speed Coefficent", "Heading Offset"};
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QString shown = model->index(row, column).data().toString();
            const double value = data->GetValue(row, data->GetAttributeIndex(written[column]));
            const QString expected = std::isfinite(value) ? QString::number(value, 'g', 6) : QString();
            if (shown != expected)
                QFAIL(qPrintable(QStringLiteral("row %1, %2: shows \"%3\", written %4")
                                     .arg(row)
                                     .arg(written[column], shown)
                                     .arg(value)));
        }
    }
    // Before the run's start nothing; before the first fix the run's own
    // offset and coefficient; after it the correction's.
    QVERIFY(model->index(0, 0).data().toString().isEmpty());
    QCOMPARE(model->index(30, 2).data().toString(), QString("1"));
    QCOMPARE(model->index(30, 3).data().toString(), QString("3"));
    QVERIFY(model->index(100, 2).data().toString() != QString("1"));
}

void TestSupplementaryPages::gpsFilesReadAsWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("delimiter"); // proposed: 0 tab, 1 comma, 2 semicolon
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<double>>("firstRow");

    const QStringList preset = {"GPS_Hour",      "GPS_Min",      "GPS_Sec",   "GPS_HDOP",         "GPS_Latitude",
                                "GPS_Longitude", "GPS_Altitude", "GPS_Valid", "GPS_No_Satellites"};
    QTest::newRow("comma, the nine columns") << QByteArray("10,0,1,1.1,51.5,-3.2,5,1,7\n10,0,4,1.2,51.6,-3.3,5,1,7\n")
                                             << 1 << preset << QVector<double>{10, 0, 1, 1.1, 51.5, -3.2, 5, 1, 7};
    // LibreOffice's German export: semicolons, decimal commas, grouped
    // thousands where a number reaches them.
    QTest::newRow("semicolon, decimal commas, grouping")
        << QByteArray("10;0;1;1,1;51,5;-3,25;1.013,5;1;7\n10;0;4;0,9;51,6;-3,3;1.020,25;1;8\n") << 2 << preset
        << QVector<double>{10, 0, 1, 1.1, 51.5, -3.25, 1013.5, 1, 7};
    QTest::newRow("tab, decimal commas") << QByteArray(
        "10\t0\t1\t1,1\t51,5\t-3,2\t5\t1\t7\n10\t0\t4\t1,2\t51,6\t-3,3\t5\t1\t7\n")
                                         << 0 << preset << QVector<double>{10, 0, 1, 1.1, 51.5, -3.2, 5, 1, 7};
    // Another order, named by the file's own header.
    QTest::newRow("semicolon, a header of another order")
        << QByteArray("Latitude;Longitude;Hour;Min;Sec\n51,5;-3,2;10;0;1\n51,6;-3,3;10;0;4\n") << 2
        << QStringList{"GPS_Latitude", "GPS_Longitude", "GPS_Hour", "GPS_Min", "GPS_Sec"}
        << QVector<double>{51.5, -3.2, 10, 0, 1};
    QTest::newRow("comma, a header with units and its own names")
        << QByteArray("gps_hour,min,sec,lat [deg],long [deg],speed\n10,0,1,51.5,-3.2,0.5\n10,0,4,51.6,-3.3,0.25\n") << 1
        << QStringList{"GPS_Hour", "GPS_Min", "GPS_Sec", "GPS_Latitude", "GPS_Longitude", "speed"}
        << QVector<double>{10, 0, 1, 51.5, -3.2, 0.5};
    // A receiver's seconds of the day beside the time of day: "Seconds"
    // counts up to 86399 and is no second of the minute, so it keeps its
    // own name and the page takes the file.
    QTest::newRow("comma, seconds of the day beside the time of day")
        << QByteArray("Seconds,Hour,Min,Sec,Lat,Lon\n36001,10,0,1,51.5,-3.2\n36004,10,0,4,51.6,-3.3\n") << 1
        << QStringList{"Seconds", "GPS_Hour", "GPS_Min", "GPS_Sec", "GPS_Latitude", "GPS_Longitude"}
        << QVector<double>{36001, 10, 0, 1, 51.5, -3.2};
}

// Gaps written as empty fields (between single spaces as pandas and R write
// them, in sparse last columns) and a units line under the names: every value
// under its own name on the GPS page, as on the main import.
void TestSupplementaryPages::gpsFilesWithGapsReadUnderTheirNames_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVector<double>>("latitudes");
    QTest::addColumn<QVector<double>>("longitudes");
    const double nan = qQNaN();
    QTest::newRow("single spaces, a gap between two")
        << QByteArray("Hour Min Sec Latitude Longitude\n10 0 1  -3.2\n10 0 4 51.6 -3.3\n10 0 7 51.7 \n")
        << QVector<double>{nan, 51.6, 51.7} << QVector<double>{-3.2, -3.3, nan};
    QTest::newRow("a units line under the names")
        << QByteArray("Hour;Min;Sec;Latitude;Longitude\nh;min;s;deg;deg\n10;0;1;51,5;-3,2\n10;0;4;51,6;-3,3\n"
                      "10;0;7;51,7;-3,4\n")
        << QVector<double>{51.5, 51.6, 51.7} << QVector<double>{-3.2, -3.3, -3.4};
    QTest::newRow("the fix columns empty on most lines")
        << QByteArray("Hour,Min,Sec,Latitude,Longitude\n10,0,1,,\n10,0,4,51.6,-3.3\n10,0,7,,\n")
        << QVector<double>{nan, 51.6, nan} << QVector<double>{nan, -3.3, nan};
    // A logger's line before its first fix is a row under the names, as on
    // every road that reads a fix file, not the names.
    QTest::newRow("a line before the first fix")
        << QByteArray("Hour,Min,Sec,Latitude,Longitude\n10,0,1,nofix,nofix\n10,0,4,51.6,-3.3\n10,0,7,51.7,-3.4\n")
        << QVector<double>{nan, 51.6, 51.7} << QVector<double>{nan, -3.3, -3.4};
}

void TestSupplementaryPages::gpsFilesWithGapsReadUnderTheirNames()
{
    QFETCH(QByteArray, file);
    QFETCH(QVector<double>, latitudes);
    QFETCH(QVector<double>, longitudes);
    auto data = SupplementaryLogger(20);
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    auto* import = SupplementaryGpsPage(wizard);
    QVERIFY(import);
    QTemporaryDir dir;
    SupplementaryImportFile(import->GetForm(), TestSupport::WriteFile(dir.filePath("gps.txt"), file), -1);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(import->GetForm()->GetHeaderNames(),
             (QStringList{"GPS_Hour", "GPS_Min", "GPS_Sec", "GPS_Latitude", "GPS_Longitude"}));
    const DataSet* gps = import->GetForm()->GetImported();
    QVERIFY(gps);
    QCOMPARE(gps->GetItemCount(), latitudes.size());
    for (int i = 0; i < latitudes.size(); ++i) {
        QVERIFY(std::isnan(latitudes[i]) ? std::isnan(gps->GetValue(i, 3)) : gps->GetValue(i, 3) == latitudes[i]);
        QVERIFY(std::isnan(longitudes[i]) ? std::isnan(gps->GetValue(i, 4)) : gps->GetValue(i, 4) == longitudes[i]);
    }
}

// The GPS page reads a file as the main import does (proposal, reader,
// decimal commas, grouping) and names its columns by what they are.
void TestSupplementaryPages::gpsFilesReadAsWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(int, delimiter);
    QFETCH(QStringList, names);
    QFETCH(QVector<double>, firstRow);

    auto data = SupplementaryLogger(20);
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    auto* import = SupplementaryGpsPage(wizard);
    QVERIFY(import);
    QTemporaryDir dir;
    SupplementaryImportFile(import->GetForm(), TestSupport::WriteFile(dir.filePath("gps.csv"), file), -1);
    QCOMPARE(import->GetForm()->GetDelimiterBox()->currentIndex(), delimiter);
    QVERIFY(import->GetForm()->GetProposalNote()->text().startsWith("Proposed from the file: delimiter "));
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(import->GetForm()->GetHeaderNames(), names);
    QVERIFY2(import->GetForm()->GetReadNote()->isHidden(), qPrintable(import->GetForm()->GetReadNote()->text()));

    wizard.next();
    QCOMPARE(wizard.currentId(), 24);
    const DataSet* gps = *wizard.GetGpsDataSetField();
    QCOMPARE(*gps->GetAttributeNames(), names);
    QCOMPARE(gps->GetItemCount(), 2);
    for (int c = 0; c < firstRow.size(); ++c)
        QCOMPARE(gps->GetValue(0, c), firstRow[c]);
    // The alignment then finds the fixes on their rows: 10:00:01 is row 2.
    wizard.next();
    QCOMPARE(wizard.currentId(), 14);
    QCOMPARE(data->GetValue(2, data->GetAttributeIndex("GPS_Latitude")), 51.5);
    QCOMPARE(data->GetValue(8, data->GetAttributeIndex("GPS_Longitude")), -3.3);
}

void TestSupplementaryPages::gpsFilesRefusedWithTheCause_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("delimiter");     // -1: the one proposed
    QTest::addColumn<QString>("readError"); // the start of the import's refusal, or empty
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("note");      // in the note under the preview
    QTest::addColumn<QString>("nextError"); // the start of Next's refusal

    const QStringList numbered = {"Col_1", "Col_2", "Col_3", "Col_4", "Col_5", "Col_6", "Col_7", "Col_8", "Col_9"};
    // Nine columns, latitude and longitude first: by their place the first
    // would be an hour of 52.5.
    QTest::newRow("nine columns of another order")
        << QByteArray("52.5,-3.2,10,0,1,1.1,5,1,7\n52.6,-3.3,10,0,4,1.2,5,1,7\n") << 1 << QString() << numbered
        << QString("The columns are not named as the nine GPS columns, whose order they do not follow: column 1 "
                   "(\"GPS_Hour\") holds 52.5 in row 1, which is no hour (a whole number from 0 to 23). Click a "
                   "column's header to name it as what it holds.")
        << ImportGPSWizardPage::FixesUnnamedText();
    QTest::newRow("a header that names a column wrongly")
        << QByteArray("Hour,Min,Sec,Lat,Lon\n10,0,1,51.5,-3.2\n10,0,4,151.5,-3.3\n") << 1 << QString()
        << QStringList{"GPS_Hour", "GPS_Min", "GPS_Sec", "GPS_Latitude", "GPS_Longitude"}
        << QString("The names do not fit the values: column 4 (\"GPS_Latitude\") holds 151.5 in row 2, which is no "
                   "latitude (-90 to 90 degrees).")
        << QString("Error - The column names do not fit the values: column 4 (\"GPS_Latitude\") holds 151.5 in row "
                   "2, which is no latitude (-90 to 90 degrees). Click the column's header");
    QTest::newRow("a time text under a GPS name")
        << QByteArray("Time,Lat,Lon\n10:00:01,51.5,-3.2\n10:00:04,51.6,-3.3\n") << 1 << QString()
        << QStringList{"Time", "GPS_Latitude", "GPS_Longitude"}
        << QString("Columns that hold no number (dates, times, text) are left out on Next: column 1 (Time).")
        << QString();
    const QByteArray semicolons("10;0;1;1,1;51,5;-3,2;5;1;7\n10;0;4;1,2;51,6;-3,3;5;1;7\n");
    QTest::newRow("semicolons read at Tab")
        << semicolons << 0
        << QString("Error reading file: No field reads as a number with the delimiter Tab: the lines hold numbers "
                   "between semicolons, which the delimiter Semicolon reads.")
        << QStringList() << QString() << QString();
    QTest::newRow("decimal commas read at Comma")
        << semicolons << 1 << QString("Error reading file: The file's numbers cannot be read right: ") << QStringList()
        << QString() << QString();
}

// A file the GPS page cannot read right, or whose columns are not what the
// preset or its header names, is refused with the cause; what was imported
// before stays.
void TestSupplementaryPages::gpsFilesRefusedWithTheCause()
{
    QFETCH(QByteArray, file);
    QFETCH(int, delimiter);
    QFETCH(QString, readError);
    QFETCH(QStringList, names);
    QFETCH(QString, note);
    QFETCH(QString, nextError);

    auto data = SupplementaryLogger(20);
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    auto* import = SupplementaryGpsPage(wizard);
    SupplementaryImportForm* form = import->GetForm();
    QTemporaryDir dir;
    SupplementaryImportFile(form, SupplementaryFixFile(dir.filePath("earlier.txt"), 0.0), 1);
    DataSet* earlier = *wizard.GetGpsDataSetField();
    QVERIFY(earlier);
    ErrorReporter::Clear();

    SupplementaryImportFile(form, TestSupport::WriteFile(dir.filePath("gps.csv"), file), delimiter);
    if (!readError.isEmpty()) {
        QCOMPARE(ErrorReporter::Last().first, QString("Error reading file"));
        QVERIFY2(ErrorReporter::Last().second.startsWith(readError), qPrintable(ErrorReporter::Last().second));
        // The earlier import, its names and preview stay.
        QCOMPARE(*wizard.GetGpsDataSetField(), earlier);
        QCOMPARE(form->GetHeaderNames().value(4), QString("GPS_Latitude"));
        QCOMPARE(form->GetPreview()->model()->rowCount(), 3);
        return;
    }
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(form->GetHeaderNames(), names);
    QVERIFY2(form->GetReadNote()->text().contains(note), qPrintable(form->GetReadNote()->text()));
    QVERIFY(!form->GetReadNote()->isHidden());
    wizard.next();
    if (nextError.isEmpty()) {
        // Only the columns of numbers go on.
        QCOMPARE(wizard.currentId(), 24);
        QCOMPARE(*(*wizard.GetGpsDataSetField())->GetAttributeNames(), names.mid(1));
        QCOMPARE((*wizard.GetGpsDataSetField())->GetValue(1, 0), 51.6);
        return;
    }
    QCOMPARE(wizard.currentId(), 23);
    QVERIFY2(ErrorReporter::Last().second.startsWith(nextError), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(data->GetAttributeCount(), 4);
}

void TestSupplementaryPages::gpsRowWithoutFix_data()
{
    QTest::addColumn<QByteArray>("noFix");
    QTest::newRow("nan") << QByteArray("nan");
    QTest::newRow("NaN") << QByteArray("NaN");
    QTest::newRow("NAN") << QByteArray("NAN");
    QTest::newRow("NA") << QByteArray("NA");
}

// A receiver writes a row without a fix as "nan" (or "NA"): no value, which
// no GPS column's name refuses. The page names the nine columns, tells the
// missing samples, and the row puts no fix on the logger's rows.
void TestSupplementaryPages::gpsRowWithoutFix()
{
    QFETCH(QByteArray, noFix);
    auto data = SupplementaryLogger(20);
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    auto* import = SupplementaryGpsPage(wizard);
    QVERIFY(import);
    SupplementaryImportForm* form = import->GetForm();
    QTemporaryDir dir;
    const QByteArray file = "10,0,1,1.1,51.5,-3.2,5,1,7\n10,0,2," + noFix + "," + noFix + "," + noFix + "," + noFix
                            + ",0,0\n10,0,4,1.2,51.6,-3.3,5,1,7\n";
    SupplementaryImportFile(form, TestSupport::WriteFile(dir.filePath("gps.csv"), file), -1);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(form->GetHeaderNames().value(4), QString("GPS_Latitude"));
    QCOMPARE(form->GetReadNote()->text(),
             QString("Fields that hold no number (NA, N/A, -, null, nan, words, numbers too large to hold) are "
                     "missing samples, read as no value: column 4 (GPS_HDOP): 1 field, first on line 2; column 5 "
                     "(GPS_Latitude): 1 field, first on line 2; column 6 (GPS_Longitude): 1 field, first on line 2; "
                     "column 7 (GPS_Altitude): 1 field, first on line 2."));
    wizard.next();
    QCOMPARE(wizard.currentId(), 24);
    const DataSet* gps = *wizard.GetGpsDataSetField();
    QCOMPARE(gps->GetItemCount(), 3);
    QVERIFY(std::isnan(gps->GetValue(1, 4)));
    QCOMPARE(gps->GetValue(2, 4), 51.6);
    wizard.next();
    QCOMPARE(wizard.currentId(), 14);
    const int latitude = data->GetAttributeIndex("GPS_Latitude");
    const int longitude = data->GetAttributeIndex("GPS_Longitude");
    QCOMPARE(data->GetValue(2, latitude), 51.5);
    QCOMPARE(data->GetValue(8, longitude), -3.3);
    // 10:00:02 (rows 4 and 5) holds no fix: no value on its own row, never a
    // position at 0; no value either on the rows between fixes.
    for (int row = 3; row < 8; ++row) {
        QVERIFY(std::isnan(data->GetValue(row, latitude)));
        QVERIFY(std::isnan(data->GetValue(row, longitude)));
    }
}

void TestSupplementaryPages::gpsFixesOnNoRowAreRefusedAndEarlierFixesKept_data()
{
    QTest::addColumn<double>("hour");      // of the new fixes
    QTest::addColumn<QString>("gpsHour");  // the GPS column chosen as the hour
    QTest::addColumn<QString>("firstFix"); // as the refusal gives it

    QTest::newRow("the fixes an hour later") << 11.0 << QString("GPS_Hour") << QString("11:00:01");
    QTest::newRow("the minute chosen as the hour") << 10.0 << QString("GPS_Min") << QString("00:00:01");
}

// An earlier run's fixes are in the data; fixes that fall on no row of it
// are refused on Next, and the earlier ones stay where they were.
void TestSupplementaryPages::gpsFixesOnNoRowAreRefusedAndEarlierFixesKept()
{
    QFETCH(double, hour);
    QFETCH(QString, gpsHour);
    QFETCH(QString, firstFix);

    auto data = SupplementaryLogger(20);
    const QStringList gpsNames = SupplementaryImport::ColumnNames(SupplementaryImport::Gps, 9);
    for (int c = 0; c < gpsNames.size(); ++c) {
        std::vector<double> column(20, 0.0);
        column[2] = c == 4 ? 50.25 : c == 5 ? -4.5 : 1.0;
        data->AddAttributeColumn(gpsNames[c], Other, std::move(column));
    }
    const SupplementaryColumns before(*data);
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    auto* import = SupplementaryGpsPage(wizard);
    QTemporaryDir dir;
    const QString path = dir.filePath("gps.txt");
    TestSupport::WriteFile(
        path, QStringLiteral("%1,0,1,1.1,51.5,-3.2,5,1,7\n%1,0,4,1.2,51.6,-3.3,5,1,7\n").arg(hour).toUtf8());
    SupplementaryImportFile(import->GetForm(), path, -1);
    wizard.next();
    QCOMPARE(wizard.currentId(), 24);
    auto* align = qobject_cast<AlignGPSDataWizardPage*>(wizard.currentPage());
    QComboBox* box = align->GetGpsBox(AlignGPSDataWizardPage::Hour);
    box->setCurrentIndex(box->findText(gpsHour));
    ErrorReporter::Clear();
    wizard.next();

    QCOMPARE(wizard.currentId(), 24);
    QCOMPARE(ErrorReporter::Last().first, QString("Error"));
    QCOMPARE(ErrorReporter::Last().second,
             QString("Error - No GPS fix falls on a row of the data: no logger row has the time of any fix (the first "
                     "fix is at %1, the logger runs from 10:00:00 to 10:00:09). Check the time columns chosen for both "
                     "sides, and that the GPS clock and the logger's keep the same time zone. The data set is left as "
                     "it was.")
                 .arg(firstFix));
    SupplementaryCompare(SupplementaryColumns(*data), before);
}

// "Import VL Data" reads a logger file as the main import does: the
// semicolons and decimal commas of a spreadsheet export, and the note of a
// field whose digits read as no number.
void TestSupplementaryPages::loggerFileReadAsTheMainImportReadsIt()
{
    auto data = SupplementaryLogger(10);
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.restart();
    SupplementaryTick(wizard, "VL Import", true);
    SupplementaryTick(wizard, "Alignment", false);
    wizard.next();
    QCOMPARE(wizard.currentId(), 20);
    auto* import = qobject_cast<ImportVLDataWizardPage*>(wizard.currentPage());
    QTemporaryDir dir;
    QByteArray text;
    for (int r = 0; r < 4; ++r) {
        QStringList fields = {
            QStringLiteral("-0,%1").arg(r + 1),       "0,25", "1,5", "-12,5", "3,75", "40", "1.013,25", "0",
            r == 2 ? "12:00:02" : QString::number(r), "0",    "10",  "0"};
        text += fields.join(';').toUtf8() + "\n";
    }
    SupplementaryImportFile(import->GetForm(), TestSupport::WriteFile(dir.filePath("second.csv"), text), -1);
    SupplementaryImportForm* form = import->GetForm();
    QCOMPARE(form->GetDelimiterBox()->currentIndex(), 2);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(form->GetHeaderNames().mid(0, 3), (QStringList{"Acc_X", "Acc_Y", "Acc_Z"}));
    QCOMPARE(form->GetReadNote()->text(),
             QString("Fields that hold digits but read as no number are imported as 0: column 9 (VL_Sec): 1 field, "
                     "first on line 3."));
    wizard.next();
    QCOMPARE(wizard.currentId(), 21);
    const DataSet* second = *wizard.GetLoggerDataSetField();
    QCOMPARE(second->GetAttributeCount(), 12);
    QCOMPARE(second->GetValue(1, 0), -0.2);
    QCOMPARE(second->GetValue(0, 3), -12.5);
    QCOMPARE(second->GetValue(3, 6), 1013.25);
    QCOMPARE(second->GetValue(2, 8), 0.0);
    QCOMPARE(second->GetValue(3, 8), 3.0);
}

void TestSupplementaryPages::filesReadOnBothPages_data()
{
    QTest::addColumn<bool>("gps"); // "GPS Import", else "Import VL Data"
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");             // under the preview
    QTest::addColumn<QVector<QVector<double>>>("rows"); // of the columns kept on Next, which stand first
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("mismatches");

    using Rows = QVector<QVector<double>>;
    const Rows fixes{{10, 0, 1, 51.5, -3.25}, {10, 0, 4, 51.625, -3.3}};
    const QStringList gpsNames{"GPS_Hour", "GPS_Min", "GPS_Sec", "GPS_Latitude", "GPS_Longitude"};
    const QStringList ownNames{"Hour", "Min", "Sec", "Lat", "Lon"};
    struct Case
    {
        const char* tag;
        QByteArray file;
        QStringList extraNames; // after the five above
        Rows rows;
        QString gpsNote;
        QString loggerNote;
        int columns = 5;    // of the names above, those the file has
        int mismatches = 0; // lines with digits past the last column, told in a warning
    };
    const QString celsius = QString::fromUtf8("Temp\xc2\xb0"
                                              "C");
    const QString pressure = QString::fromUtf8("Druck_\xc3\xa4");
    const Case cases[] = {
        {"plain comma", "Hour,Min,Sec,Lat,Lon\n10,0,1,51.5,-3.25\n10,0,4,51.625,-3.3\n", {}, fixes, "", ""},
        // The main import's reading: aligned columns between blanks, a
        // delimiter that ends every line.
        {"aligned columns, a blank ending each line",
         "  Hour  Min  Sec      Lat     Lon \n    10    0    1   51.500  -3.250 \n    10    0    4   51.625  -3.300 \n",
         {},
         fixes,
         "",
         ""},
        {"a comma ending each line",
         "Hour,Min,Sec,Lat,Lon,\n10,0,1,51.5,-3.25,\n10,0,4,51.625,-3.3,\n",
         {},
         fixes,
         "",
         ""},
        {"semicolon, decimal commas, grouping",
         "Hour;Min;Sec;Lat;Lon;Alt\n10;0;1;51,5;-3,25;1.013,5\n10;0;4;51,625;-3,3;1.020,25\n",
         {"Alt"},
         {{10, 0, 1, 51.5, -3.25, 1013.5}, {10, 0, 4, 51.625, -3.3, 1020.25}},
         "",
         ""},
        {"quoted decimal commas between commas",
         "Hour,Min,Sec,Lat,Lon\n10,0,1,\"51,5\",\"-3,25\"\n10,0,4,\"51,625\",\"-3,3\"\n",
         {},
         fixes,
         "",
         ""},
        {"Windows-1252 names",
         "Hour;Min;Sec;Lat;Lon;Temp\xb0"
         "C;Druck_\xe4\n10;0;1;51,5;-3,25;20,5;1\xa0"
         "013,25\n10;0;4;51,625;-3,3;21;999,5\n",
         {celsius, pressure},
         {{10, 0, 1, 51.5, -3.25, 20.5, 1013.25}, {10, 0, 4, 51.625, -3.3, 21, 999.5}},
         "",
         ""},
        {"carriage returns alone", "Hour,Min,Sec,Lat,Lon\r10,0,1,51.5,-3.25\r10,0,4,51.625,-3.3\r", {}, fixes, "", ""},
        {"UTF-16 with its mark",
         QByteArray("\xff\xfe")
             + SupplementaryUtf16("Hour\tMin\tSec\tLat\tLon\r\n10\t0\t1\t51,5\t-3,25\r\n10\t0\t4\t51,625\t-3,3\r\n"),
         {},
         fixes,
         "",
         ""},
        // Aligned columns with a fix missing on one line: its latitude and
        // longitude are missing samples, the altitude stays under its name.
        {"aligned columns, blanks at a fix's place",
         "  Hour  Min  Sec      Lat     Lon    Alt\n    10    0    1   51.500  -3.250   12.5\n"
         "    10    0    4                     13.0\n    10    0    7   51.625  -3.300   12.0\n",
         {"Alt"},
         {{10, 0, 1, 51.5, -3.25, 12.5}, {10, 0, 4, qQNaN(), qQNaN(), 13}, {10, 0, 7, 51.625, -3.3, 12}},
         "Empty fields in columns of numbers are missing samples, read as no value: column 4 (GPS_Latitude): 1 "
         "field, first on line 3; column 5 (GPS_Longitude): 1 field, first on line 3.",
         "Empty fields in columns of numbers are missing samples, read as no value: column 4 (Lat): 1 field, first "
         "on line 3; column 5 (Lon): 1 field, first on line 3."},
        // The notes of the main import, which go on here with Next.
        {"an empty field, a column of percentages",
         "Hour;Min;Sec;Lat;Lon;Alt;Anteil\n10;0;1;51,5;-3,25;;12,5 %\n10;0;4;51,625;-3,3;1.020,25;13 %\n",
         {"Alt", "Anteil"},
         {{10, 0, 1, 51.5, -3.25, qQNaN()}, {10, 0, 4, 51.625, -3.3, 1020.25}},
         "Empty fields in columns of numbers are missing samples, read as no value: column 6 (GPS_Altitude): 1 "
         "field, first on line 2.\n"
         "Columns that hold percentages, which read as no number, are left out on Next: column 7 (Anteil).",
         "Empty fields in columns of numbers are missing samples, read as no value: column 6 (Alt): 1 field, first "
         "on line 2.\n"
         "Columns that hold percentages, which read as no number, are left out on Next: column 7 (Anteil)."},
        // A logger writing only the fields it has: the fix fields on the
        // lines of a fix alone, the first fix late in the file.
        {"lines ending where their fields end, the first fix late",
         "Hour,Min,Sec,Lat,Lon\n10,0,1\n10,0,2\n10,0,3\n10,0,4,51.625,-3.3\n10,0,5\n",
         {},
         {{10, 0, 1, qQNaN(), qQNaN()},
          {10, 0, 2, qQNaN(), qQNaN()},
          {10, 0, 3, qQNaN(), qQNaN()},
          {10, 0, 4, 51.625, -3.3},
          {10, 0, 5, qQNaN(), qQNaN()}},
         "Lines with fewer fields than the 5 columns have missing samples, no value, in their last columns: 4 "
         "lines, first on line 2.",
         "Lines with fewer fields than the 5 columns have missing samples, no value, in their last columns: 4 "
         "lines, first on line 2."},
        {"single spaces, lines ending where their fields end",
         "Hour Min Sec Lat Lon\n10 0 1\n10 0 2 51.5 -3.25\n10 0 3\n10 0 4 51.625 -3.3\n",
         {},
         {{10, 0, 1, qQNaN(), qQNaN()},
          {10, 0, 2, 51.5, -3.25},
          {10, 0, 3, qQNaN(), qQNaN()},
          {10, 0, 4, 51.625, -3.3}},
         "Lines with fewer fields than the 5 columns have missing samples, no value, in their last columns: 2 "
         "lines, first on line 2.",
         "Lines with fewer fields than the 5 columns have missing samples, no value, in their last columns: 2 "
         "lines, first on line 2."},
    };
    // Fix fields past the names line's columns on twelve lines: kept as
    // rows, and told by the number of lines, not of the reader's list.
    QByteArray past = "Hour,Min,Sec,Lat,Lon\n";
    Rows pastRows;
    for (int i = 0; i < 42; ++i) {
        past += i < 30 ? "10,0,1,51.5,-3.25\n" : "10,0,2,51.625,-3.3,7,1.5\n";
        pastRows.append(i < 30 ? fixes[0] : QVector<double>{10, 0, 2, 51.625, -3.3});
    }
    const QString pastNote = "12 lines hold more fields than the 5 columns, with digits past the last column: each "
                             "is kept, its fields past column 5 left out (first on line 32).";
    // A table of dives below the fixes, with its own names: not read.
    const QString below = "A second table with its own names from line 5: not read; import it from line 5.";
    const Case more[] = {
        {"fields past the columns on twelve lines", past, {}, pastRows, pastNote, pastNote, 5, 12},
        {"a table of other names below the fixes",
         "Hour,Min,Sec,Lat,Lon\n10,0,1,51.5,-3.25\n10,0,4,51.625,-3.3\n\nDive,Start,End\n1,2,3\n2,5,9\n",
         {},
         fixes,
         below,
         below},
    };
    auto add = [&](const Case& c) {
        for (const bool gps : {true, false}) {
            QStringList names = (gps ? gpsNames : ownNames) + c.extraNames;
            if (gps && c.extraNames.value(0) == "Alt")
                names[5] = "GPS_Altitude";
            QTest::newRow(qPrintable(QString(gps ? "GPS Import, " : "Import VL Data, ") + c.tag))
                << gps << c.file << QStringList(names.mid(0, c.columns + int(c.extraNames.size()))) << c.rows
                << (gps ? c.gpsNote : c.loggerNote) << c.mismatches;
        }
    };
    for (const Case& c : cases)
        add(c);
    for (const Case& c : more)
        add(c);
}

// "GPS Import" and "Import VL Data" read every file the main import reads,
// as it reads them: delimiter, decimal marks, grouping, quotes, the text's
// encoding and line ends, the header's names, and the same notes.
void TestSupplementaryPages::filesReadOnBothPages()
{
    QFETCH(bool, gps);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(QVector<QVector<double>>, rows);
    QFETCH(QString, note);
    QFETCH(int, mismatches);

    auto data = SupplementaryLogger(20);
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    wizard.restart();
    SupplementaryTick(wizard, gps ? "GPS Import" : "VL Import", true);
    SupplementaryTick(wizard, "Alignment", false);
    wizard.next();
    const int page = gps ? 23 : 20;
    QCOMPARE(wizard.currentId(), page);
    auto* form = wizard.currentPage()->findChild<SupplementaryImportForm*>();
    QVERIFY(form);
    QTemporaryDir dir;
    SupplementaryImportFile(form, TestSupport::WriteFile(dir.filePath("fixes.csv"), file), -1,
                            mismatches > 0 ? QVariant(int(QMessageBox::Ok)) : QVariant());
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    if (mismatches > 0) {
        // The main import's words, counting lines.
        const QString warning = ModalSeam::AskedQuestions().last().text;
        QVERIFY2(warning.startsWith(QString("There are %1 attribute mis-match warnings: \n1. ").arg(mismatches)),
                 qPrintable(warning));
        QVERIFY2(warning.endsWith(note), qPrintable(warning));
    }
    QCOMPARE(form->GetHeaderNames(), names);
    QCOMPARE(form->GetReadNote()->text(), note);
    QCOMPARE(form->GetReadNote()->isHidden(), note.isEmpty());

    wizard.next();
    QVERIFY(wizard.currentId() != page);
    const DataSet* read = gps ? *wizard.GetGpsDataSetField() : *wizard.GetLoggerDataSetField();
    QVERIFY(read);
    QCOMPARE(*read->GetAttributeNames(), names.mid(0, rows[0].size()));
    QCOMPARE(read->GetItemCount(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        for (int j = 0; j < rows[i].size(); ++j)
            QVERIFY2(std::isnan(rows[i][j]) ? std::isnan(read->GetValue(i, j)) : read->GetValue(i, j) == rows[i][j],
                     qPrintable(QString("row %1 column %2: %3").arg(i).arg(j).arg(read->GetValue(i, j), 0, 'g', 17)));
    }
}

// A delimiter or start row picked by hand on the GPS page goes through the
// proposal again: the first data line and the names are those of the
// delimiter picked, not of the guess before.
void TestSupplementaryPages::gpsChosenDelimiterDerivesRowsAndNames()
{
    auto data = SupplementaryLogger(20);
    LabelCollection labels;
    BreltWizard wizard(data.get(), &labels);
    auto* import = SupplementaryGpsPage(wizard);
    QVERIFY(import);
    SupplementaryImportForm* form = import->GetForm();
    QTemporaryDir dir;
    ModalSeam::PushAnswer(TestSupport::WriteFile(dir.filePath("gps.csv"),
                                                 "GPS logger 7\nLat;Lon;Hour;Min;Sec\n51,5;-3,25;10;0;1\n"
                                                 "51,625;-3,3;10;0;4\n51,75;-3,5;10;0;7\n"));
    form->locateFile();
    QCOMPARE(form->GetDelimiterBox()->currentIndex(), 2);
    QCOMPARE(form->GetStartRowBox()->value(), 2);
    // The user starts at the top and tries the tab, which finds no number:
    // the start row stays as the user left it.
    form->GetStartRowBox()->setValue(0);
    QCOMPARE(form->GetProposalNote()->text(),
             QString("With the delimiter Semicolon: data from line 1, no line of column names."));
    form->GetDelimiterBox()->setCurrentIndex(0);
    QCOMPARE(form->GetProposalNote()->text(),
             QString("With the delimiter Tab: no field of the lines read through the file reads as a number."));
    QCOMPARE(form->GetStartRowBox()->value(), 0);
    // Back to the semicolon: the title and the header go again, and the
    // header names the columns.
    form->GetDelimiterBox()->setCurrentIndex(2);
    QCOMPARE(form->GetStartRowBox()->value(), 2);
    QCOMPARE(form->GetProposalNote()->text(),
             QString("With the delimiter Semicolon: data from line 3, column names from line 2."));
    QTest::mouseClick(form->GetImportButton(), Qt::LeftButton);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(form->GetHeaderNames(), (QStringList{"GPS_Latitude", "GPS_Longitude", "GPS_Hour", "GPS_Min", "GPS_Sec"}));
    wizard.next();
    QCOMPARE(wizard.currentId(), 24);
    const DataSet* gps = *wizard.GetGpsDataSetField();
    QCOMPARE(gps->GetItemCount(), 3);
    QCOMPARE(gps->GetValue(0, 0), 51.5);
    QCOMPARE(gps->GetValue(2, 1), -3.5);
    QCOMPARE(gps->GetValue(2, 4), 7.0);
}

KELVORA_TEST_MAIN(TestSupplementaryPages)
#include "tst_supplementarypages.moc"
