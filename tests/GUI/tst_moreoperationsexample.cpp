// Every "More Operations" entry run from the main window's menu on the
// example logger file, the dialogs filled in as a user would.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/Processor/Widgets/furtheroperationdialogs.h"
#include "DataHandler/Processor/Widgets/kmlexportdialog.h"
#include "DataHandler/Processor/Widgets/latlongdistancedialog.h"
#include "DataHandler/dataset.h"
#include "FileHandler/delimitedfilereader.h"
#include "GUI/DataProcessor/pathcorrectiondialog.h"
#include "GUI/mainwindow.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// A text the combo does not hold gives findText() -1, and setCurrentIndex(-1) leaves nothing
// selected. A misspelt column name is therefore not caught here, but by the checks on the
// operation's result.
void Choose(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(combo->findText(text));
}

// Turns a filler for one dialog class into the handler ModalSeam takes. The class must be named at
// the call, since it cannot be deduced from a lambda. The filler is copied into the handler, but
// what it captured by reference is not, so the handler has to run before the test's locals go.
template <typename Dialog>
std::function<int(QDialog*)> Fill(std::function<void(Dialog*)> fill)
{
    return [fill](QDialog* dialog) {
        auto* d = qobject_cast<Dialog*>(dialog);
        // Another dialog than the expected one is rejected rather than filled, so the operation is
        // cancelled and its columns are missed at the end.
        if (!d)
            return int(QDialog::Rejected);
        fill(d);
        return int(QDialog::Accepted);
    };
}

// Writes the name into each enabled line edit that is still empty. The search is recursive and
// also meets the edits inside spin boxes, which are passed over because they already show a value.
// Call it after the other fields are set.
void Name(QDialog* dialog, const QString& name)
{
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        if (edit->isEnabled() && edit->text().isEmpty())
            edit->setText(name);
}

} // namespace

class TestMoreOperationsExample : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QDir::setCurrent(QDir::tempPath());
        ModalSeam::SetTestMode(true);
        ModalSeam::ClearAnswers();
    }
    void everyOperationOnTheExampleFile();
};

void TestMoreOperationsExample::everyOperationOnTheExampleFile()
{
    std::unique_ptr<DataSet> example = TestSupport::ExampleDataSet();
    QVERIFY(example);
    QCOMPARE(example->GetItemCount(), 3000);
    MainWindow w;
    // release() leaves example null, so the set is reached through data from here on.
    w.SetDataSet(example.release());
    DataSet* data = w.GetDataSet();
    const QString a0 = data->GetAttributeName(0), a1 = data->GetAttributeName(1), a2 = data->GetAttributeName(2);
    const QString m0 = data->GetAttributeName(3), m1 = data->GetAttributeName(4), m2 = data->GetAttributeName(5);
    QMenu* more = w.GetDeriveMenu()->actions().last()->menu();
    // True says that an entry with exactly this text was found, not that it did its work: a
    // disabled action ignores trigger(). An operation that never opened its dialog shows up later
    // as a pending answer.
    auto run = [&](const QString& entry) {
        for (QAction* action : more->actions())
            if (action->text() == entry) {
                action->trigger();
                return true;
            }
        return false;
    };
    const int shownBefore = ErrorReporter::Shown().size();

    // GPS fixes every 40 rows for the first 10 seconds.
    QByteArray fixes("time,lat,long\n");
    // 75 fixes at 40 rows each cover 75 * 40 = 3000 rows, the whole set. The 12 digits matter:
    // with the default of 6, 52.00001 would be written as 52 and the steps between the fixes would
    // be lost.
    for (int k = 0; k < 75; ++k)
        fixes += QByteArray::number(k) + "," + QByteArray::number(52.0 + k * 1e-5, 'g', 12) + ","
                 + QByteArray::number(-4.0 + k * 2e-5, 'g', 12) + "\n";
    const QString fixFile = TestSupport::WriteFile("example-fixes.csv", fixes);
    ModalSeam::PushDialogHandler(Fill<GPSImportDialog>([&](GPSImportDialog* d) {
        d->GetFileField()->setText(fixFile);
        d->GetSamplingRateField()->setValue(40);
    }));
    QVERIFY(run("GPS Import"));

    // Starts at 52, -4, the position of the first fix. The name "dr" leads to the columns dr_lat
    // and dr_long, which the next two dialogs choose, so this has to run before them.
    ModalSeam::PushDialogHandler(Fill<DeadReckoningDialog>([&](DeadReckoningDialog* d) {
        Choose(d->m_Heading, m0);
        Choose(d->m_Speed, a0);
        d->m_SpeedCoefficient->setValue(1.0);
        d->m_Latitude->setText("52");
        d->m_Longitude->setText("-4");
        d->m_Name->setText("dr");
    }));
    QVERIFY(run("Dead Reckoning"));

    // Compares the two tracks, so it needs the columns of both GPS Import and Dead Reckoning. The
    // combos go by index: latitude and longitude of the one track, then of the other, then the
    // speed.
    ModalSeam::PushDialogHandler(Fill<LatLongDistanceDialog>([&](LatLongDistanceDialog* d) {
        Choose(d->GetCombo(0), "gps_lat");
        Choose(d->GetCombo(1), "gps_long");
        Choose(d->GetCombo(2), "dr_lat");
        Choose(d->GetCombo(3), "dr_long");
        Choose(d->GetCombo(4), a0);
    }));
    QVERIFY(run("Speed Coefficients"));

    const QString kml = QDir::temp().filePath("example-track.kml");
    ModalSeam::PushDialogHandler(Fill<KMLExportDialog>([&](KMLExportDialog* d) {
        d->GetFileEdit()->setText(kml);
        Choose(d->GetLatitudeCombo(), "dr_lat");
        Choose(d->GetLongitudeCombo(), "dr_long");
    }));
    QVERIFY(run("KML Export"));
    QCOMPARE(TestSupport::ReadFile(kml).count("1.000000 \n"), 600); // every 5th of 3000 rows

    ModalSeam::PushDialogHandler(Fill<CompassCorrection3DDialog>([&](CompassCorrection3DDialog* d) {
        Choose(d->GetXCombo(), m0);
        Choose(d->GetYCombo(), m1);
        Choose(d->GetZCombo(), m2);
        d->m_FlatStart->setText("0");
        d->m_FlatEnd->setText("1500");
        d->m_SideStart->setText("1500");
        d->m_SideEnd->setText("3000");
    }));
    QVERIFY(run("Compass Correction 3D"));
    // Both entries open the same dialog class, so one filler serves them. It is pushed anew for
    // each run, as a handler answers one dialog.
    for (const QString& entry : {QString("Compass Correction"), QString("Compass Soft Iron")}) {
        ModalSeam::PushDialogHandler(Fill<CompassCorrectionDialog>([&](CompassCorrectionDialog* d) {
            Choose(d->GetXCombo(), m0);
            Choose(d->GetYCombo(), m1);
            Choose(d->GetZCombo(), m2);
            d->m_Start->setText("0");
            d->m_End->setText("3000");
        }));
        QVERIFY(run(entry));
    }
    ModalSeam::PushDialogHandler(Fill<CompassOffsetDialog>([&](CompassOffsetDialog* d) {
        Choose(d->GetXCombo(), m0);
        d->m_XOffset->setText("30");
        d->m_YOffset->setText("0.5");
        d->m_ZOffset->setText("-40");
    }));
    QVERIFY(run("Compass Offset"));
    // The column "one" is more than a result to check: Rotate below takes it as both pitch and
    // roll.
    ModalSeam::PushDialogHandler(Fill<ConstantValueDialog>([](ConstantValueDialog* d) {
        d->GetNameField()->setText("one");
        d->GetValueField()->setValue(1.0);
    }));
    QVERIFY(run("Constant Value"));
    ModalSeam::PushDialogHandler(Fill<EnergyDialog>([&](EnergyDialog* d) {
        Choose(d->m_Attribute, a2);
        d->m_Window->setValue(40);
        Name(d, "energy");
    }));
    QVERIFY(run("Energy"));
    ModalSeam::PushDialogHandler(Fill<HeadingDialog>([&](HeadingDialog* d) {
        Choose(d->m_Pitch, a0);
        Choose(d->m_Roll, a1);
        Choose(d->m_X, m0);
        Choose(d->m_Y, m1);
        Choose(d->m_Z, m2);
        d->m_Adjusted->setChecked(true);
        Name(d, "heading");
    }));
    QVERIFY(run("Heading"));
    ModalSeam::PushDialogHandler(Fill<RotationDialog>([&](RotationDialog* d) {
        Choose(d->m_X, a0);
        Choose(d->m_Y, a1);
        Choose(d->m_Z, a2);
        Choose(d->m_Pitch, "one");
        Choose(d->m_Roll, "one");
    }));
    QVERIFY(run("Rotate"));
    ModalSeam::PushDialogHandler(Fill<ThresholdDialog>([&](ThresholdDialog* d) {
        Choose(d->m_Attribute, "energy");
        Name(d, "active");
    }));
    QVERIFY(run("Threshold"));

    QVERIFY2(ErrorReporter::Shown().size() == shownBefore, qPrintable(ErrorReporter::Last().second));
    // Nothing left over means that each dialog pushed above was really asked for.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    for (const char* name :
         {"gps_lat", "gps_long", "dr_lat", "dr_long", "gps_dist", "dr_dist", "speed_coef", "adjusted_speed",
          "CompX_Cor", "CompX_Cor_Soft_Iron", "one", "energy", "heading", "active"})
        QVERIFY2(data->GetAttributeIndex(name) >= 0, name);
    QVERIFY(data->GetAttributeIndex("Acc_X_Rotated") >= 0);
    // Three compass corrections each add their three columns, each under a
    // name of its own.
    for (const char* name : {"CompX_Cor", "CompX_Cor_2", "CompX_Cor_3"})
        QCOMPARE(data->GetAttributeNames()->count(name), 1);
    // Row 40 is the first row of the second fix (k = 1), as rows 0 to 39 belong to k = 0. Its
    // latitude is 52.0 + 1 * 1e-5.
    QCOMPARE(data->GetValue(40, data->GetAttributeIndex("gps_lat")), 52.0 + 1e-5);

    // No handler is pushed for this one: its dialog stays open after the action returns, so it is
    // looked for among the visible top-level windows.
    QVERIFY(run("Path Correction"));
    bool opened = false;
    for (QWidget* top : QApplication::topLevelWidgets())
        opened = opened || (qobject_cast<PathCorrectionDialog*>(top) && top->isVisible());
    QVERIFY(opened);
}

KELVORA_TEST_MAIN(TestMoreOperationsExample)
#include "tst_moreoperationsexample.moc"
