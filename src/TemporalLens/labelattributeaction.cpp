/*
 * Turns a menu action's plain triggered signal into attrClicked, carrying the attribute index
 * stored at construction.
 */
#include "labelattributeaction.h"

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
