#ifndef TEMPLATEMATCHERSEARCH_H
#define TEMPLATEMATCHERSEARCH_H

#include "DataMiningTools/TemplateMatcher/templatematcher.h"

class QProgressDialog;

// The matcher's search reported to a progress dialog. A subclass in the UI
// library, so that engine code, which sees only TemplateMatcher, can
// neither compile nor link a call that drives a dialog.
class TemplateMatcherSearch : public TemplateMatcher
{
public:
    using TemplateMatcher::Convolve;
    using TemplateMatcher::TemplateMatcher;

    // TemplateMatcher::Search reported to a progress dialog (may be null):
    // one step per segment added to its range, and the window kept painted
    // during the engine. DialogProgress is that adapter, for callers that
    // run the search through SearchRunner.
    bool Convolve(QProgressDialog* progress, const QHash<QString, int>& attributeMap, CutCollection* cuts,
                  CutSegment::SEGMENT_STATE searchState);
    static SearchProgress DialogProgress(QProgressDialog* progress);
};

#endif // TEMPLATEMATCHERSEARCH_H
