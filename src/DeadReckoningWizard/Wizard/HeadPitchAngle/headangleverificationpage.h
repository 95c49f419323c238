#ifndef HEADANGLEVERIFICATIONPAGE_H
#define HEADANGLEVERIFICATIONPAGE_H

#include "DeadReckoningWizard/Wizard/headanglepage.h"

class HeadAngleCollection;

// Page 5, "Head Angle Verification": the least-squares line through the
// head pitch samples (mean angle -> represented angle) with its statistics
// and a scatter of the samples; Next maps the chosen pitch column through
// the line into "Corrected_Head_Pitch_Angle". Without a line (fewer than two
// samples, or all with one mean angle) Next is refused.
class HeadAngleVerificationPage : public HeadAnglePage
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

    // 0 R, 1 Sd, 2 Sr, 3 R^2, 4 line equation.
    QLineEdit* GetField(int index) const { return m_Fields[index]; }
    const HeadPitchCalibration::Regression& GetFit() const { return m_Fit; }

private:
    HeadAngleCollection** m_HeadAngleField;
};

#endif // HEADANGLEVERIFICATIONPAGE_H
