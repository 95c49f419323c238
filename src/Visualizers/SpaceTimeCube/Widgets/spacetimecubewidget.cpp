/*
 * Builds the window with the dead-reckoning form and the controls of the cube view, and turns the
 * form's values into the track the view shows. The controls are connected straight to the view's
 * slots; only Compute comes back here, to computePath. The built track belongs to m_Track and the
 * view holds a plain pointer to it, so each path that drops the track first gives the view null.
 */
#include "Visualizers/SpaceTimeCube/Widgets/spacetimecubewidget.h"

#include "Common/Widgets/progressdialogreporter.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drtrackbuilder.h"
#include "DataHandler/trackpath.h"
#include "Visualizers/SpaceTimeCube/Widgets/trackpathspacetimecubegl.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

// The cut collection is accepted but not used. The data set is only pointed to, so it has to
// outlive this window.
SpaceTimeCubeWidget::SpaceTimeCubeWidget(CutCollection*, DataSet* dataSet, int headingAttr, int speedAttr)
    : QMainWindow(nullptr)
    , m_DataSet(dataSet)
    , m_HeadingAttr(headingAttr)
    , m_SpeedAttr(speedAttr)
{
    setWindowTitle(tr("Space Time Cube"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);

    auto* parameters = new QGroupBox(tr("Path Parameters"), central);
    parameters->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* form = new QFormLayout(parameters);
    m_Form = DRTrackParameterForm::AddRows(form, parameters);
    connect(m_Form.compute, &QPushButton::clicked, this, &SpaceTimeCubeWidget::computePath);
    m_Form.Propose(dataSet, speedAttr);
    box->addWidget(parameters);

    // The cube: a window of its own, made before the controls that drive it.
    m_CubeView = new TrackPathSpaceTimeCubeGL(nullptr);
    // Its own window beside the controls: named apart from them.
    m_CubeView->setWindowTitle(tr("Space Time Cube - View"));
    m_CubeView->setMinimumSize(600, 600);
    m_CubeView->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);

    auto* visual = new QGroupBox(tr("Visualisation Parameters"), central);
    visual->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* visualForm = new QFormLayout(visual);
    m_Zoom = new ZoomWidget(visual);
    m_Zoom->setMaximumWidth(300);
    m_Zoom->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Zoom->SetMinimum(5);
    m_Zoom->SetMaximum(30);
    m_Zoom->SetSingleStep(1);
    // The slider takes the map's zoom before ValueChanged is connected, so this first value is not
    // sent back to the map as a zoom change.
    m_Zoom->GetSlider()->setValue(m_CubeView->GetZoom());
    connect(m_Zoom, &ZoomWidget::ValueChanged, m_CubeView, &TrackPathSpaceTimeCubeGL::SetZoom);
    visualForm->addRow(m_Zoom);
    auto* reskew = new QPushButton(tr("Reskew Map"), visual);
    connect(reskew, &QPushButton::clicked, m_CubeView, &TrackPathSpaceTimeCubeGL::ReskewMap);
    visualForm->addRow(reskew);
    auto* reset = new QPushButton(tr("Reset View"), visual);
    connect(reset, &QPushButton::clicked, m_CubeView, &TrackPathSpaceTimeCubeGL::ResetViewPort);
    visualForm->addRow(reset);
    auto* playRow = new QHBoxLayout();
    const struct
    {
        const char* text;
        void (TrackPathSpaceTimeCubeGL::*slot)();
    } buttons[] = {{"Play", &TrackPathSpaceTimeCubeGL::PlayPath},
                   {"Pause", &TrackPathSpaceTimeCubeGL::PausePlayPath},
                   {"Stop", &TrackPathSpaceTimeCubeGL::StopPlayPath}};
    // Each b.slot is a pointer to a member of the view, so a click goes to the view without a slot
    // in this class.
    for (const auto& b : buttons) {
        auto* button = new QPushButton(tr(b.text), visual);
        connect(button, &QPushButton::clicked, m_CubeView, b.slot);
        playRow->addWidget(button);
    }
    visualForm->addRow(playRow);
    box->addWidget(visual);

    setCentralWidget(central);
    m_CubeView->show();
}

// The view was made without a parent, so Qt does not delete it with this window. This body runs
// before the members are destroyed, so m_Track is still alive while the view goes.
SpaceTimeCubeWidget::~SpaceTimeCubeWidget()
{
    // The cube borrows the track: it goes first.
    delete m_CubeView;
}

void SpaceTimeCubeWidget::closeEvent(QCloseEvent* event)
{
    // With no parent link between the two windows, closing this one would leave the view on the
    // screen.
    if (m_CubeView)
        m_CubeView->close();
    QMainWindow::closeEvent(event);
}

// Returns the first button below this window whose caption equals text exactly, or null. Captions
// went through tr, so the caller has to pass the translated text. The view is not a child and is
// not searched.
QPushButton* SpaceTimeCubeWidget::GetButton(const QString& text) const
{
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

QStringList* SpaceTimeCubeWidget::MakeTimeLabels(int startIndex, int rows, ProgressReporter* progress)
{
    return DRTrackBuilder::MakeTimeLabels(startIndex, rows, progress);
}

void SpaceTimeCubeWidget::FollowData(int headingAttr, int speedAttr, const DataChanges& changes)
{
    // The new indices come first: the ChangesData test below uses them, and computePath reads them
    // from the members.
    SetColumns(headingAttr, speedAttr);
    m_Form.FollowRows(m_DataSet, changes);
    if (!m_Track || !changes.ChangesData({headingAttr, speedAttr}))
        return;
    // The track was integrated from rows or values that no longer hold: it
    // goes, and a new one is built where the form allows.
    m_CubeView->SetPath(nullptr);
    // computePath drops the track as well, but only once the start position could be read.
    // Dropping it here makes sure an outdated track does not stay when that fails.
    m_Track.reset();
    computePath();
}

// An unreadable start position returns early and leaves the present track on show. Past that point
// the old track is gone, so a build that yields nothing leaves the cube without one.
void SpaceTimeCubeWidget::computePath()
{
    double latitude = 0.0;
    double longitude = 0.0;
    if (!m_Form.ReadStart(this, &latitude, &longitude))
        return;

    m_CubeView->SetPath(nullptr);
    m_Track.reset();

    // A large track takes seconds: the computation and the labels run under
    // a dialog that can stop them (no track is then shown).
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    std::unique_ptr<ProgressDialogReporter> progress;
    // Only the rows from the start index on count. With 1200000 rows a start at 200000 leaves
    // 1000000 and shows the dialog; a start at 300000 leaves 900000, and progress stays null.
    if (rows - m_Form.startIndex->value() >= kCubeProgressRowCount)
        progress = std::make_unique<ProgressDialogReporter>(
            this, ProgressDialogReporter::Options{tr("Space Time Cube"), tr("Cancel")});
    std::unique_ptr<TrackPath> track =
        m_Form.BuildTrack(this, m_DataSet, m_HeadingAttr, m_SpeedAttr, latitude, longitude, progress.get());
    // The reporter ends here, before the result is tested, so it is gone on the failure path too.
    progress.reset();
    if (!track)
        return;
    m_Track = std::move(track);
    m_CubeView->SetPath(m_Track.get());
}

void SpaceTimeCubeWidget::resizeSlippyMap() {}
