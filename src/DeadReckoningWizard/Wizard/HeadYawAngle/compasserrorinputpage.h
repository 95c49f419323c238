#ifndef COMPASSERRORINPUTPAGE_H
#define COMPASSERRORINPUTPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

class QComboBox;
class QLineEdit;

// "Compass Correction" from a typed correction: bias B and matrix A turn the
// chosen compass columns into A (c - B), which is levelled with the pitch and
// roll of "Acc_X_Cor" .. "Acc_Z_Cor" (window 40) and written on Next as the
// heading "Head_Yaw_Angle". Queued by the "Compass Error Input" step. Next
// reads the twelve fields whole (CompassMatrixDialog::ReadFields) and
// refuses an empty one or one that is no number with the reason.
class CompassErrorInputPage : public BreltWizardPage
{
    Q_OBJECT
public:
    // Not the head pitch calibration's 4: a page id of its own.
    static constexpr int kPageId = 25;

    CompassErrorInputPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                          DataSet** dataSetField);

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    QComboBox* GetCompassBox(int axis) const { return m_CompassBoxes[axis]; }
    // 0 to 2 the bias, 3 to 11 the matrix row by row.
    QLineEdit* GetField(int i) const { return m_Fields[i]; }

private:
    QComboBox* m_CompassBoxes[3] = {};
    QLineEdit* m_Fields[12] = {};
};

#endif // COMPASSERRORINPUTPAGE_H
