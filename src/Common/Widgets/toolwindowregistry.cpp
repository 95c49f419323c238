/*
 * Keeps one factory per menu text and runs it on request; the static ToolWindow functions wrap its
 * outcome as a modeless window, a dialog or an error.
 */
#include "Common/Widgets/toolwindowregistry.h"

#include <QDialog>
#include <QWidget>
#include <algorithm>

ToolWindow ToolWindow::Modeless(QWidget* window)
{
    ToolWindow made;
    made.window.reset(window);
    return made;
}

ToolWindow ToolWindow::Modal(QDialog* dialog)
{
    ToolWindow made;
    made.window.reset(dialog);
    made.modal = true;
    return made;
}

ToolWindow ToolWindow::Failed(const QString& title, const QString& text)
{
    ToolWindow made;
    made.errorTitle = title;
    made.errorText = text;
    return made;
}

void ToolWindowRegistry::Register(const QString& entry, ToolWindowFactory factory)
{
    // Calling an empty std::function throws, so none is stored and Create can call what it finds.
    if (factory)
        m_Factories.insert(entry, std::move(factory));
    else
        m_Factories.remove(entry);
}

QStringList ToolWindowRegistry::GetEntries() const
{
    // QHash returns its keys in no defined order; sorting keeps the list stable.
    QStringList entries = m_Factories.keys();
    std::sort(entries.begin(), entries.end());
    return entries;
}

ToolWindow ToolWindowRegistry::Create(const QString& entry, const ToolWindowContext& context) const
{
    const auto it = m_Factories.constFind(entry);
    if (it == m_Factories.constEnd())
        return ToolWindow();
    return it.value()(context);
}
