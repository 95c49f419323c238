#ifndef CONSTANTSPEEDPAGE_H
#define CONSTANTSPEEDPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

class QDoubleSpinBox;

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

    QDoubleSpinBox* GetSpeedBox() const { return m_SpeedBox; }

private:
    QDoubleSpinBox* m_SpeedBox = nullptr;
};

#endif // CONSTANTSPEEDPAGE_H
