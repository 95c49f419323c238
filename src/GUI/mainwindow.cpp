#include "mainwindow.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/resourcepaths.h"
#include "Common/workinprogress.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "Common/Widgets/windowfit.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DataHandler/Widgets/intmappedaction.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/overviewtimelinewidget.h"
#include "GUI/resultwidget.h"
#include "GUI/surveyresultwriter.h"
#include "GUI/toolwindowcatalog.h"
#include "GUI/vizattributeaction.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QDialog>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// A menu taller than the screen scrolls (arrows, wheel, keys) instead of
// spreading into columns across the screen, where a data set with
// thousands of columns left most of them out of reach.
class ScrollingMenuStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Names of the automatic cut methods, by method number.
const char* const kCutMethodNames[] = {"Piecewise Linear Approximation", "Perceptually Important Points", "Periodic",
                                       "Sharp Transitions", "Local Minima and Maxima"};
} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_ToolWindowRegistry(std::make_unique<ToolWindowRegistry>())
{
    RegisterToolWindows(*m_ToolWindowRegistry);
    m_ColumnWatch = new ColumnWatch(this, this);
    // First of the watch's listeners: the strip and the choices follow
    // before the tool windows do.
    connect(m_ColumnWatch, &ColumnWatch::DataChanged, this, &MainWindow::FollowData);
    setWindowTitle(QStringLiteral("Kelvora v2.5"));
    CreateLayout();
    CreateMenus();
    CreateToolBar();
    // The program's start fits it to the screen (main.cpp).
    resize(1100, 800);
    m_SurveyWriter = new SurveyResultWriter();
    m_SurveyWriter->StartTimer();
    connect(m_ResultWidget, &ResultWidget::MoveResults, m_SurveyWriter,
            qOverload<QString>(&SurveyResultWriter::WriteLabels));
    statusBar();
    // While long work runs (in this window or a tool window), nothing that
    // would replace what it reads is offered.
    connect(&WorkInProgress::Instance(), &WorkInProgress::BusyChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

MainWindow::~MainWindow()
{
    // The window owns the current data: the windows that borrow it go first.
    ReleaseData();
    delete m_SurveyWriter;
    m_SurveyWriter = nullptr;
}

QAction* MainWindow::MakeAction(const QString& text, const QString& icon, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(text);
    if (!icon.isEmpty())
        action->setIcon(ResourcePaths::Icon(icon));
    return action;
}

QAction* MainWindow::FindAction(const QString& text) const
{
    const QList<QAction*> actions = findChildren<QAction*>();
    for (QAction* action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void MainWindow::CreateLayout()
{
    m_Splitter = new QSplitter(Qt::Vertical);
    m_Splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCentralWidget(m_Splitter);
    connect(m_Splitter, &QSplitter::splitterMoved, this, &MainWindow::resizeLinePlotWidget);

    m_UpperPane = new QWidget();
    auto* upperLayout = new QVBoxLayout(m_UpperPane);
    m_Splitter->addWidget(m_UpperPane);

    m_ScrollArea = new QScrollArea();
    m_ScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setMinimumHeight(180);
    QScrollBar* bar = m_ScrollArea->horizontalScrollBar();
    connect(bar, &QScrollBar::sliderMoved, this, &MainWindow::updateSelection);
    connect(bar, &QScrollBar::valueChanged, this, &MainWindow::updateSelection);
    connect(bar, &QScrollBar::rangeChanged, this, &MainWindow::sliderRange);
    upperLayout->addWidget(m_ScrollArea);

    m_LinePlotWidget = new CuttableLinePlotWidget();
    m_LinePlotWidget->SetPaintVisibleOnly(true);
    m_LinePlotWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setWidget(m_LinePlotWidget);
    // After an import no column is plotted yet, and an empty strip did not
    // say where the columns are.
    m_StripHint = new QLabel(tr("To plot a column, choose it under Visualization > \"Attributes\"."),
                             m_ScrollArea->viewport());
    m_StripHint->setObjectName(QStringLiteral("stripHint"));
    m_StripHint->setTextFormat(Qt::PlainText);
    m_StripHint->move(10, 10);
    m_StripHint->adjustSize();
    m_StripHint->hide();
    connect(m_LinePlotWidget, &CuttableLinePlotWidget::CutRequested, this, &MainWindow::cutGraph);
    connect(m_LinePlotWidget, &CuttableLinePlotWidget::ShowInClassificationRequest, this, &MainWindow::showSegment);
    connect(m_LinePlotWidget, &CuttableLinePlotWidget::DeleteActionRequested, this, &MainWindow::deleteSegment);
    connect(m_LinePlotWidget, &CuttableLinePlotWidget::MoveActionRequested, this, &MainWindow::moveSegment);
    // The pattern the strip's "Save Template" stored is not used further.
    connect(m_LinePlotWidget, &CuttableLinePlotWidget::SaveActionRequested, this, [this] { delete saveSegment(); });
    connect(m_LinePlotWidget, &CuttableLinePlotWidget::SearchActionRequested, this, &MainWindow::searchSegment);
    connect(m_LinePlotWidget, &CuttableLinePlotWidget::ZoomOnRegion, this, &MainWindow::ZoomOnRegion);

    m_OverviewWidget = new OverviewTimelineWidget();
    m_OverviewWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_OverviewWidget->setMinimumWidth(10);
    m_OverviewWidget->setMinimumHeight(10);
    m_OverviewWidget->setMaximumHeight(10);
    upperLayout->addWidget(m_OverviewWidget);

    // The imported videos' bars, shown below the overview once there is one.
    m_VideoView = new QGraphicsView();
    m_VideoView->setObjectName(QStringLiteral("videoTimeLine"));
    m_VideoView->setFixedHeight(36);
    m_VideoView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_VideoView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_VideoView->setToolTip(tr("Video sequences: drag a bar to move it, the handles at its ends to resize it"));
    m_VideoView->hide();
    m_VideoLabel = new QLabel(tr("Videos"));
    m_VideoLabel->hide();
    auto* videoRow = new QHBoxLayout();
    videoRow->addWidget(m_VideoLabel);
    videoRow->addWidget(m_VideoView, 1);
    upperLayout->addLayout(videoRow);

    m_LowerPane = new QWidget();
    auto* lowerLayout = new QHBoxLayout(m_LowerPane);
    m_Splitter->addWidget(m_LowerPane);

    m_ResultWidget = new ResultWidget();
    m_ResultWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lowerLayout->addWidget(m_ResultWidget);
    connect(m_ResultWidget, &ResultWidget::SegmentsUpdated, m_LinePlotWidget, &CuttableLinePlotWidget::UpdateCutViz);
    connect(m_ResultWidget, &ResultWidget::SegmentsUpdated, m_OverviewWidget, &OverviewTimelineWidget::UpdateLabels);
    connect(m_ResultWidget, &ResultWidget::Reported, this,
            [this](const QString& text) { statusBar()->showMessage(text, 8000); });
    // Every change the panels make to segments or labels is work to keep.
    connect(m_ResultWidget, &ResultWidget::SegmentsUpdated, this, [this] { MarkSegmentsChanged(); });

    m_LabeledDataTab = new LabeledDataTabWidget();
    m_LabeledDataTab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lowerLayout->addWidget(m_LabeledDataTab);
    connect(m_LabeledDataTab, &LabeledDataTabWidget::ShowSelected, this, &MainWindow::showRange);
    connect(m_LabeledDataTab, &LabeledDataTabWidget::SegmentsUpdated, m_LinePlotWidget,
            &CuttableLinePlotWidget::UpdateCutViz);
    connect(m_LabeledDataTab, &LabeledDataTabWidget::SegmentsUpdated, m_OverviewWidget,
            &OverviewTimelineWidget::UpdateLabels);
    connect(m_LabeledDataTab, &LabeledDataTabWidget::NewResultsFound, m_ResultWidget,
            &ResultWidget::ClearAndUpdateSegments);
    // A template search from a label tab's table left new results in the strip too.
    connect(m_LabeledDataTab, &LabeledDataTabWidget::NewResultsFound, this, [this] { RefreshSegmentViews(); });
    // A result dropped on a label tab leaves the results panel.
    connect(m_LabeledDataTab, &LabeledDataTabWidget::ResultTaken, m_ResultWidget, &ResultWidget::RemoveSegment);
    connect(m_LabeledDataTab, &LabeledDataTabWidget::SegmentsUpdated, this, [this] { MarkSegmentsChanged(); });
    connect(m_LabeledDataTab, &LabeledDataTabWidget::NewResultsFound, this, [this] { MarkSegmentsChanged(); });
    connect(m_LabeledDataTab, &LabeledDataTabWidget::LabelsEdited, this, [this] { MarkSegmentsChanged(); });

    // The plots are what the window is for: they get three fifths of the
    // height at the start and of any height the window gains.
    m_Splitter->setStretchFactor(0, 3);
    m_Splitter->setStretchFactor(1, 2);
    m_Splitter->setSizes({3000, 2000});
    // However the scroll area's size changes (splitter, window, panes), the
    // strip follows it.
    m_ScrollArea->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ScrollArea && event->type() == QEvent::Resize)
        resizeLinePlotWidget();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::GiveStripRoom()
{
    const int panels = m_LinePlotWidget->GetPlotCount();
    if (panels == 0) {
        resizeLinePlotWidget();
        return;
    }
    // What the upper pane needs for the panels at their least height, and
    // what the lower pane cannot do without.
    const int strip = m_LinePlotWidget->MinimumHeightForPanels(panels) + 20;
    const int needed = strip + (m_UpperPane->height() - m_ScrollArea->height());
    const QList<int> sizes = m_Splitter->sizes();
    if (sizes.size() == 2 && sizes[0] < needed) {
        const int total = sizes[0] + sizes[1];
        const int upper = std::min(needed, total - m_LowerPane->minimumSizeHint().height());
        if (upper > sizes[0])
            m_Splitter->setSizes({upper, total - upper});
    }
    // When the pane cannot grow enough, the strip grows past the scroll
    // area and scrolls; with fewer panels it fits the view again.
    resizeLinePlotWidget();
}

void MainWindow::CreateMenus()
{
    CreateFileMenu();
    CreateVisualizationMenu();
    CreateToolsMenu();
    CreateSettingsMenu();

    m_HelpMenu = menuBar()->addMenu(tr("Help"));
    m_AboutAction = MakeAction(tr("About"), QStringLiteral("icons/Info.png"), this);
    connect(m_AboutAction, &QAction::triggered, this, &MainWindow::aboutDialog);
    m_HelpMenu->addAction(m_AboutAction);
    m_HelpAction = MakeAction(tr("Online Help"), QStringLiteral("icons/Computer.png"), this);
    connect(m_HelpAction, &QAction::triggered, this, &MainWindow::openHelp);
    m_HelpMenu->addAction(m_HelpAction);
}

void MainWindow::CreateFileMenu()
{
    m_FileMenu = menuBar()->addMenu(tr("File"));

    m_OpenAction = MakeAction(tr("Open Data File"), QStringLiteral("icons/Folder3.png"), this);
    connect(m_OpenAction, &QAction::triggered, this, &MainWindow::openFile);
    m_FileMenu->addAction(m_OpenAction);

    m_SaveAction = MakeAction(tr("Save Data File"), QStringLiteral("icons/Save.png"), this);
    connect(m_SaveAction, &QAction::triggered, this, &MainWindow::saveDataFile);
    m_FileMenu->addAction(m_SaveAction);

    m_ImportProjectAction = MakeAction(tr("Import Project"), QString(), this);
    connect(m_ImportProjectAction, &QAction::triggered, this, &MainWindow::importLabels);
    m_FileMenu->addAction(m_ImportProjectAction);

    m_ExportProjectAction = MakeAction(tr("Export Project"), QString(), this);
    connect(m_ExportProjectAction, &QAction::triggered, this, &MainWindow::exportProject);
    m_FileMenu->addAction(m_ExportProjectAction);

    m_ExportLabelSummaryAction = MakeAction(tr("Export Label Summary"), QString(), this);
    connect(m_ExportLabelSummaryAction, &QAction::triggered, this, &MainWindow::exportSummaryLabels);
    m_FileMenu->addAction(m_ExportLabelSummaryAction);

    m_ExitAction = MakeAction(tr("Exit"), QString(), this);
    // Through close(), so that unsaved work is asked about first.
    connect(m_ExitAction, &QAction::triggered, this, [this] {
        if (close())
            QApplication::quit();
    });
    m_FileMenu->addAction(m_ExitAction);
}

void MainWindow::CreateVisualizationMenu()
{
    m_VisualizationMenu = menuBar()->addMenu(tr("Visualization"));

    m_AttributesMenu =
        m_VisualizationMenu->addMenu(ResourcePaths::Icon(QStringLiteral("icons/Stats2.png")), tr("Attributes"));
    auto* scrolling = new ScrollingMenuStyle();
    scrolling->setParent(m_AttributesMenu);
    m_AttributesMenu->setStyle(scrolling);

    m_CrystalBallAction = MakeAction(tr("Crystal Ball"), QStringLiteral("icons/Light.png"), this);
    connect(m_CrystalBallAction, &QAction::triggered, this, &MainWindow::showCrystalBall);
    m_VisualizationMenu->addAction(m_CrystalBallAction);

    m_ChartleafAction = MakeAction(tr("Chartleaf"), QStringLiteral("icons/Discuss.png"), this);
    connect(m_ChartleafAction, &QAction::triggered, this, &MainWindow::showChartleaf);
    m_VisualizationMenu->addAction(m_ChartleafAction);

    m_PathViewAction = MakeAction(tr("Path View (Map)"), QStringLiteral("icons/Globe.png"), this);
    connect(m_PathViewAction, &QAction::triggered, this, &MainWindow::showPathView);
    m_VisualizationMenu->addAction(m_PathViewAction);

    // The windows that have no entry of their own follow the menu's entries.
    m_PCoordsAction = MakeAction(tr("Parallel Coordinates"), QString(), this);
    connect(m_PCoordsAction, &QAction::triggered, this, &MainWindow::showPCoords);
    m_VisualizationMenu->addAction(m_PCoordsAction);

    m_GeoMapAction = MakeAction(tr("Behavior Geo-Map"), QString(), this);
    connect(m_GeoMapAction, &QAction::triggered, this, &MainWindow::showDeadReckoningSlippyMap);
    m_VisualizationMenu->addAction(m_GeoMapAction);

    m_SpaceTimeAction = MakeAction(tr("Dead Reckoning (Space Time Cube)"), QString(), this);
    connect(m_SpaceTimeAction, &QAction::triggered, this, &MainWindow::showDeadReckoningSpaceTime);
    m_VisualizationMenu->addAction(m_SpaceTimeAction);

    m_RotationAction = MakeAction(tr("Rotation Vis (Pitch / Roll)"), QString(), this);
    connect(m_RotationAction, &QAction::triggered, this, &MainWindow::showRotationVis);
    m_VisualizationMenu->addAction(m_RotationAction);

    QAction* deadReckoning3D = MakeAction(tr("Dead Reckoning 3-D"), QString(), this);
    connect(deadReckoning3D, &QAction::triggered, this, &MainWindow::showDeadReckoning);
    m_VisualizationMenu->addAction(deadReckoning3D);
    m_ExtraDataActions.append(deadReckoning3D);

    QAction* tempLens = MakeAction(tr("Temporal Data Inspector"), QString(), this);
    connect(tempLens, &QAction::triggered, this, &MainWindow::showTempLens);
    m_VisualizationMenu->addAction(tempLens);
    m_ExtraDataActions.append(tempLens);

    QAction* tempLensStudy = MakeAction(tr("Temporal Lens Study"), QString(), this);
    connect(tempLensStudy, &QAction::triggered, this, &MainWindow::showTempLensStudy);
    m_VisualizationMenu->addAction(tempLensStudy);
    m_ExtraDataActions.append(tempLensStudy);

    QAction* pixelPlot = MakeAction(tr("Attribute Pixel Plot"), QString(), this);
    connect(pixelPlot, &QAction::triggered, this, &MainWindow::showAttributePixelPlot);
    m_VisualizationMenu->addAction(pixelPlot);
    m_ExtraDataActions.append(pixelPlot);
}

void MainWindow::CreateToolsMenu()
{
    m_ToolsMenu = menuBar()->addMenu(tr("Tools"));

    m_DeriveMenu =
        m_ToolsMenu->addMenu(ResourcePaths::Icon(QStringLiteral("icons/Tool2.png")), tr("Derive Attributes"));
    for (int id = 0; id < DataProcessor::kOperationCount; ++id) {
        auto* action = new IntMappedAction(DataProcessor::GetOperationName(id), id, this);
        action->setObjectName(DataProcessor::GetOperationName(id));
        connect(action, qOverload<int>(&IntMappedAction::triggered), this, &MainWindow::processAttribute);
        m_DeriveMenu->addAction(action);
    }
    // The processor's further operations (GPS, compass, track, ...).
    QMenu* more = m_DeriveMenu->addMenu(tr("More Operations"));
    for (int id = DataProcessor::kOperationCount;
         id < DataProcessor::kOperationCount + DataProcessor::kFurtherOperationCount; ++id) {
        auto* action = new IntMappedAction(DataProcessor::GetOperationName(id), id, this);
        action->setObjectName(DataProcessor::GetOperationName(id));
        connect(action, qOverload<int>(&IntMappedAction::triggered), this, &MainWindow::processAttribute);
        more->addAction(action);
    }

    m_AddTemplateAction = MakeAction(tr("Add Template"), QStringLiteral("icons/add.png"), this);
    connect(m_AddTemplateAction, &QAction::triggered, this, &MainWindow::addTemplateForm);
    m_ToolsMenu->addAction(m_AddTemplateAction);

    m_MergeLabelsAction = MakeAction(tr("Merge Labels"), QStringLiteral("icons/merge2.png"), this);
    connect(m_MergeLabelsAction, &QAction::triggered, this, &MainWindow::mergeLabels);
    m_ToolsMenu->addAction(m_MergeLabelsAction);

    m_DeadReckWizardAction = MakeAction(tr("Dead Reckoning Wizard"), QStringLiteral("icons/Target.png"), this);
    connect(m_DeadReckWizardAction, &QAction::triggered, this, &MainWindow::deadReckWizard);
    m_ToolsMenu->addAction(m_DeadReckWizardAction);

    m_DataTableAction = MakeAction(tr("Data Table"), QStringLiteral("icons/Table.png"), this);
    connect(m_DataTableAction, &QAction::triggered, this, &MainWindow::showDataTable);
    m_ToolsMenu->addAction(m_DataTableAction);

    m_GroundTruithAction = MakeAction(tr("Ground Truith Comparision"), QString(), this);
    connect(m_GroundTruithAction, &QAction::triggered, this, &MainWindow::showGroundTruith);
    m_ToolsMenu->addAction(m_GroundTruithAction);

    QAction* motifs = MakeAction(tr("Motif Finder"), QString(), this);
    connect(motifs, &QAction::triggered, this, &MainWindow::showMotifs);
    m_ToolsMenu->addAction(motifs);
    m_ExtraDataActions.append(motifs);

    QAction* grammar = MakeAction(tr("Motif Finder (Grammar Induction)"), QString(), this);
    connect(grammar, &QAction::triggered, this, &MainWindow::showMotifGrammarInduction);
    m_ToolsMenu->addAction(grammar);
    m_ExtraDataActions.append(grammar);

    QAction* correlation = MakeAction(tr("Motif Finder (Correlation Induction)"), QString(), this);
    connect(correlation, &QAction::triggered, this, &MainWindow::showMotifCorrelationInduction);
    m_ToolsMenu->addAction(correlation);
    m_ExtraDataActions.append(correlation);

    m_AutomaticCutsMenu = m_ToolsMenu->addMenu(tr("Automatic Cuts"));
    // Method 0 ("Piecewise Linear Approximation") places no cuts: an entry
    // for it would do nothing.
    for (int id = 1; id < int(sizeof(kCutMethodNames) / sizeof(kCutMethodNames[0])); ++id) {
        const QString name = QString::fromLatin1(kCutMethodNames[id]);
        auto* action = new IntMappedAction(name, id, this);
        action->setObjectName(name);
        connect(action, qOverload<int>(&IntMappedAction::triggered), this, &MainWindow::cutAutomationAttribute);
        m_AutomaticCutsMenu->addAction(action);
    }

    QAction* video = MakeAction(tr("Import Video"), QString(), this);
    connect(video, &QAction::triggered, this, &MainWindow::importVideo);
    m_ToolsMenu->addAction(video);
    m_ExtraDataActions.append(video);
}

void MainWindow::CreateSettingsMenu()
{
    m_SettingsMenu = menuBar()->addMenu(tr("Settings"));

    m_AxesSettingsAction = MakeAction(tr("Axes Settings"), QStringLiteral("icons/Gear.png"), this);
    connect(m_AxesSettingsAction, &QAction::triggered, this, [this](bool) { axesSettings(); });
    m_SettingsMenu->addAction(m_AxesSettingsAction);

    m_TemplateDatabaseAction = MakeAction(tr("Template Database"), QStringLiteral("icons/Database.png"), this);
    connect(m_TemplateDatabaseAction, &QAction::triggered, this, [this](bool) { showTemplateDBSettings(); });
    m_SettingsMenu->addAction(m_TemplateDatabaseAction);
}

void MainWindow::CreateToolBar()
{
    m_ToolBar = new QToolBar(tr("Graph Options"), this);
    m_ToolBar->setObjectName(QStringLiteral("Graph Options"));
    addToolBar(m_ToolBar);

    m_CutButton = new QPushButton(ResourcePaths::Icon(QStringLiteral("icons/cut.png")), tr("Cut Graph"));
    connect(m_CutButton, &QPushButton::clicked, this, &MainWindow::cutGraph);
    m_ToolBar->addWidget(m_CutButton);

    m_MergeButton = new QPushButton(ResourcePaths::Icon(QStringLiteral("icons/merge.png")), tr("Merge Graph"));
    connect(m_MergeButton, &QPushButton::clicked, this, &MainWindow::mergeCuts);
    m_ToolBar->addWidget(m_MergeButton);

    m_ZoomWidget = new ZoomWidget();
    m_ZoomWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ZoomWidget->setMaximumWidth(400);
    m_ZoomWidget->SetMinimum(1);
    m_ZoomWidget->SetMaximum(500);
    m_ZoomWidget->SetSingleStep(1);
    connect(m_ZoomWidget, &ZoomWidget::ValueChanged, this, &MainWindow::resizeLinePlotWidget);
    m_ToolBar->addWidget(m_ZoomWidget);

    m_OverlayBox = new QCheckBox(tr("Axis Overlay"));
    m_OverlayBox->setChecked(m_LinePlotWidget->GetEnableOverlay());
    connect(m_OverlayBox, &QCheckBox::clicked, m_LinePlotWidget, &CuttableLinePlotWidget::SetEnableOverlay);
    m_ToolBar->addWidget(m_OverlayBox);
}

void MainWindow::UpdateActions()
{
    // Each of these reads, changes or replaces the data, its segments or a
    // tool window: none is offered while work on them runs.
    const bool busy = WorkInProgress::Instance().IsBusy();
    m_OpenAction->setEnabled(!busy);
    const bool withData = m_DataSet != nullptr && !busy;
    const QList<QAction*> dataActions = {
        m_SaveAction,         m_ImportProjectAction,   m_ExportProjectAction, m_CrystalBallAction,    m_PCoordsAction,
        m_ChartleafAction,    m_GeoMapAction,          m_SpaceTimeAction,     m_PathViewAction,       m_RotationAction,
        m_GroundTruithAction, m_AddTemplateAction,     m_MergeLabelsAction,   m_DeadReckWizardAction, m_DataTableAction,
        m_AxesSettingsAction, m_TemplateDatabaseAction};
    for (QAction* action : dataActions)
        action->setEnabled(withData);
    for (QAction* action : m_ExtraDataActions)
        action->setEnabled(withData);
    m_DeriveMenu->setEnabled(withData);
    m_DeriveMenu->menuAction()->setEnabled(withData);
    m_AutomaticCutsMenu->setEnabled(withData);
    m_AutomaticCutsMenu->menuAction()->setEnabled(withData);
}

void MainWindow::UpdateAttributeMenu()
{
    m_AttributesMenu->clear();
    if (!m_DataSet)
        return;
    for (int i = 0; i < m_DataSet->GetAttributeCount(); ++i)
        AddAttributeEntry(m_DataSet->GetAttributeName(i), i);
}

VizAttributeAction* MainWindow::AddAttributeEntry(const QString& name, int index)
{
    auto* action = new VizAttributeAction(name, index, m_AttributesMenu);
    action->setCheckable(true);
    action->setChecked(false);
    connect(action, qOverload<int>(&VizAttributeAction::triggered), m_LinePlotWidget,
            &CuttableLinePlotWidget::TogglePlot);
    connect(action, qOverload<int>(&VizAttributeAction::triggered), this, [this] { GiveStripRoom(); });
    m_AttributesMenu->addAction(action);
    return action;
}

QString MainWindow::DiscardTitle()
{
    return tr("Unsaved Work");
}

QString MainWindow::DiscardText()
{
    return tr("Some work has not been written to a file: segments or labels not exported with \"Export "
              "Project\", or derived attributes not saved with \"Save Data File\". It will be lost. Continue?");
}

QString MainWindow::DiscardResultsText(int results, bool otherWork)
{
    const QString lost = tr("%n search result(s) not accepted into a label will be lost.", nullptr, results);
    return lost + QLatin1Char(' ') + (otherWork ? DiscardText() : tr("Continue?"));
}

bool MainWindow::ConfirmDiscard()
{
    // Results are never written to a project: until accepted into a label
    // they are work no file holds, whatever the flags say.
    const int results = m_CutCollection ? m_CutCollection->GetStateCount(CutSegment::RESULT) : 0;
    const bool otherWork = m_UnsavedSegments || m_UnsavedColumns;
    if (!m_DataSet || (!otherWork && results == 0))
        return true;
    const QString text = results > 0 ? DiscardResultsText(results, otherWork) : DiscardText();
    return ModalSeam::Question(this, DiscardTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool MainWindow::RefusedWhileBusy(const QString& action)
{
    WorkInProgress& work = WorkInProgress::Instance();
    if (!work.IsBusy())
        return false;
    const QString text = WorkInProgress::BusyText(action, work.GetRunning());
    qDebug() << text;
    statusBar()->showMessage(text, 8000);
    ErrorReporter::Show(this, WorkInProgress::BusyTitle(), text);
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing would take the data (and the tool windows) from the work.
    if (RefusedWhileBusy(tr("Exit"))) {
        event->ignore();
        return;
    }
    if (ConfirmDiscard() && ConfirmToolWindowsClose())
        event->accept();
    else
        event->ignore();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    resizeLinePlotWidget();
}

void MainWindow::resizeLinePlotWidget()
{
    if (!m_ZoomWidget)
        return; // still being built
    const float zoom = float(m_ZoomWidget->GetValue());
    m_LinePlotWidget->SetSize(int(zoom * (float(StripViewWidth()) - 5.0f)), StripHeight());
    updateSelection();
    UpdateStripHint();
}

void MainWindow::UpdateStripHint()
{
    if (!m_StripHint)
        return;
    const bool empty = m_DataSet && m_LinePlotWidget->GetPlotCount() == 0;
    m_StripHint->setVisible(empty);
    if (empty)
        m_StripHint->raise();
}

int MainWindow::StripHeight() const
{
    // Panels never get lower than their axes can be read at; the strip then
    // scrolls up and down.
    const int fits = int(float(m_ScrollArea->height()) - 20.0f);
    return std::max(fits, m_LinePlotWidget->MinimumHeightForPanels(m_LinePlotWidget->GetPlotCount()));
}

int MainWindow::StripViewWidth() const
{
    // A strip that scrolls up and down leaves the vertical scroll bar's width.
    int width = m_ScrollArea->width();
    if (StripHeight() > int(float(m_ScrollArea->height()) - 20.0f))
        width -= m_ScrollArea->verticalScrollBar()->sizeHint().width();
    return width;
}

void MainWindow::updateSelection()
{
    QScrollBar* bar = m_ScrollArea->horizontalScrollBar();
    if (bar->maximum() == bar->minimum()) {
        ShowWholeStrip();
        return;
    }
    const int value = bar->value();
    // What is in sight is the viewport's width; a scroll bar that has just
    // appeared is not laid out yet and would say 100.
    const int length = m_ScrollArea->viewport()->width();
    const int stripWidth = m_LinePlotWidget->width();
    if (stripWidth > 0) {
        const float k = float(m_OverviewWidget->width()) / float(stripWidth);
        m_OverviewWidget->SetSelection(int(float(value) * k), int(float(value + length) * k));
    } else {
        m_OverviewWidget->SetSelection(-1, -1);
    }
    m_LinePlotWidget->SetVisibleRange(value, value + length);
}

void MainWindow::sliderRange(int min, int max)
{
    if (min != 0 || max != 0) {
        updateSelection();
        return;
    }
    ShowWholeStrip();
}

void MainWindow::ShowWholeStrip()
{
    // Everything fits the view: no band on the overview, and every tile of
    // the strip is in view (an unset range would paint only the first).
    m_OverviewWidget->SetSelection(-1, -1);
    m_LinePlotWidget->SetVisibleRange(0, m_LinePlotWidget->width());
}

void MainWindow::OpenToolWindow(const QString& entry)
{
    // A window opened again may replace the one whose work runs; a dialog
    // may change what the work reads.
    if (RefusedWhileBusy(entry))
        return;
    // What the status bar said (the cuts of the last automatic run) was
    // about the tool before this one.
    statusBar()->clearMessage();
    // Every menu entry that comes here has its window registered; an entry
    // without one is a fault of this build, not something a user can mend.
    if (!m_ToolWindowRegistry->Contains(entry)) {
        qDebug() << "no tool window is registered for" << entry;
        return;
    }
    ToolWindowContext context;
    context.parent = this;
    context.data = m_DataSet;
    context.cuts = m_CutCollection;
    context.labels = m_LabelCollection;
    context.labelTabs = m_LabeledDataTab;
    context.segmentsChanged = [this] {
        RefreshSegmentViews();
        MarkSegmentsChanged();
    };
    context.columnsChanged = [this] { dataColumnsChanged(); };
    context.columns = m_ColumnWatch;
    ToolWindow made = m_ToolWindowRegistry->Create(entry, context);
    if (!made.window) {
        if (!made.errorText.isEmpty()) {
            qDebug() << made.errorText;
            ErrorReporter::Show(this, made.errorTitle, made.errorText);
        }
        return;
    }
    if (made.modal) {
        // Nothing can replace the data while it runs; it goes right after.
        if (auto* dialog = qobject_cast<QDialog*>(made.window.get()))
            ModalSeam::Exec(dialog);
        return;
    }
    QWidget* window = made.window.release();
    RegisterToolWindow(window);
    // Placed before it shows, so that the window manager keeps it on the
    // screen; checked again once shown, with its real size.
    FitToScreen(window);
    window->show();
    FitToScreen(window);
}

void MainWindow::FitToScreen(QWidget* window) const
{
    // Within the screen's free area with the frame and title bar the window
    // manager adds, on this window's screen.
    WindowFit::Fit(window);
}

void MainWindow::RegisterToolWindow(QWidget* window)
{
    m_ToolWindows.removeAll(QPointer<QWidget>());
    m_ToolWindows.append(QPointer<QWidget>(window));
}

bool MainWindow::ConfirmToolWindowsClose()
{
    for (const QPointer<QWidget>& window : m_ToolWindows) {
        if (!window || window->metaObject()->indexOfMethod("ConfirmClose()") < 0)
            continue;
        bool mayClose = true;
        QMetaObject::invokeMethod(window.data(), "ConfirmClose", Qt::DirectConnection, Q_RETURN_ARG(bool, mayClose));
        if (!mayClose)
            return false;
    }
    return true;
}

void MainWindow::CloseToolWindows()
{
    for (const QPointer<QWidget>& window : m_ToolWindows) {
        if (window) {
            window->setProperty("kelvoraCloseConfirmed", true);
            window->close();
            delete window.data();
        }
    }
    m_ToolWindows.clear();
}
