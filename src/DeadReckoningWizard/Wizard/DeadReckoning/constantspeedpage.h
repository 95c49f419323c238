#ifndef CONSTANTSPEEDPAGE_H
#define CONSTANTSPEEDPAGE_H

#include "Common/Widgets/exactspinbox.h"
#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

// Page 16, "Constant Speed": a speed column that stands in for VeDBA. Next
// writes the spin box's value into every row of "Constant_Speed".
class ConstantSpeed : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 16;

    ConstantSpeed(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                  DataSet** dataSetField, QWidget* wizard);

    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    ExactSpinBox* GetSpeedBox() const { return m_SpeedBox; }

private:
    ExactSpinBox* m_SpeedBox = nullptr;
};

#endif // CONSTANTSPEEDPAGE_H
