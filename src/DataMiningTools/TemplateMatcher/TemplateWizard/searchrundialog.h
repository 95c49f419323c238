#ifndef SEARCHRUNDIALOG_H
#define SEARCHRUNDIALOG_H

#include "CutHandler/cutsegment.h"
#include "DataMiningTools/TemplateMatcher/searchrunner.h"

#include <QCoreApplication>
#include <memory>

class CutCollection;
class DataSet;
class MatchResult;
class PatternsDataObject;
class QWidget;

// The widget side of a template search: loads the stored pattern of an id,
// asks "Matching Algorithm" and "Match Attributes" (through ModalSeam), and
// runs SearchRunner under the "Template Matcher" progress dialog (Run). Any page
// that shows a search result starts its search here and hands the result
// to its MatchResultState.
class SearchRunDialog
{
    Q_DECLARE_TR_FUNCTIONS(SearchRunDialog)

public:
    // The result, owning the pattern; null when the user cancelled either
    // question, when the search failed (then reported as "Error:" and the
    // matcher's reason), or when the pattern could not be read (reported
    // before anything is asked).
    static std::unique_ptr<MatchResult> AskAndRun(QWidget* parent, DataSet* data, CutCollection* cuts,
                                                  CutSegment::SEGMENT_STATE searchState, int id);
    // The search itself, once the questions are answered: SearchRunner on a
    // thread of its own (BackgroundWork) under the "Template Matcher"
    // progress dialog with Cancel, the window answered meanwhile, and the
    // searched columns kept by the data set (DataReading) until it has
    // returned. Null when cancelled (what it found is dropped) or failed
    // (reported as "Error:" and the matcher's reason).
    static std::unique_ptr<MatchResult> Run(QWidget* parent, std::unique_ptr<PatternsDataObject> pattern,
                                            const SearchRunner::Request& request);
};

#endif // SEARCHRUNDIALOG_H
