/*
 * Ties the shared motif window to the correlation form of rule induction, adding only a title and
 * the call that computes the rules.
 */
#include "correlationinductionwindow.h"

CorrelationInductionWindow::CorrelationInductionWindow(QWidget* parent)
    : MotifGrammarWindow(false, parent)
{
    // Three motif finders are open side by side at times.
    setWindowTitle(tr("Motif Finder (Correlation Induction)"));
}

QList<GrammarInduction::ListedRule> CorrelationInductionWindow::Induce(DataSet* data,
                                                                       const GrammarInduction::Parameters& parameters,
                                                                       ProgressReporter* progress,
                                                                       GrammarInduction::WindowCount* count)
{
    // Nothing is checked here: null pointers or unusable parameters reach InduceCorrelationRules
    // just as the caller gave them.
    return GrammarInduction::InduceCorrelationRules(data, parameters, progress, count);
}
