/*
 * Formats the pair once, at construction: up 3 and down 2 read "3/2".
 */
#include "DataMiningTools/TemplateMatcher/Widgets/frequencylistwidgetitem.h"

FrequencyListWidgetItem::FrequencyListWidgetItem(int up, int down, QListWidget* parent)
    : QListWidgetItem(QStringLiteral("%1/%2").arg(up).arg(down), parent)
    , m_Up(up)
    , m_Down(down)
{
}
