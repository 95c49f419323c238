#include "DataHandler/Processor/Widgets/furtheroperationdialogs.h"

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/columnproposal.h"

#include "Common/Widgets/modalseam.h"
#include "Common/typednumber.h"
#include "DataHandler/Processor/Widgets/dataprocessordialogs.h"
#include "DataHandler/dataset.h"
#include "DataHandler/Processor/Widgets/kmlexportdialog.h"
#include "DataHandler/Processor/Widgets/latlongdistancedialog.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "Visualizers/LocationPathVis/trackpositiontext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <cmath>

namespace {

// A row field's number; read once accept has refused every text that does
// not read.
int ReadRow(const QLineEdit* edit)
{
    const auto* validator = qobject_cast<const TypedNumberValidator*>(edit->validator());
    const TypedNumber::Reading reading = validator ? validator->Read(edit->text()) : TypedNumber::Reading();
    return reading.ok ? int(reading.value) : 0;
}

int FurtherRows(const DataSet* data)
{
    return data ? data->GetItemCount() : 0;
}

// A row "File:", a field that cannot be typed in, and "...".
QLineEdit* FurtherFileRow(QFormLayout* layout, QWidget* owner, QPushButton** button)
{
    auto* row = new QWidget(owner);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new QLabel(QCoreApplication::translate("AttributeFormDialog", "File:"), row));
    auto* field = new QLineEdit(row);
    field->setEnabled(false);
    box->addWidget(field);
    *button = new QPushButton(QStringLiteral("..."), row);
    box->addWidget(*button);
    layout->addRow(row);
    return field;
}

} // namespace

// --- GPSImportDialog ---------------------------------------------------------

GPSImportDialog::GPSImportDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("GPS Import Dialog"));
    AddHeading(tr("<h2>GPS Import</h2>"));
    QPushButton* browse = nullptr;
    m_File = FurtherFileRow(m_Layout, this, &browse);
    connect(browse, &QPushButton::clicked, this, &GPSImportDialog::importFile);
    m_Start = AddSpinRow(tr("Start Index"), 0, qMax(0, FurtherRows(data) - 1), 0);
    // A rate of 0 would put every fix on one row: at least 1, the data's own rate first.
    m_Rate = AddSpinRow(tr("Sampling Rate"), 1, 500, data ? qBound(1, data->GetSamplingRate(), 500) : 1);
    AddButtons(tr("Compute"));
}

QString GPSImportDialog::GetFilePath() const
{
    return m_File->text();
}
int GPSImportDialog::GetStartIndex() const
{
    return m_Start->value();
}
int GPSImportDialog::GetSamplingRate() const
{
    return m_Rate->value();
}

void GPSImportDialog::importFile()
{
    m_File->setText(ModalSeam::GetOpenFileName(this, tr("Open File"), QString(), tr("CSV File (*.CSV)")));
}

// --- compass dialogs -----------------------------------------------------------

CompassAxesDialog::CompassAxesDialog(DataSet* data, QWidget* parent, const QString& heading)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Compass Correction Dialog"));
    AddHeading(heading);
    m_X = AddAttributeRow(tr("Comp X"));
    m_Y = AddAttributeRow(tr("Comp Y"));
    m_Z = AddAttributeRow(tr("Comp Z"));
    ProposeColumns({m_X, m_Y, m_Z}, ColumnProposal::Compass, data);
}

int CompassAxesDialog::GetXIndex() const
{
    return m_X->currentIndex();
}
int CompassAxesDialog::GetYIndex() const
{
    return m_Y->currentIndex();
}
int CompassAxesDialog::GetZIndex() const
{
    return m_Z->currentIndex();
}

QLineEdit* CompassAxesDialog::AddIndexRow(const QString& label)
{
    auto* edit = new QLineEdit(this);
    edit->setValidator(new TypedNumberValidator(TypedNumber::Whole, 0, FurtherRows(m_DataSet), edit));
    m_Layout->addRow(label, edit);
    return edit;
}

QLineEdit* CompassAxesDialog::AddNumberRow(const QString& label)
{
    // No validator: one drops keys it calls invalid ("2.5 mT" kept "2.5 ").
    // The text is read whole when the dialog is accepted.
    auto* edit = new QLineEdit(this);
    m_Layout->addRow(label, edit);
    return edit;
}

int CompassAxesDialog::ReadIndex(const QLineEdit* edit)
{
    return ReadRow(edit);
}

CompassCorrection3DDialog::CompassCorrection3DDialog(DataSet* data, QWidget* parent)
    : CompassAxesDialog(data, parent, tr("<h2>Compass Correction 3D</h2>"))
{
    m_FlatStart = AddIndexRow(tr("Flat Start Index"));
    m_FlatEnd = AddIndexRow(tr("Flat End Index"));
    m_SideStart = AddIndexRow(tr("Side Start Index"));
    m_SideEnd = AddIndexRow(tr("Side End Index"));
    AddButtons(tr("Compute"));
}

CompassCorrectionDialog::CompassCorrectionDialog(DataSet* data, QWidget* parent)
    : CompassAxesDialog(data, parent, tr("<h2>Compass Correction</h2>"))
{
    m_Start = AddIndexRow(tr("Start Index"));
    m_End = AddIndexRow(tr("End Index"));
    AddButtons(tr("Compute"));
}

CompassOffsetDialog::CompassOffsetDialog(DataSet* data, QWidget* parent)
    : CompassAxesDialog(data, parent, tr("<h2>Soft Compass Correction 3D</h2>"))
{
    m_XOffset = AddNumberRow(tr("X Offset"));
    m_YOffset = AddNumberRow(tr("Y Offset"));
    m_ZOffset = AddNumberRow(tr("Z Offset"));
    AddButtons(tr("Compute"));
}

namespace {

double OffsetOf(const QLineEdit* edit)
{
    const TypedNumber::Reading reading = TypedBox::ReadEdit(edit, TypedNumber::Decimal);
    return reading.ok ? reading.value : std::nan("");
}

} // namespace

double CompassOffsetDialog::GetXOffset() const
{
    return OffsetOf(m_XOffset);
}
double CompassOffsetDialog::GetYOffset() const
{
    return OffsetOf(m_YOffset);
}
double CompassOffsetDialog::GetZOffset() const
{
    return OffsetOf(m_ZOffset);
}

QString CompassOffsetDialog::Refusal() const
{
    const QPair<QString, const QLineEdit*> fields[3] = {
        {tr("X Offset"), m_XOffset}, {tr("Y Offset"), m_YOffset}, {tr("Z Offset"), m_ZOffset}};
    QString refusal;
    for (const auto& field : fields)
        if (!TypedBox::ReadEditField(field.first, field.second, TypedNumber::Decimal, nullptr, &refusal))
            return refusal;
    return QString();
}

void CompassOffsetDialog::accept()
{
    const QString refusal = Refusal();
    if (!refusal.isEmpty()) {
        ModalSeam::Warning(this, windowTitle(), refusal);
        return;
    }
    CompassAxesDialog::accept();
}

// --- ConstantValueDialog -----------------------------------------------------

ConstantValueDialog::ConstantValueDialog(QWidget* parent)
    : AttributeFormDialog(nullptr, parent)
{
    setWindowTitle(tr("Constant Value"));
    AddHeading(tr("<h2>Constant Value</h2>"));
    AddNameRow();
    m_Value = new ExactSpinBox(this);
    m_Value->SetFixedDecimals(2);
    m_Value->setRange(0.0, 360.0);
    m_Layout->addRow(tr("Value"), m_Value);
    AddButtons(tr("Compute"));
}

QString ConstantValueDialog::GetAttributeName() const
{
    return m_NameEdit->text();
}
double ConstantValueDialog::GetValue() const
{
    return m_Value->value();
}

// --- DeadReckoningDialog -----------------------------------------------------

DeadReckoningDialog::DeadReckoningDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Dead Reckoning Dialog"));
    AddHeading(tr("<h2>Dead Reckoning Dialog</h2>"));
    m_Construction = new QComboBox(this);
    m_Construction->addItems({DRPathBuilder::GetConstructionName(0), DRPathBuilder::GetConstructionName(1)});
    m_Layout->addRow(tr("Lat / Long Option"), m_Construction);
    m_Heading = AddAttributeRow(tr("Heading Attribute"));
    m_Speed = AddAttributeRow(tr("Speed Attribute"));
    ProposeColumns({m_Heading, m_Speed}, ColumnProposal::HeadingSpeed, data,
                   {data ? data->GetAttributeIndex(QStringLiteral("Heading")) : -1,
                    data ? data->GetAttributeIndex(QStringLiteral("Speed")) : -1});
    m_CorrectedSpeed = AddAttributeRow(tr("Corrected Speed"));
    m_CorrectedSpeed->addItem(tr("N/A"));
    m_CorrectedSpeed->setCurrentIndex(m_CorrectedSpeed->count() - 1); // "N/A" unless chosen
    m_HeadingOffset = AddSpinRow(tr("Heading Offset"), -360, 360, 0);
    m_SpeedCoefficient = new ExactSpinBox(this);
    m_SpeedCoefficient->SetFixedDecimals(2);
    m_SpeedCoefficient->setRange(-4.0, 4.0);
    m_Layout->addRow(tr("Static Speed Coef"), m_SpeedCoefficient);
    m_Latitude = new QLineEdit(this);
    m_Layout->addRow(tr("Latitude"), m_Latitude);
    m_Longitude = new QLineEdit(this);
    m_Layout->addRow(tr("Longitude"), m_Longitude);
    m_Name = new QLineEdit(QStringLiteral("dead_reckoning"), this);
    m_Layout->addRow(tr("Name"), m_Name);
    m_StartIndex = new QLineEdit(QStringLiteral("0"), this);
    m_StartIndex->setValidator(new TypedNumberValidator(TypedNumber::Whole, 0, FurtherRows(data), m_StartIndex));
    m_Layout->addRow(tr("Start Index"), m_StartIndex);
    m_EndIndex = new QLineEdit(QString::number(FurtherRows(data)), this);
    m_EndIndex->setValidator(new TypedNumberValidator(TypedNumber::Whole, 0, FurtherRows(data), m_EndIndex));
    m_Layout->addRow(tr("End Index"), m_EndIndex);
    AddButtons(tr("Compute"));
}

int DeadReckoningDialog::GetConstructionType() const
{
    return m_Construction->currentIndex();
}
int DeadReckoningDialog::GetHeadingAttribute() const
{
    return m_Heading->currentIndex();
}
int DeadReckoningDialog::GetSpeedAttribute() const
{
    return m_Speed->currentIndex();
}

int DeadReckoningDialog::GetCorrectedSpeedAttribute() const
{
    const int index = m_CorrectedSpeed->currentIndex();
    return index == m_CorrectedSpeed->count() - 1 ? -1 : index;
}

int DeadReckoningDialog::GetHeadingOffset() const
{
    return m_HeadingOffset->value();
}
double DeadReckoningDialog::GetSpeedCoefficient() const
{
    return m_SpeedCoefficient->value();
}

double DeadReckoningDialog::GetLatitude() const
{
    double latitude = std::nan("");
    double longitude = std::nan("");
    QString error;
    return TrackPositionText::Read(m_Latitude->text(), m_Longitude->text(), &latitude, &longitude, &error)
               ? latitude
               : std::nan("");
}

double DeadReckoningDialog::GetLongitude() const
{
    double latitude = std::nan("");
    double longitude = std::nan("");
    QString error;
    return TrackPositionText::Read(m_Latitude->text(), m_Longitude->text(), &latitude, &longitude, &error)
               ? longitude
               : std::nan("");
}

void DeadReckoningDialog::accept()
{
    double latitude = 0.0;
    double longitude = 0.0;
    QString error;
    // The boxes are told first, in the order of the form.
    if (TypedBox::WarnFirstRefusal(this, windowTitle()))
        return;
    if (!TrackPositionText::Read(m_Latitude->text(), m_Longitude->text(), &latitude, &longitude, &error)) {
        ModalSeam::Warning(this, TrackPositionText::ErrorTitle(), error);
        m_Latitude->setFocus();
        return;
    }
    AttributeFormDialog::accept();
}

QString DeadReckoningDialog::GetName() const
{
    return m_Name->text();
}
int DeadReckoningDialog::GetStartIndex() const
{
    return ReadRow(m_StartIndex);
}
int DeadReckoningDialog::GetEndIndex() const
{
    return ReadRow(m_EndIndex);
}

// --- EnergyDialog ------------------------------------------------------------

EnergyDialog::EnergyDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Energy"));
    AddHeading(tr("<h2>Energy</h2>"));
    m_Attribute = AddAttributeRow(tr("Data Attribute"));
    auto* row = new QWidget(this);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    m_Window = new TypedSpinBox(row);
    m_Window->setRange(1, 99);
    m_Slider = new QSlider(Qt::Horizontal, row);
    m_Slider->setRange(1, 99);
    box->addWidget(m_Window);
    box->addWidget(m_Slider);
    connect(m_Window, qOverload<int>(&QSpinBox::valueChanged), m_Slider, &QSlider::setValue);
    connect(m_Slider, &QSlider::valueChanged, m_Window, &QSpinBox::setValue);
    m_Layout->addRow(tr("Window Size"), row);
    // A window of 1 holds no neighbour and gives a column of zeros; one
    // second of rows is a start that shows the signal's bursts.
    m_Window->setValue(data ? qBound(2, data->GetSamplingRate(), 99) : 40);
    AddNameRow();
    AddButtons(tr("Compute"));
}

int EnergyDialog::GetAttributeIndex() const
{
    return m_Attribute->currentIndex();
}
int EnergyDialog::GetWindowSize() const
{
    return m_Window->value();
}
QString EnergyDialog::GetAttributeName() const
{
    return m_NameEdit->text();
}

// --- HeadingDialog -----------------------------------------------------------

HeadingDialog::HeadingDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Heading"));
    AddHeading(tr("<h2>Heading</h2>"));
    m_Pitch = AddAttributeRow(tr("Pitch"));
    m_Roll = AddAttributeRow(tr("Roll"));
    m_X = AddAttributeRow(tr("X Comp"));
    m_Y = AddAttributeRow(tr("Y Comp"));
    m_Z = AddAttributeRow(tr("Z Comp"));
    ProposeColumns({m_Pitch, m_Roll}, ColumnProposal::PitchRoll, data);
    ProposeColumns({m_X, m_Y, m_Z}, ColumnProposal::Compass, data);
    m_Adjusted = new QCheckBox(this);
    m_Layout->addRow(tr("Orientation Adjusted"), m_Adjusted);
    m_Declination = AddSpinRow(tr("Declination Angle"), -180, 180, 0);
    m_Inclination = AddSpinRow(tr("Inclination Angle"), -180, 180, 0);
    AddNameRow();
    AddButtons(tr("Compute"));
}

int HeadingDialog::GetPitchIndex() const
{
    return m_Pitch->currentIndex();
}
int HeadingDialog::GetRollIndex() const
{
    return m_Roll->currentIndex();
}
int HeadingDialog::GetXIndex() const
{
    return m_X->currentIndex();
}
int HeadingDialog::GetYIndex() const
{
    return m_Y->currentIndex();
}
int HeadingDialog::GetZIndex() const
{
    return m_Z->currentIndex();
}
bool HeadingDialog::IsOrientationAdjusted() const
{
    return m_Adjusted->isChecked();
}
int HeadingDialog::GetDeclination() const
{
    return m_Declination->value();
}
int HeadingDialog::GetInclination() const
{
    return m_Inclination->value();
}
QString HeadingDialog::GetAttributeName() const
{
    return m_NameEdit->text();
}

// --- RotationDialog ----------------------------------------------------------

RotationDialog::RotationDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Rotate Vector"));
    AddHeading(tr("<h2>Rotate Vector</h2>"));
    m_X = AddAttributeRow(tr("X Att"));
    m_Y = AddAttributeRow(tr("Y Att"));
    m_Z = AddAttributeRow(tr("Z Att"));
    m_Pitch = AddAttributeRow(tr("Pitch"));
    m_Roll = AddAttributeRow(tr("Roll"));
    ProposeColumns({m_X, m_Y, m_Z}, ColumnProposal::Acceleration, data);
    ProposeColumns({m_Pitch, m_Roll}, ColumnProposal::PitchRoll, data);
    AddButtons(tr("Compute"));
}

int RotationDialog::GetXIndex() const
{
    return m_X->currentIndex();
}
int RotationDialog::GetYIndex() const
{
    return m_Y->currentIndex();
}
int RotationDialog::GetZIndex() const
{
    return m_Z->currentIndex();
}
int RotationDialog::GetPitchIndex() const
{
    return m_Pitch->currentIndex();
}
int RotationDialog::GetRollIndex() const
{
    return m_Roll->currentIndex();
}

// --- ThresholdDialog ---------------------------------------------------------

ThresholdDialog::ThresholdDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Threshold"));
    AddHeading(tr("<h2>Threshold</h2>"));
    m_Attribute = AddAttributeRow(tr("Data Attribute"));
    m_Threshold = new ExactSpinBox(this);
    m_Threshold->SetFixedDecimals(2);
    m_Threshold->setRange(0.0, 99.99);
    m_Threshold->setValue(1.0);
    m_Layout->addRow(tr("Threshold Value"), m_Threshold);
    AddNameRow();
    AddButtons(tr("Compute"));
}

int ThresholdDialog::GetAttributeIndex() const
{
    return m_Attribute->currentIndex();
}
double ThresholdDialog::GetThreshold() const
{
    return m_Threshold->value();
}
QString ThresholdDialog::GetAttributeName() const
{
    return m_NameEdit->text();
}

// --- the asking side of DataProcessor's further operations -------------------
// Each runs its dialog and then the matching Derive* member (see
// dataprocessordialogs.cpp for the first group).

bool DataProcessorDialogs::ProcessFurther(int id)
{
    switch (id) {
    case GPSImportOp: return gpsImport();
    case ExportKMLOp: return exportKML();
    case CompassCorrection3DOp: return compassCorrection3D();
    case CompassCorrectionOp: return compassCorrection();
    case CompassOffsetOp: return compassOffset();
    case CompassSoftIronOp: return compassSoftIron();
    case ConstantValueOp: return constantValue();
    case CorrectSpeedOp: return correctSpeed();
    case DeadReckoningOp: return deadReckoning();
    case EnergyOp: return energy();
    case HeadingOp: return heading();
    case RotateOp: return rotate();
    case ThresholdOp: return threshold();
    default: return false; // the path correction is a window of the main window
    }
}

bool DataProcessorDialogs::gpsImport()
{
    GPSImportDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return DeriveGPSImport(dialog.GetFilePath(), dialog.GetStartIndex(), dialog.GetSamplingRate());
}

bool DataProcessorDialogs::exportKML()
{
    KMLExportDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return ExportKML(dialog.GetFilePath(), dialog.GetLatitudeAttribute(), dialog.GetLongitudeAttribute(),
                     dialog.GetSamplingRate());
}

bool DataProcessorDialogs::compassCorrection3D()
{
    CompassCorrection3DDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return DeriveCompassCorrection3D(dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetZIndex(), dialog.GetFlatStart(),
                                     dialog.GetFlatEnd(), dialog.GetSideStart(), dialog.GetSideEnd());
}

bool DataProcessorDialogs::compassCorrection()
{
    CompassCorrectionDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return DeriveCompassCorrection(dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetZIndex(), dialog.GetStartIndex(),
                                   dialog.GetEndIndex());
}

bool DataProcessorDialogs::compassOffset()
{
    CompassOffsetDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return DeriveCompassOffset(dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetZIndex(), dialog.GetXOffset(),
                               dialog.GetYOffset(), dialog.GetZOffset());
}

bool DataProcessorDialogs::compassSoftIron()
{
    CompassCorrectionDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return DeriveCompassSoftIron(dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetStartIndex(), dialog.GetEndIndex());
}

bool DataProcessorDialogs::constantValue()
{
    ConstantValueDialog dialog(nullptr);
    if (!dialog.ExecForName())
        return false;
    return DeriveConstantValue(dialog.GetAttributeName(), dialog.GetValue());
}

bool DataProcessorDialogs::correctSpeed()
{
    LatLongDistanceDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return DeriveCorrectSpeed(dialog.GetGPSLatitudeAttribute(), dialog.GetGPSLongitudeAttribute(),
                              dialog.GetDRLatitudeAttribute(), dialog.GetDRLongitudeAttribute(),
                              dialog.GetSpeedAttribute());
}

bool DataProcessorDialogs::deadReckoning()
{
    DeadReckoningDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return DeriveDeadReckoning(dialog.GetConstructionType(), dialog.GetHeadingAttribute(), dialog.GetSpeedAttribute(),
                               dialog.GetCorrectedSpeedAttribute(), dialog.GetHeadingOffset(),
                               dialog.GetSpeedCoefficient(), dialog.GetLatitude(), dialog.GetLongitude(),
                               dialog.GetName(), dialog.GetStartIndex(), dialog.GetEndIndex());
}

bool DataProcessorDialogs::energy()
{
    EnergyDialog dialog(m_DataSet, nullptr);
    if (!dialog.ExecForName())
        return false;
    return DeriveEnergy(dialog.GetAttributeName(), dialog.GetAttributeIndex(), dialog.GetWindowSize());
}

bool DataProcessorDialogs::heading()
{
    HeadingDialog dialog(m_DataSet, nullptr);
    if (!dialog.ExecForName())
        return false;
    return DeriveHeading(dialog.GetAttributeName(), dialog.GetPitchIndex(), dialog.GetRollIndex(), dialog.GetXIndex(),
                         dialog.GetYIndex(), dialog.GetZIndex(), dialog.IsOrientationAdjusted(),
                         dialog.GetDeclination(), dialog.GetInclination());
}

bool DataProcessorDialogs::rotate()
{
    RotationDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return DeriveRotate(dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetZIndex(), dialog.GetPitchIndex(),
                        dialog.GetRollIndex());
}

bool DataProcessorDialogs::threshold()
{
    ThresholdDialog dialog(m_DataSet, nullptr);
    if (!dialog.ExecForName())
        return false;
    return DeriveThreshold(dialog.GetAttributeName(), dialog.GetAttributeIndex(), dialog.GetThreshold());
}
