#ifndef HEADANGLECALLIBRATIONPAGE_H
#define HEADANGLECALLIBRATIONPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

class HeadAngleCollection;
class QComboBox;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;
class WindowLinePlot;
class ZoomWidget;

// Page 4, "Head Angle Callibration": the user moves the mouse over a stretch
// of the head pitch signal where the head held a known angle, presses "Add
// Sample" and types the angle; the mean of the column over the window under
// the mouse (clipped to the rows) becomes a sample of the wizard's
// HeadAngleCollection, which the page makes afresh on every entry.
class HeadAngleCallibrationPage : public BreltWizardPage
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

    QComboBox* GetAttributeBox() const { return m_AttributeBox; }
    QSpinBox* GetWindowBox() const { return m_WindowBox; }
    WindowLinePlot* GetPlot() const { return m_Plot; }
    QTableWidget* GetTable() const { return m_Table; }
    QPushButton* GetAddButton() const { return m_AddButton; }

public slots:
    void addHeadSample();
    void resizeLinePlot();
    void SetHeadAngleAttribute(int id);
    void populateTable();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    HeadAngleCollection** m_HeadAngleField;
    QTableWidget* m_Table = nullptr;
    QComboBox* m_AttributeBox = nullptr;
    QSpinBox* m_WindowBox = nullptr;
    WindowLinePlot* m_Plot = nullptr;
    ZoomWidget* m_ZoomWidget = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
    QPushButton* m_AddButton = nullptr;
};

#endif // HEADANGLECALLIBRATIONPAGE_H
