#ifndef HEADYAWCALLIBRATIONPAGE_H
#define HEADYAWCALLIBRATIONPAGE_H

#include "DeadReckoningWizard/Wizard/headanglepage.h"

#include <vector>

class HeadYawCollection;
class QCheckBox;
class WindowLinePlot;

// Page 12, "Head Yaw Callibration": the user moves the mouse over a stretch
// of the heading curve where the head pointed to a known compass point,
// presses "Add Sample" and names the point; the mean heading over the window
// under the mouse (clipped to the rows, averaged across +-180 without
// collapsing to 0) becomes a HeadYawSample of the wizard's collection, with
// its mean moved by a whole turn towards the named point. The collection is
// made here when no page made one; its samples are emptied on every entry.
// The plot shows the heading unwrapped in degrees when "Unwrap" is ticked
// (read when a column is loaded).
class HeadYawCallibrationPage : public HeadAnglePage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 12;

    HeadYawCallibrationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                            DataSet** dataSetField, HeadYawCollection** headYawField, QWidget* wizard);
    ~HeadYawCallibrationPage() override;

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    QCheckBox* GetUnwrapBox() const { return m_UnwrapBox; }
    WindowLinePlot* GetPlot() const { return m_Plot; }
    // The series the plot shows (one value per row).
    const std::vector<double>& GetSeries() const { return m_Series; }

    // The eight compass points offered, North (0) to North-West (315).
    static QStringList CompassPoints();

public slots:
    void addYawSample();
    void SetYawAngleAttribute(int id);
    void populateTable();

private:
    HeadYawCollection** m_HeadYawField;
    std::vector<double> m_Series;
    QCheckBox* m_UnwrapBox = nullptr;
    WindowLinePlot* m_Plot = nullptr;
};

#endif // HEADYAWCALLIBRATIONPAGE_H
