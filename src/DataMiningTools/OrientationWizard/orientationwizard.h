#ifndef ORIENTATIONWIZARD_H
#define ORIENTATIONWIZARD_H

#include <QWizard>

class CutCollection;
class DataSet;
class OrientationFilterPage;
class OrientationFinishPage;
class ResizeWizardPage;

// "Crystal Ball Wizard": pick sphere leaves in a crystal ball, extract the
// runs of rows whose direction falls on them, resize the runs one by one,
// and insert them as RESULT segments on Finish of the closing page
// (replacing the earlier results when refining). Until Finish the cut
// collection is untouched: Cancel, or Back from the closing page, inserts
// nothing.
class OrientationWizard : public QWizard
{
    Q_OBJECT
public:
    OrientationWizard(DataSet* data, CutCollection* cuts, int searchState, QWidget* parent = nullptr);
    OrientationFilterPage* GetFilterPage() const { return m_FilterPage; }
    ResizeWizardPage* GetResizePage() const { return m_ResizePage; }
    OrientationFinishPage* GetFinishPage() const { return m_FinishPage; }

protected:
    bool validateCurrentPage() override;

private:
    ResizeWizardPage* m_ResizePage = nullptr;
    OrientationFilterPage* m_FilterPage = nullptr;
    OrientationFinishPage* m_FinishPage = nullptr;
};

#endif // ORIENTATIONWIZARD_H
