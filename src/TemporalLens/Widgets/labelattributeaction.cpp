/*
 * Menu entries that carry an attribute number, and the submenu listing the attributes of a data
 * set. Triggering an entry runs clickedAction, which emits attrClicked with the number and so
 * calls the caller's function.
 */
#include "TemporalLens/Widgets/labelattributeaction.h"

#include "DataHandler/dataset.h"

#include <QMenu>

LabelAttributeAction::LabelAttributeAction(const QString& text, int attribute, QObject* parent)
    : QAction(text, parent)
    , m_Attribute(attribute)
{
    connect(this, &QAction::triggered, this, &LabelAttributeAction::clickedAction);
}

void LabelAttributeAction::clickedAction()
{
    emit attrClicked(m_Attribute);
}

QMenu* LabelAttributeAction::AddPlotAttributeMenu(QMenu* menu, DataSet* data, int current, QObject* context,
                                                  QList<LabelAttributeAction*>* kept,
                                                  const std::function<void(int)>& onClick)
{
    QMenu* attributes = menu->addMenu(QStringLiteral("Plot Attribute"));
    // This drops just the pointers; the entries belong to their submenu.
    kept->clear();
    // Without a data set the submenu is added but stays empty.
    const int count = data ? data->GetAttributeCount() : 0;
    for (int a = 0; a < count; ++a) {
        auto* action = new LabelAttributeAction(data->GetAttributeName(a), a, attributes);
        action->setCheckable(true);
        action->setChecked(a == current);
        attributes->addAction(action);
        kept->append(action);
        connect(action, &LabelAttributeAction::attrClicked, context, onClick);
        // The list holds the entries of the menu shown last only.
        connect(action, &QObject::destroyed, context, [kept, action] { kept->removeAll(action); });
    }
    return attributes;
}
