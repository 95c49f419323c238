#ifndef VEDBAWIZARDPAGE_H
#define VEDBAWIZARDPAGE_H

#include "Common/Widgets/typedspinbox.h"
#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

#include <QHash>
#include <memory>

class BehaviorLabel;
class LabelCollection;
class LinePlotWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ZoomWidget;

// Page 15, "VeDBA": VeDBA of three acceleration columns (DRDataProcessor),
// over all rows or only over the rows of the checked behaviour labels,
// computed with "Compute" and shown as a plot; Next writes it as the column
// "VeDBA" and refuses until a result exists.
class VedbaWizardPage : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 15;
    // The smallest window that leaves a dynamic part: one row around each.
    static constexpr int kMinimumWindow = 2;

    VedbaWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                    LabelCollection* labels, DataSet** dataSetField, QWidget* wizard);
    ~VedbaWizardPage() override;

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    QComboBox* GetAxisBox(int axis) const { return m_AxisBoxes[axis]; }
    TypedSpinBox* GetWindowBox() const { return m_WindowBox; }
    QGroupBox* GetBehaviorBox() const { return m_BehaviorBox; }
    // The check box of a label, by the label's name; null when none.
    QCheckBox* GetLabelBox(const QString& name) const;
    QPushButton* GetComputeButton() const { return m_ComputeButton; }
    LinePlotWidget* GetPlot() const { return m_Plot; }
    QScrollArea* GetScrollArea() const { return m_ScrollArea; }
    ZoomWidget* GetZoomWidget() const { return m_ZoomWidget; }
    // The last result (one value per row when it was computed); null before
    // "Compute".
    const double* GetResult() const { return m_Result.get(); }
    int GetResultSize() const { return m_ResultSize; }

public slots:
    void resizeLinePlot();
    void computeVeDBA();

protected:
    // The plot follows the scroll area once the page is laid out.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // One check box per label of the collection, keeping the ticks of
    // labels that were listed before.
    void RefreshLabelBoxes();

    std::unique_ptr<double[]> m_Result;
    int m_ResultSize = 0;
    LabelCollection* m_Labels;
    QComboBox* m_AxisBoxes[3] = {};
    LinePlotWidget* m_Plot = nullptr;
    ZoomWidget* m_ZoomWidget = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
    TypedSpinBox* m_WindowBox = nullptr;
    QGroupBox* m_BehaviorBox = nullptr;
    QVBoxLayout* m_LabelLayout = nullptr;
    QPushButton* m_ComputeButton = nullptr;
    QHash<QCheckBox*, BehaviorLabel*> m_LabelBoxes;
};

#endif // VEDBAWIZARDPAGE_H
