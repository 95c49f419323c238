#include "orientationwizard.h"

#include "DataMiningTools/OrientationWizard/orientationfilterpage.h"
#include "DataMiningTools/OrientationWizard/orientationwelcomepage.h"

OrientationWizard::OrientationWizard(DataSet* data, CutCollection* cuts, int searchState, QWidget* parent)
    : QWizard(parent)
    , m_FilterPage(nullptr)
{
    setWindowTitle(tr("Crystal Ball Wizard"));
    resize(520, 700);
    setPage(0, new OrientationWelcomePage());
    m_FilterPage = new OrientationFilterPage(data, cuts, searchState);
    setPage(1, m_FilterPage);
}
