#include "searchrundialog.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Widgets/formparts.h"
#include "DataMiningTools/TemplateMatcher/Widgets/templatematchersearch.h"
#include "DataMiningTools/TemplateMatcher/matchresult.h"
#include "DataMiningTools/TemplateMatcher/searchrunner.h"
#include "DataMiningTools/TemplateMatcher/templatematcher.h"
#include "attributematchdialog.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QStringList>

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
    const QString chosen = ModalSeam::GetItem(parent, tr("Matching Algorithm"),
                                              tr("Algorithm: "),
                                              algorithms, 1, false, &ok);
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

    QProgressDialog progress(parent);
    progress.setCancelButton(nullptr);
    progress.setRange(0, 2);
    progress.setWindowTitle(tr("Template Matcher"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    progress.setLabelText(tr("Initalizing Template Matcher"));
    progress.show();
    QCoreApplication::processEvents();

    SearchRunner runner;
    std::unique_ptr<MatchResult> result =
        runner.Run(std::move(pattern), request, TemplateMatcherSearch::DialogProgress(&progress));
    if (!result) {
        progress.close();
        ErrorReporter::Show(parent, tr("Template Search"),
                            tr("Error:") + runner.GetError());
        return nullptr;
    }
    progress.setValue(progress.value() + 1);
    progress.setLabelText(tr("Updating GUI"));
    QCoreApplication::processEvents();
    progress.close();
    QCoreApplication::processEvents();
    // Scores on a few rows of a sparse channel: kept, and told.
    if (!runner.GetCoverageNote().isEmpty())
        ErrorReporter::Show(parent, tr("Template Search"), runner.GetCoverageNote());
    return result;
}
