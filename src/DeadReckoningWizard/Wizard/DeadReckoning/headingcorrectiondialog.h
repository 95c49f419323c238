#ifndef HEADINGCORRECTIONDIALOG_H
#define HEADINGCORRECTIONDIALOG_H

#include "Common/Widgets/exactspinbox.h"

#include <QDialog>

class DataSet;
class QPushButton;

// "Heading Correction": pitch, roll and yaw offsets (degrees) added to the
// levelling of the ellipse-corrected compass columns; "Compute" rewrites
// "Head_Yaw_Angle" in place with DRDataProcessor::CorrectedHeading and
// emits newCallibration(). Each press computes from the sources, so the
// offsets do not add up. A data set without the needed columns (or without
// "Head_Yaw_Angle") is refused with a message and left unchanged.
class HeadingCorrectionDialog : public QDialog
{
    Q_OBJECT
public:
    HeadingCorrectionDialog(DataSet* dataSet, QWidget* parent = nullptr);

    ExactSpinBox* GetPitchOffsetBox() const { return m_Pitch; }
    ExactSpinBox* GetRollOffsetBox() const { return m_Roll; }
    ExactSpinBox* GetYawOffsetBox() const { return m_Yaw; }
    QPushButton* GetComputeButton() const { return m_Compute; }

signals:
    void newCallibration();

public slots:
    void computePath();

private:
    DataSet* m_DataSet;
    ExactSpinBox* m_Pitch = nullptr;
    ExactSpinBox* m_Roll = nullptr;
    ExactSpinBox* m_Yaw = nullptr;
    QPushButton* m_Compute = nullptr;
};

#endif // HEADINGCORRECTIONDIALOG_H
