#include "orientationwizard.h"

#include "Common/Widgets/windowfit.h"
#include "CutHandler/cutsegment.h"
#include "DataMiningTools/OrientationWizard/orientationfilterpage.h"
#include "DataMiningTools/OrientationWizard/orientationfinishpage.h"
#include "DataMiningTools/OrientationWizard/orientationwelcomepage.h"
#include "DataMiningTools/RuleAssociationWizard/resizewizardpage.h"

OrientationWizard::OrientationWizard(DataSet* data, CutCollection* cuts, int searchState, QWidget* parent)
    : QWizard(parent)
{
    setWindowTitle(tr("Crystal Ball Wizard"));
    resize(520, 700);
    // The resizing page comes first: the filter page hands its runs to it.
    m_ResizePage = new ResizeWizardPage(data, cuts, CutSegment::SEGMENT_STATE(searchState), this);
    m_FilterPage = new OrientationFilterPage(m_ResizePage, data, cuts, searchState, this);
    setPage(0, new OrientationWelcomePage(this));
    setPage(1, m_FilterPage);
    setPage(2, m_ResizePage);
    m_FinishPage = new OrientationFinishPage(m_ResizePage, searchState, this);
    setPage(3, m_FinishPage);
    // A page that needs more room grows the wizard where it stands: on a
    // small screen it is shrunk (its pages scroll) and moved back inside.
    connect(this, &QWizard::currentIdChanged, this, [this] { WindowFit::Fit(this, isVisible()); });
}

bool OrientationWizard::validateCurrentPage()
{
    // The resizing page inserts its proposals when it is validated; here
    // that happens on Finish of the closing page, so that Next on the
    // resizing page only moves on and Back from the closing page has nothing
    // to undo.
    if (currentPage() == m_ResizePage)
        return true;
    if (currentPage() == m_FinishPage)
        return m_ResizePage->validatePage();
    return QWizard::validateCurrentPage();
}
