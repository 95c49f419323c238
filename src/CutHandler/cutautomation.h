#ifndef CUTAUTOMATION_H
#define CUTAUTOMATION_H

#include "DataHandler/datareading.h"

#include <QString>
#include <functional>
#include <vector>

class CutCollection;
class DataSet;
class ProgressReporter;

// Places UNLABELED cuts over one attribute automatically, by one of the
// methods of the "Automatic Cuts" menu (ids as GetMethodName lists them).
//
// The generators that take their parameters are engine code; the ones
// without them (and GenerateCuts) first ask for the parameters in the
// method's dialog and belong to the subclass CutAutomationDialogs of the UI
// library (Widgets/cutautomationdialogs.h), out of engine code's reach. A
// cancelled dialog is a success without cuts. Sizes, windows and steps below
// 1 are refused with an error text, never used as a step.
//
// Cuts stand on the values present: a missing sample (a value that is not
// finite) is never a cut's extremum or a PIP candidate, a measure over a
// window that holds one has no value, and everywhere else the methods cut
// as they do without missing samples.
class CutAutomation
{
public:
    enum Method {
        PiecewiseLinear = 0,
        PerceptuallyImportantPoints = 1,
        Periodic = 2,
        SharpTransitions = 3,
        MinimaMaxima = 4
    };
    static constexpr int kMethodCount = 5;

    CutAutomation() = default;

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    // Told about each phase of a long run (optional; the dialog forms show
    // a progress dialog). A method's measure runs on a thread of its own
    // meanwhile (BackgroundWork), so the reporter's dialog keeps answering;
    // when the reporter reports a cancel the run stops before it inserts a
    // cut: WasCancelled(), the segments as they were.
    void SetProgress(ProgressReporter* progress) { m_Progress = progress; }
    QString GetError() const { return m_Error; }
    int GetInsertedCount() const { return m_Inserted; }
    // The cut positions the last run found (some may already have been
    // boundaries), whether its dialog was cancelled, and, when it made no
    // cut, why not (empty otherwise).
    int GetFoundCount() const { return m_Found; }
    bool WasCancelled() const { return m_Cancelled; }
    QString GetNoCutReason() const;
    // What the last run's measure could not give (ResultCoverage): how
    // many rows had one and why the others did not, when most rows' windows
    // held missing samples; "" otherwise.
    QString GetCoverageNote() const { return m_Coverage; }
    static QString GetMethodName(int id);

    // With their parameters (engine).
    bool GeneratePeriodicCuts(int size);
    bool GenerateMinimaMaximaCuts(int attribute, double threshold);
    bool GeneratePIPCuts(int attribute, int measure, int stopRule, double minimumDistance, int partitions);
    bool GenerateSharpTransitionCuts(const int attributes[3], int smoothingWindow, int smoothingStep,
                                     int varianceWindow, double threshold);

    // Cuts at the given rows in one pass: sorted, without duplicates, rows 0
    // and the row count and rows already at a boundary left out (they would
    // only add empty segments). Rows inside a labelled segment or a search
    // result are left out too (their number goes to kept): automatic cuts
    // never change labelled work. Returns the number of cuts made.
    static int InsertCutRows(CutCollection* cuts, int rowCount, std::vector<int> rows, int* kept = nullptr);
    // Drops from the ascending rows those strictly inside a LABELED or
    // RESULT segment of the collection.
    static void KeepLabelledWork(const CutCollection& cuts, std::vector<int>& rows);
    // Positions the last run left out because they lay in labelled work.
    int GetKeptCount() const { return m_Kept; }

private:
    bool CheckInputs();
    bool CheckAttribute(int attribute);
    void Phase(const QString& label, qint64 maximum = 0);
    // Runs a method's measure (read-only on the data) beside the progress;
    // true when the user cancelled it: the run is then over, nothing cut.
    bool MeasureCancelled(const std::function<void(ProgressReporter&)>& work);
    // When the reporter reports a cancel: the run ends (WasCancelled, no
    // cut, the reporter finished). True then.
    bool StopIfCancelled();
    // Why an attribute gives no cut when it holds fewer values than the
    // method needs to place one (none, or too few: the missing samples are
    // the cause); "" when it holds enough.
    QString NoValueText(int attribute, int needed) const;
    int InsertRows(std::vector<int> rows);

    // The dialog forms (UI library) report through the same error text,
    // progress and cancel mark.
    friend class CutAutomationDialogs;

    DataSet* m_DataSet = nullptr;
    CutCollection* m_CutCollection = nullptr;
    QString m_Error = QStringLiteral("N/A");
    int m_Inserted = 0;
    int m_Found = 0;
    int m_Kept = 0;
    bool m_Cancelled = false;
    // What the method's parameters left no room for, when it found nothing.
    QString m_NothingFound;
    QString m_Coverage;
    ProgressReporter* m_Progress = nullptr;
    // The columns a generator checked, kept from the check until its
    // measure has returned: the dialog lets the event loop run meanwhile.
    DataReading m_Reading;
};

#endif // CUTAUTOMATION_H
