#ifndef ROTATIONVISDIALOG_H
#define ROTATIONVISDIALOG_H

#include <QDialog>

class DataSet;
class QComboBox;

// "Rotation Params Dialog": chooses the pitch and the roll column (degrees)
// of the rotation view. "Compute" accepts, "Cancel" rejects. The boxes
// start on the columns named as a pitch and a roll, or empty with a line
// that says no column fits.
class RotationVisDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RotationVisDialog(DataSet* dataSet, QWidget* parent = nullptr);

    // The chosen column indexes (-1 for an empty combo).
    int GetPitchAttribute() const;
    int GetRollAttribute() const;
    QComboBox* GetPitchCombo() const { return m_Pitch; }
    QComboBox* GetRollCombo() const { return m_Roll; }

private:
    DataSet* m_DataSet = nullptr;
    QComboBox* m_Pitch = nullptr;
    QComboBox* m_Roll = nullptr;
};

#endif // ROTATIONVISDIALOG_H
