#ifndef EXPORTPATHDIALOG_H
#define EXPORTPATHDIALOG_H

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// "Export Path": how the track written as KML is dead-reckoned: the
// construction, the start position, the speed coefficient and the heading
// offset. "Export" accepts, "Cancel" rejects.
class ExportPathDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExportPathDialog(QWidget* parent = nullptr);

    int GetExportOption() const;
    // The typed text as a number; 0.0 when it is not one.
    double GetLatitude() const;
    double GetLongitude() const;
    double GetSpeedCoefficient() const;
    int GetHeadingOffset() const;

    QComboBox* GetExportOptionCombo() const { return m_Option; }
    QLineEdit* GetLatitudeField() const { return m_Latitude; }
    QLineEdit* GetLongitudeField() const { return m_Longitude; }
    QDoubleSpinBox* GetSpeedCoefficientField() const { return m_SpeedCoefficient; }
    QSpinBox* GetHeadingOffsetField() const { return m_HeadingOffset; }

private:
    QComboBox* m_Option = nullptr;
    QLineEdit* m_Latitude = nullptr;
    QLineEdit* m_Longitude = nullptr;
    QDoubleSpinBox* m_SpeedCoefficient = nullptr;
    QSpinBox* m_HeadingOffset = nullptr;
};

#endif // EXPORTPATHDIALOG_H
