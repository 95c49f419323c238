/*
 * Builds the path window and turns its form into a track on the map. computePath reads the start
 * position, runs a DRPathBuilder over the heading and speed columns, wraps the resulting points
 * and their time labels in a TrackPath and lends that to the map view. The window owns the track,
 * so the view is detached before a track is dropped. The zoom control acts on the view through
 * resizeSlippyMap and needs no track.
 */
#include "slippymappathvisualisationwidget.h"

#include "Common/errorreporter.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "Visualizers/Utilities/zoomwidget.h"
#include "slippymappathvis.h"
#include "trackpath.h"
#include "trackpositiontext.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

// The data set is kept as a plain pointer and read again at each Compute, so it has to stay alive
// for as long as the button can be pressed.
SlippyMapPathVisualisationWidget::SlippyMapPathVisualisationWidget(CutCollection*, DataSet* dataSet, int headingAttr,
                                                                   int speedAttr, QWidget* parent)
    : QMainWindow(parent)
    , m_DataSet(dataSet)
    , m_HeadingAttr(headingAttr)
    , m_SpeedAttr(speedAttr)
{
    setWindowTitle(tr("Path Visualisation"));
    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);

    auto* parameters = new QGroupBox(tr("Parameters"), central);
    auto* form = new QFormLayout(parameters);
    m_StartIndex = new QSpinBox(parameters);
    m_StartIndex->setRange(0, 100000);
    m_HeadingOffset = new QSpinBox(parameters);
    m_HeadingOffset->setRange(-360, 360);
    // Qt's defaults stay in force: 0 to 99.99 with two decimals, starting at 0, so the coefficient
    // is 0 until the user sets one.
    m_SpeedCoefficient = new QDoubleSpinBox(parameters);
    m_StartLatitude = new QLineEdit(parameters);
    m_StartLongitude = new QLineEdit(parameters);
    // The casts give the braced list one element type; the differing widget pointers alone would
    // not deduce.
    for (QWidget* field : {static_cast<QWidget*>(m_StartIndex), static_cast<QWidget*>(m_HeadingOffset),
                           static_cast<QWidget*>(m_SpeedCoefficient), static_cast<QWidget*>(m_StartLatitude),
                           static_cast<QWidget*>(m_StartLongitude)}) {
        field->setMaximumWidth(160);
        field->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    }
    form->addRow(tr("Start Index:"), m_StartIndex);
    form->addRow(tr("Heading Offset:"), m_HeadingOffset);
    form->addRow(tr("Speed Coef:"), m_SpeedCoefficient);
    form->addRow(tr("Start Latitude:"), m_StartLatitude);
    form->addRow(tr("Start Longitude:"), m_StartLongitude);
    m_Compute = new QPushButton(tr("Compute"), parameters);
    m_Compute->setMaximumWidth(140);
    connect(m_Compute, &QPushButton::clicked, this, &SlippyMapPathVisualisationWidget::computePath);
    form->addRow(m_Compute);
    box->addWidget(parameters);

    auto* pathBox = new QGroupBox(tr("Path"), central);
    auto* pathForm = new QFormLayout(pathBox);
    m_Zoom = new ZoomWidget(pathBox);
    m_Zoom->setMaximumWidth(300);
    m_Zoom->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Zoom->SetMinimum(5);
    m_Zoom->SetMaximum(30);
    m_Zoom->SetSingleStep(1);
    // Connected after the range is set, because resizeSlippyMap uses m_MapView without a null
    // check and the view is created just below.
    connect(m_Zoom, &ZoomWidget::ValueChanged, this, &SlippyMapPathVisualisationWidget::resizeSlippyMap);
    pathForm->addRow(m_Zoom);
    m_MapView = new SlippyMapPathVis(pathBox);
    m_MapView->setMinimumHeight(350);
    pathForm->addRow(m_MapView);
    m_Zoom->GetSlider()->setValue(m_MapView->GetZoom());
    box->addWidget(pathBox);

    setCentralWidget(central);
}

// Members are destroyed before the QMainWindow base deletes its child widgets, so the view
// outlives m_Track for a moment.
SlippyMapPathVisualisationWidget::~SlippyMapPathVisualisationWidget()
{
    // The view borrows the track: take it off before the track goes.
    if (m_MapView)
        m_MapView->SetPath(nullptr);
}

// A refused position returns early and keeps the old track on the map; a failed computation comes
// after the old track was dropped and leaves the map without one.
void SlippyMapPathVisualisationWidget::computePath()
{
    double latitude = 0.0;
    double longitude = 0.0;
    QString error;
    if (!TrackPositionText::Read(m_StartLatitude->text(), m_StartLongitude->text(), &latitude, &longitude, &error)) {
        ErrorReporter::Show(this, TrackPositionText::ErrorTitle(), error);
        return;
    }

    m_MapView->SetPath(nullptr);
    m_Track.reset();

    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    const int startIndex = m_StartIndex->value();
    auto* start = new LatLongPoint{latitude, longitude};
    auto points = std::make_unique<QList<LatLongPoint*>>();
    DRPathBuilder builder(m_DataSet, m_HeadingAttr, m_SpeedAttr);
    if (!builder.ComputePath(*points, DRPathBuilder::Cartesian, start, m_HeadingOffset->value(),
                             m_SpeedCoefficient->value(), startIndex, rows, false, 0.0)) {
        delete start; // a refused computation leaves the start with us
        ErrorReporter::Show(this, tr("Error"), tr("Error: ") + builder.GetErrorText());
        return;
    }

    auto track = std::make_unique<TrackPath>();
    track->SetWidth(1);
    // release() passes the list on to TrackPath, which frees it together with its points.
    track->SetPoints(points.release());
    if (startIndex < rows) {
        auto* labels = new QStringList();
        labels->reserve(rows - startIndex);
        // Labels count from row 0 of the data set, not from the start index, in whole minutes:
        // with a start index of 4800 the first label is 4800 / 40 / 60 = 2.
        for (int row = startIndex; row < rows; ++row)
            labels->append(QString::number(row / 40 / 60) + QStringLiteral(" (mins)"));
        track->SetTimeLabels(labels);
    }
    track->SetColor(Qt::red);
    m_Track = std::move(track);
    m_MapView->SetPath(m_Track.get());
    m_MapView->update();
}

// Changes the map's zoom level; the size of the widget stays as it is.
void SlippyMapPathVisualisationWidget::resizeSlippyMap()
{
    m_MapView->SetZoom(m_Zoom->GetValue());
}
