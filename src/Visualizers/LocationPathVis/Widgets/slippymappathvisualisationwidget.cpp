/*
 * Builds a dead-reckoned track from a heading and a speed column and shows it on a flat map and,
 * on request, in a tilted GL window. Both computePath and FollowData go through BuildPath, which
 * reads the form, replaces m_Track and hands the raw pointer to the open views. The widget owns
 * the track and the views only borrow it, so they are given null before m_Track is reset. Zoom
 * runs two ways: the zoom widget drives the map through resizeSlippyMap, and fitTrack writes the
 * map's zoom back.
 */
#include "Visualizers/LocationPathVis/Widgets/slippymappathvisualisationwidget.h"

#include "Common/Widgets/windowfit.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/trackpath.h"
#include "Visualizers/LocationPathVis/Widgets/drtrackparameterform.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "Visualizers/LocationPathVis/Widgets/qglslippymapwidget.h"
#include "Visualizers/LocationPathVis/slippymap.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

SlippyMapPathVisualisationWidget::SlippyMapPathVisualisationWidget(CutCollection*, DataSet* dataSet, int headingAttr,
                                                                   int speedAttr, QWidget* parent)
    : QMainWindow(parent)
    , m_DataSet(dataSet)
    , m_HeadingAttr(headingAttr)
    , m_SpeedAttr(speedAttr)
{
    setWindowTitle(tr("Path Visualisation - Behavior Geo-Map"));
    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);

    auto* parameters = new QGroupBox(tr("Parameters"), central);
    auto* form = new QFormLayout(parameters);
    m_Form = DRTrackParameterForm::AddRows(form, parameters);
    connect(m_Form.compute, &QPushButton::clicked, this, &SlippyMapPathVisualisationWidget::computePath);
    m_Form.Propose(dataSet, speedAttr);
    box->addWidget(parameters);

    auto* pathBox = new QGroupBox(tr("Path"), central);
    auto* pathForm = new QFormLayout(pathBox);
    m_Zoom = new ZoomWidget(pathBox);
    m_Zoom->setMaximumWidth(300);
    m_Zoom->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Zoom->SetMinimum(5);
    m_Zoom->SetMaximum(30);
    m_Zoom->SetSingleStep(1);
    connect(m_Zoom, &ZoomWidget::ValueChanged, this, &SlippyMapPathVisualisationWidget::resizeSlippyMap);
    m_TiltedButton = new QPushButton(tr("Tilted Map"), pathBox);
    m_TiltedButton->setToolTip(tr("The tiles around this map's centre on a tilted plane (OpenGL)"));
    connect(m_TiltedButton, &QPushButton::clicked, this, &SlippyMapPathVisualisationWidget::showTiltedMap);
    auto* zoomRow = new QHBoxLayout();
    zoomRow->addWidget(m_Zoom);
    zoomRow->addStretch(1);
    zoomRow->addWidget(m_TiltedButton);
    pathForm->addRow(zoomRow);
    // resizeSlippyMap, connected above, dereferences m_MapView, so the view has to exist before
    // the slider gets its first value below.
    m_MapView = new SlippyMapPathVis(pathBox);
    m_MapView->setMinimumHeight(350);
    pathForm->addRow(m_MapView);
    m_Zoom->GetSlider()->setValue(m_MapView->GetZoom());
    box->addWidget(pathBox);

    setCentralWidget(central);
    // Room for the form and the track on a small screen (1100 x 800).
    resize(720, 700);
}

void SlippyMapPathVisualisationWidget::fitTrack()
{
    // When nothing could be fitted, the zoom widget keeps its value, since the map's zoom was not
    // set by a fit.
    if (m_MapView->FitPaths())
        m_Zoom->ShowValue(m_MapView->GetZoom());
}

// m_Track is destroyed after this body but before the QObject base deletes the child widgets, so
// without these calls the views would briefly hold a dangling pointer.
SlippyMapPathVisualisationWidget::~SlippyMapPathVisualisationWidget()
{
    // The view borrows the track: take it off before the track goes.
    if (m_MapView)
        m_MapView->SetPath(nullptr);
    if (m_TiltedMap)
        m_TiltedMap->SetPath(nullptr);
}

void SlippyMapPathVisualisationWidget::showTiltedMap()
{
    // An open window is reused. Once closed it deletes itself, the QPointer turns null and the
    // next click builds a fresh one.
    if (!m_TiltedMap) {
        // A child window: it closes with this one.
        m_TiltedMap = new QGLSlippyMap(this);
        // A widget with a parent is embedded in it by default; this flag makes it a window of its
        // own while the parent still owns it.
        m_TiltedMap->setWindowFlag(Qt::Window);
        m_TiltedMap->setAttribute(Qt::WA_DeleteOnClose);
        m_TiltedMap->setWindowTitle(tr("Tilted Map"));
        m_TiltedMap->resize(600, 450);
        // Beside a 720 x 700 window on an 800-pixel screen it would open
        // partly below the screen's edge.
        WindowFit::Fit(m_TiltedMap);
    }
    // Over a track the view fits it at its own size; without one it shows
    // the tiles around this map's centre.
    m_TiltedMap->SetPath(m_Track.get());
    if (!m_TiltedMap->FitPath()) {
        // The setters only store zoom and centre; invalidate then works out the tiles for them, so
        // it comes last.
        SlippyMap* source = m_MapView->GetMap();
        SlippyMap* map = m_TiltedMap->GetMap();
        map->SetZoom(source->GetZoom());
        map->SetCentre(source->GetLatitude(), source->GetLongitude());
        map->invalidate();
    }
    m_TiltedMap->show();
    m_TiltedMap->raise();
}

void SlippyMapPathVisualisationWidget::FollowData(int headingAttr, int speedAttr, const DataChanges& changes)
{
    // The new indices go in first because BuildPath reads them from the members.
    SetColumns(headingAttr, speedAttr);
    m_Form.FollowRows(m_DataSet, changes);
    if (!m_Track || !changes.ChangesData({headingAttr, speedAttr}))
        return;
    // The track was integrated from rows or values that no longer hold: it
    // goes, and a new one is built where the form allows (where the user
    // looks stays).
    m_MapView->SetPath(nullptr);
    if (m_TiltedMap)
        m_TiltedMap->SetPath(nullptr);
    m_Track.reset();
    // The old track is already gone here, so if the form's start or the computation is refused,
    // the map stays without one. False keeps the flat map's view; an open tilted window is fitted
    // again all the same.
    BuildPath(false);
    m_MapView->update();
}

void SlippyMapPathVisualisationWidget::computePath()
{
    BuildPath(true);
}

void SlippyMapPathVisualisationWidget::BuildPath(bool fit)
{
    double latitude = 0.0;
    double longitude = 0.0;
    // Runs before anything is dropped, so a refused start position leaves the present track on the
    // map.
    if (!m_Form.ReadStart(this, &latitude, &longitude))
        return;

    // Both views let go of the old track before reset frees it.
    m_MapView->SetPath(nullptr);
    if (m_TiltedMap)
        m_TiltedMap->SetPath(nullptr);
    m_Track.reset();

    std::unique_ptr<TrackPath> track =
        m_Form.BuildTrack(this, m_DataSet, m_HeadingAttr, m_SpeedAttr, latitude, longitude);
    if (!track)
        return;
    m_Track = std::move(track);
    m_MapView->SetPath(m_Track.get());
    if (fit)
        fitTrack();
    m_MapView->update();
    if (m_TiltedMap) {
        m_TiltedMap->SetPath(m_Track.get());
        m_TiltedMap->FitPath();
    }
}

void SlippyMapPathVisualisationWidget::resizeSlippyMap()
{
    m_MapView->SetZoom(m_Zoom->GetValue());
}
