#ifndef ELLIPSEPITCHROLLPAGE_H
#define ELLIPSEPITCHROLLPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

#include <vector>

class PlotAreaWidget;
class QComboBox;
class QPushButton;
class QScrollArea;
class QSpinBox;
class ZoomWidget;

// Page 7, "Pitch and Roll": pitch and roll of the aligned accelerometer
// (DRDataProcessor::PitchRoll), plotted; Next levels the ellipse-corrected
// compass vectors with them (TiltCorrection, mode 0) and writes the heading
// atan2(y, x) in degrees as "Head_Yaw_Angle".
class EllipsePitchRollPage : public BreltWizardPage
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
    QSpinBox* GetWindowBox() const { return m_WindowBox; }
    PlotAreaWidget* GetPlot() const { return m_Plot; }
    const std::vector<double>& GetPitch() const { return m_Pitch; }
    const std::vector<double>& GetRoll() const { return m_Roll; }

public slots:
    void resizeLinePlot();
    void computePitchRoll();

protected:
    // The plot follows its scroll area once the page is laid out.
    void showEvent(QShowEvent* event) override;

private:
    std::vector<double> m_Pitch;
    std::vector<double> m_Roll;
    bool m_Computed = false;
    QSpinBox* m_WindowBox = nullptr;
    QComboBox* m_AxisBoxes[3] = {};
    ZoomWidget* m_ZoomWidget = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
    PlotAreaWidget* m_Plot = nullptr;
};

#endif // ELLIPSEPITCHROLLPAGE_H
