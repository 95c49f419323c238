#ifndef ELLIPSEPITCHROLLPAGE_H
#define ELLIPSEPITCHROLLPAGE_H

#include "DeadReckoningWizard/Wizard/headanglepage.h"

#include <vector>

class PlotAreaWidget;

// Page 7, "Pitch and Roll": pitch and roll of the aligned accelerometer
// (DRDataProcessor::PitchRoll), plotted; Next levels the ellipse-corrected
// compass vectors with them (TiltCorrection, mode 0) and writes the heading
// atan2(y, x) in degrees as "Head_Yaw_Angle".
class EllipsePitchRollPage : public HeadAnglePage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 7;

    EllipsePitchRollPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                         DataSet** dataSetField, QWidget* wizard);

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    QComboBox* GetAxisBox(int axis) const { return m_AxisBoxes[axis]; }
    PlotAreaWidget* GetPlot() const { return m_Plot; }
    const std::vector<double>& GetPitch() const { return m_Pitch; }
    const std::vector<double>& GetRoll() const { return m_Roll; }

public slots:
    void computePitchRoll();

private:
    std::vector<double> m_Pitch;
    std::vector<double> m_Roll;
    bool m_Computed = false;
    QComboBox* m_AxisBoxes[3] = {};
    PlotAreaWidget* m_Plot = nullptr;
};

#endif // ELLIPSEPITCHROLLPAGE_H
