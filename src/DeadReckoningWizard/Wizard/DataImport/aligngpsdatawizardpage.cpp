/*
 * Lets the user match the clock columns of two data sets, shows the GPS positions on a map and, on
 * Next, hands the chosen columns to GPSAlignment. Each combo box item carries its column index as
 * item data, with -1 for the optional entry: GpsAlignFillBox writes it and GpsAlignChosen reads it
 * back. The constructor builds the boxes, initializePage refills them from the data sets, and
 * computePath and validatePage read them. The page owns the preview track while the map holds a
 * plain pointer to it, so the path leaves the map before the track is replaced or destroyed.
 */
#include "aligngpsdatawizardpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/scrollablemessage.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/geodesy.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/gpsalignment.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <limits>

namespace {

// Refills the box from nothing, so an earlier choice is lost. With the optional entry in front,
// column 0 sits at position 1, which is why the column index is stored as item data and not taken
// from the position.
void GpsAlignFillBox(QComboBox* box, const DataSet* data, bool optional)
{
    box->clear();
    if (optional)
        box->addItem(QObject::tr("Not Available"), -1);
    // Without a data set an optional box holds just the -1 entry and a required box stays empty;
    // GpsAlignChosen gives -1 for both.
    if (!data)
        return;
    for (int i = 0; i < data->GetAttributeCount(); ++i)
        box->addItem(data->GetAttributeName(i), i);
}

// Gives the column index behind the current item. An empty box and "Not Available" both come out
// as -1, so callers have one value to test.
int GpsAlignChosen(const QComboBox* box)
{
    return box->currentIndex() < 0 ? -1 : box->currentData().toInt();
}

} // namespace

AlignGPSDataWizardPage::AlignGPSDataWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                               NavigationWidget* navigation, DataSet** dataSetField,
                                               DataSet** gpsDataSetField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_GpsDataSetField(gpsDataSetField)
{
    setTitle(tr("GPS Import Align"));
    CreateLayout();
}

// The members, m_Track among them, are destroyed before the QWidget base deletes the child
// widgets, so the map would outlive the track it points to.
AlignGPSDataWizardPage::~AlignGPSDataWizardPage()
{
    // The map borrows the preview track.
    if (m_Map)
        m_Map->RemovePath(0);
}

void AlignGPSDataWizardPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* paramsBox = new QGroupBox(tr("Alignment Parameters"), this);
    auto* grid = new QGridLayout(paramsBox);
    grid->addWidget(new QLabel(tr("VL Time"), paramsBox), 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("GPS Time"), paramsBox), 0, 2, 1, 2, Qt::AlignCenter);
    // Rows: Day, Hour, Min, Sec, Millisec.
    const TimeBox order[] = {Day, Hour, Min, Sec, Millisec};
    const QStringList loggerLabels = {tr("Day:"), tr("Hour:"), tr("Min"), tr("Sec"), tr("Millisec")};
    const QStringList gpsLabels = {tr("Day:"), tr("Hour"), tr("Min"), tr("Sec"), tr("Millisec")};
    // The enum puts Day last (4) but the grid shows it first, so boxes are stored by enum value
    // and not by row: row 0 fills index 4, row 1 fills index 0. Grid row 0 holds the headings,
    // hence row + 1.
    for (int row = 0; row < 5; ++row) {
        grid->addWidget(new QLabel(loggerLabels[row], paramsBox), row + 1, 0, Qt::AlignRight);
        m_LoggerBoxes[order[row]] = new QComboBox(paramsBox);
        grid->addWidget(m_LoggerBoxes[order[row]], row + 1, 1);
        grid->addWidget(new QLabel(gpsLabels[row], paramsBox), row + 1, 2, Qt::AlignRight);
        m_GpsBoxes[order[row]] = new QComboBox(paramsBox);
        grid->addWidget(m_GpsBoxes[order[row]], row + 1, 3);
    }
    layout->addWidget(paramsBox);

    auto* previewBox = new QGroupBox(tr("GPS Preview"), this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    auto* row = new QHBoxLayout();
    auto* latLabel = new QLabel(tr("Latitude:"), previewBox);
    latLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->addWidget(latLabel);
    m_LatitudeBox = new QComboBox(previewBox);
    m_LatitudeBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(m_LatitudeBox);
    row->addWidget(new QLabel(tr("Longitude:"), previewBox));
    m_LongitudeBox = new QComboBox(previewBox);
    m_LongitudeBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(m_LongitudeBox);
    m_ComputeButton = new QPushButton(tr("Compute Path"), previewBox);
    m_ComputeButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_ComputeButton, &QPushButton::clicked, this, &AlignGPSDataWizardPage::computePath);
    row->addWidget(m_ComputeButton);
    previewLayout->addLayout(row);
    m_Map = new SlippyMapPathVis(previewBox);
    m_Map->setMinimumHeight(350);
    m_Zoom = new ZoomWidget(previewBox);
    m_Zoom->setMaximumWidth(300);
    m_Zoom->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Zoom->SetMinimum(5);
    m_Zoom->SetMaximum(30);
    m_Zoom->SetSingleStep(1);
    // The slider takes the map's zoom before the connection below exists, so this first value is
    // not sent back to the map as a change.
    m_Zoom->GetSlider()->setValue(m_Map->GetZoom());
    connect(m_Zoom, &ZoomWidget::ValueChanged, m_Map, &SlippyMapPathVis::SetZoom);
    previewLayout->addWidget(m_Zoom);
    previewLayout->addWidget(m_Map);
    layout->addWidget(previewBox);
}

void AlignGPSDataWizardPage::initializePage()
{
    BreltWizardPage::initializePage();
    const DataSet* main = GetDataSet();
    const DataSet* gps = GetGpsData();
    // b runs over the TimeBox values, 0 (Hour) to 4 (Day). Hour, Min and Sec get no -1 entry.
    for (int b = 0; b < 5; ++b) {
        const bool optional = b == Millisec || b == Day;
        GpsAlignFillBox(m_LoggerBoxes[b], main, optional);
        GpsAlignFillBox(m_GpsBoxes[b], gps, optional);
    }
    GpsAlignFillBox(m_LatitudeBox, gps, false);
    GpsAlignFillBox(m_LongitudeBox, gps, false);
    // Filling resets the choices, so the standard columns are selected after it. Day and Millisec
    // get no such selection and start at "Not Available".
    DRSelectAttribute(m_LoggerBoxes[Hour], DR_VL_HOUR);
    DRSelectAttribute(m_LoggerBoxes[Min], DR_VL_MIN);
    DRSelectAttribute(m_LoggerBoxes[Sec], DR_VL_SEC);
    DRSelectAttribute(m_GpsBoxes[Hour], DR_GPS_HOUR);
    DRSelectAttribute(m_GpsBoxes[Min], DR_GPS_MIN);
    DRSelectAttribute(m_GpsBoxes[Sec], DR_GPS_SEC);
    DRSelectAttribute(m_LatitudeBox, DR_GPS_LATITUDE);
    DRSelectAttribute(m_LongitudeBox, DR_GPS_LONGITUDE);
}

void AlignGPSDataWizardPage::computePath()
{
    // The map must drop its pointer before reset() frees the track. A failed check below therefore
    // leaves an empty map, not the previous preview.
    m_Map->RemovePath(0);
    m_Track.reset();
    const DataSet* gps = GetGpsData();
    const int lat = GpsAlignChosen(m_LatitudeBox);
    const int lon = GpsAlignChosen(m_LongitudeBox);
    // The boxes were filled when the page was initialised, so the indices are checked against the
    // column count the data set has now.
    if (!gps || lat < 0 || lon < 0 || lat >= gps->GetAttributeCount() || lon >= gps->GetAttributeCount()) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Import a GPS file and choose its latitude and longitude."));
        m_Map->update();
        return;
    }
    std::vector<LatLongPoint> points;
    points.reserve(size_t(gps->GetItemCount()));
    // A line without a fix (a coordinate of no value, 0 N 0 E) keeps its
    // place with no position, which the map passes over.
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (int r = 0; r < gps->GetItemCount(); ++r) {
        const double latitude = gps->GetValue(r, lat);
        const double longitude = gps->GetValue(r, lon);
        if (Geodesy::IsFix(latitude, longitude))
            points.push_back({latitude, longitude});
        else
            points.push_back({none, none});
    }
    m_Track.reset(new TrackPath());
    m_Track->SetPointArray(std::move(points));
    m_Track->SetWidth(gps->GetSamplingRate());
    // The map gets the finished track under id 0, the id that RemovePath uses above and in the
    // destructor; ownership stays with m_Track.
    m_Map->AddPath(0, m_Track.get());
    m_Map->update();
}

// Returning false keeps the wizard on this page. That happens when the base class refuses or the
// alignment fails, but not when some fixes found no row.
bool AlignGPSDataWizardPage::validatePage()
{
    if (!BreltWizardPage::validatePage())
        return false;
    GPSAlignment alignment(GetDataSet(), GetGpsData());
    GPSAlignment::Columns logger;
    GPSAlignment::Columns gps;
    // The two arrays run in parallel, side 0 for the logger and side 1 for the GPS, so one loop
    // copies the choices of both. An optional box left at "Not Available" passes -1 on.
    QComboBox* const* boxes[2] = {m_LoggerBoxes, m_GpsBoxes};
    GPSAlignment::Columns* columns[2] = {&logger, &gps};
    for (int side = 0; side < 2; ++side) {
        columns[side]->hour = GpsAlignChosen(boxes[side][Hour]);
        columns[side]->minute = GpsAlignChosen(boxes[side][Min]);
        columns[side]->second = GpsAlignChosen(boxes[side][Sec]);
        columns[side]->millisecond = GpsAlignChosen(boxes[side][Millisec]);
        columns[side]->day = GpsAlignChosen(boxes[side][Day]);
    }
    alignment.SetLoggerColumns(logger);
    alignment.SetGpsColumns(gps);
    ProgressDialogReporter::Options options;
    options.title = tr("GPS Alignment");
    bool aligned = false;
    {
        // The inner block ends the progress reporter's life before the error or the list of
        // unmatched fixes is shown.
        ProgressDialogReporter progress(this, options);
        aligned = alignment.Align(&progress);
    }
    if (!aligned) {
        ErrorReporter::Show(this, tr("Error"), alignment.GetErrorText());
        return false;
    }
    // Unmatched fixes are only reported: by now the alignment has succeeded, and the page is
    // accepted once the message is closed.
    if (!alignment.GetUnmatchedText().isEmpty()) {
        ScrollableMessage message(alignment.GetUnmatchedText(), this);
        ModalSeam::Exec(&message);
    }
    return true;
}
