#ifndef GRAMMARINDUCTIONWINDOW_H
#define GRAMMARINDUCTIONWINDOW_H

#include "Motifs/GrammarInduction/motifgrammarwindow.h"

// "Motif Finder" by SAX words and Sequitur: windows whose values vary enough
// become words, and the grammar's rules are listed by their number of
// occurrences, most first.
class GrammarInductionWindow : public MotifGrammarWindow
{
    Q_OBJECT
public:
    explicit GrammarInductionWindow(QWidget* parent = nullptr);

protected:
    bool IsCorrelation() const override { return false; }
    QList<GrammarInduction::ListedRule> Induce(DataSet* data, const GrammarInduction::Parameters& parameters,
                                               ProgressReporter* progress,
                                               GrammarInduction::WindowCount* count) override;
};

#endif // GRAMMARINDUCTIONWINDOW_H
