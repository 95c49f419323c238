#ifndef GRAMMARINDUCTIONWINDOWS_H
#define GRAMMARINDUCTIONWINDOWS_H

class ToolWindowRegistry;

// "Motif Finder (Grammar Induction)" and "Motif Finder (Correlation
// Induction)" of the Tools menu.
void RegisterGrammarInductionWindows(ToolWindowRegistry& registry);

#endif // GRAMMARINDUCTIONWINDOWS_H
