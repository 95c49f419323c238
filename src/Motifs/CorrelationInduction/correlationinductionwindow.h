#ifndef CORRELATIONINDUCTIONWINDOW_H
#define CORRELATIONINDUCTIONWINDOW_H

#include "Motifs/GrammarInduction/motifgrammarwindow.h"

// "Motif Finder" by the correlation grammar: every window becomes a word
// (Gaussian cut, local normalisation), digrams match when their data
// correlate, and the rules are listed in the order they were found. The run
// grows with the square of the number of windows.
class CorrelationInductionWindow : public MotifGrammarWindow
{
    Q_OBJECT
public:
    explicit CorrelationInductionWindow(QWidget* parent = nullptr);

protected:
    bool IsCorrelation() const override { return true; }
    QList<GrammarInduction::ListedRule> Induce(DataSet* data, const GrammarInduction::Parameters& parameters,
                                               ProgressReporter* progress,
                                               GrammarInduction::WindowCount* count) override;
};

#endif // CORRELATIONINDUCTIONWINDOW_H
