#ifndef HEADANGLECALLIBRATIONPAGE_H
#define HEADANGLECALLIBRATIONPAGE_H

#include "DeadReckoningWizard/Wizard/headanglepage.h"

class HeadAngleCollection;
class WindowLinePlot;

// Page 4, "Head Angle Callibration": the user moves the mouse over a stretch
// of the head pitch signal where the head held a known angle, presses "Add
// Sample" and types the angle; the mean of the column over the window under
// the mouse (clipped to the rows) becomes a sample of the wizard's
// HeadAngleCollection, which the page makes afresh on every entry.
class HeadAngleCallibrationPage : public HeadAnglePage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 4;

    HeadAngleCallibrationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                              DataSet** dataSetField, HeadAngleCollection** headAngleField, QWidget* wizard);
    ~HeadAngleCallibrationPage() override;

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    WindowLinePlot* GetPlot() const { return m_Plot; }

public slots:
    void addHeadSample();
    void SetHeadAngleAttribute(int id);
    void populateTable();

private:
    HeadAngleCollection** m_HeadAngleField;
    WindowLinePlot* m_Plot = nullptr;
};

#endif // HEADANGLECALLIBRATIONPAGE_H
