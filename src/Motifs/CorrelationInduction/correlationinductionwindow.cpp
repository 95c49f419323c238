#include "correlationinductionwindow.h"

CorrelationInductionWindow::CorrelationInductionWindow(QWidget* parent)
    : MotifGrammarWindow(false, parent)
{
}

QList<GrammarInduction::ListedRule> CorrelationInductionWindow::Induce(DataSet* data,
                                                                       const GrammarInduction::Parameters& parameters,
                                                                       ProgressReporter* progress)
{
    return GrammarInduction::InduceCorrelationRules(data, parameters, progress);
}
