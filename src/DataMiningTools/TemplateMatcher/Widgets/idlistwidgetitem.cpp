/*
 * Passes the text to the base class and keeps the key beside it.
 */
#include "DataMiningTools/TemplateMatcher/Widgets/idlistwidgetitem.h"

IDListWidgetItem::IDListWidgetItem(const QString& text, int id, QListWidget* parent)
    : QListWidgetItem(text, parent)
    , m_ID(id)
{
}
