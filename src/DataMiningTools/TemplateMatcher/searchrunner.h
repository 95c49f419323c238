#ifndef SEARCHRUNNER_H
#define SEARCHRUNNER_H

#include "CutHandler/cutsegment.h"
#include "templatematcher.h"

#include <QHash>
#include <QString>
#include <memory>

class CutCollection;
class DataSet;
class MatchResult;
class PatternsDataObject;

// Runs one template search for a result page, after its questions are
// answered: the matcher over every row of the data set, the columns of every
// segment whose state is not the searched one masked, and (for "Correlation",
// algorithm 0) the scores min-max normalised over the unmasked cells; the
// "Normalized Correlation" scores stay as they are.
//
// Run takes the pattern over and yields the result owning it, or null with
// the matcher's reason kept in GetError; a failed run touches nothing else,
// so a page keeps whatever result it showed. Widget-free: the progress comes
// back through the matcher's SearchProgress callbacks
// (TemplateMatcherSearch::DialogProgress makes them for a progress dialog).
class SearchRunner
{
public:
    struct Request
    {
        DataSet* data = nullptr;
        CutCollection* cuts = nullptr; // may be null: nothing masked
        CutSegment::SEGMENT_STATE searchState = CutSegment::UNLABELED;
        int algorithm = 1;
        QHash<QString, int> attributeMap;
    };

    std::unique_ptr<MatchResult> Run(std::unique_ptr<PatternsDataObject> pattern, const Request& request,
                                     const TemplateMatcher::SearchProgress& progress = {});
    // Why the last run failed; empty while nothing failed.
    QString GetError() const { return m_Error; }
    // What the last result could not score (ResultCoverage): how many of
    // the rows searched have a score when most windows held missing samples;
    // "" otherwise. The result is handed over all the same.
    QString GetCoverageNote() const { return m_Coverage; }

private:
    QString m_Error;
    QString m_Coverage;
};

#endif // SEARCHRUNNER_H
