#ifndef HEADYAWVERIFICATIONPAGE_H
#define HEADYAWVERIFICATIONPAGE_H

#include "DeadReckoningWizard/Wizard/headanglepage.h"

class HeadYawCollection;

// Page 13, "Regression Verification": the least-squares line through the
// head yaw samples (x = adjusted mean angle, y = represented angle), its
// figures and a scatter of the samples with the line. Next writes
// "Corrected_Head_Yaw_Angle" = the chosen column through the line, wrapped
// into [-180, 180). Without a line (fewer than two samples, or one shared
// mean) Next is refused and nothing is written.
class HeadYawVerificationPage : public HeadAnglePage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 13;

    HeadYawVerificationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                            DataSet** dataSetField, HeadYawCollection** headYawField, QWidget* wizard);
    ~HeadYawVerificationPage() override;

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    // 0 "Standard Deviation (Sd):", 1 "Standard Error (Sr):", 2 "Coefficent
    // of Determination (R^2):", 3 "Correlation coefficient (R):", 4 "Line Equation:".
    QLineEdit* GetField(int index) const { return m_Fields[index]; }
    double GetSlope() const { return m_Fit.slope; }
    double GetIntercept() const { return m_Fit.intercept; }

public slots:
    void regressionAnalysis();

private:
    HeadYawCollection** m_HeadYawField;
};

#endif // HEADYAWVERIFICATIONPAGE_H
