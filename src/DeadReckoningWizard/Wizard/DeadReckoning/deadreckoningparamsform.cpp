/*
 * Gathers the inputs of a dead reckoning run, checks them and runs the walk for a caller.
 * SetColumns fills the combos and comes first; then either Load restores a stored record, or
 * SelectStandardColumns and FindStartPosition propose values from the data. A changed start index
 * or speed column renews its proposal only while the form still shows that proposal.
 * ComputeColumns and ComputeTrack take the same road: Check, Read, a walk beside the window, then
 * the result note. The data pointer given to SetColumns is kept for the slots, so it has to stay
 * valid while the form is used.
 */
#include "deadreckoningparamsform.h"

#include "Common/Widgets/progressdialogreporter.h"
#include "Common/backgroundwork.h"
#include "Common/typednumber.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/datareading.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "DeadReckoningWizard/drtrackcolumns.h"
#include "Visualizers/LocationPathVis/trackpositiontext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

// Caps a field at 160 pixels, so that long column names in a combo do not widen the form.
void ParamsFormLimit(QWidget* widget)
{
    widget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    widget->setMaximumWidth(160);
}

// The combo's index, or -1 when it no longer names that column of the data.
int ParamsFormColumn(const QComboBox* box, const DataSet* data)
{
    // Index and text go in together: after columns have moved, an index alone would still be in
    // range but mean another column.
    return ColumnReference(data, box->currentIndex(), box->currentText()).Resolve(data);
}

} // namespace

// Builds the fields with defaults that hold until SetColumns, SelectStandardColumns or Load
// replaces them. The slots are connected near the end, once the edits, notes and boxes they write
// to exist.
DeadReckoningParamsForm::DeadReckoningParamsForm(QWidget* parent)
    : QGroupBox(tr("Dead Reckoning Params"), parent)
{
    auto* layout = new QFormLayout(this);

    m_Speed = new QComboBox(this);
    ParamsFormLimit(m_Speed);
    layout->addRow(tr("Speed:"), m_Speed);
    m_Heading = new QComboBox(this);
    ParamsFormLimit(m_Heading);
    layout->addRow(tr("Heading:"), m_Heading);

    m_StartIndex = new TypedSpinBox(this);
    // Row 0 is the only choice until SetColumns knows the row count.
    m_StartIndex->setRange(0, 0);
    ParamsFormLimit(m_StartIndex);
    layout->addRow(tr("Start Index:"), m_StartIndex);

    m_HeadingOffset = new TypedSpinBox(this);
    // Whole numbers only, up to one full turn either way; this is why Load truncates a stored
    // offset and the walk can take it as an int.
    m_HeadingOffset->setRange(-360, 360);
    ParamsFormLimit(m_HeadingOffset);
    layout->addRow(tr("Heading Offset:"), m_HeadingOffset);

    // Every digit typed (1 m/s at 40 Hz is 0.025 metres per row; 1 m/s at
    // 30 Hz 0.0333...), read whole.
    m_SpeedCoefficient = new ExactSpinBox(this);
    m_SpeedCoefficient->setRange(0.0, 99.9999);
    m_SpeedCoefficient->setSingleStep(0.001);
    // Holds until a proposal or a stored value comes: a speed of 1.5 would move the track 0.3
    // metres per row.
    m_SpeedCoefficient->setValue(0.2);
    m_SpeedCoefficient->setToolTip(tr("Each row moves the track by speed x Speed Coef metres: for a speed in "
                                      "metres per second, the coefficient is 1 / the sampling rate."));
    ParamsFormLimit(m_SpeedCoefficient);
    layout->addRow(tr("Speed Coef:"), m_SpeedCoefficient);
    auto* unit = new QLabel(tr("Step per row (metres) = speed x Speed Coef"), this);
    unit->setWordWrap(true);
    layout->addRow(unit);

    auto* thresholdRow = new QHBoxLayout();
    m_Threshold = new ExactSpinBox(this);
    m_Threshold->setRange(0.0, 99.99);
    m_Threshold->setValue(0.0);
    ParamsFormLimit(m_Threshold);
    m_ThresholdSwitch = new QCheckBox(tr("Enabled"), this);
    m_ThresholdSwitch->setChecked(true);
    ParamsFormLimit(m_ThresholdSwitch);
    connect(m_ThresholdSwitch, &QCheckBox::clicked, m_Threshold, &QWidget::setEnabled);
    thresholdRow->addWidget(m_Threshold);
    thresholdRow->addWidget(m_ThresholdSwitch);
    layout->addRow(tr("Speed Threshold:"), thresholdRow);

    auto* startRow = new QHBoxLayout();
    m_StartLatitude = new QLineEdit(this);
    ParamsFormLimit(m_StartLatitude);
    m_StartLongitude = new QLineEdit(this);
    ParamsFormLimit(m_StartLongitude);
    startRow->addWidget(m_StartLatitude);
    startRow->addWidget(new QLabel(tr("Start Longitude:"), this));
    startRow->addWidget(m_StartLongitude);
    layout->addRow(tr("Start Latitude:"), startRow);
    m_StartNote = new QLabel(this);
    m_StartNote->setWordWrap(true);
    // The note can quote column names from the data; as plain text, a name with "<" in it is shown
    // as written and not read as markup.
    m_StartNote->setTextFormat(Qt::PlainText);
    layout->addRow(m_StartNote);
    connect(m_StartIndex, qOverload<int>(&QSpinBox::valueChanged), this, &DeadReckoningParamsForm::startIndexChanged);
    connect(m_Speed, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DeadReckoningParamsForm::speedColumnChanged);

    // Left empty for the owner of the form, which adds its own buttons through GetButtonRow.
    m_ButtonRow = new QHBoxLayout();
    layout->addRow(m_ButtonRow);
    m_ResultNote = new QLabel(this);
    m_ResultNote->setObjectName(QStringLiteral("resultNote"));
    m_ResultNote->setWordWrap(true);
    m_ResultNote->setTextFormat(Qt::PlainText);
    layout->addRow(m_ResultNote);
}

void DeadReckoningParamsForm::SetColumns(const DataSet* data)
{
    // Set before the combos are refilled: clearing and filling m_Speed emits currentIndexChanged,
    // and speedColumnChanged reads m_Data.
    m_Data = data;
    const QStringList names = data && data->GetAttributeNames() ? *data->GetAttributeNames() : QStringList();
    for (QComboBox* box : {m_Speed, m_Heading}) {
        box->clear();
        box->addItems(names);
    }
    // Any row of the data can start the run, the last one included.
    const int rows = data ? data->GetItemCount() : 0;
    // With 1000 rows the highest index is 999; without rows it stays 0 rather than -1. Lowering
    // the maximum can pull the value down, which runs startIndexChanged.
    m_StartIndex->setMaximum(std::max(0, rows - 1));
}

// Maps the run's own VeDBA column back to its standard name, because the proposed coefficient is
// looked up by name. Other names pass through unchanged.
QString DeadReckoningParamsForm::SpeedKind(const QString& column) const
{
    // The run's VeDBA named apart ("VeDBA_2") is VeDBA all the same.
    return column == DRRunRecord::ColumnName(m_Data, DR_VEDBA) ? DRAttributeName(DR_VEDBA) : column;
}

void DeadReckoningParamsForm::SelectStandardColumns(int speedId)
{
    // The speed a previous step wrote: "Constant_Speed" or "VeDBA". A step
    // rewrites its column where it stands, so where both are there the
    // caller names the one its run wrote last; else the later column.
    // The run's own columns, where it named them apart from the user's.
    const int vedba =
        m_Speed->findText(DRRunRecord::ColumnName(m_Data, DR_VEDBA), Qt::MatchExactly | Qt::MatchCaseSensitive);
    const int constant = m_Speed->findText(DRRunRecord::ColumnName(m_Data, DR_CONSTANT_SPEED),
                                           Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText gives -1 for a missing column, so max picks the one that exists, or the later of
    // two. With VeDBA at 7 and Constant_Speed at 9 the result is 9, unless speedId asks for VeDBA,
    // which gives 7. If both are missing, the combo keeps its selection.
    int speed = std::max(vedba, constant);
    if (speedId == DR_VEDBA && vedba >= 0)
        speed = vedba;
    else if (speedId == DR_CONSTANT_SPEED && constant >= 0)
        speed = constant;
    if (speed >= 0)
        m_Speed->setCurrentIndex(speed);
    const int heading = m_Heading->findText(DRRunRecord::ColumnName(m_Data, DR_HEAD_YAW_ANGLE),
                                            Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (heading >= 0)
        m_Heading->setCurrentIndex(heading);
    // Proposed again even if the selection did not change, since then no signal has run
    // speedColumnChanged. The value is remembered so that a later column change can tell a
    // proposal from a typed number.
    m_ProposedCoefficient = DRTrackColumns::ProposedSpeedCoefficient(SpeedKind(m_Speed->currentText()),
                                                                     m_Data ? m_Data->GetSamplingRate() : 0);
    m_SpeedCoefficient->setValue(m_ProposedCoefficient);
}

void DeadReckoningParamsForm::speedColumnChanged()
{
    // A coefficient the user typed stays; a proposed one follows the column.
    if (m_ProposedCoefficient < 0.0 || std::abs(m_SpeedCoefficient->value() - m_ProposedCoefficient) >= 0.5e-4)
        return;
    m_ProposedCoefficient = DRTrackColumns::ProposedSpeedCoefficient(SpeedKind(m_Speed->currentText()),
                                                                     m_Data ? m_Data->GetSamplingRate() : 0);
    m_SpeedCoefficient->setValue(m_ProposedCoefficient);
}

void DeadReckoningParamsForm::SetStartPosition(double latitude, double longitude)
{
    // Treated as a given position, not a found one; FindStartPosition raises the flag and writes
    // its note after this call, as both are reset here.
    m_FoundPosition = false;
    m_StartNote->clear();
    // The edit shows six significant digits, while the full value is kept beside that text:
    // 51.6212345 appears as 51.6212, and ReadNumber still returns 51.6212345 as long as the text
    // is unchanged.
    m_ExactLatitude = {QString::number(latitude, 'g', 6), latitude};
    m_ExactLongitude = {QString::number(longitude, 'g', 6), longitude};
    m_StartLatitude->setText(m_ExactLatitude.shown);
    m_StartLongitude->setText(m_ExactLongitude.shown);
}

// Looks for a GPS fix to suit the current start index, fills the edits with it and says in the
// note which row it came from. On failure it returns false and leaves the edits alone, so a
// position already there is kept and the note explains why.
bool DeadReckoningParamsForm::FindStartPosition(const DataSet* data)
{
    double latitude = 0.0;
    double longitude = 0.0;
    int row = -1;
    const int start = m_StartIndex->value();
    if (!DRTrackColumns::FindStartPosition(data, &latitude, &longitude, start, &row)) {
        // Empty edits would start the run at 0 N 0 E: it waits for a typed
        // position (Check) and says so here.
        if (m_StartLatitude->text().trimmed().isEmpty() && m_StartLongitude->text().trimmed().isEmpty())
            m_StartNote->setText(NoFixText(data));
        else if (!DRTrackColumns::FindGpsColumns(data, nullptr, nullptr))
            m_StartNote->setText(tr("No columns are named as a GPS latitude and longitude: the run starts at the "
                                    "position shown."));
        else
            m_StartNote->setText(tr("No GPS fix in the data: the run starts at the position shown."));
        return false;
    }
    SetStartPosition(latitude, longitude);
    m_FoundPosition = true;
    if (row == start)
        m_StartNote->setText(tr("Start position: the GPS fix on row %1, the start index.").arg(row));
    else if (row < start)
        m_StartNote->setText(tr("Start position: the GPS fix on row %1, the nearest before the start index.").arg(row));
    else
        m_StartNote->setText(
            tr("Start position: no GPS fix at or before the start index; the first one after it, on row %1.").arg(row));
    return true;
}

// Tells two causes apart for the note: no columns with GPS names, or such columns without a
// position in them. The second text quotes the data set's own column names, whose indexes are
// filled by the successful search.
QString DeadReckoningParamsForm::NoFixText(const DataSet* data)
{
    int latitude = -1;
    int longitude = -1;
    // Fixes may well stand in columns of other names ("y" and "x"): what is
    // missing is names that say so, not fixes.
    if (!DRTrackColumns::FindGpsColumns(data, &latitude, &longitude))
        return tr("No columns are named as a GPS latitude and longitude (such as \"%1\" and \"%2\"), so none is "
                  "read for a start position: type the start position.")
            .arg(DRAttributeName(DR_GPS_LATITUDE), DRAttributeName(DR_GPS_LONGITUDE));
    return tr("No GPS fix in the data (no row whose \"%1\" and \"%2\" hold a position): type the start "
              "position.")
        .arg(data->GetAttributeName(latitude), data->GetAttributeName(longitude));
}

// The refusal Check gives when both start edits are empty. Without a data set it falls to the
// second, general text.
QString DeadReckoningParamsForm::NoStartText(const DataSet* data)
{
    if (data && !DRTrackColumns::FindGpsColumns(data, nullptr, nullptr))
        return tr("Error - Type the start latitude and longitude: no columns are named as a GPS latitude and "
                  "longitude (such as \"%1\" and \"%2\") to give the start position.")
            .arg(DRAttributeName(DR_GPS_LATITUDE), DRAttributeName(DR_GPS_LONGITUDE));
    return tr("Error - Type the start latitude and longitude: no GPS fix in the data gives the start position.");
}

// True while both edits still show the text of a found fix. Changing one character in either edit
// makes it false, and typing that character back makes it true again.
bool DeadReckoningParamsForm::ShowsFoundPosition() const
{
    return m_FoundPosition && !m_ExactLatitude.shown.isEmpty() && m_StartLatitude->text() == m_ExactLatitude.shown
           && m_StartLongitude->text() == m_ExactLongitude.shown;
}

void DeadReckoningParamsForm::startIndexChanged()
{
    // A position the user typed is theirs; a found one follows the start.
    if (ShowsFoundPosition())
        FindStartPosition(m_Data);
}

// Returns the stored full value for an untouched edit and parses a changed one. Text that is no
// number, or lies beyond plus or minus limit, gives NaN, so a latitude typed as 95 is not clamped
// to 90.
double DeadReckoningParamsForm::ReadNumber(const QLineEdit* edit, const ExactText& exact, double limit)
{
    if (!exact.shown.isEmpty() && edit->text() == exact.shown)
        return exact.value;
    // Typed: read whole as the path pages' position reader reads it (a
    // point before the decimals, within the range); no number is no
    // position, never 0.
    const TypedNumber::Reading reading = TypedNumber::Read(edit->text(), TypedNumber::PointDecimal, -limit, limit);
    return reading.ok ? reading.value : std::nan("");
}

double DeadReckoningParamsForm::GetStartLatitude() const
{
    return ReadNumber(m_StartLatitude, m_ExactLatitude, 90.0);
}

double DeadReckoningParamsForm::GetStartLongitude() const
{
    return ReadNumber(m_StartLongitude, m_ExactLongitude, 180.0);
}

// Puts a stored record into the form; the order of the steps matters because two of them set off
// slots. SetColumns must have run, as the combos and the start index range come from it.
void DeadReckoningParamsForm::Load(const DeadReckoningParams& params)
{
    // An index past the last column clears the selection instead of keeping whatever column was
    // chosen before.
    m_Speed->setCurrentIndex(params.speedAttribute < m_Speed->count() ? params.speedAttribute : -1);
    m_Heading->setCurrentIndex(params.headingAttribute < m_Heading->count() ? params.headingAttribute : -1);
    // Before the start index: this clears m_FoundPosition, so the valueChanged that setValue may
    // emit below does not replace the stored position with a GPS fix.
    SetStartPosition(params.startLatitude, params.startLongitude);
    // Truncates toward zero to fit the whole-number box: 12.9 becomes 12 and -12.9 becomes -12.
    m_HeadingOffset->setValue(int(std::trunc(params.headingOffset)));
    // After the speed combo, whose change may have put a proposed coefficient here; the stored one
    // has to win.
    m_SpeedCoefficient->setValue(params.speedCoefficient);
    m_StartIndex->setValue(params.startIndex);
    m_ThresholdSwitch->setChecked(params.thresholdEnabled);
    m_Threshold->setValue(params.speedThreshold);
}

// Takes a snapshot of the form without judging it. A start position that cannot be read comes back
// as NaN and an empty combo as index -1, so callers run Check before using the result in a walk.
DeadReckoningParams DeadReckoningParamsForm::Read() const
{
    DeadReckoningParams params;
    params.startLatitude = GetStartLatitude();
    params.startLongitude = GetStartLongitude();
    params.thresholdEnabled = m_ThresholdSwitch->isChecked();
    // The form does not decide validity; whoever stores the record sets or keeps this flag.
    params.valid = false;
    params.speedThreshold = m_Threshold->value();
    params.headingOffset = double(m_HeadingOffset->value());
    params.speedCoefficient = m_SpeedCoefficient->value();
    params.speedAttribute = m_Speed->currentIndex();
    params.headingAttribute = m_Heading->currentIndex();
    params.startIndex = m_StartIndex->value();
    // Taken without a data set: the form may be read before it is checked.
    params.speedColumn = ColumnReference(nullptr, params.speedAttribute, m_Speed->currentText());
    params.headingColumn = ColumnReference(nullptr, params.headingAttribute, m_Heading->currentText());
    return params;
}

// Reports the first reason a run cannot start, or returns true. The tests go from data set to
// columns, typed numbers, start index and start position, so each may rely on the ones before it.
// The error pointer may be null.
bool DeadReckoningParamsForm::Check(const DataSet* data, QString* error) const
{
    auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!data || data->GetItemCount() == 0)
        return refuse(tr("Error - The data set holds no rows."));
    if (ParamsFormColumn(m_Speed, data) < 0)
        return refuse(ColumnReference::ChooseText(tr("a speed column")));
    if (ParamsFormColumn(m_Heading, data) < 0)
        return refuse(ColumnReference::ChooseText(tr("a heading column")));
    // Each number read whole, as typed: never the one read on the way to it.
    const QString refusals[4] = {
        m_StartIndex->Refusal(tr("Start Index")), m_HeadingOffset->Refusal(tr("Heading Offset")),
        m_SpeedCoefficient->Refusal(tr("Speed Coef")), m_Threshold->Refusal(tr("Speed Threshold"))};
    for (const QString& refusal : refusals)
        if (!refusal.isEmpty())
            return refuse(tr("Error - %1").arg(refusal));
    // The box's range comes from the data set given to SetColumns, and the one passed here may
    // hold fewer rows. With 1000 rows, index 1000 is refused and the message names row 999.
    if (m_StartIndex->value() >= data->GetItemCount())
        return refuse(tr("Error - The start index %1 is beyond the last row (%2).")
                          .arg(m_StartIndex->value())
                          .arg(data->GetItemCount() - 1));
    // A position the form was given (a fix, a stored run) is read exactly;
    // a typed one must be a position: empty edits or words would start the
    // track at 0 N 0 E without a word.
    const bool given = !m_ExactLatitude.shown.isEmpty() && m_StartLatitude->text() == m_ExactLatitude.shown
                       && m_StartLongitude->text() == m_ExactLongitude.shown;
    if (given)
        return true;
    // Only when both edits are blank is the position called missing; with one of them filled, the
    // reader below says what is wrong.
    if (m_StartLatitude->text().trimmed().isEmpty() && m_StartLongitude->text().trimmed().isEmpty())
        return refuse(NoStartText(data));
    double latitude = 0.0;
    double longitude = 0.0;
    QString invalid;
    // The numbers read here only prove that the text is a position and are then dropped; the walk
    // gets its start from Read.
    if (!TrackPositionText::Read(m_StartLatitude->text(), m_StartLongitude->text(), &latitude, &longitude, &invalid))
        return refuse(tr("Error - %1").arg(invalid));
    return true;
}

// Runs the walk into two plain vectors for a caller that needs no track object. False stands for a
// refused form, a failed walk or a cancel; the cancelled flag sets the last apart. The result note
// changes only on success.
bool DeadReckoningParamsForm::ComputeColumns(DataSet* data, QWidget* progressParent, std::vector<double>* latitudes,
                                             std::vector<double>* longitudes, QString* error, bool* cancelled)
{
    // Cleared before Check, so a refused form is not taken for a cancel.
    if (cancelled)
        *cancelled = false;
    if (!Check(data, error))
        return false;
    // The widgets are read here, before the work starts; the walk itself uses only this copy and
    // does not touch the form.
    const DeadReckoningParams p = Read();
    // The heading and speed are read beside the window, which stays
    // answered; the data set keeps them until the walk has returned.
    const DataReading reading(data, tr("Dead Reckoning"), {p.headingAttribute, p.speedAttribute});
    ProgressDialogReporter progress(progressParent, {tr("Dead Reckoning"), tr("Cancel")});
    DRDataProcessor processor;
    bool walked = false;
    BackgroundWork::Run(&progress, [&](ProgressReporter& relay) {
        walked = processor.DeadReckoningColumns(data, p.headingAttribute, p.speedAttribute, int(p.headingOffset),
                                                p.speedCoefficient, p.startIndex, p.startLatitude, p.startLongitude,
                                                p.thresholdEnabled, p.speedThreshold, latitudes, longitudes, &relay);
    });
    progress.Finish();
    if (walked) {
        m_ResultNote->setText(DRPathBuilder::BridgedText(processor.GetBridgedRows()));
        return true;
    }
    // Flag and text are both filled after a cancel too, so the caller should look at the flag
    // before showing the text.
    if (cancelled)
        *cancelled = processor.WasCancelled();
    if (error)
        *error = processor.GetErrorText();
    return false;
}

// The same run as ComputeColumns, but the result is a track object. The pointer is handed to the
// caller and the form keeps no copy; null means refused, failed or cancelled.
TrackPath* DeadReckoningParamsForm::ComputeTrack(DataSet* data, QWidget* progressParent, QString* error,
                                                 bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    if (!Check(data, error))
        return nullptr;
    const DeadReckoningParams p = Read();
    const DataReading reading(data, tr("Dead Reckoning"), {p.headingAttribute, p.speedAttribute});
    ProgressDialogReporter progress(progressParent, {tr("Dead Reckoning"), tr("Cancel")});
    DRDataProcessor processor;
    TrackPath* track = nullptr;
    BackgroundWork::Run(&progress, [&](ProgressReporter& relay) {
        track = processor.DeadReckoningTrack(data, p.headingAttribute, p.speedAttribute, int(p.headingOffset),
                                             p.speedCoefficient, p.startIndex, p.startLatitude, p.startLongitude,
                                             p.thresholdEnabled, p.speedThreshold, &relay);
    });
    progress.Finish();
    // No track leaves the result note as it was, so it still describes the last run that
    // succeeded.
    if (!track) {
        if (cancelled)
            *cancelled = processor.WasCancelled();
        if (error)
            *error = processor.GetErrorText();
        return nullptr;
    }
    m_ResultNote->setText(DRPathBuilder::BridgedText(processor.GetBridgedRows()));
    return track;
}
