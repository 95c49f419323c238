/*
 * Runs the automatic cut methods through the main window's menu actions and checks the number of
 * segments, the status bar message and the error reporter. Dialogs are answered by handlers queued
 * in ModalSeam, so each test queues its handler first and then triggers the action that opens the
 * dialog. The tests that need data either import the example file through the wizard or hand the
 * window a small data set built in memory. Data-driven tests pair a slot with a _data slot of the
 * same name, whose rows supply the menu entry and the expected text.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/windowfit.h"
#include "CutHandler/Widgets/cutautomationdialogs.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/FileImporter/filespecificationpage.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>
#include <cmath>

namespace {

// "Open Data File" with the example file, as a user opens it.
void OpenExample(MainWindow& window)
{
    // The handler has to be queued before the action is triggered at the end, since the dialog is
    // answered while trigger() is still running.
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* wizard = qobject_cast<FileImportWizard*>(dialog);
        // Rejected is cast to int because a lambda without a declared return type needs the same
        // type from each return, and result() gives an int.
        if (!wizard)
            return int(QDialog::Rejected);
        // Queued inside the handler, right before the click on the locate button that uses it up,
        // so the path is not taken by an earlier question.
        ModalSeam::PushAnswer(QDir(KELVORA_SOURCE_DIR).filePath("examples/logger-40hz-preset1.txt"));
        wizard->GetSpecificationPage()->findChild<QPushButton*>("locateButton")->click();
        wizard->GetSpecificationPage()->findChild<QPushButton*>("importButton")->click();
        wizard->accept();
        return wizard->result();
    });
    window.FindAction("Open Data File")->trigger();
}

// Texts come in menu order, and a separator would show up as an empty string, so comparing the
// list also checks order and extra entries.
QStringList EntriesOf(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

} // namespace

class TestAutomaticCuts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. Answers or errors left by
    // a row that failed early would otherwise be taken for those of the next one.
    void init()
    {
        ModalSeam::SetTestMode(true);
        ModalSeam::ClearAnswers();
        ErrorReporter::Clear();
    }

    void menuHoldsOnlyMethodsThatCut()
    {
        MainWindow w;
        QMenu* menu = w.GetAutomaticCutsMenu();
        QVERIFY(menu);
        QCOMPARE(EntriesOf(menu), (QStringList{"Perceptually Important Points", "Periodic", "Sharp Transitions",
                                               "Local Minima and Maxima"}));
    }

    // Every entry, its dialog accepted as it opens: it cuts and counts the
    // cuts in the status bar, or says there why it made none.
    void defaultsOnTheExampleFile_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("segments"); // afterwards; 1: no cut
        QTest::addColumn<QString>("message");
        // Ten partitions make eleven splits, each at a row of its own.
        QTest::newRow("pip: ten partitions")
            << "Perceptually Important Points" << 12 << "Perceptually Important Points: 11 cut(s) made.";
        // The example has 3000 rows, so cuts fall at 400, 800, up to 2800: 7 cuts and 8 segments,
        // the last one only 200 rows long.
        QTest::newRow("periodic: every 400 rows") << "Periodic" << 8 << "Periodic: 7 cut(s) made.";
        // A segment count of -1 means no exact number is expected; %1 is filled in from the count
        // the run produced.
        QTest::newRow("minima and maxima: half the range")
            << "Local Minima and Maxima" << -1 << "Local Minima and Maxima: %1 cut(s) made.";
        QTest::newRow("sharp transitions: threshold above the variance")
            << "Sharp Transitions" << 1
            << "Sharp Transitions made no cut: no change of local variance reached the threshold 0.1.";
    }
    void defaultsOnTheExampleFile()
    {
        QFETCH(QString, entry);
        QFETCH(int, segments);
        QFETCH(QString, message);
        MainWindow w;
        OpenExample(w);
        QVERIFY(w.GetDataSet());
        QCOMPARE(w.GetDataSet()->GetItemCount(), 3000);
        // click() runs the connected slots before it returns, so result() on the next line already
        // tells whether the dialog was accepted.
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* compute = dialog->findChild<QPushButton*>("Compute");
            if (!compute)
                return int(QDialog::Rejected);
            compute->click();
            return dialog->result();
        });
        w.FindAction(entry)->trigger();
        QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
        // One uncut file is one segment, so the number of cuts is this count minus one.
        const int count = w.GetCutCollection()->GetSegmentCount();
        if (segments < 0) {
            // Neither every wiggle nor nothing.
            QVERIFY2(count > 10 && count < 500, qPrintable(QString::number(count)));
            // QFETCH made a local copy of the text, so filling in the number does not touch the
            // data row.
            message = message.arg(count - 1);
        } else {
            QCOMPARE(count, segments);
        }
        QCOMPARE(w.statusBar()->currentMessage(), message);
        // Only a run that made cuts may leave something to save: the sharp transitions row stays
        // at one segment and must report nothing unsaved.
        QCOMPARE(w.HasUnsavedSegments(), count > 1);
    }

    // On a 1 Hz depth in a 40 Hz file (one value in the second case), each
    // method accepted as its dialog opens says in the status bar that the
    // missing samples are why it made no cut.
    void sparseChannelNamesTheMissingSamples_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("step"); // Depth has a value every step-th row
        QTest::addColumn<QString>("message");
        QTest::newRow("sharp transitions")
            << "Sharp Transitions" << 40
            << "Sharp Transitions made no cut: the window of every row holds missing samples (Depth has a value on "
               "1 row in 40).";
        QTest::newRow("pip on one value")
            << "Perceptually Important Points" << 4000
            << "Perceptually Important Points made no cut: Depth has a value on 1 of 4,000 rows (the others hold "
               "missing samples), too few to place a cut (3 needed).";
        QTest::newRow("minima and maxima on one value")
            << "Local Minima and Maxima" << 4000
            << "Local Minima and Maxima made no cut: Depth has a value on 1 of 4,000 rows (the others hold missing "
               "samples), too few to place a cut (3 needed).";
    }
    void sparseChannelNamesTheMissingSamples()
    {
        QFETCH(QString, entry);
        QFETCH(int, step);
        QFETCH(QString, message);
        std::vector<double> depth(4000), acc(4000);
        for (int i = 0; i < 4000; ++i) {
            // NaN stands for a missing sample. With step 40 the rows 0, 40, up to 3960 hold a
            // value, 100 in all; with step 4000 only row 0 does.
            depth[size_t(i)] = i % step == 0 ? 12.0 + std::sin(i / 30.0) : std::nan("");
            acc[size_t(i)] = std::sin(i / 9.0);
        }
        MainWindow w;
        // SetDataSet takes a raw pointer, and release() ends the unique_ptr's ownership, so the
        // data set is not deleted at the end of this statement.
        w.SetDataSet(TestSupport::MakeColumnDataSet({"Depth", "Acc_X"}, {depth, acc}).release());
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            dialog->findChild<QPushButton*>("Compute")->click();
            return dialog->result();
        });
        w.FindAction(entry)->trigger();
        QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
        QCOMPARE(w.GetCutCollection()->GetSegmentCount(), 1);
        QCOMPARE(w.statusBar()->currentMessage(), message);
    }

    void cancelledDialogSaysNothing()
    {
        MainWindow w;
        OpenExample(w);
        ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Rejected); });
        w.FindAction("Periodic")->trigger();
        QCOMPARE(w.GetCutCollection()->GetSegmentCount(), 1);
        // This also relies on the import leaving no message standing in the status bar.
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
    }

    // Cancel pressed on the progress of a method's measure: no cut, and the
    // status bar says the run was cancelled (as Save and the motif search
    // say theirs), where a run that found nothing says why.
    void cancelledRunSaysSo_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("pip") << "Perceptually Important Points";
        QTest::newRow("sharp transitions") << "Sharp Transitions";
        QTest::newRow("minima and maxima") << "Local Minima and Maxima";
    }
    void cancelledRunSaysSo()
    {
        QFETCH(QString, entry);
        MainWindow w;
        OpenExample(w);
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* compute = dialog->findChild<QPushButton*>("Compute");
            if (!compute)
                return int(QDialog::Rejected);
            compute->click();
            return dialog->result();
        });
        // Declared before the timer, whose slot holds a reference to it, so it outlives the timer.
        bool pressed = false;
        QTimer press;
        // An interval of 0 fires each time events are processed. The trigger below blocks until
        // the run ends, so the press can only come from events handled during the run.
        press.setInterval(0);
        QObject::connect(&press, &QTimer::timeout, [&pressed]() {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(top);
                // The wasCanceled() check keeps later ticks from cancelling the same dialog again.
                if (dialog && dialog->isVisible() && !dialog->wasCanceled()) {
                    dialog->cancel();
                    pressed = true;
                }
            }
        });
        // Started only after the example is open, so a progress dialog of the import cannot be
        // cancelled by mistake.
        press.start();
        w.FindAction(entry)->trigger();
        press.stop();
        // Without this, a run that never showed its progress would fail further down with a less
        // clear reason.
        QVERIFY(pressed);
        QVERIFY(ErrorReporter::Shown().isEmpty());
        QCOMPARE(w.GetCutCollection()->GetSegmentCount(), 1);
        QCOMPARE(w.statusBar()->currentMessage(), entry + " cancelled: no cut was made.");
        QVERIFY(!w.HasUnsavedSegments());
    }

    void dialogDefaults()
    {
        QCOMPARE(PeriodicCutDialog().GetCutSize(), 400);
        // The ranges are 0.12, 50 and 0, so half of each gives the expected 0.06, 25 and 0.
        std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet(
            {"small", "wide", "flat"}, {{0.01, 0.13, 0.05, 0.02}, {-40.0, 10.0, 0.0, 5.0}, {3.0, 3.0, 3.0, 3.0}});
        PipCutDialog pip(data.get());
        QCOMPARE(pip.GetPartitions(), 10);
        QCOMPARE(pip.GetStoppingParameter(), 0);
        // Half the attribute's range, to two decimals, following the
        // attribute until a value is typed.
        MinimaMaximaDialog extrema(data.get());
        QCOMPARE(extrema.GetPersistence(), 0.06);
        extrema.GetAttributeBox()->setCurrentIndex(1);
        QCOMPARE(extrema.GetPersistence(), 25.0);
        extrema.GetAttributeBox()->setCurrentIndex(2);
        QCOMPARE(extrema.GetPersistence(), 0.0);
        // After a typed value the attribute may change without effect: going back to "small" keeps
        // 1.5 and does not bring back 0.06.
        extrema.GetPersistenceBox()->setValue(1.5);
        extrema.GetAttributeBox()->setCurrentIndex(0);
        QCOMPARE(extrema.GetPersistence(), 1.5);
        // An index beyond the three columns and a null data set both give 0.
        QCOMPARE(MinimaMaximaDialog::DefaultPersistence(data.get(), 7), 0.0);
        QCOMPARE(MinimaMaximaDialog::DefaultPersistence(nullptr, 0), 0.0);
    }

    // At a 1100 by 800 screen the status bar shows whole what the method
    // with the longest name did, the longest reasons included.
    void statusTextIsNotCut_data()
    {
        // "before" names the preparation done ahead of the measured run, and "said" is a part the
        // message must contain.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("said");
        QTest::newRow("positions already boundaries") << "run once" << "made no cut";
        QTest::newRow("positions in labelled work") << "label all" << "made no cut";
        QTest::newRow("cuts made, some left out") << "label half" << "cut(s) made";
    }
    void statusTextIsNotCut()
    {
        QFETCH(QString, before);
        QFETCH(QString, said);
        const QRect screen(0, 0, 1100, 800);
        WindowFit::SetFreeArea(screen);
        // The destructor resets the free area even when a failed check returns early, so the small
        // screen does not carry over into later tests. Being declared before the window, it runs
        // after the window is destroyed.
        struct Restore
        {
            ~Restore() { WindowFit::SetFreeArea(QRect()); }
        } restore;
        MainWindow w;
        WindowFit::Fit(&w); // as the program's start does
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        OpenExample(w);
        QVERIFY(w.GetDataSet());
        // Queues one handler per call, so it can be used twice in the "run once" case, where the
        // second run meets the boundaries of the first.
        const auto runPip = [&w] {
            ModalSeam::PushDialogHandler([](QDialog* dialog) {
                auto* compute = dialog->findChild<QPushButton*>("Compute");
                if (!compute)
                    return int(QDialog::Rejected);
                compute->click();
                return dialog->result();
            });
            w.FindAction("Perceptually Important Points")->trigger();
        };
        if (before == "run once") {
            runPip();
        } else {
            // With this cut, segment 0 is only part of the file and the rest stays unlabelled.
            // Without it, segment 0 is the whole file, which gives the "label all" case.
            if (before == "label half")
                w.GetCutCollection()->InsertCut(1500, 3000, CutSegment::UNLABELED);
            w.GetLabeledDataTab()->AddGroup("rest");
            // The mime data stays owned here; DropSegment is only lent the pointer, as a drop
            // event would do.
            std::unique_ptr<QMimeData> mime(CuttableLinePlotWidget::CreateSegmentMimeData(0));
            w.GetLabeledDataTab()->GetClassWidget(0)->DropSegment(mime.get(), &w);
        }
        runPip();
        // An answer left over would mean that an expected dialog never opened.
        QCOMPARE(ModalSeam::PendingAnswers(), 0);
        QStatusBar* bar = w.statusBar();
        const QString text = bar->currentMessage();
        QVERIFY2(text.startsWith("Perceptually Important Points") && text.contains(said), qPrintable(text));
        // Where QStatusBar draws its message: 6 pixels in, up to the size
        // grip or 12 pixels short of the right edge.
        int right = bar->width() - 12;
        if (auto* grip = bar->findChild<QSizeGrip*>(); grip && grip->isVisible())
            right = grip->x();
        // For a bar 1100 pixels wide without a visible grip, right is 1088 and the room is 1082.
        const int room = right - 6;
        QVERIFY2(bar->fontMetrics().horizontalAdvance(text) <= room,
                 qPrintable(QStringLiteral("%1 > %2: %3").arg(bar->fontMetrics().horizontalAdvance(text)).arg(room).arg(text)));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file,
// so its meta-object code must be compiled along with it.
KELVORA_TEST_MAIN(TestAutomaticCuts)
#include "tst_automaticcuts.moc"
