/*
 * Draws a recorded track from a latitude and a longitude column and marks the segments of the
 * ticked labels along it. computePath turns the rows into points and refreshes the label choice,
 * and FollowData runs it again when the columns' data changed. The widget owns the track while the
 * map view borrows it, so the view is given null before the track is freed. The first fit waits
 * for showEvent.
 */
#include "Visualizers/LocationPathVis/Widgets/trackpathviswidget.h"

#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "DataHandler/trackpath.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPixmap>
#include <QSlider>
#include <QVBoxLayout>

TrackPathVisWidget::TrackPathVisWidget(LabelCollection* labels, DataSet* dataSet, int latitudeAttr, int longitudeAttr,
                                       QWidget* parent)
    : QWidget(parent)
    , m_DataSet(dataSet)
    , m_Labels(labels)
    , m_LatitudeAttr(latitudeAttr)
    , m_LongitudeAttr(longitudeAttr)
{
    setWindowTitle(tr("Path Visualisation - Path View (Map)"));
    auto* box = new QVBoxLayout(this);

    auto* parameters = new QGroupBox(tr("Parameters"), this);
    auto* form = new QFormLayout(parameters);
    const int count = labels ? labels->GetBehaviorLabelCount() : 0;
    // Each box maps to its label's index in the collection, which checkBoxStateChanged looks up
    // again on every refresh. m_Order is kept beside the hash because a QHash has no dependable
    // order.
    for (int i = 0; i < count; ++i) {
        BehaviorLabel* label = labels->GetBehaviorLabel(i);
        auto* check = new QCheckBox(label->GetName(), parameters);
        QPixmap swatch(100, 100);
        swatch.fill(label->GetColor());
        check->setIcon(QIcon(swatch));
        check->setChecked(true);
        // clicked fires for the user's clicks but not for setChecked, so code that ticks a box
        // must call checkBoxStateChanged itself.
        connect(check, &QCheckBox::clicked, this, &TrackPathVisWidget::checkBoxStateChanged);
        m_CheckBoxes.insert(check, i);
        m_Order.append(check);
        form->addRow(check);
    }
    // Without labels the box would stand empty.
    parameters->setVisible(count > 0);
    box->addWidget(parameters);

    auto* pathBox = new QGroupBox(tr("Path"), this);
    auto* pathLayout = new QVBoxLayout(pathBox);
    m_Zoom = new ZoomWidget(pathBox);
    m_Zoom->setMaximumWidth(300);
    m_Zoom->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Zoom->SetMinimum(5);
    m_Zoom->SetMaximum(30);
    m_Zoom->SetSingleStep(1);
    connect(m_Zoom, &ZoomWidget::ValueChanged, this, &TrackPathVisWidget::resizeSlippyMap);
    pathLayout->addWidget(m_Zoom);
    m_MapView = new SlippyMapPathVis(pathBox);
    m_MapView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_MapView->setMinimumHeight(350);
    pathLayout->addWidget(m_MapView);
    m_Zoom->GetSlider()->setValue(m_MapView->GetZoom());
    box->addWidget(pathBox);

    // Needs the label boxes and the map view, so it follows their creation.
    computePath();
    // Room for the track on a small screen (1100 x 800).
    resize(720, 640);
}

void TrackPathVisWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show fits the track; showing the window again leaves the zoom and centre the
    // user chose.
    if (m_Fitted)
        return;
    m_Fitted = true;
    // Applies the pending layout now, so that the map view has its laid-out size when fitTrack
    // runs.
    if (layout())
        layout()->activate();
    fitTrack();
}

void TrackPathVisWidget::fitTrack()
{
    if (m_MapView->FitPaths())
        m_Zoom->ShowValue(m_MapView->GetZoom());
}

// The child view outlives m_Track, because children are deleted by the base destructor after the
// members are gone.
TrackPathVisWidget::~TrackPathVisWidget()
{
    if (m_MapView)
        m_MapView->SetPath(nullptr);
}

void TrackPathVisWidget::computePath()
{
    m_MapView->SetPath(nullptr);
    m_Track.reset();

    auto track = std::make_unique<TrackPath>();
    auto* points = new QList<LatLongPoint*>();
    // Without a data set or with an index out of range the list stays empty, and the view gets a
    // track with no points.
    const int attributes = m_DataSet ? m_DataSet->GetAttributeCount() : 0;
    if (m_DataSet && m_LatitudeAttr >= 0 && m_LatitudeAttr < attributes && m_LongitudeAttr >= 0
        && m_LongitudeAttr < attributes) {
        // Columns may differ in length, and only full pairs become points: 100 latitudes and 80
        // longitudes give 80.
        const int rows = qMin(m_DataSet->GetColumnLength(m_LatitudeAttr), m_DataSet->GetColumnLength(m_LongitudeAttr));
        const double* latitudes = m_DataSet->GetColumnData(m_LatitudeAttr);
        const double* longitudes = m_DataSet->GetColumnData(m_LongitudeAttr);
        points->reserve(rows);
        // No row is skipped, whatever its values, so a point's index is its row number.
        for (int row = 0; row < rows; ++row)
            points->append(new LatLongPoint{latitudes[row], longitudes[row]});
    }
    track->SetPoints(points);
    track->SetColor(Qt::black);
    track->SetWidth(1);
    m_Track = std::move(track);

    checkBoxStateChanged();
    m_MapView->SetPath(m_Track.get());
    m_MapView->update();
}

void TrackPathVisWidget::FollowData(int latitudeAttr, int longitudeAttr, const DataChanges& changes)
{
    // Comes first because computePath reads the column members.
    SetColumns(latitudeAttr, longitudeAttr);
    if (changes.ChangesData({latitudeAttr, longitudeAttr}))
        computePath();
    else
        m_MapView->update();
}

void TrackPathVisWidget::resizeSlippyMap()
{
    m_MapView->SetZoom(m_Zoom->GetValue());
}

void TrackPathVisWidget::checkBoxStateChanged()
{
    // Rebuilt from scratch each time in box order; with no box ticked the view gets an empty list.
    QList<BehaviorLabel*> chosen;
    for (QCheckBox* check : qAsConst(m_Order)) {
        if (check->isChecked() && m_Labels)
            chosen.append(m_Labels->GetBehaviorLabel(m_CheckBoxes.value(check)));
    }
    m_MapView->SetLabels(chosen);
    m_MapView->update();
}
