#ifndef ANALYSISSTEPSWIZARDPAGE_H
#define ANALYSISSTEPSWIZARDPAGE_H

#include <QList>
#include <QVector>
#include <QWizardPage>

class DataSet;
class NavigationWidget;
class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QRadioButton;

// The dead-reckoning wizard's start page (id 2): the ticked steps become
// the step queue, in one fixed order, with "File Export" (14) always last,
// and the navigation panel lists them under their group headings. The
// steps under "Advanced" are enabled while that box is checked (the group
// box enables and disables its children).
class AnalysisStepsWizardPage : public QWizardPage
{
    Q_OBJECT
public:
    AnalysisStepsWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                            DataSet** dataSetField, QWidget* wizard);

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;
    int nextId() const override;

    // The choice widgets, by their text ("Alignment", "VeDBA", ...); null
    // for an unknown text.
    QAbstractButton* GetChoice(const QString& text) const;
    QGroupBox* GetAdvancedBox() const { return m_AdvancedBox; }

private:
    struct Choice
    {
        QAbstractButton* button;
        QList<int> pages;
        int group;
    };

    void CreateLayout();

    int m_NextPageId;
    NavigationWidget* m_Navigation;
    QCheckBox* m_HeadPitchBox = nullptr;
    QCheckBox* m_HeadYawRegressionBox = nullptr;
    QCheckBox* m_DeadReckoningBox = nullptr;
    QCheckBox* m_GpsCorrectionBox = nullptr;
    QCheckBox* m_AlignmentBox = nullptr;
    QRadioButton* m_VedbaButton = nullptr;
    QRadioButton* m_ConstantSpeedButton = nullptr;
    QCheckBox* m_GpsImportBox = nullptr;
    QCheckBox* m_VLImportBox = nullptr;
    QCheckBox* m_HeadYawEllipseBox = nullptr;
    QCheckBox* m_CompassErrorInputBox = nullptr;
    QCheckBox* m_HeadingCalculationBox = nullptr;
    QGroupBox* m_AdvancedBox = nullptr;
    QVector<int>* m_VisitedPageStack;
    QList<int>* m_StepQueue;
    // In the order the steps are queued.
    QList<Choice> m_Choices;
};

#endif // ANALYSISSTEPSWIZARDPAGE_H
