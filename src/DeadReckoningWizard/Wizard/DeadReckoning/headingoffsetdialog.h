#ifndef HEADINGOFFSETDIALOG_H
#define HEADINGOFFSETDIALOG_H

#include "Common/Widgets/exactspinbox.h"

#include <QDialog>
#include <memory>
#include <vector>

class DataSet;
class HeadYawCollection;
class QLabel;
class QPushButton;
class ScatterPlotWidget;

// "Head Yaw Offset": tries a hard-iron offset of the head yaw calibration.
// "Adjust Offset" runs HeadingOffset::Adjust (stores the three values as the
// calibration's offset and rewrites "Head_Yaw_Angle" in place with
// DRDataProcessor::Heading over the collection's pitch and roll, all or
// nothing), keeps the offset-corrected compass samples (one x, y, z per
// row), then emits newCallibration().
//
// The heading takes the stored offset only when all three values are
// non-zero; otherwise it derives one itself and that one replaces the typed
// values in the calibration: the dialog then shows the offset that was used
// and says so below the button. The corrected samples are shown in a 3-D
// scatter window of their own, opened with the dialog and closed with it.
// Missing columns, pitch or roll arrays are refused with a
// message, the data set and the calibration unchanged.
class HeadingOffsetDialog : public QDialog
{
    Q_OBJECT
public:
    HeadingOffsetDialog(HeadYawCollection* collection, DataSet* dataSet, QWidget* parent = nullptr);
    ~HeadingOffsetDialog() override;

    ExactSpinBox* GetXOffsetBox() const { return m_X; }
    ExactSpinBox* GetYOffsetBox() const { return m_Y; }
    ExactSpinBox* GetZOffsetBox() const { return m_Z; }
    QPushButton* GetAdjustButton() const { return m_Adjust; }
    // Says when the heading used another offset than the typed one.
    QLabel* GetNoteLabel() const { return m_Note; }
    // The offset-corrected compass samples of the last adjustment (one per
    // row of the data set then); null before the first.
    const double* GetCorrectedX() const { return m_CorrectedX.empty() ? nullptr : m_CorrectedX.data(); }
    const double* GetCorrectedY() const { return m_CorrectedY.empty() ? nullptr : m_CorrectedY.data(); }
    const double* GetCorrectedZ() const { return m_CorrectedZ.empty() ? nullptr : m_CorrectedZ.data(); }
    int GetCorrectedCount() const { return m_CorrectedCount; }
    // The scatter window of the corrected samples (top level, owned).
    ScatterPlotWidget* GetScatterView() const { return m_Scatter.get(); }

signals:
    void newCallibration();

public slots:
    void recomputePath();

private:
    void ShowOffset();

    HeadYawCollection* m_Collection;
    DataSet* m_DataSet;
    std::vector<double> m_CorrectedX;
    std::vector<double> m_CorrectedY;
    std::vector<double> m_CorrectedZ;
    int m_CorrectedCount = 0;
    std::unique_ptr<ScatterPlotWidget> m_Scatter;
    ExactSpinBox* m_X = nullptr;
    ExactSpinBox* m_Y = nullptr;
    ExactSpinBox* m_Z = nullptr;
    QPushButton* m_Adjust = nullptr;
    QLabel* m_Note = nullptr;
};

#endif // HEADINGOFFSETDIALOG_H
