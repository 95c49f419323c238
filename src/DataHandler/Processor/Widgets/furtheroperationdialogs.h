#ifndef FURTHEROPERATIONDIALOGS_H
#define FURTHEROPERATIONDIALOGS_H

// The parameter dialogs of DataProcessor's further operations ("More
// Operations"). They only collect choices (attribute combos give the column
// index, -1 when empty); the processor checks and computes. Row fields typed
// as text are read whole (TypedNumberValidator) and a text that does not
// read, an empty one included, is refused when the dialog is accepted; the
// processor refuses ranges outside the rows.

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/Processor/Widgets/attributeformdialog.h"

class QCheckBox;
class QSlider;

// "GPS Import Dialog": a GPS fix file, the first row and the rows per fix.
class GPSImportDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    GPSImportDialog(DataSet* data, QWidget* parent);
    QString GetFilePath() const;
    int GetStartIndex() const;
    int GetSamplingRate() const;
    QLineEdit* GetFileField() const { return m_File; }
    TypedSpinBox* GetStartField() const { return m_Start; }
    TypedSpinBox* GetSamplingRateField() const { return m_Rate; }
public slots:
    void importFile();

private:
    QLineEdit* m_File = nullptr;
    TypedSpinBox* m_Start = nullptr;
    TypedSpinBox* m_Rate = nullptr;
};

// The compass axes shared by the three compass dialogs.
class CompassAxesDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    int GetXIndex() const;
    int GetYIndex() const;
    int GetZIndex() const;
    QComboBox* GetXCombo() const { return m_X; }
    QComboBox* GetYCombo() const { return m_Y; }
    QComboBox* GetZCombo() const { return m_Z; }

protected:
    CompassAxesDialog(DataSet* data, QWidget* parent, const QString& heading);
    QLineEdit* AddIndexRow(const QString& label);
    QLineEdit* AddNumberRow(const QString& label);
    static int ReadIndex(const QLineEdit* edit);

private:
    QComboBox* m_X = nullptr;
    QComboBox* m_Y = nullptr;
    QComboBox* m_Z = nullptr;
};

// Hard iron over a flat and a side stretch.
class CompassCorrection3DDialog : public CompassAxesDialog
{
    Q_OBJECT
public:
    CompassCorrection3DDialog(DataSet* data, QWidget* parent);
    int GetFlatStart() const { return ReadIndex(m_FlatStart); }
    int GetFlatEnd() const { return ReadIndex(m_FlatEnd); }
    int GetSideStart() const { return ReadIndex(m_SideStart); }
    int GetSideEnd() const { return ReadIndex(m_SideEnd); }
    QLineEdit* m_FlatStart = nullptr;
    QLineEdit* m_FlatEnd = nullptr;
    QLineEdit* m_SideStart = nullptr;
    QLineEdit* m_SideEnd = nullptr;
};

// Hard iron (and soft iron) over one stretch.
class CompassCorrectionDialog : public CompassAxesDialog
{
    Q_OBJECT
public:
    CompassCorrectionDialog(DataSet* data, QWidget* parent);
    int GetStartIndex() const { return ReadIndex(m_Start); }
    int GetEndIndex() const { return ReadIndex(m_End); }
    QLineEdit* m_Start = nullptr;
    QLineEdit* m_End = nullptr;
};

// Hard iron by typed offsets. Each offset is read whole (TypedNumber, a
// point or a comma before the decimals); "Compute" refuses a field that is
// empty or no number with the reason and keeps the dialog open.
class CompassOffsetDialog : public CompassAxesDialog
{
    Q_OBJECT
public:
    CompassOffsetDialog(DataSet* data, QWidget* parent);
    // The offset read; NaN while its field does not read.
    double GetXOffset() const;
    double GetYOffset() const;
    double GetZOffset() const;
    // The first field's refusal, empty when all three read.
    QString Refusal() const;
    void accept() override;
    QLineEdit* m_XOffset = nullptr;
    QLineEdit* m_YOffset = nullptr;
    QLineEdit* m_ZOffset = nullptr;
};

// "Constant Value": a name and a value.
class ConstantValueDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    explicit ConstantValueDialog(QWidget* parent);
    QString GetAttributeName() const;
    double GetValue() const;
    QLineEdit* GetNameField() const { return m_NameEdit; }
    ExactSpinBox* GetValueField() const { return m_Value; }

private:
    ExactSpinBox* m_Value = nullptr;
};

// "Dead Reckoning Dialog": the parameters of a dead-reckoned track.
class DeadReckoningDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    DeadReckoningDialog(DataSet* data, QWidget* parent);
    int GetConstructionType() const;
    int GetHeadingAttribute() const;
    int GetSpeedAttribute() const;
    // -1 for "N/A" (the default).
    int GetCorrectedSpeedAttribute() const;
    int GetHeadingOffset() const;
    double GetSpeedCoefficient() const;
    // The start as the path pages read it (TrackPositionText); NaN when
    // the two texts do not read as a position.
    double GetLatitude() const;
    double GetLongitude() const;
    QString GetName() const;
    int GetStartIndex() const;
    int GetEndIndex() const;
    // Refuses a start that does not read as a position, with the reader's
    // message, after the boxes' check and before the name's.
    void accept() override;

    QComboBox* m_Construction = nullptr;
    QComboBox* m_Heading = nullptr;
    QComboBox* m_Speed = nullptr;
    QComboBox* m_CorrectedSpeed = nullptr;
    TypedSpinBox* m_HeadingOffset = nullptr;
    ExactSpinBox* m_SpeedCoefficient = nullptr;
    QLineEdit* m_Latitude = nullptr;
    QLineEdit* m_Longitude = nullptr;
    QLineEdit* m_Name = nullptr;
    QLineEdit* m_StartIndex = nullptr;
    QLineEdit* m_EndIndex = nullptr;
};

// "Energy": attribute, window (spin box and slider kept together), name.
class EnergyDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    EnergyDialog(DataSet* data, QWidget* parent);
    int GetAttributeIndex() const;
    int GetWindowSize() const;
    QString GetAttributeName() const;
    QComboBox* m_Attribute = nullptr;
    TypedSpinBox* m_Window = nullptr;
    QSlider* m_Slider = nullptr;
};

// "Heading": pitch, roll, compass axes, tilt correction, angles, name.
class HeadingDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    HeadingDialog(DataSet* data, QWidget* parent);
    int GetPitchIndex() const;
    int GetRollIndex() const;
    int GetXIndex() const;
    int GetYIndex() const;
    int GetZIndex() const;
    bool IsOrientationAdjusted() const;
    int GetDeclination() const;
    int GetInclination() const;
    QString GetAttributeName() const;
    QComboBox* m_Pitch = nullptr;
    QComboBox* m_Roll = nullptr;
    QComboBox* m_X = nullptr;
    QComboBox* m_Y = nullptr;
    QComboBox* m_Z = nullptr;
    QCheckBox* m_Adjusted = nullptr;
    TypedSpinBox* m_Declination = nullptr;
    TypedSpinBox* m_Inclination = nullptr;
};

// "Rotate Vector": X, Y, Z, pitch and roll columns.
class RotationDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    RotationDialog(DataSet* data, QWidget* parent);
    int GetXIndex() const;
    int GetYIndex() const;
    int GetZIndex() const;
    int GetPitchIndex() const;
    int GetRollIndex() const;
    QComboBox* m_X = nullptr;
    QComboBox* m_Y = nullptr;
    QComboBox* m_Z = nullptr;
    QComboBox* m_Pitch = nullptr;
    QComboBox* m_Roll = nullptr;
};

// "Threshold": attribute, threshold value, name.
class ThresholdDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    ThresholdDialog(DataSet* data, QWidget* parent);
    int GetAttributeIndex() const;
    double GetThreshold() const;
    QString GetAttributeName() const;
    QComboBox* m_Attribute = nullptr;
    ExactSpinBox* m_Threshold = nullptr;
};

#endif // FURTHEROPERATIONDIALOGS_H
