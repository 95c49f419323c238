#ifndef DEADRECKONINGPARAMSFORM_H
#define DEADRECKONINGPARAMSFORM_H

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "DeadReckoningWizard/deadreckoningparams.h"

#include <QGroupBox>

#include <vector>

class DataSet;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class TrackPath;

// The "Dead Reckoning Params" group of the path page and of the parameters
// dialog: speed and heading columns, start index, heading offset, speed
// coefficient, speed threshold with its switch, start position, and a row
// for the owner's buttons. It computes the Cartesian track of its values.
//
// The start position is carried as a double: the edits show it with six
// significant digits, and while an edit still shows the text the form put
// there, the form reads back the exact value it was given, not the rounded
// text. A position the user typed is read whole, a point before the
// decimals, within +-90 and +-180 (NaN where it does not read, never 0), and
// Check refuses it through the position reader of the path pages
// (TrackPositionText) unless it is a position: a run never starts from empty
// edits, words or a latitude past 90, which would set the track off from
// 0 N 0 E or nowhere without a word. The numbers are read whole (TypedSpinBox,
// ExactSpinBox): Check refuses a box whose text is no number of its range
// with the reason, never reading the number read on the way to it.
class DeadReckoningParamsForm : public QGroupBox
{
    Q_OBJECT
public:
    explicit DeadReckoningParamsForm(QWidget* parent = nullptr);

    // Both combos list the data set's attribute names in column order (the
    // index is the attribute); the start index reaches the last row.
    void SetColumns(const DataSet* data);
    // "VeDBA" or "Constant_Speed" as speed (where both exist, the one of
    // `speedId` when it names one of them, else the later column) and
    // "Head_Yaw_Angle" as heading where they exist, and the speed
    // coefficient proposed for that speed (DRTrackColumns::
    // ProposedSpeedCoefficient), which follows a new speed column until the
    // user types another.
    void SelectStandardColumns(int speedId = -1);
    // Shows the position; it is read back exactly until the text is edited.
    void SetStartPosition(double latitude, double longitude);
    // The GPS fix at the start index or the nearest before it (else the
    // first one after it; DRTrackColumns::FindStartPosition), with a line
    // under the edits that says which row it is. False and nothing changed
    // without a fix, with NoFixText under the edits while they are empty
    // (a position shown before stays, and the line says so). While
    // the edits show a position found so, a new start index finds its own.
    bool FindStartPosition(const DataSet* data);
    // The note of data without a fix, by what was looked for: GPS columns
    // of those names without a row that holds a position, or no columns
    // named as a latitude and a longitude at all (data null); and the
    // refusal of a run without a start position, which says which of the
    // two it is where data is given.
    static QString NoFixText(const DataSet* data);
    static QString NoStartText(const DataSet* data = nullptr);
    QLabel* GetStartNote() const { return m_StartNote; }
    // Below the buttons: what the last computed track carried across.
    QLabel* GetResultNote() const { return m_ResultNote; }
    // Takes every stored value (the heading offset truncated to whole
    // degrees) except the valid flag.
    void Load(const DeadReckoningParams& params);
    // The form's values; valid is false.
    DeadReckoningParams Read() const;

    // The chosen columns are columns of the data set, still under the name
    // the combo shows, the start index is a row of it, and the start
    // position is the one the form was given or a typed latitude within
    // +-90 and longitude within +-180 (TrackPositionText); false with a
    // message otherwise (NoStartText for empty edits).
    bool Check(const DataSet* data, QString* error) const;
    // The track of the form's values (Check first) under a progress dialog
    // with a cancel button over progressParent. Null with *error set, or
    // with *cancelled set when the user cancelled. A computed track says
    // under the buttons how many rows it bridged (GetResultNote), none
    // when it bridged none.
    TrackPath* ComputeTrack(DataSet* data, QWidget* progressParent, QString* error, bool* cancelled);
    // The same track as the columns "DR_Latitude" and "DR_Longitude" are
    // made of (DRDataProcessor::DeadReckoningColumns), for a caller that
    // keeps no track. False with *error or *cancelled set as ComputeTrack.
    bool ComputeColumns(DataSet* data, QWidget* progressParent, std::vector<double>* latitudes,
                        std::vector<double>* longitudes, QString* error, bool* cancelled);

    double GetStartLatitude() const;
    double GetStartLongitude() const;

    QComboBox* GetSpeedCombo() const { return m_Speed; }
    QComboBox* GetHeadingCombo() const { return m_Heading; }
    QSpinBox* GetStartIndexBox() const { return m_StartIndex; }
    QSpinBox* GetHeadingOffsetBox() const { return m_HeadingOffset; }
    QDoubleSpinBox* GetSpeedCoefficientBox() const { return m_SpeedCoefficient; }
    QDoubleSpinBox* GetThresholdBox() const { return m_Threshold; }
    QCheckBox* GetThresholdSwitch() const { return m_ThresholdSwitch; }
    QLineEdit* GetStartLatitudeEdit() const { return m_StartLatitude; }
    QLineEdit* GetStartLongitudeEdit() const { return m_StartLongitude; }
    // The row below the fields, for the owner's push buttons.
    QHBoxLayout* GetButtonRow() const { return m_ButtonRow; }

private:
    struct ExactText
    {
        QString shown;
        double value = 0.0;
    };
    static double ReadNumber(const QLineEdit* edit, const ExactText& exact, double limit);
    // The speed column's name as the coefficient proposal knows it.
    QString SpeedKind(const QString& column) const;
    // The edits still show the position FindStartPosition put there.
    bool ShowsFoundPosition() const;
    void startIndexChanged();
    void speedColumnChanged();

    QComboBox* m_Speed = nullptr;
    QComboBox* m_Heading = nullptr;
    TypedSpinBox* m_StartIndex = nullptr;
    TypedSpinBox* m_HeadingOffset = nullptr;
    ExactSpinBox* m_SpeedCoefficient = nullptr;
    ExactSpinBox* m_Threshold = nullptr;
    QCheckBox* m_ThresholdSwitch = nullptr;
    QLineEdit* m_StartLatitude = nullptr;
    QLineEdit* m_StartLongitude = nullptr;
    QHBoxLayout* m_ButtonRow = nullptr;
    ExactText m_ExactLatitude;
    ExactText m_ExactLongitude;
    QLabel* m_StartNote = nullptr;
    QLabel* m_ResultNote = nullptr;
    const DataSet* m_Data = nullptr;
    bool m_FoundPosition = false;
    double m_ProposedCoefficient = -1.0;
};

#endif // DEADRECKONINGPARAMSFORM_H
