/*
 * Builds the menus from which a study label is picked. Each entry holds its label's pointer and
 * turns Qt's triggered signal into labelClicked carrying that pointer, which AddLabelSectionMenu
 * connects to the caller's onClick. NewSectionMenu puts that sub-menu into a fresh context menu
 * and remembers it in the caller's pointer.
 */
#include "TemporalLens/Widgets/labelinstanceaction.h"

#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"

#include <QMenu>
#include <QPixmap>

LabelInstanceAction::LabelInstanceAction(const QString& text, StudyLabelInstance* label, QObject* parent)
    : QAction(text, parent)
    , m_Label(label)
{
    connect(this, &QAction::triggered, this, &LabelInstanceAction::clickedAction);
}

void LabelInstanceAction::clickedAction()
{
    emit labelClicked(m_Label);
}

QMenu* LabelInstanceAction::AddLabelSectionMenu(QMenu* menu, StudyLabelCollection* labels, QObject* context,
                                                const std::function<void(StudyLabelInstance*)>& onClick)
{
    QMenu* sub = menu->addMenu(tr("Label Section"));
    // Without a collection the sub-menu still exists, only empty, so callers can use the result
    // unchecked.
    if (!labels)
        return sub;
    for (int i = 0; i < labels->GetLabelCount(); ++i) {
        StudyLabelInstance* label = labels->GetLabel(i);
        QPixmap swatch(10, 10);
        swatch.fill(label->GetColor());
        auto* action = new LabelInstanceAction(label->GetName(), label, sub);
        action->setIcon(QIcon(swatch));
        sub->addAction(action);
        // context is the receiver, so Qt drops the connection when it is destroyed.
        connect(action, &LabelInstanceAction::labelClicked, context, onClick);
    }
    return sub;
}

QMenu* LabelInstanceAction::NewSectionMenu(QPointer<QMenu>& open, bool section, StudyLabelCollection* labels,
                                           QObject* context, const std::function<void(StudyLabelInstance*)>& onClick)
{
    // A menu that has already deleted itself reads as null here.
    if (open)
        open->deleteLater();
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AddLabelSectionMenu(menu, labels, context, onClick)->menuAction()->setEnabled(section);
    open = menu;
    return menu;
}
