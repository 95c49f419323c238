/*
 * Ties the shared motif window to InduceRules; the constructor differs from the correlation
 * window's in the flag given to the base and in the title.
 */
#include "grammarinductionwindow.h"

GrammarInductionWindow::GrammarInductionWindow(QWidget* parent)
    : MotifGrammarWindow(true, parent)
{
    // Three motif finders are open side by side at times.
    setWindowTitle(tr("Motif Finder (Grammar Induction)"));
}

QList<GrammarInduction::ListedRule> GrammarInductionWindow::Induce(DataSet* data,
                                                                   const GrammarInduction::Parameters& parameters,
                                                                   ProgressReporter* progress,
                                                                   GrammarInduction::WindowCount* count)
{
    // The rules go back in the order InduceRules lists them, with no sorting or filtering here.
    return GrammarInduction::InduceRules(data, parameters, progress, count);
}
