#ifndef ORIENTATIONWIZARD_H
#define ORIENTATIONWIZARD_H

#include <QWizard>

class CutCollection;
class DataSet;
class OrientationFilterPage;

// "Crystal Ball Wizard": pick sphere leaves in a crystal ball, extract the
// runs of rows whose direction falls on them, and insert the runs as RESULT
// segments on Finish (replacing the earlier results when refining).
class OrientationWizard : public QWizard
{
    Q_OBJECT
public:
    OrientationWizard(DataSet* data, CutCollection* cuts, int searchState, QWidget* parent = nullptr);
    OrientationFilterPage* GetFilterPage() const { return m_FilterPage; }

private:
    OrientationFilterPage* m_FilterPage;
};

#endif // ORIENTATIONWIZARD_H
