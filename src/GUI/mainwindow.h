#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QList>
#include <QStringList>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolBar;
class QWidget;

class ColumnWatch;
class CutCollection;
class CutSegment;
class DataChanges;
class CuttableLinePlotWidget;
class DataSet;
class LabelCollection;
class LabeledDataTabWidget;
class OverviewTimelineWidget;
class PatternsDataObject;
class ResultWidget;
class SurveyResultWriter;
class ToolWindowRegistry;
class VideoSequenceCollection;
class VideoVisualiserWidget;
class QGraphicsView;
class QLabel;
class VizAttributeAction;
class ZoomWidget;

// The application's one top-level window. It owns the current data set, its
// segments, labels and videos; every view and tool window only borrows them.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void UpdateActions();
    void UpdateAttributeMenu();
    // Appends one checkable, unchecked "Attributes" entry for a column.
    VizAttributeAction* AddAttributeEntry(const QString& name, int index);

    DataSet* GetDataSet() const { return m_DataSet; }
    CutCollection* GetCutCollection() const { return m_CutCollection; }
    LabelCollection* GetLabelCollection() const { return m_LabelCollection; }
    VideoSequenceCollection* GetVideoCollection() const { return m_VideoCollection; }
    VideoVisualiserWidget* GetVideoTimeLine() const { return m_VideoWidget; }
    // The view of the time line below the overview, hidden until a video
    // was imported.
    QGraphicsView* GetVideoTimeLineView() const { return m_VideoView; }
    QMenu* GetAttributesMenu() const { return m_AttributesMenu; }
    QMenu* GetDeriveMenu() const { return m_DeriveMenu; }
    QMenu* GetAutomaticCutsMenu() const { return m_AutomaticCutsMenu; }
    CuttableLinePlotWidget* GetLinePlotWidget() const { return m_LinePlotWidget; }
    OverviewTimelineWidget* GetOverviewWidget() const { return m_OverviewWidget; }
    ZoomWidget* GetZoomWidget() const { return m_ZoomWidget; }
    QScrollArea* GetScrollArea() const { return m_ScrollArea; }
    // The line in the empty strip that says how to plot a column.
    QLabel* GetStripHint() const { return m_StripHint; }
    SurveyResultWriter* GetSurveyWriter() const { return m_SurveyWriter; }
    ResultWidget* GetResultWidget() const { return m_ResultWidget; }
    LabeledDataTabWidget* GetLabeledDataTab() const { return m_LabeledDataTab; }
    // Every action of the window, by its text.
    QAction* FindAction(const QString& text) const;
    // How the tool windows are made, by the text of their menu entry.
    ToolWindowRegistry* GetToolWindowRegistry() const { return m_ToolWindowRegistry.get(); }

    // Hands a new data set to the window (the import wizard's result), with
    // fresh segments, labels and videos; the old data and every window that
    // borrowed it go first.
    void SetDataSet(DataSet* data);
    // "Import Project" asks before it makes more new groups than this.
    static constexpr int kAskAboveNewGroups = 10;
    // "Import Project" shows its progress, with Cancel, on files larger
    // than this (a file picked by mistake can be hundreds of megabytes).
    static constexpr qint64 kImportProgressBytes = qint64(16) << 20;

    // Work that no file holds yet: segments or labels changed (an "Import
    // Project" that added any included) since the last "Export Project" or
    // open; columns
    // derived since the last "Save Data File" or open.
    bool HasUnsavedSegments() const { return m_UnsavedSegments; }
    bool HasUnsavedColumns() const { return m_UnsavedColumns; }
    // With unsaved work, asks whether to drop it (default No); true when
    // there is nothing to lose or the user said Yes.
    bool ConfirmDiscard();
    // After a write that failed: where the user kept the file the data came
    // from at the write's question (ReplaceGate), the status bar says that
    // `writer` wrote nothing, and true; false for a failure to report.
    bool ToldKept(const QString& writer);
    static QString DiscardTitle();
    static QString DiscardText();
    // The question's text when search results not accepted into a label
    // would go too.
    static QString DiscardResultsText(int results, bool otherWork);
    // Asks every tool window that may hold unsaved work of its own (a
    // "ConfirmClose()" method, as Chartleaf has) whether it may close; false
    // as soon as one says Cancel.
    bool ConfirmToolWindowsClose();
    // While long work runs (WorkInProgress), an action that would replace
    // or change what it reads is refused: true, with the reason shown
    // (title WorkInProgress::BusyTitle()), naming `action` (its menu text).
    bool RefusedWhileBusy(const QString& action);
    // The status bar's line after an automatic cut was cancelled.
    static QString CutCancelledText(int id);

public slots:
    void openFile();
    void saveDataFile();
    void importLabels();
    void exportProject();
    void exportSummaryLabels();
    void processAttribute(int id);
    // The data set changed (values rewritten, columns appended, replaced,
    // removed, moved or restored, rows inserted): announces it now rather
    // than from the event loop. Every strip panel, entry tick and attribute
    // choice keeps its column wherever it went (or is taken off, saying so
    // in the status bar, when it went), and the open tool windows follow
    // theirs (ColumnWatch).
    void dataColumnsChanged();
    void showCrystalBall();
    void showChartleaf();
    void showPathView();
    void showPCoords();
    void showDeadReckoningSlippyMap();
    void showDeadReckoningSpaceTime();
    void showRotationVis();
    void showGroundTruith();
    void showDeadReckoning();
    void showMotifs();
    void showMotifCorrelationInduction();
    void showMotifGrammarInduction();
    void showTempLens();
    void showTempLensStudy();
    void showAttributePixelPlot();
    void mergeLabels();
    void deadReckWizard();
    void showDataTable();
    void addTemplateForm();
    void axesSettings();
    void showTemplateDBSettings();
    void aboutDialog();
    void openHelp();
    void importVideo();
    void cutAutomationAttribute(int id);
    void hideShowLabeledData(bool show);

    void cutGraph();
    void mergeCuts();
    void showSegment();
    void deleteSegment();
    void moveSegment();
    PatternsDataObject* saveSegment();
    void searchSegment();
    void ZoomOnRegion(int fromTime, int toTime);
    void showRange(int fromTime, int toTime);
    void updateSelection();
    void sliderRange(int min, int max);
    void resizeLinePlotWidget();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing the window (File > "Exit" too) asks first when work would be lost.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateLayout();
    // The strip's height: the scroll area's, or more when the panels need it.
    int StripHeight() const;
    // The scroll area's width less a vertical scroll bar the strip needs.
    int StripViewWidth() const;
    // Moves the splitter so the shown panels get at least their least
    // height, as far as the lower pane can give it.
    void GiveStripRoom();
    // Shows the strip's hint while there is data and no panel.
    void UpdateStripHint();
    void CreateMenus();
    void CreateFileMenu();
    void CreateVisualizationMenu();
    void CreateToolsMenu();
    void CreateSettingsMenu();
    void CreateToolBar();
    QAction* MakeAction(const QString& text, const QString& icon, QObject* parent);
    // Opens the tool window registered for a menu entry.
    void OpenToolWindow(const QString& entry);
    // Keeps a window that borrows the current data, so that it is closed
    // before that data goes away.
    void RegisterToolWindow(QWidget* window);
    // Shrinks a tool window that opened larger than the screen's free area.
    void FitToScreen(QWidget* window) const;
    void CloseToolWindows();
    // Closes the tool windows, detaches the views and frees the data, its
    // segments and labels.
    void ReleaseData();
    void DetachViews();
    void AttachViews();
    void ShowWholeStrip();
    void ShowAllRows();
    // "Error reading file" with a reader's error text (also to the log).
    void ShowReadError(const QString& error);
    // The messages of the segment actions.
    void ShowNoDataMessage();
    void ShowSelectionMessage();
    // Strip and overview after the segments or labels changed.
    void RefreshSegmentViews();
    // The strip panels, "Attributes" entries and the attribute choosers of
    // the results panel and the label tabs onto the columns they showed
    // (named by the "Attributes" entries, one per column as last shown)
    // wherever those are now; the names of those that went.
    QStringList FollowColumns(const DataChanges& changes);
    // What the watch announced of the current set.
    void FollowData(const DataSet* data, const DataChanges& changes);
    // The rows [first, last) in sight on the strip; false without a panel.
    bool StripRowsInSight(int* first, int* last);
    // After rows were inserted or removed: the strip shows the rows it
    // showed (zoom and scroll position), its selection with them, and the
    // overview its bars and band where the rows are now.
    void KeepStripOnRows(bool hadRows, int first, int last, const DataChanges& changes);
    // The guards of the segment actions: false, with the message shown,
    // without data or without a cursor row on the strip.
    bool CheckSegmentData();
    bool CursorRow(int& row);
    // A segment that left the strip, or moves to a label, leaves its label
    // or the results panel.
    void ReleaseSegment(CutSegment* segment);
    // Joins a search result into its neighbours and takes it off the results
    // panel; false (and nothing changed) when the collection refuses.
    bool RemoveResultSegment(CutSegment* segment);

    SurveyResultWriter* m_SurveyWriter = nullptr;
    VideoSequenceCollection* m_VideoCollection = nullptr;
    CutCollection* m_CutCollection = nullptr;
    OverviewTimelineWidget* m_OverviewWidget = nullptr;
    LabelCollection* m_LabelCollection = nullptr;
    CuttableLinePlotWidget* m_LinePlotWidget = nullptr;
    ResultWidget* m_ResultWidget = nullptr;
    LabeledDataTabWidget* m_LabeledDataTab = nullptr;
    VideoVisualiserWidget* m_VideoWidget = nullptr;
    QGraphicsView* m_VideoView = nullptr;
    QLabel* m_VideoLabel = nullptr;
    QLabel* m_StripHint = nullptr;
    ZoomWidget* m_ZoomWidget = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
    QSplitter* m_Splitter = nullptr;
    QWidget* m_UpperPane = nullptr;
    QWidget* m_LowerPane = nullptr;

    QMenu* m_FileMenu = nullptr;
    QMenu* m_HelpMenu = nullptr;
    QMenu* m_VisualizationMenu = nullptr;
    QMenu* m_AttributesMenu = nullptr;
    QMenu* m_ToolsMenu = nullptr;
    QMenu* m_SettingsMenu = nullptr;
    QMenu* m_DeriveMenu = nullptr;
    QMenu* m_AutomaticCutsMenu = nullptr;

    DataSet* m_DataSet = nullptr;
    QCheckBox* m_OverlayBox = nullptr;
    QToolBar* m_ToolBar = nullptr;
    QPushButton* m_CutButton = nullptr;
    QPushButton* m_MergeButton = nullptr;

    QAction* m_AboutAction = nullptr;
    QAction* m_HelpAction = nullptr;
    QAction* m_OpenAction = nullptr;
    QAction* m_SaveAction = nullptr;
    QAction* m_ImportProjectAction = nullptr;
    QAction* m_ExportProjectAction = nullptr;
    QAction* m_ExportLabelSummaryAction = nullptr;
    QAction* m_ExitAction = nullptr;
    // The data actions, enabled only with a data set.
    QAction* m_CrystalBallAction = nullptr;
    QAction* m_PCoordsAction = nullptr;
    QAction* m_ChartleafAction = nullptr;
    QAction* m_GeoMapAction = nullptr;
    QAction* m_SpaceTimeAction = nullptr;
    QAction* m_PathViewAction = nullptr;
    QAction* m_RotationAction = nullptr;
    QAction* m_GroundTruithAction = nullptr;
    QAction* m_AddTemplateAction = nullptr;
    QAction* m_MergeLabelsAction = nullptr;
    QAction* m_DeadReckWizardAction = nullptr;
    QAction* m_DataTableAction = nullptr;
    QAction* m_AxesSettingsAction = nullptr;
    QAction* m_TemplateDatabaseAction = nullptr;
    // Entries that reach the windows no other menu entry opens.
    QList<QAction*> m_ExtraDataActions;

    // Set by whatever changes segments, labels or columns; cleared by the
    // saves, exports and open that put them into a file.
    void MarkSegmentsChanged() { m_UnsavedSegments = true; }
    bool m_UnsavedSegments = false;
    bool m_UnsavedColumns = false;
    // The data set's content revision that the last open or save wrote.
    quint64 m_SavedContent = 0;
    ColumnWatch* m_ColumnWatch = nullptr;

    QList<QPointer<QWidget>> m_ToolWindows;
    std::unique_ptr<ToolWindowRegistry> m_ToolWindowRegistry;
};

#endif // MAINWINDOW_H
