/*
 * Offers a column of buttons, each opening one kind of study window on the same data set and the
 * same labels. One table drives it: the constructor makes a button per row and connects it to the
 * row's slot, and that slot passes its own address to OpenWindow, which finds the row again and
 * builds the window. The launcher owns the labels and tracks the windows through QPointers, so
 * windows may vanish on their own, but the ones left must be deleted before the labels.
 */
#include "temporallensuserwindow.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/windowfit.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/bookmarkscenewidget.h"
#include "TemporalLens/ChronoLenseScene/chronolenswidget.h"
#include "TemporalLens/StackLensScene/stacklenswidget.h"
#include "TemporalLens/Widgets/binnedstudywidgets.h"
#include "TemporalLens/Widgets/focuscontextstudywidget.h"
#include "TemporalLens/Widgets/lensbinstudywidgets.h"
#include "TemporalLens/Widgets/linegraphstudywidget.h"
#include "TemporalLens/Widgets/signallensstudywidget.h"
#include "TemporalLens/Widgets/stackzoomstudywidget.h"
#include "TemporalLens/Widgets/zoomstudywidget.h"
#include "TemporalLens/ZoomScene/zoomscenewidget.h"
#include "TemporalLens/studylabelinstance.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

using LensWindowMaker = BaseUserWidget* (*)(DataSet*, StudyLabelCollection*, QWidget*);

// A constructor has no address to store in a table, so each row takes an instance of this function
// instead. Window must derive from BaseUserWidget and accept these three arguments.
template <class Window>
BaseUserWidget* MakeLensWindow(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
{
    return new Window(data, labels, parent);
}

// The button column, in order, each with the window it opens.
// Study windows are top-level windows resized as given; scene windows
// (size left empty) are the launcher's children at the size they make.
struct LensButton
{
    const char* text;
    // Also the key by which OpenWindow finds the row, so a slot may stand in only one row. The
    // text could not serve: two rows are called "Zoom Plot".
    void (TemporalLensUserWindow::*slot)();
    LensWindowMaker make;
    // Left as QSize() it is invalid, and that is how OpenWindow tells scene windows from study
    // windows.
    QSize size;
};

using LensLauncher = TemporalLensUserWindow;
// The order here is the order of the buttons. The texts are only marked for translation; the
// constructor translates them with tr, whose context is the class name given in each row. A new
// row needs a slot of its own that passes its own address.
const LensButton kLensButtons[] = {
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "Line Graph"), &LensLauncher::openLineGraphWidget,
     &MakeLensWindow<LineGraphStudyWidget>, QSize(900, 500)},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "Pixel Plot"), &LensLauncher::openPixelPlotWidget,
     &MakeLensWindow<PixelPlotStudyWidget>, QSize(900, 200)},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "2D Pixel Plot"), &LensLauncher::openPixelPlot2DWidget,
     &MakeLensWindow<PixelPlot2DStudyWidget>, QSize(900, 200)},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "River Plot"), &LensLauncher::openRiverPlotWidget,
     &MakeLensWindow<RiverPlotStudyWidget>, QSize(900, 200)},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "Signal Lens Plot"), &LensLauncher::openSignalLensWidget,
     &MakeLensWindow<SignalLensStudyWidget>, QSize(900, 200)},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "Smooth Signal Lens Plot"), &LensLauncher::openSmoothSignalLensWidget,
     &MakeLensWindow<SmoothSignalLensStudyWidget>, QSize(900, 200)},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "Pixel Lens Plot"), &LensLauncher::openPixelLensWidget,
     &MakeLensWindow<PixelLensStudyWidget>, QSize(900, 200)},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "River Lens Plot"), &LensLauncher::openRiverLensWidget,
     &MakeLensWindow<RiverLensStudyWidget>, QSize(900, 200)},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "Stack Zoom Plot"), &LensLauncher::openStackZoomWidget,
     &MakeLensWindow<StackZoomStudyWidget>, QSize(900, 200)},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "Focus & Context Plot"), &LensLauncher::openFocusContextWidget,
     &MakeLensWindow<FocusContextStudyWidget>, QSize(900, 200)},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "Zoom Plot"), &LensLauncher::openZoomWidget,
     &MakeLensWindow<ZoomStudyWidget>, QSize(900, 200)},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "Stack Lens Plot"), &LensLauncher::openStackLensWidget,
     &MakeLensWindow<StackLensWidget>, QSize()},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "Chrono Lens Plot"), &LensLauncher::openChronoLensWidget,
     &MakeLensWindow<ChronoLensWidget>, QSize()},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "Zoom Plot"), &LensLauncher::openZoomSceneWidget,
     &MakeLensWindow<ZoomSceneWidget>, QSize()},
    {QT_TRANSLATE_NOOP("TemporalLensUserWindow", "Bookmark Plot"), &LensLauncher::openBookmarkWidget,
     &MakeLensWindow<BookmarkSceneWidget>, QSize()},
};

} // namespace

TemporalLensUserWindow::TemporalLensUserWindow(DataSet* data, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(data)
{
    const QList<QPair<QColor, QString>> labels = {{Qt::black, QStringLiteral("label1")},
                                                  {Qt::green, QStringLiteral("label2")},
                                                  {Qt::red, QStringLiteral("label3")}};
    for (const QPair<QColor, QString>& label : labels) {
        // The collection gets a plain pointer while the vector keeps ownership. The pointer stays
        // good as the vector grows, because only the unique_ptr moves, not the label.
        m_LabelInstances.push_back(std::make_unique<StudyLabelInstance>(label.first, label.second));
        m_Labels.AddLabel(m_LabelInstances.back().get());
    }
    setWindowTitle(tr("Temporal Lens Study"));
    setMinimumWidth(210);

    auto* layout = new QVBoxLayout(this);
    for (const LensButton& row : kLensButtons) {
        // "&" would underline the next letter as a shortcut: shown as written.
        auto* button = new QPushButton(tr(row.text).replace(QLatin1Char('&'), QStringLiteral("&&")), this);
        button->setMaximumWidth(200);
        connect(button, &QPushButton::clicked, this, row.slot);
        layout->addWidget(button);
        // Kept in table order, so a button's index here is its row's index.
        m_Buttons.append(button);
    }
}

// Members are destroyed before the QWidget base deletes its children, so child windows left to Qt
// would outlive the labels they use; top-level windows have no parent to delete them at all.
// Deleting the null pointer of a window already gone does nothing.
TemporalLensUserWindow::~TemporalLensUserWindow()
{
    // Before the labels go: every window borrows them.
    for (const QPointer<QWidget>& window : m_Windows)
        delete window.data();
    m_Windows.clear();
}

// Lists the windows that still exist, in the order they were opened. One that was closed without
// being deleted is listed too.
QList<QWidget*> TemporalLensUserWindow::GetOpenedWindows() const
{
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& window : m_Windows) {
        if (window)
            windows.append(window.data());
    }
    return windows;
}

void TemporalLensUserWindow::FollowColumns(ColumnWatch* watch)
{
    // A null watch is ignored, and so is any further one while the first is set, which keeps the
    // labels from following the same change twice.
    if (!watch || m_Watch)
        return;
    // Only OpenWindow passes the watch on, so windows opened before this call do not receive it
    // from here.
    m_Watch = watch;
    connect(watch, &ColumnWatch::DataChanged, this, [this](const DataSet* data, const DataChanges& changes) {
        // The signal may concern another data set; the labels move only for changes to the
        // launcher's own, compared by address.
        if (data && data == m_DataSet)
            m_Labels.FollowRows(changes);
    });
}

// Builds, registers and shows the window of the row whose slot matches. Every call makes a new
// one, so several windows of the same kind can be open together.
void TemporalLensUserWindow::OpenWindow(Slot slot)
{
    for (const LensButton& row : kLensButtons) {
        if (row.slot != slot)
            continue;
        // With no data set a click does nothing.
        if (!m_DataSet)
            return;
        const bool topLevel = row.size.isValid();
        // All windows get the address of the same label collection, so they work on one shared set
        // of labels.
        BaseUserWidget* window = row.make(m_DataSet, &m_Labels, topLevel ? nullptr : this);
        window->FollowColumns(m_Watch);
        if (topLevel) {
            // Owned here, and no reason to keep the program running once
            // the main window has closed.
            window->setAttribute(Qt::WA_QuitOnClose, false);
            // Has to come before the fit below, because a later resize would override it.
            window->resize(row.size);
        }
        // Drops the entries whose windows have been deleted, as they compare equal to a null
        // QPointer. With three windows opened and two of them gone, the list shrinks to one before
        // the new window is added.
        m_Windows.removeAll(QPointer<QWidget>());
        m_Windows.append(window);
        // On a small screen the window's controls stay in sight.
        WindowFit::Fit(window);
        window->show();
        return;
    }
}

// This slot and those after it name themselves as the key, since a button's click does not say
// which row it belongs to. A copy that keeps the old address would open the other slot's window.
void TemporalLensUserWindow::openLineGraphWidget()
{
    OpenWindow(&LensLauncher::openLineGraphWidget);
}
void TemporalLensUserWindow::openPixelPlotWidget()
{
    OpenWindow(&LensLauncher::openPixelPlotWidget);
}
void TemporalLensUserWindow::openPixelPlot2DWidget()
{
    OpenWindow(&LensLauncher::openPixelPlot2DWidget);
}
void TemporalLensUserWindow::openRiverPlotWidget()
{
    OpenWindow(&LensLauncher::openRiverPlotWidget);
}
void TemporalLensUserWindow::openSignalLensWidget()
{
    OpenWindow(&LensLauncher::openSignalLensWidget);
}
void TemporalLensUserWindow::openSmoothSignalLensWidget()
{
    OpenWindow(&LensLauncher::openSmoothSignalLensWidget);
}
void TemporalLensUserWindow::openPixelLensWidget()
{
    OpenWindow(&LensLauncher::openPixelLensWidget);
}
void TemporalLensUserWindow::openRiverLensWidget()
{
    OpenWindow(&LensLauncher::openRiverLensWidget);
}
void TemporalLensUserWindow::openStackZoomWidget()
{
    OpenWindow(&LensLauncher::openStackZoomWidget);
}
void TemporalLensUserWindow::openFocusContextWidget()
{
    OpenWindow(&LensLauncher::openFocusContextWidget);
}
// Serves the first "Zoom Plot" button, whose window is top-level at 900 x 200.
void TemporalLensUserWindow::openZoomWidget()
{
    OpenWindow(&LensLauncher::openZoomWidget);
}
// This row and those of the three slots below have no size, so their windows become children of
// the launcher.
void TemporalLensUserWindow::openStackLensWidget()
{
    OpenWindow(&LensLauncher::openStackLensWidget);
}
void TemporalLensUserWindow::openChronoLensWidget()
{
    OpenWindow(&LensLauncher::openChronoLensWidget);
}
// Serves the second "Zoom Plot" button, which opens the graphics scene rather than the plain study
// window.
void TemporalLensUserWindow::openZoomSceneWidget()
{
    OpenWindow(&LensLauncher::openZoomSceneWidget);
}
void TemporalLensUserWindow::openBookmarkWidget()
{
    OpenWindow(&LensLauncher::openBookmarkWidget);
}
