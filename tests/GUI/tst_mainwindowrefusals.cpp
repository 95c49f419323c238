// What the main window refuses and what it says after a quiet success: a
// file that is no video, an axis range without a scale, the word after a
// KML export or a project export; the videos of a replaced data set, the
// import's first folder, one question for one replacement, and every
// column reachable from "Attributes" however many there are.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/DataImport/supplementaryimportform.h"
#include "GUI/classwidget.h"
#include "DataHandler/Processor/Widgets/kmlexportdialog.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "GUI/axessettingsdialog.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/vizattributeaction.h"
#include "Visualizers/VideoVisualiser/videofilesignature.h"
#include "Visualizers/VideoVisualiser/videosequencecollection.h"
#include "Visualizers/VideoVisualiser/Widgets/videovisualiserwidget.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMimeData>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Decodes the hex digits and appends the tail unchanged: Bytes("00000020", "ftypisom") gives four
// raw bytes, then eight letters, so "ftyp" starts at offset 4. Hex keeps leading NUL bytes that a
// plain C string would end at.
QByteArray Bytes(const char* hex, const QByteArray& tail = QByteArray())
{
    return QByteArray::fromHex(hex) + tail;
}

// release() gives up the unique pointer's hold on the data set, so it outlives this function and
// the window can go on using the raw pointer.
std::unique_ptr<MainWindow> ExampleWindow()
{
    auto w = std::make_unique<MainWindow>();
    w->SetDataSet(TestSupport::ExampleDataSet().release());
    return w;
}

// Counts log entries whose title matches exactly. The log holds what was asked since init()
// cleared it, and an opened dialog is listed there too, not just messages and questions.
int CountAsked(const QString& title)
{
    int count = 0;
    for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions())
        count += asked.title == title ? 1 : 0;
    return count;
}

} // namespace

// Qt Test runs init() before each test function and again before each row of a _data function, so
// no row sees the answers, questions or errors of the one before. The tests queue a reply or a
// dialog handler first and then trigger the action that consumes it; the other way round, the
// action would find nothing queued.
class TestMainWindowRefusals : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void importVideoChecksTheContent_data();
    void importVideoChecksTheContent();
    void axesSettingsRefusesAReversedRange_data();
    void axesSettingsRefusesAReversedRange();
    void kmlExportAndProjectExportSaySo();
    void replacedDataTakesItsVideosAlong();
    void importChooserStartsAtHome();
    void fileChoosersStartAtHome_data();
    void fileChoosersStartAtHome();
    void oneQuestionForOneReplacement();
    void attributesMenuReachesEveryColumn_data();
    void attributesMenuReachesEveryColumn();

private:
    // A member rather than a local of init(), because destroying a QTemporaryDir removes the
    // folder, and the test body still works in it.
    std::unique_ptr<QTemporaryDir> m_Dir;
};

void TestMainWindowRefusals::init()
{
    m_Dir = std::make_unique<QTemporaryDir>();
    // Relative names now resolve inside the temporary folder; the project export test relies on
    // this when it looks for plain "project.fcr".
    QDir::setCurrent(m_Dir->path());
    ModalSeam::SetTestMode(true);
    // A test that fails halfway leaves its queued answers behind, and they would otherwise answer
    // the next test's dialogs.
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

// Names and contents disagree in several rows, which shows that the content decides: text called
// clip.mp4 is refused, while a file called just "clip" with an "ftyp" header is accepted.
void TestMainWindowRefusals::importVideoChecksTheContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("video");
    const QByteArray pad(600, '\0');
    QTest::newRow("text file") << "words.txt" << QByteArray("walking, resting and diving\n") << false;
    QTest::newRow("text named mp4") << "clip.mp4" << QByteArray("not a video at all\n") << false;
    QTest::newRow("empty file") << "empty.avi" << QByteArray() << false;
    // The explicit length of 16 is needed because the literal contains NUL bytes; without it the
    // array would end after five bytes. Sound and AVI files share the "RIFF" start and differ from
    // byte 8 on, "WAVE" here against "AVI " below, so checking the first four bytes alone would
    // let this row through.
    QTest::newRow("RIFF sound") << "sound.wav" << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) << false;
    QTest::newRow("PNG picture") << "picture.mp4" << Bytes("89504E470D0A1A0A", pad) << false;
    QTest::newRow("mp4") << "clip.mp4" << Bytes("00000020", "ftypisom" + pad) << true;
    QTest::newRow("mov without suffix") << "clip" << Bytes("00000014", "ftypqt  " + pad) << true;
    QTest::newRow("old QuickTime") << "clip.mov" << Bytes("00000008", "wide" + pad) << true;
    QTest::newRow("avi") << "clip.avi" << QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + pad << true;
    QTest::newRow("mkv") << "clip.mkv" << Bytes("1A45DFA39F4286810142F7810142F2", pad) << true;
    QTest::newRow("webm") << "clip.webm" << Bytes("1A45DFA3A34286810142F7810142F281", "webm" + pad) << true;
    QTest::newRow("mpeg program stream") << "clip.mpg" << Bytes("000001BA44000400", pad) << true;
    QTest::newRow("mpeg video") << "clip.m2v" << Bytes("000001B3", pad) << true;
    // Two transport stream packets of 188 bytes, 376 in all, with the sync byte 0x47 at the start
    // of each, at offsets 0 and 188. The 0xff filler keeps any other byte from looking like a sync
    // byte.
    QByteArray ts(376, '\xff');
    ts[0] = 0x47;
    ts[188] = 0x47;
    QTest::newRow("mpeg transport stream") << "clip.ts" << ts << true;
    QTest::newRow("ogg") << "clip.ogv" << QByteArray("OggS") + pad << true;
    QTest::newRow("wmv") << "clip.wmv" << Bytes("3026B2758E66CF11A6D900AA0062CE6C", pad) << true;
    QTest::newRow("flv") << "clip.flv" << Bytes("464C5601", pad) << true;
}

void TestMainWindowRefusals::importVideoChecksTheContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, video);
    auto w = ExampleWindow();
    const QString path = TestSupport::WriteFile(name, content);
    // Answers the file chooser that the action opens, so it has to be queued before the trigger.
    ModalSeam::PushAnswer(path);
    w->FindAction("Import Video")->trigger();
    QCOMPARE(w->GetVideoCollection()->GetVideoSequenceCount(), video ? 1 : 0);
    // isHidden() and not isVisible(): the window is not shown in this test, so isVisible() would
    // be false for accepted videos as well.
    QCOMPARE(w->GetVideoTimeLineView()->isHidden(), !video);
    if (video) {
        QVERIFY(ErrorReporter::Shown().isEmpty());
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Video sequence added: %1").arg(name));
    } else {
        // A refusal gives exactly one error, whose text starts with the bare file name and not the
        // path, and leaves the status bar empty. For the "text named mp4" row the text has to
        // begin with "clip.mp4".
        QCOMPARE(ErrorReporter::Shown().size(), 1);
        QCOMPARE(ErrorReporter::Last().first, QStringLiteral("Error adding video"));
        QVERIFY2(ErrorReporter::Last().second.startsWith(name), qPrintable(ErrorReporter::Last().second));
        QVERIFY(w->statusBar()->currentMessage().isEmpty());
    }
}

// The last row pins the boundary: a range from 1.5 to 1.5 has no extent and is refused just like
// one from 3 to 1.
void TestMainWindowRefusals::axesSettingsRefusesAReversedRange_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<bool>("saved");
    QTest::newRow("sound range") << -2.0 << 2.0 << true;
    QTest::newRow("minimum above maximum") << 3.0 << 1.0 << false;
    QTest::newRow("minimum at maximum") << 1.5 << 1.5 << false;
}

void TestMainWindowRefusals::axesSettingsRefusesAReversedRange()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(bool, saved);
    auto w = ExampleWindow();
    DataSet* data = w->GetDataSet();
    // Read before the dialog runs, so that a refused range can be shown to have left the column's
    // maximum as it was.
    const double oldMax = data->GetAxisMax(1);
    bool accepted = false;
    // The handler stands in for the user while the action is being triggered. Capturing by
    // reference is sound because trigger() returns before these locals go out of scope.
    ModalSeam::PushDialogHandler([&](QDialog* dialog) {
        auto* axes = qobject_cast<AxesSettingsDialog*>(dialog);
        if (!axes)
            return int(QDialog::Rejected);
        axes->GetMinimumBox(1)->setValue(minimum);
        axes->GetMaximumBox(1)->setValue(maximum);
        axes->findChild<QPushButton*>("Save")->click();
        // After a refused Save the result is still not Accepted, which is how the handler tells
        // the two cases apart. It then has to reject the dialog itself, as a user would cancel it.
        accepted = axes->result() == QDialog::Accepted;
        if (!accepted)
            axes->reject(); // the user gives up
        return axes->result();
    });
    w->FindAction("Axes Settings")->trigger();
    QCOMPARE(accepted, saved);
    // The dialog and its warning share one title. A saved range logs one entry, 1 - 1 = 0
    // warnings; a refused one logs two, 2 - 1 = 1.
    const int warnings = CountAsked("Axes Settings") - 1; // the dialog itself
    QCOMPARE(warnings, saved ? 0 : 1);
    if (saved) {
        QCOMPARE(data->GetAxisMin(1), minimum);
        QCOMPARE(data->GetAxisMax(1), maximum);
    } else {
        // The warning comes after the dialog in the log, so it is the last entry. The text names
        // Acc_Y, the column at index 1 whose boxes were filled.
        QCOMPARE(ModalSeam::AskedQuestions().last().text, AxesSettingsDialog::ReversedRangeText("Acc_Y"));
        QCOMPARE(data->GetAxisMax(1), oldMax);
    }
}

void TestMainWindowRefusals::kmlExportAndProjectExportSaySo()
{
    auto w = ExampleWindow();
    // Positions in two columns a previous step could have written.
    DataSet* data = w->GetDataSet();
    std::vector<double> latitudes(size_t(data->GetItemCount()));
    std::vector<double> longitudes(size_t(data->GetItemCount()));
    // A straight track with one position per row: row 100 lies at 52.001, -3.998. Both columns
    // must be in the data set before the export dialog opens, since the handler expects them to be
    // proposed.
    for (size_t i = 0; i < latitudes.size(); ++i) {
        latitudes[i] = 52.0 + 1e-5 * double(i);
        longitudes[i] = -4.0 + 2e-5 * double(i);
    }
    data->AddAttributeColumn("GPS_Latitude", Other, std::move(latitudes));
    data->AddAttributeColumn("GPS_Longitude", Other, std::move(longitudes));
    const QString kml = QDir::current().filePath("track.kml");
    ModalSeam::PushDialogHandler([&](QDialog* dialog) {
        auto* d = qobject_cast<KMLExportDialog*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        // The proposed columns, as a user who only names the file.
        if (d->GetLatitudeCombo()->currentText() != "GPS_Latitude"
            || d->GetLongitudeCombo()->currentText() != "GPS_Longitude")
            return int(QDialog::Rejected);
        // Names the file for the chooser that exportFile() opens. Had the proposed columns been
        // different, the handler would have returned earlier, no file would exist and the check
        // after the export would fail.
        ModalSeam::PushAnswer(kml);
        d->exportFile();
        return int(QDialog::Accepted);
    });
    w->processAttribute(DataProcessor::ExportKMLOp);
    QVERIFY(QFile::exists(kml));
    QVERIFY(TestSupport::ReadFile(kml).contains("<coordinates>"));
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("KML file written"));

    w->statusBar()->clearMessage();
    ModalSeam::PushAnswer(QDir::current().filePath("project.fcr"));
    w->exportProject();
    QVERIFY(QFile::exists("project.fcr"));
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Project exported: project.fcr"));
    // The error list was last cleared in init(), so this covers the KML export as well as the
    // project export.
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

void TestMainWindowRefusals::replacedDataTakesItsVideosAlong()
{
    auto w = ExampleWindow();
    ModalSeam::PushAnswer(TestSupport::WriteFile("clip.mp4", Bytes("00000020", "ftypisom" + QByteArray(64, '\0'))));
    w->importVideo();
    // Makes sure the time line holds something first; otherwise the emptiness checked after the
    // replacement would prove nothing.
    QCOMPARE(w->GetVideoTimeLine()->items().size() > 0, true);
    QVERIFY(!w->GetVideoTimeLineView()->isHidden());

    w->SetDataSet(TestSupport::ExampleDataSet().release());
    QCOMPARE(w->GetVideoCollection()->GetVideoSequenceCount(), 0);
    QVERIFY(w->GetVideoTimeLine()->items().isEmpty());
    QVERIFY(w->GetVideoTimeLineView()->isHidden());
}

void TestMainWindowRefusals::importChooserStartsAtHome()
{
    MainWindow w;
    // Presses the locate button and then gives up. What matters is the log entry the file chooser
    // leaves, whose text is the folder it was to start in.
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        dialog->findChild<QPushButton*>("locateButton")->click();
        return int(QDialog::Rejected);
    });
    w.openFile();
    // Without this flag the test would pass when no file chooser was opened, because the loop
    // would then compare nothing.
    bool asked = false;
    for (const ModalSeam::Asked& question : ModalSeam::AskedQuestions()) {
        if (question.kind == ModalSeam::Kind::OpenFile) {
            asked = true;
            QCOMPARE(question.title, QStringLiteral("Locate file"));
            QCOMPARE(question.text, QDir::homePath());
        }
    }
    QVERIFY(asked);
}

// The value does double duty: it selects the branch that opens the chooser and is the title looked
// for in the log afterwards.
void TestMainWindowRefusals::fileChoosersStartAtHome_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::newRow("label export folder") << "Export Labels Directory";
    QTest::newRow("supplementary logger file") << "Locate file";
    QTest::newRow("any chooser asked for /home") << "Save As";
}

// "/home" holds the users' homes, not their files: a chooser that was to
// start there starts in the user's own home.
void TestMainWindowRefusals::fileChoosersStartAtHome()
{
    QFETCH(QString, chooser);
    // If the user's home were /home itself, the comparison below could not tell a redirected
    // chooser from one left alone.
    QVERIFY(QDir::cleanPath(QDir::homePath()) != "/home");
    if (chooser == "Export Labels Directory") {
        auto w = ExampleWindow();
        w->GetLabeledDataTab()->AddGroup("rest");
        // Drops segment 0 on the new "rest" class, so that the label export has a labelled segment
        // to work with. The unique pointer frees the mime data after the drop.
        std::unique_ptr<QMimeData> mime(CuttableLinePlotWidget::CreateSegmentMimeData(0));
        w->GetLabeledDataTab()->GetClassWidget(0)->DropSegment(mime.get(), w.get());
        // Two replies in the order the export asks: first which kind of export, then a cancel for
        // the folder chooser. Cancelling is enough, as the start folder is already logged by then.
        ModalSeam::PushAnswer(QString("Write Label Collection (Data - Seperate Files)"));
        ModalSeam::PushCancel();
        w->exportSummaryLabels();
    } else if (chooser == "Locate file") {
        // The form takes the address of a data set pointer; here that pointer is null, which
        // stands for no data set being loaded.
        DataSet* none = nullptr;
        SupplementaryImportForm form(SupplementaryImport::Logger, &none, nullptr);
        ModalSeam::PushCancel();
        form.locateFile();
    } else {
        ModalSeam::PushCancel();
        ModalSeam::GetSaveFileName(nullptr, chooser, "/home/", QString());
        // Any other folder is where the chooser starts.
        ModalSeam::PushCancel();
        ModalSeam::GetExistingDirectory(nullptr, "Elsewhere", m_Dir->path());
        QCOMPARE(ModalSeam::AskedQuestions().last().text, m_Dir->path());
    }
    // A reply still queued would mean that an expected chooser did not open.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    bool asked = false;
    for (const ModalSeam::Asked& question : ModalSeam::AskedQuestions()) {
        if (question.title == chooser) {
            asked = true;
            QCOMPARE(question.text, QDir::homePath());
        }
    }
    QVERIFY(asked);
}

void TestMainWindowRefusals::oneQuestionForOneReplacement()
{
    auto w = ExampleWindow();
    // A derived column no file holds yet.
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        dialog->findChild<QComboBox*>()->setCurrentIndex(0);
        // The search is limited to direct children because Qt widgets such as spin boxes and
        // editable combo boxes contain line edits of their own, which a recursive search could
        // return instead of the name field.
        dialog->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)->setText("dx");
        return int(QDialog::Accepted);
    });
    w->processAttribute(3); // Derivative
    // The precondition of the whole test: without an unsaved column there is nothing to ask about.
    QVERIFY(w->HasUnsavedColumns());
    const QString path = QDir(KELVORA_SOURCE_DIR).filePath("examples/logger-40hz-preset1.txt");
    ModalSeam::PushDialogHandler([path](QDialog* dialog) {
        auto* wizard = qobject_cast<FileImportWizard*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        ModalSeam::PushAnswer(path);
        wizard->findChild<QPushButton*>("locateButton")->click();
        wizard->findChild<QPushButton*>("importButton")->click();
        wizard->accept();
        // Queued after accept() has returned, so it can answer only a question that comes later
        // than the wizard's own work.
        ModalSeam::PushAnswer(int(QMessageBox::Yes));
        return wizard->result();
    });
    w->openFile();
    // Exactly one: zero would mean the derived column was dropped without asking, two that the
    // user was asked twice about the same loss.
    QCOMPARE(CountAsked(MainWindow::DiscardTitle()), 1);
    QCOMPARE(w->GetDataSet()->GetAttributeIndex("dx"), -1); // replaced
    // Nothing new to lose afterwards.
    QVERIFY(!w->HasUnsavedSegments() && !w->HasUnsavedColumns());
}

void TestMainWindowRefusals::attributesMenuReachesEveryColumn_data()
{
    QTest::addColumn<int>("columns");
    QTest::newRow("example size") << 10;
    QTest::newRow("two thousand") << 2000;
}

void TestMainWindowRefusals::attributesMenuReachesEveryColumn()
{
    QFETCH(int, columns);
    QStringList names;
    std::vector<std::vector<double>> values;
    for (int c = 0; c < columns; ++c) {
        names << QStringLiteral("Col_%1").arg(c + 1);
        // One inner vector is one column of three rows; column 5 holds 5, 6, 7. PlotRows-style
        // data would instead list its values row by row.
        values.push_back({double(c), double(c + 1), double(c + 2)});
    }
    MainWindow w;
    w.show();
    w.SetDataSet(TestSupport::MakeColumnDataSet(names, std::move(values)).release());
    QMenu* menu = w.GetAttributesMenu();
    QCOMPARE(menu->actions().size(), columns);

    // The menu, opened, is one column no taller than the screen (Qt places
    // it, a pixel or two off the edge at most); the last column scrolls into
    // it.
    const QRect screen = w.screen()->availableGeometry();
    // popup() returns at once, unlike exec(), so the test can go on to measure the open menu.
    menu->popup(screen.topLeft());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QRect shown = menu->geometry();
    // The width limit of half a screen catches a menu that wraps its entries into many columns
    // side by side. The rectangle is widened by 4 pixels on every side to allow for the placement
    // at the edge.
    QVERIFY2(shown.height() <= screen.height() && shown.width() < screen.width() / 2
                 && screen.adjusted(-4, -4, 4, 4).contains(shown),
             qPrintable(QStringLiteral("menu at %1,%2 %3x%4 on %5x%6")
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(screen.width())
                            .arg(screen.height())));
    QAction* last = menu->actions().last();
    // Making the entry active is what scrolls it into view. With 2000 entries its rectangle would
    // otherwise lie far below the menu's own.
    menu->setActiveAction(last);
    QVERIFY(menu->rect().contains(menu->actionGeometry(last)));
    // Checking it shows its panel, as every entry does.
    menu->hide();
    last->trigger();
    QVERIFY(last->isChecked());
    // Loading the data plotted nothing, so the single panel comes from this trigger.
    QCOMPARE(w.GetLinePlotWidget()->GetPlotCount(), 1);
}

KELVORA_TEST_MAIN(TestMainWindowRefusals)
#include "tst_mainwindowrefusals.moc"
