#include "Common/errorreporter.h"
#include "Common/modalseam.h"
#include "CutHandler/cutautomationdialogs.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/FileImporter/filespecificationpage.h"
#include "GUI/mainwindow.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

namespace {

// "Open Data File" with the example file, as a user opens it.
void OpenExample(MainWindow& window)
{
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* wizard = qobject_cast<FileImportWizard*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        ModalSeam::PushAnswer(QDir(KELVORA_SOURCE_DIR).filePath("examples/logger-40hz-preset1.txt"));
        wizard->GetSpecificationPage()->findChild<QPushButton*>("locateButton")->click();
        wizard->GetSpecificationPage()->findChild<QPushButton*>("importButton")->click();
        wizard->accept();
        return wizard->result();
    });
    window.FindAction("Open Data File")->trigger();
}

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
        QTest::newRow("periodic: every 400 rows") << "Periodic" << 8 << "Periodic: 7 cut(s) made.";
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
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* compute = dialog->findChild<QPushButton*>("Compute");
            if (!compute)
                return int(QDialog::Rejected);
            compute->click();
            return dialog->result();
        });
        w.FindAction(entry)->trigger();
        QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
        const int count = w.GetCutCollection()->GetSegmentCount();
        if (segments < 0) {
            // Neither every wiggle nor nothing.
            QVERIFY2(count > 10 && count < 500, qPrintable(QString::number(count)));
            message = message.arg(count - 1);
        } else {
            QCOMPARE(count, segments);
        }
        QCOMPARE(w.statusBar()->currentMessage(), message);
        QCOMPARE(w.HasUnsavedSegments(), count > 1);
    }

    void cancelledDialogSaysNothing()
    {
        MainWindow w;
        OpenExample(w);
        ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Rejected); });
        w.FindAction("Periodic")->trigger();
        QCOMPARE(w.GetCutCollection()->GetSegmentCount(), 1);
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
    }

    void dialogDefaults()
    {
        QCOMPARE(PeriodicCutDialog().GetCutSize(), 400);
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
        extrema.GetPersistenceBox()->setValue(1.5);
        extrema.GetAttributeBox()->setCurrentIndex(0);
        QCOMPARE(extrema.GetPersistence(), 1.5);
        QCOMPARE(MinimaMaximaDialog::DefaultPersistence(data.get(), 7), 0.0);
        QCOMPARE(MinimaMaximaDialog::DefaultPersistence(nullptr, 0), 0.0);
    }
};

KELVORA_TEST_MAIN(TestAutomaticCuts)
#include "tst_automaticcuts.moc"
