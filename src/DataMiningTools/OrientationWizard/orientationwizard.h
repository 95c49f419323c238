#ifndef ORIENTATIONWIZARD_H
#define ORIENTATIONWIZARD_H

#include <QWizard>

class CutCollection;
class DataSet;
class OrientationFilterPage;
class ResizeWizardPage;

// "Crystal Ball Wizard": pick sphere leaves in a crystal ball, extract the
// runs of rows whose direction falls on them, resize the runs one by one on
// the last page and insert them as RESULT segments on Finish (replacing the
// earlier results when refining).
class OrientationWizard : public QWizard
{
    Q_OBJECT
public:
    OrientationWizard(DataSet* data, CutCollection* cuts, int searchState, QWidget* parent = nullptr);
    OrientationFilterPage* GetFilterPage() const { return m_FilterPage; }
    ResizeWizardPage* GetResizePage() const { return m_ResizePage; }

private:
    ResizeWizardPage* m_ResizePage = nullptr;
    OrientationFilterPage* m_FilterPage = nullptr;
};

#endif // ORIENTATIONWIZARD_H
