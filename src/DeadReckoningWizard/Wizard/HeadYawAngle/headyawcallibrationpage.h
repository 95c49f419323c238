#ifndef HEADYAWCALLIBRATIONPAGE_H
#define HEADYAWCALLIBRATIONPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

#include <vector>

class HeadYawCollection;
class QCheckBox;
class QComboBox;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;
class WindowLinePlot;
class ZoomWidget;

// Page 12, "Head Yaw Callibration": the user moves the mouse over a stretch
// of the heading curve where the head pointed to a known compass point,
// presses "Add Sample" and names the point; the mean heading over the window
// under the mouse (clipped to the rows, averaged across +-180 without
// collapsing to 0) becomes a HeadYawSample of the wizard's collection, with
// its mean moved by a whole turn towards the named point. The collection is
// made here when no page made one; its samples are emptied on every entry.
// The plot shows the heading unwrapped in degrees when "Unwrap" is ticked
// (read when a column is loaded).
class HeadYawCallibrationPage : public BreltWizardPage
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

    QComboBox* GetAttributeBox() const { return m_AttributeBox; }
    QCheckBox* GetUnwrapBox() const { return m_UnwrapBox; }
    QSpinBox* GetWindowBox() const { return m_WindowBox; }
    WindowLinePlot* GetPlot() const { return m_Plot; }
    QTableWidget* GetTable() const { return m_Table; }
    // The series the plot shows (one value per row).
    const std::vector<double>& GetSeries() const { return m_Series; }

    // The eight compass points offered, North (0) to North-West (315).
    static QStringList CompassPoints();

public slots:
    void addYawSample();
    void resizeLinePlot();
    void SetYawAngleAttribute(int id);
    void populateTable();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    HeadYawCollection** m_HeadYawField;
    std::vector<double> m_Series;
    QComboBox* m_AttributeBox = nullptr;
    QCheckBox* m_UnwrapBox = nullptr;
    QSpinBox* m_WindowBox = nullptr;
    ZoomWidget* m_ZoomWidget = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
    WindowLinePlot* m_Plot = nullptr;
    QPushButton* m_AddButton = nullptr;
    QTableWidget* m_Table = nullptr;
};

#endif // HEADYAWCALLIBRATIONPAGE_H
