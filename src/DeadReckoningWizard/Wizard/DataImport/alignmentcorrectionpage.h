#ifndef ALIGNMENTCORRECTIONPAGE_H
#define ALIGNMENTCORRECTIONPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

class QCheckBox;
class QComboBox;
class QLabel;

// Page 17, "Alignment Correction": the user names the three accelerometer
// and three compass columns and says how the logger was mounted (face up
// or down, turned by 0, 90, 180 or 270 degrees; a picture shows the pose).
// Next writes "Acc_X_Cor" .. "Comp_Z_Cor" (SensorAxisAlignment).
class AlignmentCorrectionPage : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 17;

    AlignmentCorrectionPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                            DataSet** dataSetField, QWidget* wizard);

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    // The six column boxes in the order Acc X, Acc Y, Acc Z, Comp X, Comp Y,
    // Comp Z.
    QComboBox* GetColumnBox(int axis) const { return m_ColumnBoxes[axis]; }
    QComboBox* GetFaceBox() const { return m_FaceBox; }
    QComboBox* GetOrientationBox() const { return m_OrientationBox; }
    QCheckBox* GetAdjustmentBox() const { return m_AdjustmentBox; }
    QLabel* GetPicture() const { return m_Picture; }

public slots:
    void alignmentChanged();

private:
    QComboBox* m_ColumnBoxes[6] = {};
    QComboBox* m_FaceBox = nullptr;
    QComboBox* m_OrientationBox = nullptr;
    QLabel* m_Picture = nullptr;
    QCheckBox* m_AdjustmentBox = nullptr;
};

#endif // ALIGNMENTCORRECTIONPAGE_H
