#ifndef ALIGNMENTCORRECTIONPAGE_H
#define ALIGNMENTCORRECTIONPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPixmap;

// Page 17, "Alignment Correction": the user names the three accelerometer
// and three compass columns and says how the logger was mounted (face up
// or down, turned by 0, 90, 180 or 270 degrees; a picture drawn from the
// mounting itself shows where each axis of the logger points on the animal)
// and which sign gravity has on its accelerometer at rest. Next writes
// "Acc_X_Cor" .. "Comp_Z_Cor" (SensorAxisAlignment).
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
    // "+1 g on the downward axis" (index 0) or "+1 g on the upward axis"
    // (1): SensorAxisAlignment::GravitySign. Proposed from the data
    // (proposeGravitySign) and open to the user's change.
    QComboBox* GetGravityBox() const { return m_GravityBox; }
    QLabel* GetPicture() const { return m_Picture; }
    // The words under the picture: where X, Y and Z point and which axis
    // reads +1 g at rest. Not part of the picture, so it never turns with it.
    QLabel* GetCaption() const { return m_Caption; }
    // Why the sign was proposed ("The data read -0.98 g on the downward
    // axis: +1 g on the upward axis."), or why none was.
    QLabel* GetSignNote() const { return m_SignNote; }

    // The picture of a mounting, 240 pixels high: the logger seen from above
    // with the animal's head at the top, its X and Y arrows where the
    // mounting puts them and Z as a dot (out of the picture, up) or a cross
    // (into it, down). Upright for 0 and 180 degrees, on its side for 90
    // and 270.
    static QPixmap MountingPicture(int face, int orientation);
    // The caption of a mounting and sign.
    static QString MountingCaption(int face, int orientation, int gravitySign);

public slots:
    void alignmentChanged();
    // Sets the sign the chosen accelerometer columns show for the chosen
    // mounting (SensorAxisAlignment::ProposeGravitySign) and says why. Runs
    // on entry and whenever the columns, the mounting or the adjustment
    // change; a sign the user picks afterwards stays until then.
    void proposeGravitySign();

private:
    QComboBox* m_ColumnBoxes[6] = {};
    QComboBox* m_FaceBox = nullptr;
    QComboBox* m_OrientationBox = nullptr;
    QComboBox* m_GravityBox = nullptr;
    QLabel* m_Picture = nullptr;
    QLabel* m_Caption = nullptr;
    QLabel* m_SignNote = nullptr;
    // The lists are being refilled: one proposal after, not one per change.
    bool m_Filling = false;
    QCheckBox* m_AdjustmentBox = nullptr;
};

#endif // ALIGNMENTCORRECTIONPAGE_H
