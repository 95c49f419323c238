/*
 * Lets the user lay a dead-reckoned track and a GPS track over a map, correct the first towards
 * the second and store the result. The Add Path slots build their tracks from data set columns.
 * Each correction slot calls Prepare, which loads the corrector with parameters, GPS columns,
 * resolution and DR track, and then runs a pass. The corrector announces a new track through its
 * listener, TrackReplaced, which refreshes map, note and values window. The map and the values
 * model only borrow tracks, so they must let go before a track is freed. Leaving the page through
 * validatePage writes the corrected columns.
 */
#include "deadreckoningpathcorrectionpage.h"

#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/columnreference.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningcomputeparamsdialog.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/windowfit.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/geodesy.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/correctionvaluesmodel.h"
#include "DeadReckoningWizard/deadreckoningparams.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "DeadReckoningWizard/drtrackcolumns.h"
#include "DeadReckoningWizard/gpspathcorrector.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The values are map layer ids and at the same time the indices of m_Visible: SetPathsVisible
// passes one loop counter as both. They must stay 0 to 2 and in the order of the checkbox names in
// CreateLayout.
enum PathCorrectionLayer { kCorrectionDRLayer = 0, kCorrectionGPSLayer = 1, kCorrectionCorrectedLayer = 2 };

// The column of a combo box that lists the data set's names in order,
// followed by its name when columns moved since the list was filled (the
// parameters dialog rewrites the DR columns); -1 when it is gone.
int PathCorrectionColumn(const DataSet* data, const QComboBox* box)
{
    return ColumnReference(data, box->currentIndex(), box->currentText()).Follow(data).Resolve(data);
}

} // namespace

// The data set and the parameters come as pointers to the wizard's fields, so the page reads
// whatever the wizard holds at the time of use. The combo boxes stay empty until initializePage
// fills them.
DeadReckoningPathCorrectionPage::DeadReckoningPathCorrectionPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                                 NavigationWidget* navigation, DataSet** dataSetField,
                                                                 DeadReckoningParams** paramsField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_ParamsField(paramsField)
{
    setTitle(tr("DR GPS Correction"));
    CreateLayout();
}

// The map is a child widget, deleted by the base class only after this class's members, the tracks
// among them, are gone. It would be left with dangling tracks, so the layers are taken off here,
// while the tracks still exist.
DeadReckoningPathCorrectionPage::~DeadReckoningPathCorrectionPage()
{
    // The map and the table borrow the tracks.
    if (m_ValuesModel)
        m_ValuesModel->SetTrack(nullptr, 0);
    // The values window has no parent, so nothing else deletes it with the page. If the user has
    // closed it already the pointer is null and the delete does nothing.
    delete m_ValuesView.data();
    if (m_Map) {
        m_Map->RemovePath(kCorrectionDRLayer);
        m_Map->RemovePath(kCorrectionGPSLayer);
        m_Map->RemovePath(kCorrectionCorrectedLayer);
    }
    // The listener captures this page; without clearing it, a track change during teardown would
    // call into a half-destroyed object.
    if (m_Corrector)
        m_Corrector->SetTrackListener(nullptr);
}

// Reads no data set, so it can run from the constructor. Every widget gets a parent, which frees
// it.
void DeadReckoningPathCorrectionPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);

    auto* drBox = new QGroupBox(tr("DR Path"), this);
    auto* drGrid = new QGridLayout(drBox);
    drGrid->addWidget(new QLabel(tr("Latitude:"), drBox), 0, 0, Qt::AlignRight);
    m_DRLatitude = new QComboBox(drBox);
    drGrid->addWidget(m_DRLatitude, 0, 1);
    drGrid->addWidget(new QLabel(tr("Longitude:"), drBox), 0, 2, Qt::AlignRight);
    m_DRLongitude = new QComboBox(drBox);
    drGrid->addWidget(m_DRLongitude, 0, 3);
    auto* addDR = new QPushButton(tr("Add Path"), drBox);
    drGrid->addWidget(addDR, 1, 0, 1, 2);
    m_AdjustPath = new QPushButton(tr("Adjust Path"), drBox);
    drGrid->addWidget(m_AdjustPath, 1, 2, 1, 2);
    // Adjust Path opens the path parameters dialog; its new path becomes the DR track.
    connect(addDR, &QPushButton::clicked, this, &DeadReckoningPathCorrectionPage::computeDRTrackPath);
    connect(m_AdjustPath, &QPushButton::clicked, this, &DeadReckoningPathCorrectionPage::adjustDRTrackPath);
    layout->addWidget(drBox);

    auto* gpsBox = new QGroupBox(tr("GPS Path"), this);
    auto* gpsGrid = new QGridLayout(gpsBox);
    gpsGrid->addWidget(new QLabel(tr("Latitude:"), gpsBox), 0, 0, Qt::AlignRight);
    m_GPSLatitude = new QComboBox(gpsBox);
    gpsGrid->addWidget(m_GPSLatitude, 0, 1);
    gpsGrid->addWidget(new QLabel(tr("Longitude:"), gpsBox), 0, 2, Qt::AlignRight);
    m_GPSLongitude = new QComboBox(gpsBox);
    gpsGrid->addWidget(m_GPSLongitude, 0, 3);
    gpsGrid->addWidget(new QLabel(tr("Resolution"), gpsBox), 1, 0, Qt::AlignRight);
    m_Resolution = new TypedSpinBox(gpsBox);
    // For the drawn GPS track 0 and 1 mean the same, every fix: computeGPSTrackPath has counted at
    // least one row by the time it compares.
    m_Resolution->setRange(0, 10000);
    gpsGrid->addWidget(m_Resolution, 1, 1);
    auto* addGPS = new QPushButton(tr("Add Path"), gpsBox);
    gpsGrid->addWidget(addGPS, 2, 0, 1, 2);
    connect(addGPS, &QPushButton::clicked, this, &DeadReckoningPathCorrectionPage::computeGPSTrackPath);
    layout->addWidget(gpsBox);

    auto* correctedBox = new QGroupBox(tr("Corrected Path"), this);
    auto* correctedGrid = new QGridLayout(correctedBox);
    auto* loop = new QPushButton(tr("Apply Correction Loop"), correctedBox);
    auto* values = new QPushButton(tr("View Correction Values"), correctedBox);
    auto* repeatDistance = new QPushButton(tr("Repeat Distance Correction "), correctedBox);
    auto* repeatHeading = new QPushButton(tr("Repeat Heading Correction "), correctedBox);
    correctedGrid->addWidget(loop, 0, 0);
    correctedGrid->addWidget(values, 0, 1);
    correctedGrid->addWidget(repeatDistance, 1, 0);
    correctedGrid->addWidget(repeatHeading, 1, 1);
    m_CorrectionNote = new QLabel(correctedBox);
    m_CorrectionNote->setObjectName(QStringLiteral("correctionNote"));
    m_CorrectionNote->setWordWrap(true);
    // Plain text keeps Qt from guessing at rich text, so the note shows literally whatever it is
    // given.
    m_CorrectionNote->setTextFormat(Qt::PlainText);
    correctedGrid->addWidget(m_CorrectionNote, 2, 0, 1, 2);
    connect(loop, &QPushButton::clicked, this, &DeadReckoningPathCorrectionPage::differencesPathLoop);
    connect(values, &QPushButton::clicked, this, &DeadReckoningPathCorrectionPage::viewCorrectionValues);
    connect(repeatDistance, &QPushButton::clicked, this, &DeadReckoningPathCorrectionPage::repeatDifferencesPath);
    connect(repeatHeading, &QPushButton::clicked, this, &DeadReckoningPathCorrectionPage::repeatHeadingDifferencesPath);
    layout->addWidget(correctedBox);

    auto* visBox = new QGroupBox(tr("Path Vis"), this);
    auto* visLayout = new QVBoxLayout(visBox);
    m_Map = new SlippyMapPathVis(visBox);
    m_Map->setMinimumHeight(300);
    m_Zoom = new ZoomWidget(visBox);
    m_Zoom->SetMinimum(5);
    m_Zoom->SetMaximum(30);
    m_Zoom->SetSingleStep(1);
    m_Zoom->setMaximumWidth(300);
    // Taken over from the map before the connection below exists, so the starting value is not
    // sent back to the map as a zoom change.
    m_Zoom->GetSlider()->setValue(m_Map->GetZoom());
    connect(m_Zoom, &ZoomWidget::ValueChanged, m_Map, &SlippyMapPathVis::SetZoom);
    visLayout->addWidget(m_Zoom);
    visLayout->addWidget(m_Map);
    auto* checks = new QHBoxLayout();
    const QStringList names = {tr("DR Track"), tr("GPS Track"), tr("Corrected Track")};
    // The counter is the layer id as well, so the names above must follow PathCorrectionLayer.
    for (int i = 0; i < 3; ++i) {
        m_Visible[i] = new QCheckBox(names[i], visBox);
        m_Visible[i]->setChecked(true);
        // The clicked signal comes from user action only; setChecked, as above, does not trigger
        // SetPathsVisible.
        connect(m_Visible[i], &QCheckBox::clicked, this, &DeadReckoningPathCorrectionPage::SetPathsVisible);
        checks->addWidget(m_Visible[i]);
    }
    visLayout->addLayout(checks);
    layout->addWidget(visBox);
}

// Refills all four boxes each time the page is initialised, so a column chosen by hand on an
// earlier visit is replaced by the proposal. Without a data set the boxes end up empty.
void DeadReckoningPathCorrectionPage::initializePage()
{
    BreltWizardPage::initializePage();
    const DataSet* data = GetDataSet();
    const QStringList names = data ? *data->GetAttributeNames() : QStringList();
    QComboBox* boxes[] = {m_DRLatitude, m_DRLongitude, m_GPSLatitude, m_GPSLongitude};
    const int ids[] = {DR_DR_LATITUDE, DR_DR_LONGITUDE, DR_GPS_LATITUDE, DR_GPS_LONGITUDE};
    // Only the first two boxes, the DR pair, are selected inside the loop; the GPS pair is chosen
    // afterwards from both names together.
    for (int i = 0; i < 4; ++i) {
        boxes[i]->clear();
        boxes[i]->addItems(names);
        if (i < 2)
            DRSelectAttribute(boxes[i], DRRunRecord::ColumnName(data, ids[i]));
    }
    // The fixes by the names their columns hold ("gps_lat" as well as
    // "GPS_Latitude"); where no name says a latitude and a longitude the
    // boxes stay empty for the user to choose: the first column in both
    // would correct the track towards fixes that are not there.
    int latitude = -1;
    int longitude = -1;
    DRTrackColumns::FindGpsColumns(data, &latitude, &longitude);
    // Filling an empty combo box makes Qt select its first entry, so an index of -1 has to be set
    // explicitly to leave the box without a choice.
    m_GPSLatitude->setCurrentIndex(latitude);
    m_GPSLongitude->setCurrentIndex(longitude);
}

// Null until a correction has produced a track. The corrector keeps ownership and replaces the
// track on later passes, so callers should ask again instead of storing the pointer.
TrackPath* DeadReckoningPathCorrectionPage::GetCorrectedTrack() const
{
    return m_Corrector ? m_Corrector->GetCorrectedTrack() : nullptr;
}

void DeadReckoningPathCorrectionPage::SetPathsVisible()
{
    // All three states are applied whichever box was clicked, so the map cannot drift from the
    // checkboxes.
    for (int i = 0; i < 3; ++i)
        m_Map->SetPathVisible(i, m_Visible[i]->isChecked());
    m_Map->update();
}

// Serves both the Add Path button and the parameters dialog's newPathComputed signal. When a
// column cannot be resolved it returns before touching anything, so the previous track stays on
// the map and in the corrector.
void DeadReckoningPathCorrectionPage::computeDRTrackPath()
{
    DataSet* data = GetDataSet();
    const int lat = PathCorrectionColumn(data, m_DRLatitude);
    const int lon = PathCorrectionColumn(data, m_DRLongitude);
    if (lat < 0 || lon < 0) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Choose the DR latitude and longitude columns."));
        return;
    }
    // The map has to let go of the old track before the reset further down frees it.
    m_Map->RemovePath(kCorrectionDRLayer);
    const int rows = data->GetItemCount();
    const double* latitudes = data->GetColumnData(lat);
    const double* longitudes = data->GetColumnData(lon);
    // One array of positions, not one object per row.
    std::vector<LatLongPoint> points;
    points.reserve(size_t(rows));
    // Rows without a position are kept too, unlike in the GPS track, so point r of the track
    // belongs to row r of the data set.
    for (int r = 0; r < rows; ++r)
        points.push_back({latitudes[r], longitudes[r]});
    auto* track = new TrackPath();
    track->SetPointArray(std::move(points));
    track->SetColor(Qt::red);
    // The corrector borrows the track: it hears of the new one first.
    if (m_Corrector)
        m_Corrector->SetDeadReckonedTrack(track);
    // Frees the old track. By now neither the map nor the corrector points to it, which is why
    // this comes after both of them were switched.
    m_DRTrack.reset(track);
    m_Map->AddPath(kCorrectionDRLayer, track);
    // The whole track in view; rows before its start have no position.
    m_Map->FitPaths();
    m_Map->update();
}

void DeadReckoningPathCorrectionPage::computeGPSTrackPath()
{
    // Stops before anything changes when the resolution box holds text that is no number of its
    // range; otherwise value() would deliver a number the user does not see.
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return;
    DataSet* data = GetDataSet();
    const int lat = PathCorrectionColumn(data, m_GPSLatitude);
    const int lon = PathCorrectionColumn(data, m_GPSLongitude);
    if (lat < 0 || lon < 0) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Choose the GPS latitude and longitude columns."));
        return;
    }
    m_Map->RemovePath(kCorrectionGPSLayer);
    const double* latitudes = data->GetColumnData(lat);
    const double* longitudes = data->GetColumnData(lon);
    const int resolution = m_Resolution->value();
    std::vector<LatLongPoint> points;
    int counter = 0;
    // Thins the fixes by rows, not by fixes: the counter also advances on rows without one. With
    // resolution 3 and a fix in every row, rows 2, 5 and 8 are kept. If row 2 has no fix, the
    // counter reaches 4 at row 3, which is kept instead, and the next candidate is row 6.
    for (int r = 0; r < data->GetItemCount(); ++r) {
        ++counter;
        if (Geodesy::IsFix(latitudes[r], longitudes[r]) && counter >= resolution) {
            points.push_back({latitudes[r], longitudes[r]});
            counter = 0;
        }
    }
    // Only the map reads these points; Prepare gives the corrector the GPS columns and the
    // resolution instead. With no fix at all the track is empty but not null, so the check in
    // differencesPathLoop still counts it as added.
    m_GPSTrack.reset(new TrackPath());
    m_GPSTrack->SetPointArray(std::move(points));
    m_GPSTrack->SetColor(Qt::blue);
    m_Map->AddPath(kCorrectionGPSLayer, m_GPSTrack.get());
    m_Map->update();
}

void DeadReckoningPathCorrectionPage::adjustDRTrackPath()
{
    // The dialog recomputes the track from the wizard's data and parameter
    // fields, and the page rebuilds its DR track from the rewritten columns.
    // It is a window of its own, but a child of the page, so it goes with the
    // wizard whose fields it reads.
    auto* dialog = new DeadReckoningComputeParamsDialog(m_DataSetField, m_ParamsField, this);
    dialog->setWindowFlags(Qt::Window);
    // The dialog frees itself on closing, so the page keeps no pointer to it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The slot reads the data set's columns, so it relies on the dialog having rewritten them
    // before it emits the signal.
    connect(dialog, &DeadReckoningComputeParamsDialog::newPathComputed, this,
            &DeadReckoningPathCorrectionPage::computeDRTrackPath);
    // Returns at once: the dialog is not modal, and the page stays usable and can receive several
    // new paths while it is open.
    dialog->show();
}

// Must succeed before a correction slot uses m_Corrector, which does not exist until the first
// success. It hands over all inputs anew on each call, so boxes changed between two passes take
// effect. On false the user has already seen the reason.
bool DeadReckoningPathCorrectionPage::Prepare()
{
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return false;
    DataSet* data = GetDataSet();
    DeadReckoningParams* params = m_ParamsField ? *m_ParamsField : nullptr;
    if (!params || !params->valid) {
        ErrorReporter::Show(this, tr("Error"),
                            tr("Error - Compute the dead-reckoned path first (the \"Dead Reckoning\" step): the "
                               "correction starts from its parameters."));
        return false;
    }
    // The run's heading and speed columns, wherever later steps moved them.
    if (!FollowColumns(params, data)) {
        ErrorReporter::Show(this, tr("Error"),
                            tr("Error - The heading or speed column of the dead-reckoned path is gone; compute "
                               "the path again."));
        return false;
    }
    // Created once and kept, so a repeated pass works with the same corrector as the pass before
    // it. The lambda holds this page, hence the clearing in the destructor.
    if (!m_Corrector) {
        m_Corrector.reset(new GPSPathCorrector(data));
        m_Corrector->SetTrackListener([this](TrackPath* track) { TrackReplaced(track); });
    }
    m_Corrector->SetParams(*params);
    m_Corrector->SetGpsColumns(PathCorrectionColumn(data, m_GPSLatitude), PathCorrectionColumn(data, m_GPSLongitude));
    m_Corrector->SetResolution(m_Resolution->value());
    // computeDRTrackPath informs only a corrector that already exists; a track added before the
    // first correction reaches it here.
    m_Corrector->SetDeadReckonedTrack(m_DRTrack.get());
    return true;
}

// Called by the corrector with its new track, or with null when there is none, in which case the
// layer just disappears from the map.
void DeadReckoningPathCorrectionPage::TrackReplaced(TrackPath* track)
{
    m_Map->RemovePath(kCorrectionCorrectedLayer);
    if (track)
        m_Map->AddPath(kCorrectionCorrectedLayer, track);
    m_CorrectionNote->setText(DRPathBuilder::BridgedText(m_Corrector->GetBridgedRows()));
    // The path was removed and added again, so the checkbox state is applied once more; a hidden
    // corrected track stays hidden after a new pass.
    m_Map->SetPathVisible(kCorrectionCorrectedLayer, m_Visible[kCorrectionCorrectedLayer]->isChecked());
    if (m_ValuesModel)
        m_ValuesModel->SetTrack(track, GetDataSet() ? GetDataSet()->GetItemCount() : 0, m_Corrector->GetFirstFix(),
                                m_Corrector->GetParams().headingOffset, m_Corrector->GetParams().speedCoefficient);
    m_Map->update();
}

// Needs an existing corrector, so it may be called only after Prepare has returned true.
void DeadReckoningPathCorrectionPage::Report()
{
    ErrorReporter::Show(this, tr("Error"), m_Corrector->GetErrorText());
}

void DeadReckoningPathCorrectionPage::generateDifferencesPath()
{
    // The short circuit matters: when Prepare fails it has shown its own message, and Report must
    // not follow with a second one.
    if (Prepare() && !m_Corrector->GenerateDistanceCorrection())
        Report();
}

void DeadReckoningPathCorrectionPage::repeatDifferencesPath()
{
    // Prepare runs before a repeated pass as well, so a new resolution or new parameters apply
    // from this pass on.
    if (Prepare() && !m_Corrector->DistancePass())
        Report();
}

void DeadReckoningPathCorrectionPage::generateHeadingDifferencesPath()
{
    if (Prepare() && !m_Corrector->GenerateHeadingCorrection())
        Report();
}

void DeadReckoningPathCorrectionPage::repeatHeadingDifferencesPath()
{
    if (Prepare() && !m_Corrector->HeadingPass())
        Report();
}

void DeadReckoningPathCorrectionPage::differencesPathLoop()
{
    // Checked before Prepare, so the user is told about missing tracks before being asked for a
    // number of iterations.
    if (!m_DRTrack || !m_GPSTrack) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Add the DR path and the GPS path first."));
        return;
    }
    if (!Prepare())
        return;
    bool ok = false;
    int iterations = ModalSeam::GetInt(this, tr("Number Itterations"), tr("Number Itterations"), 1, 1,
                                       std::numeric_limits<int>::max(), 1, &ok);
    // Dismissing the question does not stop the run; it goes on with a single iteration.
    if (!ok)
        iterations = 1;
    ProgressDialogReporter::Options options;
    options.title = tr("Path Correction");
    bool done = false;
    {
        // The inner scope destroys the progress dialog before Report can open its message, so the
        // two never overlap.
        ProgressDialogReporter progress(this, options);
        done = m_Corrector->RunLoop(iterations, &progress);
    }
    if (!done)
        Report();
}

// Opens the values window, or refreshes and raises the one already open.
void DeadReckoningPathCorrectionPage::viewCorrectionValues()
{
    TrackPath* track = GetCorrectedTrack();
    if (!track) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Apply the correction loop first."));
        return;
    }
    // Remembered now because the block below sets m_ValuesView. Sizing and the first scroll are
    // for a new window only; one already open keeps the size and position the user gave it.
    const bool opening = !m_ValuesView;
    if (opening) {
        // A window of its own; it reads the track through a model, so a
        // track of millions of points makes no table items.
        auto* view = new QTableView();
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->setWindowTitle(tr("Correction Values"));
        // The view is the model's parent, so closing the window frees both.
        m_ValuesModel = new CorrectionValuesModel(view);
        view->setModel(m_ValuesModel);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
        // Without this, TrackReplaced would go on feeding a model that was freed with its window.
        // Naming the page as context ends the connection if the page goes first.
        connect(view, &QObject::destroyed, this, [this]() { m_ValuesModel = nullptr; });
        m_ValuesView = view;
    }
    // Also runs for a window that was already open, so it shows the current track and parameters.
    m_ValuesModel->SetTrack(track, m_Corrector->GetRowValueCount(), m_Corrector->GetFirstFix(),
                            m_Corrector->GetParams().headingOffset, m_Corrector->GetParams().speedCoefficient);
    if (opening) {
        // Wide enough for the four columns of numbers and about thirty rows:
        // a table view on its own asks for far less.
        QTableView* view = m_ValuesView;
        // Six significant digits give "-179.123", the longest usual form of a coordinate: sign,
        // three digits, point and three decimals.
        const QString widest = QString::number(-179.123456, 'g', 6);
        for (int column = 0; column < m_ValuesModel->columnCount(); ++column)
            view->setColumnWidth(column, std::max(view->horizontalHeader()->sectionSizeHint(column),
                                                  view->fontMetrics().horizontalAdvance(widest) + 16));
        // Adds up what surrounds the cells, so that neither scroll bar nor frame covers a column.
        // With a font 16 pixels high a row is 20, and thirty rows ask for 600 plus the header.
        view->resize(view->verticalHeader()->sizeHint().width() + view->horizontalHeader()->length()
                         + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth() + 4,
                     30 * view->verticalHeader()->defaultSectionSize() + view->horizontalHeader()->sizeHint().height());
        WindowFit::Fit(view);
    }
    m_ValuesView->show();
    m_ValuesView->raise();
    // Rows before the run's start index have no position: open at the first
    // that has one (once laid out, so that the view can scroll).
    const int first = opening ? m_ValuesModel->FirstRowWithPosition() : -1;
    // Row 0 is at the top anyway, and -1 stands for a window that was already open, whose scroll
    // position is left alone.
    if (first > 0)
        m_ValuesView->scrollTo(m_ValuesModel->index(first, 0), QAbstractItemView::PositionAtTop);
}

// Returning false keeps the wizard on this page, so a failed write cannot be passed over.
bool DeadReckoningPathCorrectionPage::validatePage()
{
    if (!BreltWizardPage::validatePage())
        return false;
    // The correction is optional: without a corrected track the page is left and no columns are
    // written.
    if (!m_Corrector || !m_Corrector->GetCorrectedTrack())
        return true;
    QString error;
    if (!m_Corrector->WriteColumns(&error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}
