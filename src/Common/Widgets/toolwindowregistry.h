#ifndef TOOLWINDOWREGISTRY_H
#define TOOLWINDOWREGISTRY_H

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ColumnWatch;
class CutCollection;
class DataSet;
class LabelCollection;
class LabeledDataTabWidget;
class QDialog;
class QWidget;

// How the main window's tool windows are made. Each subsystem registers a
// factory per window under the text of the menu entry that opens it
// ("Ground Truith Comparision", "Data Table", ...); the main window looks the
// entry up and shows what the factory made, so a new window needs a
// registration in its own folder and no new code in the main window.
//
// A factory gets the main window (as a plain parent widget: a subsystem
// never needs to know the main window's class) and the data the window may
// borrow (null without a data set), and hands over what it made:
// - a modeless window (ToolWindow::Modeless): the main window shows it and
//   closes it before the data it borrows is replaced;
// - a dialog (ToolWindow::Modal): run through ModalSeam and freed at once;
// - nothing: with an error title and text when something failed (shown by
//   the main window), without when there was nothing to do (no data, a
//   cancelled file dialog).

// What a tool window is made with.
struct ToolWindowContext
{
    QWidget* parent = nullptr; // the main window: parent of dialogs and questions
    DataSet* data = nullptr;
    CutCollection* cuts = nullptr;
    LabelCollection* labels = nullptr;
    LabeledDataTabWidget* labelTabs = nullptr; // the lower pane's label tabs
    // Call after a window changed segments or labels: the strip and the
    // overview are redrawn and the work counts as unsaved.
    std::function<void()> segmentsChanged;
    // Call after a window added or replaced columns of the data set: the
    // "Attributes" menu follows the columns now in the set.
    std::function<void()> columnsChanged;
    // A window that shows chosen columns hands them to columns->Follow, so
    // that it keeps showing them when other columns move, or closes and
    // says so when one of its own goes (null: nothing to follow).
    ColumnWatch* columns = nullptr;
};

// What a factory made; owns the window until the main window takes it.
struct ToolWindow
{
    std::unique_ptr<QWidget> window;
    bool modal = false;
    QString errorTitle;
    QString errorText;

    static ToolWindow Modeless(QWidget* window);
    static ToolWindow Modal(QDialog* dialog);
    static ToolWindow Failed(const QString& title, const QString& text);
};

using ToolWindowFactory = std::function<ToolWindow(const ToolWindowContext&)>;

class ToolWindowRegistry
{
public:
    // A later registration of the same entry replaces the earlier one; an
    // empty factory removes the entry.
    void Register(const QString& entry, ToolWindowFactory factory);
    bool Contains(const QString& entry) const { return m_Factories.contains(entry); }
    QStringList GetEntries() const;
    // Nothing (and no reason) for an entry that is not registered.
    ToolWindow Create(const QString& entry, const ToolWindowContext& context) const;

private:
    QHash<QString, ToolWindowFactory> m_Factories;
};

#endif // TOOLWINDOWREGISTRY_H
