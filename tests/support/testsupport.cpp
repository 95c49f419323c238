#include "testsupport.h"

#include "hardvalues.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/Widgets/delimitedfilereaderdialog.h"
#include "patterndatabase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QtTest>
#include <limits>

namespace TestSupport {

std::function<bool(int)> SparseRows(const QString& layout)
{
    if (layout == "1 in 40")
        return [](int i) { return i % 40 == 0; };
    if (layout == "every other row")
        return [](int i) { return i % 2 == 0; };
    if (layout == "one value")
        return [](int i) { return i == 2000; };
    if (layout == "two values")
        return [](int i) { return i == 1000 || i == 3000; };
    if (layout == "none")
        return [](int) { return false; };
    // The two parts meet without a gap: rows 0 to 999 pass the first test, row 1000 passes the
    // second (1000 % 40 is 0), and the next value is at row 1040.
    if (layout == "full, then 1 in 40")
        return [](int i) { return i < 1000 || i % 40 == 0; };
    if (layout == "full, then every other row")
        return [](int i) { return i < 1000 || i % 2 == 0; };
    return [](int) { return true; };
}

QString Fixture(const QString& name)
{
    return QDir(QStringLiteral(KELVORA_FIXTURES_DIR)).filePath(name);
}

std::unique_ptr<DataSet> WizardRunData(bool earlierVersion)
{
    const int rows = 30;
    // NaN marks a row without a value, while 0.0 cannot be told from a real coordinate by the
    // number alone.
    const double none = earlierVersion ? 0.0 : std::numeric_limits<double>::quiet_NaN();
    std::vector<double> heading(rows), speed(rows, 1.5), gpsLat(rows, none), gpsLong(rows, none);
    std::vector<double> drLat(rows, none), drLong(rows, none);
    for (int r = 0; r < rows; ++r) {
        heading[size_t(r)] = 30.0 + r;
        // The fix on row 2 lies before the run's start at row 7, so it has no track position
        // beside it.
        if (r % 10 == 2) {
            gpsLat[size_t(r)] = 51.5 + r * 2e-5;
            gpsLong[size_t(r)] = -0.125 + r * 1e-5;
        }
        // The track's steps differ slightly from those of the fixes, so the two drift apart: on
        // row 12 the fix has latitude 51.50024 and the track 51.500216.
        if (r >= kRunStartRow) {
            drLat[size_t(r)] = 51.5 + r * 1.8e-5;
            drLong[size_t(r)] = -0.125 + r * 1.1e-5;
        }
    }
    return MakeColumnDataSet(
        {"Head_Yaw_Angle", "VeDBA", "GPS_Latitude", "GPS_Longitude", "DR_Latitude", "DR_Longitude"},
        {heading, speed, gpsLat, gpsLong, drLat, drLong});
}

std::unique_ptr<DataSet> MakeColumnDataSet(const QStringList& names, std::vector<std::vector<double>> columns)
{
    auto data = std::make_unique<DataSet>();
    auto* types = new QList<AttributeType>();
    for (int i = 0; i < names.size(); ++i)
        types->append(Other);
    data->SetAttributeNames(new QStringList(names));
    data->SetAttributeTypes(types);
    data->SetAttributeCount(names.size());
    data->AdoptColumns(std::move(columns));
    data->SetRowNumberTimes();
    data->ComputeMinMax();
    return data;
}

// The caller owns the returned data set, unlike the column variant, which hands back a unique_ptr.
DataSet* MakeDataSet(const QStringList& names, const std::vector<std::vector<double>>& rows)
{
    auto* data = new DataSet();
    auto* types = new QList<AttributeType>();
    for (int i = 0; i < names.size(); ++i)
        types->append(Other);
    data->SetAttributeNames(new QStringList(names));
    data->SetAttributeTypes(types);
    data->SetAttributeCount(names.size());
    for (const std::vector<double>& row : rows)
        data->AppendRow(row.data(), static_cast<int>(row.size()));
    data->SetRowNumberTimes();
    data->ComputeMinMax();
    return data;
}

std::vector<double> HardValues()
{
    // Several neighbours collapse at six significant digits: 51.1234567 and 51.1234568 both become
    // 51.1235, and 1234567 and 1234572 both become 1.23457e+06. Text written with too few digits
    // therefore fails to read back.
    std::vector<double> values{1718000000.125, 51.1234567, 51.1234568, -3.9876543, -179.9999999, 1013.2501,
                               1013.2502,      1234567,    1234572,    2.5e-7,     -0.000123,    1.0 / 3.0};
    for (int k = 1; k <= 4; ++k)
        values.push_back(1.7e9 + k * 0.025);
    return values;
}

// Returns an empty string on success, otherwise a message for the failed check. The comparison is
// exact, with no tolerance, so a NaN value is always reported as a mismatch.
QString ReadsBackAs(const QString& text, double value)
{
    bool ok = false;
    const double back = text.toDouble(&ok);
    if (ok && back == value)
        return QString();
    // Seventeen significant digits tell any two different doubles apart, so the message shows even
    // a difference in the last bit.
    return QStringLiteral("\"%1\" reads as %2, not %3")
        .arg(text, QString::number(back, 'g', 17), QString::number(value, 'g', 17));
}

std::unique_ptr<DataSet> ExampleDataSet()
{
    DelimitedFileReaderDialog reader(nullptr, QDir(KELVORA_SOURCE_DIR).filePath("examples/logger-40hz-preset1.txt"));
    reader.SetDelimiter("\t");
    reader.SetStartColumn(2); // date and time texts
    if (!reader.Read())
        return nullptr;
    std::unique_ptr<DataSet> data = reader.TakeDataSet();
    *data->GetAttributeNames() =
        QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure", "Col_9", "Col_10", "Col_11"};
    return data;
}

QString WriteFile(const QString& name, const QByteArray& content)
{
    // Opening with WriteOnly empties an existing file first. The path comes back even when the
    // open failed.
    QFile file(name);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(content);
        file.close();
    }
    return QFileInfo(file).absoluteFilePath();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void CloseDefaultDatabase()
{
    {
        // The handle has to go out of scope before removeDatabase, or Qt warns that the connection
        // is still in use. The false argument fetches the connection without opening it.
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

bool PatternDatabaseSandbox::Open()
{
    m_Dir.reset(new QTemporaryDir());
    // Must precede InitPatternDatabase: setPath does not affect QSettings objects that already
    // exist.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_Dir->path());
    if (InitPatternDatabase().type() != QSqlError::NoError)
        return false;
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
    return true;
}

void PatternDatabaseSandbox::Close()
{
    // The connection is closed before the temporary folder is deleted, so no database file is
    // still open in it.
    CloseDefaultDatabase();
    m_Dir.reset();
}

// The QVERIFY macros return from this function only, so the caller carries on after a failure
// unless it checks for one itself.
void RunRowsWithFailingCalls(const QStringList& arguments)
{
    const QString library = QCoreApplication::applicationDirPath() + "/libkelvora_failingcalls.so";
    QVERIFY2(QFile::exists(library), qPrintable(library));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces any preload list inherited from the environment.
    env.insert("LD_PRELOAD", library);
    // The address sanitizer wants its runtime first among the libraries.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(run.waitForFinished(300000));
    const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(output));
    // Every row ran (none skipped), with initTestCase and cleanupTestCase.
    QVERIFY2(output.contains(QStringLiteral("Totals: %1 passed, 0 failed, 0 skipped").arg(arguments.size() - 2 + 2)),
             qPrintable(output));
}

CancelEveryProgress::CancelEveryProgress()
{
    // A zero interval fires whenever the event loop has handled its waiting events, including a
    // nested loop run by a dialog.
    m_Timer.setInterval(0);
    connect(&m_Timer, &QTimer::timeout, this, [this]() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(top);
            // The wasCanceled check keeps a dialog that stays visible from being counted again on
            // later turns.
            if (dialog && dialog->isVisible() && !dialog->wasCanceled()) {
                dialog->cancel();
                ++m_Cancelled;
            }
        }
    });
    m_Timer.start();
}

void AnswerImportWizardWith(const QString& path)
{
    // The path is captured by value because the handler runs after this function has returned.
    ModalSeam::PushDialogHandler([path](QDialog* dialog) {
        auto* wizard = qobject_cast<FileImportWizard*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        // Queued before the click, since the click itself raises the question and needs the answer
        // waiting.
        ModalSeam::PushAnswer(path); // the "Locate file" question
        wizard->findChild<QPushButton*>("locateButton")->click();
        wizard->findChild<QPushButton*>("importButton")->click();
        wizard->accept();
        return wizard->result();
    });
}

} // namespace TestSupport
