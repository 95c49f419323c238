#ifndef EXPORTPATHDIALOG_H
#define EXPORTPATHDIALOG_H

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// "Export Path": the construction type, start position, speed coefficient
// and heading offset of a track to compute and write as KML. Computes
// nothing; the caller reads the getters after Accepted ("Export").
class ExportPathDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExportPathDialog(QWidget* parent = nullptr);

    // DRPathBuilder's construction type (the combo index).
    int GetExportOption() const;
    // The typed position (QString::toDouble: 0.0 when it is no number).
    double GetLatitude() const;
    double GetLongitude() const;
    double GetSpeedCoefficient() const;
    int GetHeadingOffset() const;

    QComboBox* GetExportOptionCombo() const { return m_Option; }
    QLineEdit* GetLatitudeEdit() const { return m_Latitude; }
    QLineEdit* GetLongitudeEdit() const { return m_Longitude; }
    QDoubleSpinBox* GetSpeedCoefficientBox() const { return m_SpeedCoefficient; }
    QSpinBox* GetHeadingOffsetBox() const { return m_HeadingOffset; }

private:
    QComboBox* m_Option = nullptr;
    QLineEdit* m_Latitude = nullptr;
    QLineEdit* m_Longitude = nullptr;
    QDoubleSpinBox* m_SpeedCoefficient = nullptr;
    QSpinBox* m_HeadingOffset = nullptr;
};

#endif // EXPORTPATHDIALOG_H
