/*
 * Builds a dialog in three passes: a parameter form, a scrolling column of twelve views of one
 * data set, then the connections between them. A choice in the form runs through Qt signals
 * straight to the views, or through SetBinSize and setAxisType where the window has to store or
 * translate the value. Changes in the data set come in by the callback registered in
 * FollowColumns, which puts the form right before it updates the views. A table of buttons, slots
 * and makers drives the separate scene windows. Views and scene windows borrow one label
 * collection held by value here, so the destructor has to delete them itself.
 */
#include "temporallenswindow.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/typedspinbox.h"
#include "Common/Widgets/windowfit.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/bookmarkscenewidget.h"
#include "TemporalLens/ChronoLenseScene/chronolenswidget.h"
#include "TemporalLens/StackLensScene/stacklenswidget.h"
#include "TemporalLens/Visualizers/Widgets/signallenspixelplot.h"
#include "TemporalLens/Visualizers/Widgets/signallensplot.h"
#include "TemporalLens/Visualizers/Widgets/signallensriverplot.h"
#include "TemporalLens/Visualizers/Widgets/smoothsignallensplot.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomvisualiser.h"
#include "TemporalLens/Visualizers/Widgets/temporalrivervisualiser.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitypixelplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensityriverplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitytwodpixelplot.h"
#include "TemporalLens/Visualizers/nonlinearaxis.h"
#include "TemporalLens/Widgets/focusandcontextwidget.h"
#include "TemporalLens/Widgets/zoomstudywidget.h"
#include "TemporalLens/ZoomScene/zoomscenewidget.h"
#include "TemporalLens/rowfollow.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotzoomwidget.h"
#include "Visualizers/Utilities/Widgets/linearcolormapwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using SceneWindowMaker = SceneStudyWidget* (*)(DataSet*, StudyLabelCollection*, QWidget*);

// Gives the constructors of four different classes one function type, so that a table row can hold
// a plain pointer to them. Window must derive from SceneStudyWidget for the return to convert.
template <class Window>
SceneStudyWidget* MakeSceneWindow(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
{
    return new Window(data, labels, parent);
}

// The scene buttons, in order, each with the window it opens.
struct SceneButton
{
    // Stored untranslated: QT_TRANSLATE_NOOP marks the text for the translation files, and tr()
    // looks it up when the button is made. The context named in the table must stay equal to this
    // class's name, or the lookup finds nothing.
    const char* text;
    // Serves twice: the button's clicked signal is connected to it, and OpenSceneWindow searches
    // the table for it.
    void (TemporalLensWindow::*slot)();
    SceneWindowMaker make;
};

// The row order is the button order. No two rows may share a slot, because OpenSceneWindow stops
// at the first match.
const SceneButton kSceneButtons[] = {
    {QT_TRANSLATE_NOOP("TemporalLensWindow", "Stack Lens"), &TemporalLensWindow::openStackLens,
     &MakeSceneWindow<StackLensWidget>},
    {QT_TRANSLATE_NOOP("TemporalLensWindow", "Chrono Lens"), &TemporalLensWindow::openChronoLens,
     &MakeSceneWindow<ChronoLensWidget>},
    {QT_TRANSLATE_NOOP("TemporalLensWindow", "Zoom Scene"), &TemporalLensWindow::openZoomSceneWindow,
     &MakeSceneWindow<ZoomSceneWidget>},
    {QT_TRANSLATE_NOOP("TemporalLensWindow", "Bookmark Stack"), &TemporalLensWindow::openStackBookmarkWindow,
     &MakeSceneWindow<BookmarkSceneWidget>},
};

} // namespace

// The order of the three calls matters. CreateViews reads the lens width and centring from the
// form's controls, and ConnectForm needs both ends of its connections to exist. Connecting last
// also means that the starting values set on the controls trigger no view.
TemporalLensWindow::TemporalLensWindow(DataSet* data, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(data)
{
    setWindowTitle(tr("Temporal Data Inspector"));
    // Passing the dialog installs the layout on it, which is how CreateForm and CreateViews find
    // it through layout().
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(tr("<h2>Temporal Data Inspector</h2>"), this);
    heading->setTextFormat(Qt::RichText);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    CreateForm();
    CreateViews();
    ConnectForm();
    // Room for the form and a few views; the rest scrolls.
    resize(1000, 760);
}

// Members are destroyed before the QWidget base deletes the remaining children. Left to Qt, the
// views would therefore still be alive when m_Labels is gone. A scene window already destroyed has
// left a null QPointer, and deleting null does nothing.
TemporalLensWindow::~TemporalLensWindow()
{
    // Before the labels go: the views and the scene windows borrow them.
    for (const QPointer<QWidget>& window : m_Windows)
        delete window.data();
    m_Windows.clear();
    // Direct children suffice, since each takes its own descendants along. A recursive list would
    // still hold pointers to widgets freed with their parents.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// Affects what reads m_DataSet later, such as the scene windows opened from now on. The form's
// list and connections are not built again, so a window constructed without a data set keeps its
// controls unconnected.
void TemporalLensWindow::SetDataSet(DataSet* data)
{
    m_DataSet = data;
}

// A QPointer turns null when its window is destroyed, so such entries are skipped. A window that
// is hidden but still exists stays in the result.
QList<QWidget*> TemporalLensWindow::GetOpenedWindows() const
{
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& window : m_Windows) {
        if (window)
            windows.append(window.data());
    }
    return windows;
}

void TemporalLensWindow::CreateForm()
{
    auto* group = new QGroupBox(tr("Parameters"), this);
    group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* form = new QFormLayout(group);

    m_AttributeCombo = new QComboBox(group);
    m_AttributeCombo->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_AttributeCombo->setMaximumWidth(150);
    // Without a data set the list stays empty and its current index is -1, which FollowColumns
    // takes as nothing to follow.
    if (m_DataSet) {
        for (int i = 0; i < m_DataSet->GetAttributeCount(); ++i)
            m_AttributeCombo->addItem(m_DataSet->GetAttributeName(i));
    }
    form->addRow(tr("Data Attribute:"), m_AttributeCombo);

    m_IntensityCombo = new QComboBox(group);
    m_IntensityCombo->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_IntensityCombo->setMaximumWidth(150);
    // Item index = the binning's intensity function.
    m_IntensityCombo->addItems({tr("Maximum"), tr("Minimum"), tr("Average")});
    form->addRow(tr("Intensity Function:"), m_IntensityCombo);

    m_BinSizeSpinBox = new TypedSpinBox(group);
    m_BinSizeSpinBox->setMaximumWidth(60);
    m_BinSizeSpinBox->setRange(1, 500);
    // m_BinSize starts at 1, the low end of the range, so the control and GetBinSize agree from
    // the beginning.
    m_BinSizeSpinBox->setValue(m_BinSize);
    form->addRow(tr("Bin Size (Pixels):"), m_BinSizeSpinBox);

    m_ColorScheme = new LinearColorMapWidget(group);
    m_ColorScheme->setMinimumHeight(10);
    m_ColorScheme->setMaximumWidth(150);
    form->addRow(tr("Color Scheme:"), m_ColorScheme);
    // The pixel views' bins of nothing but missing samples: a colour of
    // their own, named beside the scheme.
    auto* noValue = new QLabel(QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;</span> %2")
                                   .arg(ColorMap::NoValueColor().name(), ColorMap::NoValueName().toHtmlEscaped()),
                               group);
    noValue->setTextFormat(Qt::RichText);
    noValue->setObjectName(QStringLiteral("NoValueSwatch"));
    form->addRow(QString(), noValue);

    m_AxisTypeCombo = new QComboBox(group);
    m_AxisTypeCombo->setMaximumWidth(150);
    m_AxisTypeCombo->addItems({tr("Linear"), tr("Quadratic")});
    form->addRow(tr("Axis Type:"), m_AxisTypeCombo);

    m_LensWidthSpinBox = new TypedSpinBox(group);
    m_LensWidthSpinBox->setMaximumWidth(60);
    // The range has to come before the value: a QSpinBox starts with 0 to 99, so setting 100 first
    // would be cut to 99.
    m_LensWidthSpinBox->setRange(1, 400);
    m_LensWidthSpinBox->setValue(100);
    form->addRow(tr("Lens Width:"), m_LensWidthSpinBox);

    m_CenterLensCheckBox = new QCheckBox(group);
    m_CenterLensCheckBox->setChecked(true);
    form->addRow(tr("Center Lens:"), m_CenterLensCheckBox);

    m_ClearFocusButton = new QPushButton(tr("Clear Focus"), group);
    m_ClearFocusButton->setMaximumWidth(120);
    form->addRow(m_ClearFocusButton);

    layout()->addWidget(group);
}

// A row added as a single widget spans both form columns, so the view gets the full width under
// its caption. A minimumHeight of 0 leaves the view's own minimum alone. The minimum heights make
// the content taller than the scroll area, so it scrolls instead of squeezing the views.
void TemporalLensWindow::AddViewRow(const QString& caption, QWidget* view, int minimumHeight)
{
    if (!caption.isEmpty())
        m_ViewRows->addRow(new QLabel(caption, m_ViewRows->parentWidget()));
    if (minimumHeight > 0)
        view->setMinimumHeight(minimumHeight);
    m_ViewRows->addRow(view);
}

void TemporalLensWindow::CreateViews()
{
    auto* group = new QGroupBox(tr("Visualizations"), this);
    group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* groupLayout = new QVBoxLayout(group);
    m_ViewScrollArea = new QScrollArea(group);
    // Lets the content follow the width of the scroll area; otherwise it would keep its own size
    // and the views would not widen with the window.
    m_ViewScrollArea->setWidgetResizable(true);
    auto* content = new QWidget();
    m_ViewRows = new QFormLayout(content);
    // Each view as wide as the scroll area allows.
    m_ViewRows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    // Read from the controls rather than repeated as constants, so the lens plots start with what
    // the form shows.
    const int lensWidth = m_LensWidthSpinBox->value();
    const bool centred = m_CenterLensCheckBox->isChecked();

    m_LineGraph = new PlotAreaWidget(content);
    m_LineGraph->SetRightPadding(30);
    AddViewRow(tr("Line Graph:"), m_LineGraph, 150);

    m_PixelPlot = new TimeIntensityPixelPlot(&m_Labels, content);
    AddViewRow(tr("Pixel Plot:"), m_PixelPlot, 30);

    m_PixelPlot2D = new TimeIntensityTwoDPixelPlot(&m_Labels, content);
    AddViewRow(tr("2D Pixel Plot:"), m_PixelPlot2D, 90);

    m_RiverPlot = new TimeIntensityRiverPlot(&m_Labels, content);
    AddViewRow(tr("River Plot:"), m_RiverPlot, 150);

    m_SignalLensPlot = new SignalLensPlot(&m_Labels, content);
    AddViewRow(tr("Signal Lens:"), m_SignalLensPlot, 150);

    m_SmoothSignalLensPlot = new SmoothSignalLensPlot(&m_Labels, content);
    AddViewRow(tr("Smooth Signal Lens:"), m_SmoothSignalLensPlot, 150);

    m_PixelLensPlot = new SignalLensPixelPlot(&m_Labels, content);
    AddViewRow(tr("Pixel Lens:"), m_PixelLensPlot, 150);

    m_RiverLensPlot = new SignalLensRiverPlot(&m_Labels, content);
    AddViewRow(tr("River Lens:"), m_RiverLensPlot, 150);

    // The stack zoom grows a row per zoom depth: it scrolls in a box of its
    // own.
    auto* stackZoomArea = new QScrollArea(content);
    stackZoomArea->setWidgetResizable(true);
    m_StackZoom = new StackZoomVisualiser(&m_Labels, Qt::black, stackZoomArea);
    m_StackZoom->setMinimumHeight(150);
    stackZoomArea->setWidget(m_StackZoom);
    AddViewRow(tr("Stack Zoom:"), stackZoomArea, 500);

    m_TemporalRiver = new TemporalRiverVisualiser(content);
    AddViewRow(QString(), m_TemporalRiver, 500);

    m_FocusContext = new FocusAndContextWidget(&m_Labels, content);
    AddViewRow(tr("Focus + Context:"), m_FocusContext, 0);

    m_Zoom = new PlotZoomWidget(&m_Labels, content);
    AddViewRow(tr("Zoom:"), m_Zoom, 0);

    CreateSceneButtons(m_ViewRows);

    // The views take the data set now, once: attribute 0 and the form's
    // lens settings. They are not laid out yet, and each setter and then
    // the first resize would bin every row again: the costly views build
    // their pictures once, when the window shows them at their size.
    for (LabelledBinPlot* view : BinnedPlots())
        view->SetBuildWhenShown(true);
    for (LensPlotWidget* view : LensPlots())
        view->SetBuildWhenShown(true);
    m_TemporalRiver->SetBuildWhenShown(true);
    // With no columns there is no attribute 0 to show, so the views are left without a data set.
    // SetBuildWhenShown has to be in force before these setters, or they would cause the very
    // builds it puts off.
    if (m_DataSet && m_DataSet->GetAttributeCount() > 0) {
        m_LineGraph->SetDataSet(m_DataSet);
        m_LineGraph->ClearAndAddPlot(0);
        for (LabelledBinPlot* view : BinnedPlots()) {
            view->SetDataSet(m_DataSet);
            view->SetDataAttribute(0);
        }
        for (LensPlotWidget* view : LensPlots()) {
            view->SetDataSet(m_DataSet);
            view->SetDataAttribute(0);
            view->SetLensWidth(lensWidth);
            view->SetLensCentered(centred);
        }
        m_StackZoom->SetDataSet(m_DataSet);
        m_StackZoom->SetDataAttribute(0);
        m_TemporalRiver->SetDataSet(m_DataSet);
        m_TemporalRiver->SetDataAttribute(0);
        m_FocusContext->SetDataSet(m_DataSet);
        m_Zoom->SetDataSet(m_DataSet);
    }

    // Handed over once its layout is in place, as QScrollArea expects. The scroll area takes
    // ownership here, which is why the content could be created without a parent.
    m_ViewScrollArea->setWidget(content);
    groupLayout->addWidget(m_ViewScrollArea);
    layout()->addWidget(group);
}

// The layout is already installed on the scrolled content, so parentWidget() is that content and
// the buttons scroll with the views.
void TemporalLensWindow::CreateSceneButtons(QFormLayout* rows)
{
    for (const SceneButton& row : kSceneButtons) {
        auto* button = new QPushButton(tr(row.text), rows->parentWidget());
        connect(button, &QPushButton::clicked, this, row.slot);
        rows->addRow(button);
        m_SceneButtons.append(button);
    }
}

void TemporalLensWindow::ConnectForm()
{
    // Without a data set there is nothing the views could show.
    if (!m_DataSet || m_DataSet->GetAttributeCount() == 0)
        return;
    // QComboBox emits activated when the user picks an item, not when code calls setCurrentIndex.
    // Code that changes the attribute must therefore update the views itself, as ShowColumns does
    // through ShowAttribute.
    const auto activated = QOverload<int>::of(&QComboBox::activated);
    connect(m_AttributeCombo, activated, m_LineGraph, &PlotAreaWidget::ClearAndAddPlot);
    for (LabelledBinPlot* view : BinnedPlots())
        connect(m_AttributeCombo, activated, view, &LabelledBinPlot::SetDataAttribute);
    for (LensPlotWidget* view : LensPlots()) {
        connect(m_AttributeCombo, activated, view, &LensPlotWidget::SetDataAttribute);
        // Unlike activated, valueChanged also fires when code sets the spin box. The check box
        // below uses clicked, which setChecked does not emit.
        connect(m_LensWidthSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), view, &LensPlotWidget::SetLensWidth);
        connect(m_CenterLensCheckBox, &QCheckBox::clicked, view, &LensPlotWidget::SetLensCentered);
        connect(m_ClearFocusButton, &QPushButton::clicked, view, &LensPlotWidget::ClearZoom);
    }
    connect(m_AttributeCombo, activated, m_StackZoom, &StackZoomVisualiser::SetDataAttribute);
    connect(m_AttributeCombo, activated, m_TemporalRiver, &TemporalRiverVisualiser::SetDataAttribute);
    connect(m_AttributeCombo, activated, m_FocusContext, &FocusAndContextWidget::SetDataAttribute);
    PlotZoomWidget* zoom = m_Zoom;
    // ShowAttribute is a static function that takes the zoom view as an argument, so a lambda has
    // to supply it.
    connect(m_AttributeCombo, activated, this,
            [zoom](int attribute) { ZoomStudyWidget::ShowAttribute(zoom, attribute); });
    connect(m_ClearFocusButton, &QPushButton::clicked, m_StackZoom, &StackZoomVisualiser::ClearZoom);

    connect(m_IntensityCombo, activated, m_PixelPlot,
            QOverload<int>::of(&TimeIntensityPixelPlot::SetIntensityFunction));
    connect(m_IntensityCombo, activated, m_PixelPlot2D,
            QOverload<int>::of(&TimeIntensityTwoDPixelPlot::SetIntensityFunction));
    for (LensRegionWidget* view : BinnedLensPlots())
        connect(m_IntensityCombo, activated, view, QOverload<int>::of(&LensRegionWidget::SetIntensityFunction));

    // Goes through the window instead of directly to the views, so that m_BinSize keeps the value
    // for GetBinSize.
    connect(m_BinSizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &TemporalLensWindow::SetBinSize);
    connect(m_AxisTypeCombo, activated, this, &TemporalLensWindow::setAxisType);
}

// Takes effect once: a second call finds m_Follower set and returns. Call it before scene windows
// are opened, because they receive m_Watch at the moment they open.
void TemporalLensWindow::FollowColumns(ColumnWatch* watch)
{
    if (!watch || m_Follower || !m_DataSet || m_AttributeCombo->currentIndex() < 0)
        return;
    m_Watch = watch;
    m_Follower = watch->Follow(this, m_DataSet, {m_AttributeCombo->currentIndex()},
                               [this](const QVector<int>& now, const DataChanges& changes) {
                                   // The combo box must hold the new index first, since FollowData
                                   // reads the attribute from it.
                                   ShowColumns(now);
                                   if (RowFollow::Redraws(changes, now))
                                       FollowData(changes);
                               });
    // Tells the follower which column to track after the user picks another one. The follower is
    // the context object, so the connection ends with it. ShowColumns does not come back through
    // here, as setting the index in code emits no activated.
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), m_Follower,
            [this](int attribute) { m_Follower->SetColumns({attribute}); });
}

// For example, if column 2 is chosen and a column is inserted before it, `now` holds 3: the list
// is refilled, item 3 becomes current and, as 3 differs from 2, the views switch to attribute 3.
// An empty `now` gives -1, which clears the selection and leaves the views as they are. The old
// index must be read before clear() resets it.
void TemporalLensWindow::ShowColumns(const QVector<int>& now)
{
    const int before = m_AttributeCombo->currentIndex();
    const int chosen = now.value(0, -1);
    {
        // Refilling would otherwise emit index changes for passing states, such as item 0 becoming
        // current when it is added to the empty list. The block ends the silence before the views
        // are told.
        const QSignalBlocker quiet(m_AttributeCombo);
        m_AttributeCombo->clear();
        for (int i = 0; i < m_DataSet->GetAttributeCount(); ++i)
            m_AttributeCombo->addItem(m_DataSet->GetAttributeName(i));
        m_AttributeCombo->setCurrentIndex(chosen);
    }
    if (chosen >= 0 && chosen != before)
        ShowAttribute(chosen);
}

void TemporalLensWindow::FollowData(const DataChanges& changes)
{
    if (!m_DataSet)
        return;
    // The labels' sections first: the views draw them.
    m_Labels.FollowRows(changes);
    const int attribute = m_AttributeCombo->currentIndex();
    // The line graph is plotted afresh instead of being given the changes. With no current
    // attribute it is left alone, while the other views still receive the changes.
    if (attribute >= 0)
        m_LineGraph->ClearAndAddPlot(attribute);
    for (LabelledBinPlot* view : BinnedPlots())
        view->FollowData(changes);
    for (LensPlotWidget* view : LensPlots())
        view->FollowData(changes);
    m_StackZoom->FollowData(changes);
    m_TemporalRiver->FollowData(changes);
    m_FocusContext->FollowData(changes);
    ZoomStudyWidget::FollowData(m_Zoom, attribute, changes);
}

// Reaches the same views that ConnectForm ties to the attribute list. A view added to one has to
// be added to the other, and to FollowData as well.
void TemporalLensWindow::ShowAttribute(int attribute)
{
    m_LineGraph->ClearAndAddPlot(attribute);
    for (LabelledBinPlot* view : BinnedPlots())
        view->SetDataAttribute(attribute);
    for (LensPlotWidget* view : LensPlots())
        view->SetDataAttribute(attribute);
    m_StackZoom->SetDataAttribute(attribute);
    m_TemporalRiver->SetDataAttribute(attribute);
    m_FocusContext->SetDataAttribute(attribute);
    ZoomStudyWidget::ShowAttribute(m_Zoom, attribute);
}

// The size is stored even without a data set. A direct call does not move the spin box.
void TemporalLensWindow::SetBinSize(int size)
{
    m_BinSize = size;
    if (!m_DataSet)
        return;
    // The element type is spelled out because the three pointers have different classes and no
    // common type could be deduced from them.
    for (LabelledBinPlot* view : std::initializer_list<LabelledBinPlot*>{m_RiverPlot, m_PixelPlot, m_PixelPlot2D})
        view->SetBinSize(size);
    for (LensRegionWidget* view : BinnedLensPlots())
        view->SetBinSize(size);
}

void TemporalLensWindow::setAxisType()
{
    // Translates the list position: item 0 gives Linear, and item 1, shown as "Quadratic", gives
    // Slitted.
    const auto type = m_AxisTypeCombo->currentIndex() != 0 ? NonLinearAxis::Slitted : NonLinearAxis::Linear;
    if (!m_DataSet)
        return;
    for (LensPlotWidget* view : LensPlots())
        view->SetAxisType(type);
}

// The list is built from the members on each call, so it holds null pointers until CreateViews has
// made the plots.
QList<LensPlotWidget*> TemporalLensWindow::LensPlots() const
{
    return {m_SignalLensPlot, m_PixelLensPlot, m_RiverLensPlot, m_SmoothSignalLensPlot};
}

QList<LabelledBinPlot*> TemporalLensWindow::BinnedPlots() const
{
    return {m_PixelPlot, m_PixelPlot2D, m_RiverPlot};
}

// Both plots are in LensPlots too, under a different base type: lens width and axis type reach
// them through that list, bin size and intensity function through this one.
QList<LensRegionWidget*> TemporalLensWindow::BinnedLensPlots() const
{
    return {m_PixelLensPlot, m_RiverLensPlot};
}

// Finds the table row by its slot and opens a new window on each call, so repeated clicks give
// several windows side by side. A slot without a row, or a window without a data set, opens
// nothing.
void TemporalLensWindow::OpenSceneWindow(Slot slot)
{
    for (const SceneButton& row : kSceneButtons) {
        if (row.slot != slot)
            continue;
        if (!m_DataSet)
            return;
        SceneStudyWidget* window = row.make(m_DataSet, &m_Labels, this);
        window->FollowColumns(m_Watch);
        // Drops the entries of windows destroyed since the last opening, which compare equal to a
        // null QPointer, so the list does not grow with dead entries.
        m_Windows.removeAll(QPointer<QWidget>());
        m_Windows.append(window);
        // As from the launcher: the size the window asks for, inside the
        // screen's free area.
        WindowFit::Fit(window);
        window->show();
        return;
    }
}

// Like the three slots below, passes its own address as the search key. A new scene needs a slot
// of this form and a row in kSceneButtons that names it; the button then follows from the table.
void TemporalLensWindow::openStackLens()
{
    OpenSceneWindow(&TemporalLensWindow::openStackLens);
}

void TemporalLensWindow::openChronoLens()
{
    OpenSceneWindow(&TemporalLensWindow::openChronoLens);
}

void TemporalLensWindow::openZoomSceneWindow()
{
    OpenSceneWindow(&TemporalLensWindow::openZoomSceneWindow);
}

void TemporalLensWindow::openStackBookmarkWindow()
{
    OpenSceneWindow(&TemporalLensWindow::openStackBookmarkWindow);
}
