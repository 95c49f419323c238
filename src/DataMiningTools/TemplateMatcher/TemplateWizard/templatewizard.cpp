/*
 * Builds the pages and decides what Next and Finish do. The selection page and the result page
 * both get the address of the one id list held here, while the short form has no selection page
 * and puts its single id there itself. Paging follows each page's own validatePage, except that
 * the result page can stay up for another round.
 */
#include "templatewizard.h"

#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "resultfilterpage.h"
#include "selectpatternspage.h"
#include "welcomepage.h"

TemplateWizard::TemplateWizard(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                               QWidget* parent)
    : QWizard(parent)
    , m_DataSet(data)
    , m_CutCollection(cuts)
    , m_SearchState(searchState)
{
    Setup();
    m_WelcomePage = new WelcomePage();
    m_SelectPage = new SelectPatternsPage(&m_PatternIds);
    m_ResultPage = new ResultFilterPage(m_DataSet, m_CutCollection, m_SearchState, &m_PatternIds, this);
    // By default QWizard goes through page ids in rising order, so 0, 1, 3 gives welcome,
    // selection, result.
    setPage(WelcomePageId, m_WelcomePage);
    setPage(SelectPatternsPageId, m_SelectPage);
    setPage(ResultFilterPageId, m_ResultPage);
}

TemplateWizard::TemplateWizard(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                               PatternsDataObject* pattern)
    : QWizard(nullptr)
    , m_DataSet(data)
    , m_CutCollection(cuts)
    , m_SearchState(searchState)
    , m_Pattern(pattern)
{
    Setup();
    if (pattern)
        m_PatternIds.append(pattern->GetID());
    m_ResultPage = new ResultFilterPage(m_DataSet, m_CutCollection, m_SearchState, &m_PatternIds, this);
    setPage(ResultFilterPageId, m_ResultPage);
}

TemplateWizard::~TemplateWizard() = default;

void TemplateWizard::Setup()
{
    setWindowTitle(tr("Template Wizard"));
    setMinimumHeight(650);
}

bool TemplateWizard::validateCurrentPage()
{
    QWizardPage* page = currentPage();
    if (!page)
        return true;
    if (currentId() != ResultFilterPageId)
        return page->validatePage();
    if (m_ResultPage->validatePage())
        return true;
    // Ids are left: the page now searches and shows the next pattern.
    m_ResultPage->RunTemplateSearch();
    // False keeps QWizard on this page, so the next Finish validates the pattern now shown.
    return false;
}
