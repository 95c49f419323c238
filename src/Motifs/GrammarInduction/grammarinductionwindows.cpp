#include "grammarinductionwindows.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "DataHandler/dataset.h"
#include "Motifs/CorrelationInduction/correlationinductionwindow.h"
#include "Motifs/GrammarInduction/grammarinductionwindow.h"

#include <QListWidget>

namespace {

template <class Window>
ToolWindow MakeGrammarWindow(const ToolWindowContext& context)
{
    if (!context.data)
        return ToolWindow();
    auto* window = new Window();
    window->SetDataSet(context.data);
    window->SetLabelCollection(context.labels);
    window->SetCutCollection(context.cuts);
    window->SetLabeledDataTabWidget(context.labelTabs);
    // New labels show on the strip and the overview, and count as unsaved work.
    if (context.segmentsChanged && context.parent)
        QObject::connect(window, &MotifGrammarWindow::ClassificationsUpdated, context.parent, context.segmentsChanged);
    // Its rules and plots are of the first column: when that goes, so does
    // the window; so it does when the motifs it found stand on rows or
    // values that changed (a computation reads the data anew).
    if (context.columns && context.data->GetAttributeCount() > 0) {
        QWidget* parent = context.parent;
        context.columns->Follow(window, context.data, {0},
                                [window, parent](const QVector<int>& now, const DataChanges& changes) {
                                    if (window->GetResultList()->count() > 0 && changes.ChangesData(now))
                                        ColumnWatch::CloseWindow(window, parent, ColumnWatch::ChangedTitle(),
                                                                 ColumnWatch::ChangedText(window->windowTitle()));
                                });
    }
    return ToolWindow::Modeless(window);
}

} // namespace

void RegisterGrammarInductionWindows(ToolWindowRegistry& registry)
{
    registry.Register(QStringLiteral("Motif Finder (Grammar Induction)"), MakeGrammarWindow<GrammarInductionWindow>);
    registry.Register(QStringLiteral("Motif Finder (Correlation Induction)"),
                      MakeGrammarWindow<CorrelationInductionWindow>);
}
