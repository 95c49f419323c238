#ifndef HEADANGLEVERIFICATIONPAGE_H
#define HEADANGLEVERIFICATIONPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"
#include "DeadReckoningWizard/headpitchcalibration.h"

class HeadAngleCollection;
class QComboBox;
class QLineEdit;
class SpotGraphWidget;

// Page 5, "Head Angle Verification": the least-squares line through the
// head pitch samples (mean angle -> represented angle) with its statistics
// and a scatter of the samples; Next maps the chosen pitch column through
// the line into "Corrected_Head_Pitch_Angle". Without a line (fewer than two
// samples, or all with one mean angle) Next is refused.
class HeadAngleVerificationPage : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 5;

    HeadAngleVerificationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                              DataSet** dataSetField, HeadAngleCollection** headAngleField, QWidget* wizard);
    ~HeadAngleVerificationPage() override;

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    QComboBox* GetAttributeBox() const { return m_AttributeBox; }
    // 0 R, 1 Sd, 2 Sr, 3 R^2, 4 line equation.
    QLineEdit* GetField(int index) const { return m_Fields[index]; }
    SpotGraphWidget* GetGraph() const { return m_Graph; }
    bool HasFit() const { return m_HasFit; }
    const HeadPitchCalibration::Regression& GetFit() const { return m_Fit; }

private:
    HeadAngleCollection** m_HeadAngleField;
    HeadPitchCalibration::Regression m_Fit;
    bool m_HasFit = false;
    QString m_FitError;
    SpotGraphWidget* m_Graph = nullptr;
    QComboBox* m_AttributeBox = nullptr;
    QLineEdit* m_Fields[5] = {};
};

#endif // HEADANGLEVERIFICATIONPAGE_H
