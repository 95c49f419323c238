/*
 * Turns the plain triggered signal of a menu action into triggered(int) carrying the attribute's
 * index, by way of a child QSignalMapper.
 */
#include "vizattributeaction.h"

#include <QSignalMapper>

VizAttributeAction::VizAttributeAction(const QString& text, int index, QObject* parent)
    : QAction(text, parent)
    , m_Index(index)
    , m_Mapper(new QSignalMapper(this))
{
    connect(this, &QAction::triggered, m_Mapper, qOverload<>(&QSignalMapper::map));
    m_Mapper->setMapping(this, index);
    connect(m_Mapper, &QSignalMapper::mappedInt, this, qOverload<int>(&VizAttributeAction::triggered));
}
