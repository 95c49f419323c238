#include "searchrundialog.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/backgroundwork.h"
#include "DataHandler/datareading.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Widgets/formparts.h"
#include "DataMiningTools/TemplateMatcher/Widgets/templatematchersearch.h"
#include "DataMiningTools/TemplateMatcher/matchresult.h"
#include "DataMiningTools/TemplateMatcher/searchrunner.h"
#include "DataMiningTools/TemplateMatcher/templatematcher.h"
#include "attributematchdialog.h"

#include <QStringList>
#include <vector>

std::unique_ptr<MatchResult> SearchRunDialog::AskAndRun(QWidget* parent, DataSet* data, CutCollection* cuts,
                                                        CutSegment::SEGMENT_STATE searchState, int id)
{
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(id, true));
    // The search goes on with what is left.
    ShowSkippedPatternRows(parent);
    // A pattern whose templates could not be read has none to search with.
    if (!pattern && ShowPatternReadFailure(parent))
        return nullptr;

    const QStringList algorithms{TemplateMatcher::GetAlgorithmName(0), TemplateMatcher::GetAlgorithmName(1)};
    bool ok = false;
    const QString chosen =
        ModalSeam::GetItem(parent, tr("Matching Algorithm"), tr("Algorithm: "), algorithms, 1, false, &ok);
    // Cancel cancels: a search over a week of data is minutes of work.
    if (!ok || chosen.isEmpty())
        return nullptr;

    SearchRunner::Request request;
    request.data = data;
    request.cuts = cuts;
    request.searchState = searchState;
    request.algorithm = algorithms.indexOf(chosen);

    AttributeMatchDialog dialog;
    dialog.SetDataSet(data);
    dialog.SetPattern(pattern.get());
    dialog.PopulateRows();
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return nullptr;
    request.attributeMap = dialog.GetAttributeMap();

    return Run(parent, std::move(pattern), request);
}

std::unique_ptr<MatchResult> SearchRunDialog::Run(QWidget* parent, std::unique_ptr<PatternsDataObject> pattern,
                                                  const SearchRunner::Request& request)
{
    // The search runs beside the window, which stays answered (a template of
    // hours over a week of rows takes seconds); the data set keeps the
    // searched columns until it has returned. Cancel drops what it found.
    std::vector<int> columns{0}; // a template whose name the map lacks reads the first
    for (int column : request.attributeMap)
        columns.push_back(column);
    const DataReading reading(request.data, tr("Template Matcher"), columns);
    ProgressDialogReporter progress(parent, {tr("Template Matcher"), tr("Cancel")});
    progress.Start(tr("Initalizing Template Matcher"), 0);
    SearchRunner runner;
    std::unique_ptr<MatchResult> result;
    BackgroundWork::Run(&progress, [&](ProgressReporter& relay) {
        TemplateMatcher::SearchProgress steps;
        bool counted = false;
        steps.templates = [&relay, &counted](int done, int total) {
            if (!counted)
                relay.Start(tr("Searching %n template(s)", nullptr, total), total);
            counted = true;
            relay.Update(done);
        };
        steps.cancelled = [&relay]() { return relay.Cancelled(); };
        result = runner.Run(std::move(pattern), request, steps);
    });
    const bool cancelled = progress.Cancelled();
    progress.Finish();
    if (cancelled)
        return nullptr;
    if (!result) {
        ErrorReporter::Show(parent, tr("Template Search"), tr("Error:") + runner.GetError());
        return nullptr;
    }
    // Scores on a few rows of a sparse channel: kept, and told.
    if (!runner.GetCoverageNote().isEmpty())
        ErrorReporter::Show(parent, tr("Template Search"), runner.GetCoverageNote());
    return result;
}
