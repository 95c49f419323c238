/*
 * Declares a wizard page that holds its computed angles between two user actions: smoothData fills
 * m_Result and sets m_HasResult, and validatePage turns them into a column. The constructor calls
 * CreateLayout, which creates the widgets behind the getters.
 */
#ifndef HEADANGLESMOOTHINGPAGE_H
#define HEADANGLESMOOTHINGPAGE_H

#include "Common/Widgets/typedspinbox.h"
#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

#include <vector>

class HeadAngleCollection;
class LinePlotWidget;
class QComboBox;
class QPushButton;
class QScrollArea;
class ZoomWidget;

// Page 3, "Head Angle Smoothing": the pitch angle of one acceleration axis
// of a head-worn logger (HeadPitchCalibration::SmoothHeadPitch), computed
// with "Compute" and plotted; Next writes it as "pitch_head_angle".
class HeadAngleSmoothingPage : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 3;

    HeadAngleSmoothingPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                           DataSet** dataSetField, HeadAngleCollection** headAngleField, QWidget* wizard);

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    static QString ColumnName() { return QStringLiteral("pitch_head_angle"); }
    QComboBox* GetAttributeBox() const { return m_AttributeBox; }
    // The axis is 0, 1 or 2 for X, Y or Z and is used as an index without a check.
    QComboBox* GetAxisBox(int axis) const { return m_AxisBoxes[axis]; }
    TypedSpinBox* GetWindowBox() const { return m_WindowBox; }
    QPushButton* GetComputeButton() const { return m_ComputeButton; }
    // Refers to the page's own vector, whose contents the next successful smoothData replaces.
    const std::vector<double>& GetResult() const { return m_Result; }
    bool HasResult() const { return m_HasResult; }

public slots:
    void smoothData();
    void resizeLinePlot();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QComboBox* m_AttributeBox = nullptr;
    QComboBox* m_AxisBoxes[3] = {};
    TypedSpinBox* m_WindowBox = nullptr;
    QPushButton* m_ComputeButton = nullptr;
    // One angle in degrees per data set row, as of the last successful smoothData.
    std::vector<double> m_Result;
    // Tells "never computed" apart from an empty result; a failed smoothData leaves it unchanged.
    bool m_HasResult = false;
    LinePlotWidget* m_Plot = nullptr;
    ZoomWidget* m_ZoomWidget = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
};

#endif // HEADANGLESMOOTHINGPAGE_H
