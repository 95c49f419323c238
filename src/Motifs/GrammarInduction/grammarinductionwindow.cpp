#include "grammarinductionwindow.h"

GrammarInductionWindow::GrammarInductionWindow(QWidget* parent)
    : MotifGrammarWindow(true, parent)
{
}

QList<GrammarInduction::ListedRule> GrammarInductionWindow::Induce(DataSet* data,
                                                                   const GrammarInduction::Parameters& parameters,
                                                                   ProgressReporter* progress,
                                                                   GrammarInduction::WindowCount* count)
{
    return GrammarInduction::InduceRules(data, parameters, progress, count);
}
