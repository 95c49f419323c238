#ifndef BRELTWIZARD_H
#define BRELTWIZARD_H

#include "DeadReckoningWizard/drrunrecord.h"

#include <QList>
#include <QVector>
#include <QWizard>
#include <memory>

class CutCollection;
class DataSet;
class DRRunRecord;
struct DeadReckoningParams;
class HeadAngleCollection;
class HeadYawCollection;
class LabelCollection;
class NavigationWidget;

// The dead-reckoning wizard ("DR Wizard"), modeless. Its first page turns
// the ticked analysis steps into a step queue of page ids; every later page
// takes its successor from that queue (see BreltWizardPage). The pages
// write their results as new columns of the borrowed data set.
//
// The wizard holds the state its pages share and hands each page the
// address of a field, so a page that makes or replaces one of these objects
// (the second logger data set, the GPS data set, the head pitch or yaw
// samples) stores it in the field and every other page sees it. The wizard
// owns those objects and frees them when it is destroyed; the main data set
// and the labels are borrowed.
//
// A run (from the start page on) may be cancelled: Cancel, Escape or
// closing the window takes back what the run wrote and nothing else (the
// run's record, DRRunRecord: columns it added, values it wrote over, rows
// and columns a merged second logger added), so that whatever the user did
// in the main window meanwhile stays; what cannot be put back exactly is
// said in a message. Finish, a restart or the end of the wizard keeps it.
// Within a run a step asks before it writes over a column the run did not
// write ("Replace Columns"); No, the default, names the run's own apart.
//
// The pages are made in drwizardpages.cpp, one line per page.
class BreltWizard : public QWizard
{
    Q_OBJECT
public:
    static constexpr int kWelcomePageId = 0;
    static constexpr int kAnalysisStepsPageId = 2;
    static constexpr int kExportPageId = 14;

    BreltWizard(DataSet* data, LabelCollection* labels, QWidget* parent = nullptr);
    ~BreltWizard() override;

    // Adds the "Welcome" page under id 0 and starts there; its Next leads to
    // the analysis steps page, which begins the step queue as before. The
    // main window opens the wizard this way; without it the wizard starts on
    // the analysis steps page (the lowest id it has).
    void StartOnWelcomePage();

    // The navigation title of a page id ("N/A" for an unknown one) and the
    // heading of a step group (empty for an unknown one).
    static QString GetPageTitle(int pageId);
    static QString GetGroupName(int group);

    // The shared state, for the page factories.
    LabelCollection* GetLabelCollection() const { return m_LabelCollection; }
    // The main window's segments (borrowed, may be null): a page that adds
    // rows to the data set moves them with their rows.
    void SetCutCollection(CutCollection* cuts);
    CutCollection* GetCutCollection() const { return m_CutCollection; }
    DataSet** GetDataSetField() { return &m_DataSet; }
    DataSet** GetLoggerDataSetField() { return &m_LoggerDataSet; }
    DataSet** GetGpsDataSetField() { return &m_GpsDataSet; }
    DeadReckoningParams** GetParamsField() { return &m_Params; }
    HeadAngleCollection** GetHeadAngleCollectionField() { return &m_HeadAngleCollection; }
    HeadYawCollection** GetHeadYawCollectionField() { return &m_HeadYawCollection; }
    QVector<int>* GetVisitedPageStack() const { return m_VisitedPageStack; }
    QList<int>* GetStepQueue() const { return m_StepQueue; }
    NavigationWidget* GetNavigation() const { return m_Navigation; }
    // The record of the run under way (null before the first run).
    DRRunRecord* GetRunRecord() const { return m_Record.get(); }
    // "Replace Columns": the question a step asks before it writes over
    // columns the run did not write (`taken`; No writes `apart` instead),
    // naming the columns its Yes empties beside them and what they were
    // fitted to.
    static QString ReplaceColumnsText(const QStringList& taken, const QStringList& apart,
                                      const QStringList& emptied = QStringList(),
                                      DRFittedColumns::Kind fittedTo = DRFittedColumns::Nothing);

signals:
    // The columns of the main data set changed (a page wrote its results);
    // the main window refreshes its attribute entries.
    void DataColumnsChanged();

public:
    // Cancel (Rejected) takes the run back first.
    void done(int result) override;
    bool validateCurrentPage() override;

protected:
    void initializePage(int id) override;
    void changeEvent(QEvent* event) override;

private slots:
    void checkColumns();

private:
    // Keeps (or, takeBack, undoes) what the run did; BeginRun starts a new
    // record. Gives what a take-back left, one line each.
    QStringList EndRun(bool takeBack);
    void BeginRun();
    // Moves a page's layout into a scroll area that fills the page.
    // (only when the page is taller than a small screen allows).
    static void ScrollPageBody(QWizardPage* page);
    // Widens every push button of the page to its text.
    static void FitButtons(QWizardPage* page);
    void CreatePages();

    LabelCollection* m_LabelCollection;
    CutCollection* m_CutCollection = nullptr;
    DataSet* m_DataSet;
    DataSet* m_LoggerDataSet = nullptr;
    DataSet* m_GpsDataSet = nullptr;
    DeadReckoningParams* m_Params = nullptr;
    HeadAngleCollection* m_HeadAngleCollection = nullptr;
    HeadYawCollection* m_HeadYawCollection = nullptr;
    NavigationWidget* m_Navigation = nullptr;
    QVector<int>* m_VisitedPageStack = nullptr;
    QList<int>* m_StepQueue = nullptr;
    quint64 m_SeenRevision = 0;
    std::unique_ptr<DRRunRecord> m_Record;
    bool m_Ending = false;
};

// Makes every page of the wizard and registers it under its id
// (drwizardpages.cpp).
void CreateDRWizardPages(BreltWizard& wizard);

#endif // BRELTWIZARD_H
