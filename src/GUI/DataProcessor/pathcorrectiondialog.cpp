/*
 * Builds a dead-reckoning track from a heading and a speed column of a data set, reads a GPS track
 * from a file, and bends the first towards the second with a heading offset and a speed
 * coefficient per row. The three tracks sit in m_Tracks, and a new or removed track goes through
 * Replace, which keeps the view, the bounds boxes and the length fields in step with it. A first
 * correction needs the DR and GPS tracks; the repeat passes compare the corrected track with GPS
 * and integrate the rows again. The results can be written as KML, one track at a time, or as one
 * CSV beside the data.
 */
#include "pathcorrectiondialog.h"

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"

#include "DataHandler/columnproposal.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/numbertext.h"
#include "Common/safefilewriter.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "DeadReckoningWizard/pathcorrection.h"
#include "FileHandler/exportsink.h"
#include "FileHandler/kmltrackwriter.h"
#include "GUI/DataProcessor/pathvisualisationwidget.h"
#include "Visualizers/LocationPathVis/trackpositiontext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextStream>
#include <QtDebug>

namespace {

QLabel* PathCorrectionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The view's bounds as the view holds them: a track within a kilometre
// (0.01 degrees) keeps its extent when one bound is typed and the four are
// handed back to the view.
ExactSpinBox* PathCorrectionDouble(double minimum, double maximum, QWidget* parent)
{
    auto* spin = new ExactSpinBox(parent);
    spin->setRange(minimum, maximum);
    return spin;
}

// The text can still be selected and copied, which a disabled field would not allow.
QLineEdit* PathCorrectionReadOnly(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

// Six significant digits in total, not six decimals: 51.507351 is shown as 51.5074. This is for
// display; the tracks keep the full values.
QString PathCorrectionNumber(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// The view is created before the groups, because CreateVisualisationGroup reads its layers and
// alignment skip and connects to it. It gets no parent, so it opens as a window of its own and
// belongs to the unique_ptr rather than to Qt's parent tree.
PathCorrectionDialog::PathCorrectionDialog(DataSet* dataSet, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(dataSet)
    , m_View(std::make_unique<PathVisualisationWidget>())
{
    setWindowTitle(tr("Path Correction"));
    const PathCorrection::Setup setup = PathCorrection::SetupFor(m_DataSet);
    auto* form = new QFormLayout(this);
    form->addRow(CreateDRGroup(setup));
    form->addRow(CreateGPSGroup(setup));
    form->addRow(CreateCorrectionGroup());
    form->addRow(CreateStatisticsGroup());
    form->addRow(CreateVisualisationGroup());
    form->addRow(CreateButtons());
    // The path and alignment boxes are connected through clicked, which setChecked does not emit.
    // Their initial ticks therefore have to be pushed to the view by hand, once the groups exist.
    SetPathsVisible();
    SetAlignsVisible();
    m_View->show();
}

// The widgets kept in members here are borrowed: their parent box frees them, so they must not be
// deleted separately.
QWidget* PathCorrectionDialog::CreateDRGroup(const PathCorrection::Setup& setup)
{
    auto* drBox = new QGroupBox(tr("DR Path"), this);
    auto* dr = new QGridLayout(drBox);
    m_Construction = new QComboBox(drBox);
    // The position in this list is handed to the path builder as the construction number, so entry
    // 0 must stay construction 0 and entry 1 construction 1.
    m_Construction->addItems({DRPathBuilder::GetConstructionName(0), DRPathBuilder::GetConstructionName(1)});
    m_Speed = new QComboBox(drBox);
    // Speed and heading offer the same list, and the chosen position is passed on as the column
    // number. Sorting or filtering the entries would make the builder read other columns.
    m_Speed->addItems(setup.columns);
    m_Heading = new QComboBox(drBox);
    m_Heading->addItems(setup.columns);
    // Both lists run heading first, then speed; swapping one without the other would propose the
    // columns crosswise.
    ProposeColumns({m_Heading, m_Speed}, ColumnProposal::HeadingSpeed, m_DataSet,
                   {setup.headingColumn, setup.speedColumn});
    m_HeadingOffset = PathCorrectionDouble(-360.0, 360.0, drBox);
    m_SpeedCoefficient = PathCorrectionDouble(-4.0, 4.0, drBox);
    m_StartIndex = new TypedSpinBox(drBox);
    m_StartIndex->setRange(0, setup.lastStartIndex);
    m_StartLat = new QLineEdit(drBox);
    m_StartLong = new QLineEdit(drBox);
    dr->addWidget(PathCorrectionLabel(tr("Construction:"), drBox), 0, 0);
    dr->addWidget(m_Construction, 0, 1);
    dr->addWidget(PathCorrectionLabel(tr("Speed:"), drBox), 1, 0);
    dr->addWidget(m_Speed, 1, 1);
    dr->addWidget(PathCorrectionLabel(tr("Heading:"), drBox), 2, 0);
    dr->addWidget(m_Heading, 2, 1);
    dr->addWidget(PathCorrectionLabel(tr("Heading Offset:"), drBox), 3, 0);
    dr->addWidget(m_HeadingOffset, 3, 1);
    dr->addWidget(PathCorrectionLabel(tr("Speed Coefficent:"), drBox), 4, 0);
    dr->addWidget(m_SpeedCoefficient, 4, 1);
    dr->addWidget(PathCorrectionLabel(tr("Start Index:"), drBox), 0, 2);
    dr->addWidget(m_StartIndex, 0, 3);
    dr->addWidget(PathCorrectionLabel(tr("Start Lat:"), drBox), 1, 2);
    dr->addWidget(m_StartLat, 1, 3);
    dr->addWidget(PathCorrectionLabel(tr("Start Long:"), drBox), 2, 2);
    dr->addWidget(m_StartLong, 2, 3);
    auto* drCompute = new QPushButton(tr("Compute Path"), drBox);
    connect(drCompute, &QPushButton::clicked, this, &PathCorrectionDialog::generateDRPath);
    dr->addWidget(drCompute, 3, 2, 1, 2);
    auto* drExport = new QPushButton(tr("Export Path"), drBox);
    connect(drExport, &QPushButton::clicked, this, &PathCorrectionDialog::exportDRPath);
    dr->addWidget(drExport, 4, 2, 1, 2);
    return drBox;
}

QWidget* PathCorrectionDialog::CreateGPSGroup(const PathCorrection::Setup& setup)
{
    auto* gpsBox = new QGroupBox(tr("GPS Path"), this);
    auto* gps = new QGridLayout(gpsBox);
    auto* fileRow = new QWidget(gpsBox);
    auto* fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    m_GPSFile = PathCorrectionReadOnly(fileRow);
    auto* browse = new QPushButton(QStringLiteral("..."), fileRow);
    connect(browse, &QPushButton::clicked, this, &PathCorrectionDialog::locateGPSFile);
    fileLayout->addWidget(m_GPSFile);
    fileLayout->addWidget(browse);
    m_DataStartIndex = new TypedSpinBox(gpsBox);
    m_DataStartIndex->setRange(0, setup.lastDataStartIndex);
    m_GPSStartLat = PathCorrectionReadOnly(gpsBox);
    m_GPSStartLong = PathCorrectionReadOnly(gpsBox);
    // A stride of 0 would set every step to 0: both at least 1.
    m_Frequency = new TypedSpinBox(gpsBox);
    m_Frequency->setRange(1, 600);
    m_SamplingRate = new TypedSpinBox(gpsBox);
    m_SamplingRate->setRange(1, 600);
    // Together with Frequency this forms the stride, so a value of 1 leaves the stride equal to
    // the frequency.
    m_SamplingRate->setValue(1);
    gps->addWidget(PathCorrectionLabel(tr("File:"), gpsBox), 0, 0);
    gps->addWidget(fileRow, 0, 1);
    gps->addWidget(PathCorrectionLabel(tr("Data Start Index:"), gpsBox), 1, 0);
    gps->addWidget(m_DataStartIndex, 1, 1);
    gps->addWidget(PathCorrectionLabel(tr("Start Lat:"), gpsBox), 2, 0);
    gps->addWidget(m_GPSStartLat, 2, 1);
    gps->addWidget(PathCorrectionLabel(tr("Start Long:"), gpsBox), 3, 0);
    gps->addWidget(m_GPSStartLong, 3, 1);
    gps->addWidget(PathCorrectionLabel(tr("Frequency:"), gpsBox), 0, 2);
    gps->addWidget(m_Frequency, 0, 3);
    gps->addWidget(PathCorrectionLabel(tr("Sampling Rate:"), gpsBox), 1, 2);
    gps->addWidget(m_SamplingRate, 1, 3);
    auto* gpsCompute = new QPushButton(tr("Compute Path"), gpsBox);
    connect(gpsCompute, &QPushButton::clicked, this, &PathCorrectionDialog::generateGPSPath);
    gps->addWidget(gpsCompute, 2, 2, 1, 2);
    auto* gpsExport = new QPushButton(tr("Export Path"), gpsBox);
    connect(gpsExport, &QPushButton::clicked, this, &PathCorrectionDialog::exportGPSPath);
    gps->addWidget(gpsExport, 3, 2, 1, 2);
    return gpsBox;
}

QWidget* PathCorrectionDialog::CreateCorrectionGroup()
{
    auto* corBox = new QGroupBox(tr("Path Correction"), this);
    auto* cor = new QGridLayout(corBox);
    // Captures by value, so the lambda holds copies of the box and layout pointers. The slots take
    // no argument, and Qt drops the checked flag that clicked carries.
    auto addButton = [this, corBox, cor](const QString& text, int row, int column,
                                         void (PathCorrectionDialog::*slot)()) {
        auto* button = new QPushButton(text, corBox);
        connect(button, &QPushButton::clicked, this, slot);
        cor->addWidget(button, row, column);
    };
    addButton(tr("Apply Distance Correction"), 0, 0, &PathCorrectionDialog::generateDifferencesPath);
    addButton(tr("Repeat Distance Correction "), 0, 1, &PathCorrectionDialog::repeatDifferencesPath);
    addButton(tr("Apply Heading Correction"), 1, 0, &PathCorrectionDialog::generateHeadingDifferencesPath);
    addButton(tr("Repeat Heading Correction "), 1, 1, &PathCorrectionDialog::repeatHeadingDifferencesPath);
    addButton(tr("Apply Correction Loop"), 2, 0, &PathCorrectionDialog::differencesPathLoop);
    addButton(tr("Export Path"), 2, 1, &PathCorrectionDialog::exportCorPath);
    return corBox;
}

QWidget* PathCorrectionDialog::CreateStatisticsGroup()
{
    auto* statBox = new QGroupBox(tr("Statistics"), this);
    auto* stat = new QGridLayout(statBox);
    m_GPSLength = PathCorrectionReadOnly(statBox);
    m_DRLength = PathCorrectionReadOnly(statBox);
    m_CorLength = PathCorrectionReadOnly(statBox);
    stat->addWidget(PathCorrectionLabel(tr("GPS Length:"), statBox), 0, 0);
    stat->addWidget(m_GPSLength, 0, 1);
    stat->addWidget(PathCorrectionLabel(tr("DR Length:"), statBox), 0, 2);
    stat->addWidget(m_DRLength, 0, 3);
    stat->addWidget(PathCorrectionLabel(tr("Cor Length:"), statBox), 1, 0);
    stat->addWidget(m_CorLength, 1, 1);
    m_PathNote = new QLabel(statBox);
    m_PathNote->setObjectName(QStringLiteral("pathNote"));
    m_PathNote->setWordWrap(true);
    // The notes carry text that comes from the file reader and the path builder. As plain text, a
    // character such as < is shown as it is instead of being taken for markup.
    m_PathNote->setTextFormat(Qt::PlainText);
    stat->addWidget(m_PathNote, 2, 0, 1, 4);
    return statBox;
}

QWidget* PathCorrectionDialog::CreateVisualisationGroup()
{
    auto* visBox = new QGroupBox(tr("Visualisation"), this);
    auto* vis = new QGridLayout(visBox);
    m_MinLat = PathCorrectionDouble(-360.0, 360.0, visBox);
    m_MaxLat = PathCorrectionDouble(-360.0, 360.0, visBox);
    m_MinLong = PathCorrectionDouble(-360.0, 360.0, visBox);
    m_MaxLong = PathCorrectionDouble(-360.0, 360.0, visBox);
    vis->addWidget(PathCorrectionLabel(tr("Min Lat:"), visBox), 0, 0);
    vis->addWidget(m_MinLat, 0, 1);
    vis->addWidget(PathCorrectionLabel(tr("Max Lat:"), visBox), 0, 2);
    vis->addWidget(m_MaxLat, 0, 3);
    vis->addWidget(PathCorrectionLabel(tr("Min Long:"), visBox), 1, 0);
    vis->addWidget(m_MinLong, 1, 1);
    vis->addWidget(PathCorrectionLabel(tr("Max Long:"), visBox), 1, 2);
    vis->addWidget(m_MaxLong, 1, 3);
    // Connected one by one, but newAxisBounds hands over all four values, so it does not matter
    // which box sent the signal.
    for (ExactSpinBox* bound : {m_MinLat, m_MaxLat, m_MinLong, m_MaxLong})
        connect(bound, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &PathCorrectionDialog::newAxisBounds);
    m_CustomAxis = new QCheckBox(tr("Custom Axis"), visBox);
    m_AlignmentVis = new QCheckBox(tr("Alignment Vis"), visBox);
    m_LineVis = new QCheckBox(tr("Line Vis"), visBox);
    m_PointVis = new QCheckBox(tr("Point Vis"), visBox);
    // The boxes take their state from the view before they are connected below, so filling them
    // does not send the layers back. The numbers are 0 for points, 1 for lines and 2 for
    // alignment, and updateVisLayers must use the same ones.
    m_AlignmentVis->setChecked(m_View->GetRenderLayer(2));
    m_LineVis->setChecked(m_View->GetRenderLayer(1));
    m_PointVis->setChecked(m_View->GetRenderLayer(0));
    // toggled also fires when code sets the tick, unlike clicked. ShowViewBounds has to block this
    // box's signals for that reason.
    connect(m_CustomAxis, &QCheckBox::toggled, m_View.get(), &PathVisualisationWidget::SetUserSpecified);
    connect(m_View.get(), &PathVisualisationWidget::ViewBoundsChanged, this, &PathCorrectionDialog::ShowViewBounds);
    for (QCheckBox* layer : {m_AlignmentVis, m_LineVis, m_PointVis})
        connect(layer, &QCheckBox::toggled, this, &PathCorrectionDialog::updateVisLayers);
    vis->addWidget(m_CustomAxis, 2, 0);
    vis->addWidget(m_AlignmentVis, 2, 1);
    vis->addWidget(m_LineVis, 2, 2);
    vis->addWidget(m_PointVis, 2, 3);
    m_DRVisible = new QCheckBox(tr("DR Path"), visBox);
    m_GPSVisible = new QCheckBox(tr("GPS Path"), visBox);
    m_CorVisible = new QCheckBox(tr("Cor Path"), visBox);
    int column = 0;
    // clicked rather than toggled: the setChecked calls in this loop must not reach the view,
    // whose first state is set at the end of the constructor.
    for (QCheckBox* box : {m_DRVisible, m_GPSVisible, m_CorVisible}) {
        box->setChecked(true);
        connect(box, &QCheckBox::clicked, this, &PathCorrectionDialog::SetPathsVisible);
        vis->addWidget(box, 3, column++);
    }
    m_GPSDRAlign = new QCheckBox(tr("GPS_DR Align"), visBox);
    m_DRCorAlign = new QCheckBox(tr("DR_COR Align"), visBox);
    m_GPSCorAlign = new QCheckBox(tr("GPS_COR Align"), visBox);
    column = 0;
    for (QCheckBox* box : {m_GPSDRAlign, m_DRCorAlign, m_GPSCorAlign}) {
        box->setChecked(true);
        connect(box, &QCheckBox::clicked, this, &PathCorrectionDialog::SetAlignsVisible);
        vis->addWidget(box, 4, column++);
    }
    m_AlignmentSkip = new TypedSpinBox(visBox);
    m_AlignmentSkip->setRange(0, 10000);
    // Set before the connection is made, so the view is not told its own value.
    m_AlignmentSkip->setValue(m_View->GetAlignmentSkip());
    connect(m_AlignmentSkip, qOverload<int>(&QSpinBox::valueChanged), m_View.get(),
            &PathVisualisationWidget::SetAlignmentSkip);
    vis->addWidget(PathCorrectionLabel(tr("Alignment Skip:"), visBox), 5, 0);
    vis->addWidget(m_AlignmentSkip, 5, 1);
    return visBox;
}

QWidget* PathCorrectionDialog::CreateButtons()
{
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* exportButton = buttons->addButton(tr("Export"), QDialogButtonBox::ActionRole);
    // Closes the dialog only when no typed value is refused; otherwise it stays open so the entry
    // can be mended. Cancel skips this check.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!TypedRefused())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(exportButton, &QPushButton::clicked, this, &PathCorrectionDialog::exportPaths);
    return buttons;
}

PathCorrectionDialog::~PathCorrectionDialog()
{
    // The view borrows the tracks: it goes first.
    m_View.reset();
}

// The pointer is borrowed and is null until that track has been computed. It becomes invalid at
// the next Replace for the same id, so callers should fetch it again rather than keep it.
TrackPath* PathCorrectionDialog::GetTrack(PathIDs id) const
{
    return m_Tracks[id].get();
}

// A frequency of 40 with a sampling rate of 2 gives 80. Both boxes run from 1 to 600, so the
// result lies between 1 and 360000 and cannot overflow an int.
int PathCorrectionDialog::Stride() const
{
    return m_Frequency->value() * m_SamplingRate->value();
}

// The number of rows from the start index to the end: 1000 rows and a start index of 200 give 800.
// The per-row offset and step vectors have this length. Without a data set, or with a start past
// the end, it is 0 and the vectors are empty.
int PathCorrectionDialog::IntegratedRows() const
{
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    return qMax(0, rows - m_StartIndex->value());
}

// Returns whether the track exists and tells the user what to compute first when it does not.
// Callers just return on false, as the message has been shown.
bool PathCorrectionDialog::Need(PathIDs id)
{
    if (m_Tracks[id])
        return true;
    // Indexed by PathIDs, so the texts must stay in the order DR, GPS, Cor. QT_TR_NOOP only marks
    // them for translation; the lookup happens in tr below, in the language in use at that time.
    static const char* const names[3] = {QT_TR_NOOP("Please compute the DR path first."),
                                         QT_TR_NOOP("Please compute the GPS path first."),
                                         QT_TR_NOOP("Please apply a correction first.")};
    ErrorReporter::Show(this, tr("Error - Path Correction"), tr(names[id]));
    return false;
}

// True means stop. The slots that compute a track and the Ok button ask this before they read a
// box, so that they do not work with a value other than the one the user sees typed.
bool PathCorrectionDialog::TypedRefused()
{
    return TypedBox::ReportFirstRefusal(this, tr("Error - Path Correction"));
}

// Parses the two start fields at the moment of each integration, so an edit takes effect with the
// next computed path. On false the message has been shown and the caller only has to leave.
bool PathCorrectionDialog::ReadStart(double* latitude, double* longitude)
{
    QString error;
    if (!TrackPositionText::Read(m_StartLat->text(), m_StartLong->text(), latitude, longitude, &error)) {
        ErrorReporter::Show(this, TrackPositionText::ErrorTitle(), error);
        return false;
    }
    return true;
}

// Called with the changes made to the data, and with the heading and speed columns to watch. The
// start indices are moved first, because the tracks rebuilt further down read them from the boxes.
void PathCorrectionDialog::FollowData(int heading, int speed, const DataChanges& changes)
{
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    if (changes.RowsChanged()) {
        // Both indices are mapped before the maxima change: lowering a maximum clamps the box's
        // value, and the old row number would be lost.
        const int start = changes.MapRow(m_StartIndex->value());
        const int dataStart = changes.MapRow(m_DataStartIndex->value());
        m_StartIndex->setMaximum(std::max(0, rows - 1));
        m_DataStartIndex->setMaximum(std::max(0, rows));
        // A negative answer means the old row has no new place, and the index then goes to the end
        // of the new range. The maximum is already set, so the value is not cut to the old limit.
        m_StartIndex->setValue(start >= 0 ? start : m_StartIndex->maximum());
        m_DataStartIndex->setValue(dataStart >= 0 ? dataStart : m_DataStartIndex->maximum());
    }
    if (!changes.ChangesData({heading, speed}))
        return;
    // The corrected track is dropped, not rebuilt: its offsets and coefficients were worked out
    // row by row against the old data and would now fall on other rows or values.
    if (m_Tracks[CorPath]) {
        Replace(CorPath, nullptr);
        ErrorReporter::ShowAlways(this, tr("Path Correction"),
                                  tr("The rows or values the corrected track was built from changed; it was "
                                     "taken away. Run the correction again."));
    }
    // The old track goes first. If generateDRPath then fails, for instance on an unreadable start
    // position, no track of the old data is left in the view.
    if (m_Tracks[DRPath]) {
        Replace(DRPath, nullptr);
        generateDRPath();
    }
    // The positions come from the file and not from the two columns, so changed values alone leave
    // this track as it is. Changed rows can move the data start index, and the file is then read
    // again.
    if (m_Tracks[GPSPath] && changes.RowsChanged()) {
        Replace(GPSPath, nullptr);
        generateGPSPath();
    }
}

// Keeps one note per track and rebuilds the label from those that are not empty, one per line with
// the track's name in front. An empty text removes that track's line and leaves the other two.
void PathCorrectionDialog::SetNote(PathIDs id, const QString& text)
{
    static const char* const names[3] = {QT_TR_NOOP("DR Path"), QT_TR_NOOP("GPS Path"), QT_TR_NOOP("Cor Path")};
    m_Notes[id] = text.isEmpty() ? QString() : tr(names[id]) + QStringLiteral(": ") + text;
    QStringList lines;
    for (const QString& note : m_Notes) {
        if (!note.isEmpty())
            lines.append(note);
    }
    m_PathNote->setText(lines.join(QLatin1Char('\n')));
}

// Takes ownership of the new track, or removes the present one when given null. Tracks should be
// changed through here, because the view holds plain pointers to them.
void PathCorrectionDialog::Replace(PathIDs id, std::unique_ptr<TrackPath> track)
{
    // Only removal clears the note. A caller that brings a new track sets its note itself, before
    // or after this call.
    if (!track)
        SetNote(id, QString());
    // The view must let go of the old track before the assignment below destroys it; in the other
    // order it would hold a dangling pointer for a moment.
    m_View->RemovePath(id);
    m_Tracks[id] = std::move(track);
    if (m_Tracks[id])
        m_View->AddPath(id, m_Tracks[id].get());
    SyncBounds();
    UpdatePathStatistics();
}

// Shows the extent of the tracks, unless Custom Axis is ticked: a new track must not overwrite
// bounds the user has chosen.
void PathCorrectionDialog::SyncBounds()
{
    if (m_CustomAxis->isChecked())
        return;
    double minLat, maxLat, minLong, maxLong;
    m_View->GetBounds(minLat, maxLat, minLong, maxLong);
    ShowBounds(minLat, maxLat, minLong, maxLong);
}

void PathCorrectionDialog::ShowBounds(double minLat, double maxLat, double minLong, double maxLong)
{
    // Written without signals, so the view does not jump to the boxes'
    // rounded values.
    for (ExactSpinBox* bound : {m_MinLat, m_MaxLat, m_MinLong, m_MaxLong})
        bound->blockSignals(true);
    // With signals on, this first line would already send the view one new bound together with
    // three old ones.
    m_MinLat->setValue(minLat);
    m_MaxLat->setValue(maxLat);
    m_MinLong->setValue(minLong);
    m_MaxLong->setValue(maxLong);
    for (ExactSpinBox* bound : {m_MinLat, m_MaxLat, m_MinLong, m_MaxLong})
        bound->blockSignals(false);
}

void PathCorrectionDialog::ShowViewBounds()
{
    // Zooming and panning in the view set bounds of their own ("Custom
    // Axis"); a reset returns to the tracks' extent.
    const QSignalBlocker blockCustom(m_CustomAxis);
    // The tick has to be right before SyncBounds runs, since SyncBounds leaves at once while the
    // box is checked. After a reset, the old tick would keep the zoomed numbers in the boxes.
    m_CustomAxis->setChecked(m_View->IsUserSpecified());
    if (!m_View->IsUserSpecified()) {
        SyncBounds();
        return;
    }
    double minLat, maxLat, minLong, maxLong;
    // These are the bounds on screen after a zoom or pan, whereas SyncBounds asks for those of the
    // tracks.
    m_View->GetShownBounds(minLat, maxLat, minLong, maxLong);
    ShowBounds(minLat, maxLat, minLong, maxLong);
}

void PathCorrectionDialog::newAxisBounds()
{
    m_View->SetBounds(m_MinLat->value(), m_MaxLat->value(), m_MinLong->value(), m_MaxLong->value());
}

void PathCorrectionDialog::UpdatePathStatistics()
{
    // In the order of PathIDs, so that index 0 is DR, 1 is GPS and 2 is the corrected track.
    QLineEdit* fields[3] = {m_DRLength, m_GPSLength, m_CorLength};
    for (int id = 0; id < 3; ++id) {
        if (m_Tracks[id])
            fields[id]->setText(PathCorrectionNumber(PathCorrection::TrackLength(m_Tracks[id].get())));
    }
}

void PathCorrectionDialog::SetPathsVisible()
{
    m_View->SetPathVisible(DRPath, m_DRVisible->isChecked());
    m_View->SetPathVisible(GPSPath, m_GPSVisible->isChecked());
    m_View->SetPathVisible(CorPath, m_CorVisible->isChecked());
}

void PathCorrectionDialog::SetAlignsVisible()
{
    m_View->SetAlignVisible(GPSPath, DRPath, m_GPSDRAlign->isChecked());
    m_View->SetAlignVisible(DRPath, CorPath, m_DRCorAlign->isChecked());
    m_View->SetAlignVisible(GPSPath, CorPath, m_GPSCorAlign->isChecked());
}

void PathCorrectionDialog::updateVisLayers()
{
    m_View->SetRenderLayer(2, m_AlignmentVis->isChecked());
    m_View->SetRenderLayer(1, m_LineVis->isChecked());
    m_View->SetRenderLayer(0, m_PointVis->isChecked());
}

// Integrates heading and speed from the start position and installs the result as the red DR
// track. Each check leaves before Replace is reached, so a failed run keeps the track that was
// there. The corrected track is not touched.
void PathCorrectionDialog::generateDRPath()
{
    if (TypedRefused())
        return;
    double latitude = 0.0, longitude = 0.0;
    if (!ReadStart(&latitude, &longitude))
        return;
    // A combo box without entries has the index -1, which is no column number.
    if (m_Heading->currentIndex() < 0 || m_Speed->currentIndex() < 0) {
        ErrorReporter::Show(this, tr("Error - Path Correction"), tr("Please choose the speed and heading columns."));
        return;
    }
    DRPathBuilder builder(m_DataSet, m_Heading->currentIndex(), m_Speed->currentIndex());
    QList<LatLongPoint*> points;
    auto* start = new LatLongPoint{latitude, longitude};
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    if (!builder.ComputePath(points, m_Construction->currentIndex(), start, int(m_HeadingOffset->value()),
                             m_SpeedCoefficient->value(), m_StartIndex->value(), rows, false, 0.0)) {
        // The start point was allocated here and is freed here on failure. On success it must not
        // be deleted, as it has gone into the path.
        delete start;
        ErrorReporter::Show(this, tr("Error"), tr("Error: ") + builder.GetErrorText());
        return;
    }
    auto track = std::make_unique<TrackPath>();
    // Copies the list of pointers, not the points: the track now holds the very points the builder
    // made, and the local list may go out of scope.
    track->SetPoints(new QList<LatLongPoint*>(points));
    track->SetWidth(1);
    track->SetColor(Qt::red);
    SetNote(DRPath, DRPathBuilder::BridgedText(builder.GetBridgedRows()));
    Replace(DRPath, std::move(track));
}

// Only fills in the name. The file is opened when Compute Path is pressed, or when FollowData has
// to read it again.
void PathCorrectionDialog::locateGPSFile()
{
    m_GPSFile->setText(ModalSeam::GetOpenFileName(this, tr("Open File"), QString(), tr("CSV File (*.CSV)")));
}

// Reads the file named in the field, using the data start index, sampling rate and stride of the
// boxes. An error is reported and leaves the present GPS track in place, since Replace comes last.
void PathCorrectionDialog::generateGPSPath()
{
    if (TypedRefused())
        return;
    QString error;
    QString note;
    std::unique_ptr<TrackPath> track = PathCorrection::ReadGpsTrack(m_GPSFile->text(), m_DataStartIndex->value(),
                                                                    m_SamplingRate->value(), Stride(), &error, &note);
    if (!track) {
        ErrorReporter::Show(this, tr("Error reading file"), tr("Error reading file: ") + error);
        return;
    }
    // The reader refuses a file without a fix, so there is a first one.
    const LatLongPoint* first = PathCorrection::FirstPosition(track.get());
    m_GPSStartLat->setText(PathCorrectionNumber(first->latitude));
    m_GPSStartLong->setText(PathCorrectionNumber(first->longitude));
    track->SetColor(Qt::blue);
    SetNote(GPSPath, note);
    Replace(GPSPath, std::move(track));
}

// The heading offset of each integrated row as the corrected track has it now. Before the first
// correction there is none, and each row gets the value of the Heading Offset box: 800 rows and an
// offset of 5 give 800 fives.
std::vector<double> PathCorrectionDialog::CorrectedOffsets() const
{
    const TrackPath* corrected = m_Tracks[CorPath].get();
    const int n = IntegratedRows();
    if (corrected && corrected->GetHeadingOffsets())
        return PathCorrection::FirstEntries(corrected->GetHeadingOffsets(), corrected->GetPointCount(), n,
                                            m_HeadingOffset->value());
    return std::vector<double>(size_t(n), m_HeadingOffset->value());
}

// The counterpart of CorrectedOffsets for speed: the coefficients of the corrected track, or the
// Speed Coefficient box repeated for each integrated row.
std::vector<double> PathCorrectionDialog::CorrectedSteps() const
{
    const TrackPath* corrected = m_Tracks[CorPath].get();
    const int n = IntegratedRows();
    if (corrected && corrected->GetSpeedCoefficients())
        return PathCorrection::FirstEntries(corrected->GetSpeedCoefficients(), corrected->GetPointCount(), n,
                                            m_SpeedCoefficient->value());
    return std::vector<double>(size_t(n), m_SpeedCoefficient->value());
}

// Integrates the rows with an offset and a coefficient for each and installs the result as the
// green corrected track. Both vectors need IntegratedRows() entries, entry 0 belonging to the
// start row, because the builder gets bare pointers without a length. False means the message has
// been shown and the former corrected track still stands.
bool PathCorrectionDialog::IntegrateCorrected(const std::vector<double>& offsets, const std::vector<double>& steps)
{
    double latitude = 0.0, longitude = 0.0;
    if (!ReadStart(&latitude, &longitude))
        return false;
    DRPathBuilder builder(m_DataSet, m_Heading->currentIndex(), m_Speed->currentIndex());
    QList<LatLongPoint*> points;
    auto* start = new LatLongPoint{latitude, longitude};
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    if (!builder.ComputeCorrectedPath(points, m_Construction->currentIndex(), start, offsets.data(), steps.data(),
                                      m_StartIndex->value(), rows, false, 0.0)) {
        delete start;
        ErrorReporter::Show(this, tr("Error"), tr("Error: ") + builder.GetErrorText());
        return false;
    }
    auto track = std::make_unique<TrackPath>();
    // The vectors are per row, the track's arrays per point, and the two counts can differ. The
    // arrays are therefore made to the point count, with the box's value as filler, and
    // exportPaths can index them by point.
    const int count = points.size();
    track->SetPoints(new QList<LatLongPoint*>(points));
    track->SetSpeedCoefficients(PathCorrection::PerPointArray(steps, count, m_SpeedCoefficient->value()));
    track->SetHeadingOffsets(PathCorrection::PerPointArray(offsets, count, m_HeadingOffset->value()));
    track->SetWidth(1);
    track->SetColor(Qt::green);
    SetNote(CorPath, DRPathBuilder::BridgedText(builder.GetBridgedRows()));
    Replace(CorPath, std::move(track));
    // Counts successful integrations; a failed one has returned above.
    ++m_Passes;
    return true;
}

// Starts a correction: the corrected track becomes a copy of the DR track that carries the given
// offsets and coefficients, for the repeat pass to read back. It replaces any earlier corrected
// track, so whatever is to be kept from that one must be fetched before. The DR track must exist;
// callers check this with Need.
void PathCorrectionDialog::CopyDRTrack(const std::vector<double>& offsets, const std::vector<double>& steps)
{
    const TrackPath* dr = m_Tracks[DRPath].get();
    auto* points = new QList<LatLongPoint*>();
    points->reserve(dr->GetPointCount());
    // Each point is copied, so that the two tracks share none and either can be replaced without
    // harming the other.
    for (const LatLongPoint* p : *dr->GetPoints())
        points->append(new LatLongPoint(*p));
    auto track = std::make_unique<TrackPath>();
    const int count = points->size();
    track->SetPoints(points);
    track->SetWidth(dr->GetWidth());
    track->SetSpeedCoefficients(PathCorrection::PerPointArray(steps, count, m_SpeedCoefficient->value()));
    track->SetHeadingOffsets(PathCorrection::PerPointArray(offsets, count, m_HeadingOffset->value()));
    // Black marks the uncorrected copy. The repeat pass that follows puts a green track in its
    // place; if that integration fails, the black one stays.
    track->SetColor(Qt::black);
    Replace(CorPath, std::move(track));
}

// Compares the corrected track with GPS, refines the speed coefficients and integrates again with
// the heading offsets unchanged. Each call starts from the result of the last one, so corrections
// add up over repeated presses.
void PathCorrectionDialog::repeatDifferencesPath()
{
    if (TypedRefused())
        return;
    // The second question is not asked when the first fails, so the user gets one message at a
    // time.
    if (!Need(GPSPath) || !Need(CorPath))
        return;
    const int n = IntegratedRows();
    std::vector<double> steps = PathCorrection::DistanceFactors(*m_Tracks[GPSPath], Stride(), *m_Tracks[CorPath], n);
    const std::vector<double> current = CorrectedSteps();
    // Factors multiply: a row at 1.5 whose distance factor is 1.2 goes to 1.8, and a factor of 1
    // leaves it alone. Both vectors have n entries.
    for (int j = 0; j < n; ++j)
        steps[size_t(j)] *= current[size_t(j)];
    IntegrateCorrected(CorrectedOffsets(), steps);
}

// The same pass for direction: it refines the heading offsets and keeps the speed coefficients.
void PathCorrectionDialog::repeatHeadingDifferencesPath()
{
    if (TypedRefused())
        return;
    if (!Need(GPSPath) || !Need(CorPath))
        return;
    const int n = IntegratedRows();
    std::vector<double> offsets =
        PathCorrection::HeadingDifferences(*m_Tracks[GPSPath], Stride(), *m_Tracks[CorPath], n);
    const std::vector<double> current = CorrectedOffsets();
    // Offsets add where coefficients multiply: a row at 10 with a difference of -3 goes to 7.
    for (int j = 0; j < n; ++j)
        offsets[size_t(j)] += current[size_t(j)];
    IntegrateCorrected(offsets, CorrectedSteps());
}

// Begins the distance correction anew: coefficients go back to the box's value and positions to
// those of the DR track, while heading offsets already found are kept. One repeat pass then does
// the actual correction.
void PathCorrectionDialog::generateDifferencesPath()
{
    if (TypedRefused())
        return;
    if (!Need(DRPath) || !Need(GPSPath))
        return;
    // Read before CopyDRTrack, which replaces the corrected track these offsets come from.
    const std::vector<double> offsets = CorrectedOffsets();
    CopyDRTrack(offsets, std::vector<double>(size_t(IntegratedRows()), m_SpeedCoefficient->value()));
    repeatDifferencesPath();
}

// The mirror image of generateDifferencesPath: heading offsets start again from the box, and the
// speed coefficients found so far are kept.
void PathCorrectionDialog::generateHeadingDifferencesPath()
{
    if (TypedRefused())
        return;
    if (!Need(DRPath) || !Need(GPSPath))
        return;
    // Has to be fetched while the earlier corrected track still exists.
    const std::vector<double> steps = CorrectedSteps();
    CopyDRTrack(std::vector<double>(size_t(IntegratedRows()), m_HeadingOffset->value()), steps);
    repeatHeadingDifferencesPath();
}

// Alternates heading and distance passes, since each one moves the track the other has measured
// against. Two opening passes plus two per round make the total, so ten rounds come to 2 + 2 * 10
// = 22 integrations.
void PathCorrectionDialog::differencesPathLoop()
{
    if (TypedRefused())
        return;
    if (!Need(DRPath) || !Need(GPSPath))
        return;
    // Twenty-two integrations of every row: shown, and the window stays alive.
    ProgressDialogReporter progress(this, ProgressDialogReporter::Options{tr("Path Correction"), QString()});
    progress.Start(tr("Initalizing Path Correction"), kLoopRounds + 1);
    generateHeadingDifferencesPath();
    generateDifferencesPath();
    // The track is looked at in each round because both repeat methods report a missing one:
    // without this test the user would have to dismiss messages round after round.
    for (int round = 0; round < kLoopRounds && m_Tracks[CorPath]; ++round) {
        progress.Update(round + 1);
        repeatHeadingDifferencesPath();
        repeatDifferencesPath();
    }
    progress.Finish();
}

void PathCorrectionDialog::exportDRPath()
{
    exportPathKML(DRPath);
}
void PathCorrectionDialog::exportGPSPath()
{
    exportPathKML(GPSPath);
}
void PathCorrectionDialog::exportCorPath()
{
    exportPathKML(CorPath);
}

// Writes one track as KML, and does nothing when it has not been computed. A written file with
// points left out gets a notice, a failure gets an error, and a complete export stays silent.
void PathCorrectionDialog::exportPathKML(PathIDs pathID)
{
    if (!m_Tracks[pathID])
        return;
    const QString file = ModalSeam::GetSaveFileName(this, tr("Export Path"), QString(), tr("KML (*.KML)"));
    if (file.isEmpty())
        return;
    bool ok = false;
    // Cancelling this question does not cancel the export: the step falls back to 1. To give up,
    // the user cancels the file dialog before it.
    int step = ModalSeam::GetInt(this, tr("Sampling Rate"), tr("Sampling Rate"), 1, 1, 1000000, 1, &ok);
    if (!ok)
        step = 1;
    QString error;
    int leftOut = 0;
    bool refused = false;
    if (!KmlTrackWriter::Write(file, *m_Tracks[pathID], step, error, &leftOut, &refused)) {
        const QPair<QString, QString> failure = KmlTrackWriter::FailureMessage(error, refused);
        ErrorReporter::Show(this, failure.first, failure.second);
    } else if (leftOut > 0) {
        ModalSeam::Information(this, tr("Export Path"), KmlTrackWriter::LeftOutText(leftOut));
    }
}

// Writes one CSV line per data row from the start index on: the row's attributes, then a group of
// columns for each track that exists. Header and rows test the same tracks in the same order, and
// each cell is followed by a comma, so the columns stay aligned.
void PathCorrectionDialog::exportPaths()
{
    const QString file = ModalSeam::GetSaveFileName(this, tr("Export Data"), QString(), tr("CSV (*.csv)"));
    if (file.isEmpty() || !m_DataSet)
        return;
    SafeFileWriter out(file);
    out.SetContent(ReplaceGate::OtherKind(tr("the path export"), tr("the corrected paths")));
    if (!out.Open(QIODevice::Text)) {
        qDebug() << "Unable to open file";
        ErrorReporter::Show(this, tr("Error writing file"), out.GetError());
        return;
    }
    QTextStream stream(out.GetDevice());
    // Set explicitly, as the stream would otherwise encode attribute names in the system's locale.
    stream.setCodec("UTF-8");
    const int attributes = m_DataSet->GetAttributeCount();
    const TrackPath* gps = m_Tracks[GPSPath].get();
    const TrackPath* dr = m_Tracks[DRPath].get();
    const TrackPath* cor = m_Tracks[CorPath].get();
    for (int a = 0; a < attributes; ++a)
        stream << ExportSink::NameCell(m_DataSet->GetAttributeName(a)) << ',';
    if (gps)
        stream << "GPS_Latitude,GPS_Longitude,GPS_Distance,";
    if (dr)
        stream << "DR_Latitude,DR_Longitude,DR_Distance,";
    if (cor)
        stream << "Cor_Latitude,Cor_Longitude,Cor_Speed,Cor_Heading,";
    stream << '\n';

    // The distance from point i to the next one. The last point has no next, and its cell stays
    // empty rather than showing 0. Latitude goes in as x and longitude as y, for both points
    // alike.
    auto distance = [](const QList<LatLongPoint*>& points, int i) {
        if (i + 1 >= points.size())
            return QString();
        const LatLongPoint* a = points.at(i);
        const LatLongPoint* b = points.at(i + 1);
        return NumberText::Text(
            DataProcessor::HaversineDistance(QPointF(a->latitude, a->longitude), QPointF(b->latitude, b->longitude)));
    };
    const int rows = m_DataSet->GetItemCount();
    const int start = m_StartIndex->value();
    // Taken from the track and not from the boxes, which may have been changed since the file was
    // read. At least 1, because with 0 the counter would match on the first row and then never
    // again.
    const int stride = qMax(1, gps ? gps->GetWidth() : 1);
    // Starting at the full stride puts the first fix on the first row. With a stride of 3 the
    // counter is 3, 1, 2, 3, so fixes land on rows start, start + 3, start + 6 and so on.
    int counter = stride;
    int fix = 0;
    for (int r = start; r < rows; ++r) {
        for (int a = 0; a < attributes; ++a)
            stream << NumberText::Text(m_DataSet->GetValue(r, a)) << ',';
        if (gps) {
            const QList<LatLongPoint*>& fixes = *gps->GetPoints();
            // Once the fixes run out the counter climbs past the stride, and the remaining rows
            // get empty GPS cells.
            if (counter == stride && fix < fixes.size()) {
                stream << NumberText::Text(fixes.at(fix)->latitude) << ','
                       << NumberText::Text(fixes.at(fix)->longitude) << ',' << distance(fixes, fix) << ',';
                ++fix;
                counter = 0;
            } else {
                stream << ",,,"; // keeps the columns in place
            }
            ++counter;
        }
        const int p = r - start; // point p is the position at the start of row r
        if (dr) {
            const QList<LatLongPoint*>& points = *dr->GetPoints();
            // A track may have fewer points than there are rows left; those rows get three empty
            // cells, matching the three DR columns of the header.
            if (p < points.size())
                stream << NumberText::Text(points.at(p)->latitude) << ','
                       << NumberText::Text(points.at(p)->longitude) << ',' << distance(points, p) << ',';
            else
                stream << ",,,";
        }
        if (cor) {
            const QList<LatLongPoint*>& points = *cor->GetPoints();
            // The bound covers the two arrays as well: IntegrateCorrected and CopyDRTrack both
            // make them with one entry per point. The empty case needs four commas here, one more
            // than for DR.
            if (p < points.size())
                stream << NumberText::Text(points.at(p)->latitude) << ','
                       << NumberText::Text(points.at(p)->longitude) << ','
                       << NumberText::Text(cor->GetSpeedCoefficients()[p]) << ','
                       << NumberText::Text(cor->GetHeadingOffsets()[p]) << ',';
            else
                stream << ",,,,";
        }
        stream << '\n';
    }
    // The stream buffers its text, so a full disk may only show now. Flushing must come before the
    // status check and before Commit, or the end of the file could be missing from both.
    stream.flush();
    if (stream.status() != QTextStream::Ok)
        out.Fail(out.GetDevice()->errorString());
    // Errors while writing and errors on commit meet here, so the user sees a single message.
    if (!out.Commit())
        ErrorReporter::Show(this, tr("Error writing file"), out.GetError());
}
