#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "Common/progressreporter.h"

#include <QObject>
#include <QTimer>
#include <atomic>

class DataSet;

namespace TestSupport {

// A reporter whose Cancelled() answers true from its `cancelAt`-th question
// on (0: never), counting the questions; safe to ask from several threads,
// as a search's threads do.
class CancelAtAsk : public ProgressReporter
{
public:
    explicit CancelAtAsk(int cancelAt = 0)
        : m_CancelAt(cancelAt)
    {
    }
    void Start(const QString&, qint64) override {}
    void Update(qint64) override {}
    void Finish() override {}
    bool Cancelled() const override
    {
        const int asked = ++m_Asked;
        return m_CancelAt > 0 && asked >= m_CancelAt;
    }
    int Asked() const { return m_Asked; }

private:
    int m_CancelAt;
    mutable std::atomic<int> m_Asked{0};
};

// While it lives, every progress dialog that shows is cancelled on the
// event loop's first turn after it showed, as a user presses its Cancel at
// once: long work beside the window is told before its first look.
class CancelEveryProgress : public QObject
{
public:
    CancelEveryProgress();
    int Cancelled() const { return m_Cancelled; }

private:
    QTimer m_Timer;
    int m_Cancelled = 0;
};

// Path of a file under tests/fixtures.
QString Fixture(const QString& name);

// Which rows of a 4,000-row sparse channel hold a value, by the layout's
// name: "1 in 40" (a 1 Hz sensor in a 40 Hz file), "every other row", "one
// value" (row 2,000), "two values" (rows 1,000 and 3,000), "none", "full,
// then 1 in 40" and "full, then every other row" (the first 1,000 rows full);
// any other name: every row.
std::function<bool(int)> SparseRows(const QString& layout);
// A data set with the given attribute names and rows (row-major values),
// time texts "1", "2", ... and value ranges computed.
DataSet* MakeDataSet(const QStringList& names, const std::vector<std::vector<double>>& rows);
// The same from whole columns (one vector per attribute, all of one length).
std::unique_ptr<DataSet> MakeColumnDataSet(const QStringList& names, std::vector<std::vector<double>> columns);

// A dead-reckoning wizard's run over 30 rows of "Head_Yaw_Angle" and
// "VeDBA" that started at row kRunStartRow, with GPS fixes on rows 2, 12 and
// 22 ("GPS_Latitude", "GPS_Longitude") and the track ("DR_Latitude",
// "DR_Longitude"), as the program writes it now (no value before the run's
// start and between fixes) or as earlier versions wrote it (0.0 there).
constexpr int kRunStartRow = 7;
std::unique_ptr<DataSet> WizardRunData(bool earlierVersion);
// The example logger file (examples/logger-40hz-preset1.txt) read as the
// import wizard reads it with "Preset 1": date and time left out, the
// columns named "Acc_X" .. "Comp_Z", "VL_Presure", "Col_9" .. "Col_11".
std::unique_ptr<DataSet> ExampleDataSet();
// Writes text to a file in the working folder and returns its path.
QString WriteFile(const QString& name, const QByteArray& content);
QByteArray ReadFile(const QString& path);

// Closes and forgets the default connection (the pattern database), so the
// next case can open a database of its own.
void CloseDefaultDatabase();

// Runs this test program again for the rows named in `arguments` ("-class",
// the class, then "function:row" entries), with the library that makes the
// system's own calls fail as a row asks (libkelvora_failingcalls.so beside
// the program, preloaded), and checks that it ends well with every row run
// and passed. Failures are reported as the caller's.
void RunRowsWithFailingCalls(const QStringList& arguments);

// A pattern database of the case's own in a fresh settings folder, with the
// modal seam in test mode and nothing queued, asked or reported yet.
class PatternDatabaseSandbox
{
public:
    // False when the database could not be made.
    bool Open();
    void Close();

private:
    std::unique_ptr<QTemporaryDir> m_Dir;
};

// Answers the next import wizard as a user would: the file chosen, Import,
// then Finish.
void AnswerImportWizardWith(const QString& path);

} // namespace TestSupport

#endif // TESTSUPPORT_H
