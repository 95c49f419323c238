#ifndef ORIENTATIONFINISHPAGE_H
#define ORIENTATIONFINISHPAGE_H

#include <QWizardPage>

class QLabel;
class ResizeWizardPage;

// The closing page of the crystal-ball wizard, after the resizing page: it
// says how many runs Finish inserts (and whether they replace the earlier
// results). The wizard runs the resizing page's insertion on its Finish.
class OrientationFinishPage : public QWizardPage
{
    Q_OBJECT
public:
    OrientationFinishPage(ResizeWizardPage* resizePage, int searchState, QWidget* parent = nullptr);

    QLabel* GetLabel() const { return m_Label; }
    void initializePage() override;

    // The label's text for 'runs' proposals.
    static QString Describe(int runs, bool refining);

private:
    ResizeWizardPage* m_ResizePage;
    bool m_Refining;
    QLabel* m_Label;
};

#endif // ORIENTATIONFINISHPAGE_H
