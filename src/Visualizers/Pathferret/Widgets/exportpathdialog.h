#ifndef EXPORTPATHDIALOG_H
#define EXPORTPATHDIALOG_H

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

// "Export Path": the construction type, start position, speed coefficient
// and heading offset of a track to compute and write as KML. Computes
// nothing; the caller reads the getters after Accepted ("Export").
//
// "Export" takes only what reads whole: the start through the position
// reader of the path pages (TrackPositionText: a point before the decimals,
// -90 .. 90 and -180 .. 180), the two numbers through their boxes
// (ExactSpinBox, TypedSpinBox). Anything else is refused with the reader's
// message (ErrorReporter) and the dialog stays open, so no track starts at
// 0 N 0 E for a start that was not typed or could not be read. The speed
// coefficient starts at the dead-reckoning wizard's own 0.2, which moves the
// track; at 0 every point would stay at the start.
class ExportPathDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExportPathDialog(QWidget* parent = nullptr);

    // DRPathBuilder's construction type (the combo index).
    int GetExportOption() const;
    // The start as TrackPositionText reads the two boxes; NaN while they do
    // not read (Export refuses them then).
    double GetLatitude() const;
    double GetLongitude() const;
    double GetSpeedCoefficient() const;
    int GetHeadingOffset() const;
    // Empty when Export takes the fields; else what it says (the first
    // refusal).
    QString Refusal() const;

    QComboBox* GetExportOptionCombo() const { return m_Option; }
    QLineEdit* GetLatitudeEdit() const { return m_Latitude; }
    QLineEdit* GetLongitudeEdit() const { return m_Longitude; }
    ExactSpinBox* GetSpeedCoefficientBox() const { return m_SpeedCoefficient; }
    TypedSpinBox* GetHeadingOffsetBox() const { return m_HeadingOffset; }

    static constexpr double kDefaultSpeedCoefficient = 0.2;

public slots:
    // "Export": accepts what reads, refuses anything else with its reason.
    void accept() override;

private:
    bool ReadStart(double* latitude, double* longitude, QString* error) const;

    QComboBox* m_Option = nullptr;
    QLineEdit* m_Latitude = nullptr;
    QLineEdit* m_Longitude = nullptr;
    ExactSpinBox* m_SpeedCoefficient = nullptr;
    TypedSpinBox* m_HeadingOffset = nullptr;
};

#endif // EXPORTPATHDIALOG_H
