#ifndef TEMPLATEWIZARD_H
#define TEMPLATEWIZARD_H

#include "CutHandler/cutsegment.h"

#include <QVector>
#include <QWizard>

class CutCollection;
class DataSet;
class PatternsDataObject;
class ResultFilterPage;
class SelectPatternsPage;
class WelcomePage;

// "Template Wizard": searches the open data set for stored patterns and
// stores the hits as RESULT segments. The full form greets the user, lets
// them pick patterns and then searches them one after another, the last
// picked first; each Finish on the result page stores that pattern's hits
// and either ends the wizard or shows the next pattern's results. The short
// form is the result page alone, searching one pattern that the caller has
// just stored.
class TemplateWizard : public QWizard
{
    Q_OBJECT
public:
    enum PageId { WelcomePageId = 0, SelectPatternsPageId = 1, ResultFilterPageId = 3 };

    TemplateWizard(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                   QWidget* parent = nullptr);
    // The short form, without parent; the pattern stays the caller's.
    TemplateWizard(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                   PatternsDataObject* pattern);
    ~TemplateWizard() override;

    bool validateCurrentPage() override;

    QVector<int>* GetPatternIds() { return &m_PatternIds; }
    ResultFilterPage* GetResultFilterPage() const { return m_ResultPage; }
    SelectPatternsPage* GetSelectPatternsPage() const { return m_SelectPage; }
    WelcomePage* GetWelcomePage() const { return m_WelcomePage; }
    PatternsDataObject* GetPattern() const { return m_Pattern; }
    CutSegment::SEGMENT_STATE GetSearchState() const { return m_SearchState; }

private:
    void Setup();

    DataSet* m_DataSet;
    CutCollection* m_CutCollection;
    CutSegment::SEGMENT_STATE m_SearchState;
    PatternsDataObject* m_Pattern = nullptr;
    QVector<int> m_PatternIds;
    WelcomePage* m_WelcomePage = nullptr;
    SelectPatternsPage* m_SelectPage = nullptr;
    ResultFilterPage* m_ResultPage = nullptr;
};

#endif // TEMPLATEWIZARD_H
