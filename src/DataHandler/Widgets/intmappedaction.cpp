/*
 * Turns QAction's own triggered signal into triggered(int): the mapper looks up the id stored for
 * this action and emits it.
 */
#include "DataHandler/Widgets/intmappedaction.h"

#include <QSignalMapper>

IntMappedAction::IntMappedAction(const QString& text, int id, QObject* parent)
    : QAction(text, parent)
    , m_Id(id)
    , m_Mapper(new QSignalMapper(this))
{
    connect(this, &QAction::triggered, m_Mapper, qOverload<>(&QSignalMapper::map));
    m_Mapper->setMapping(this, id);
    connect(m_Mapper, &QSignalMapper::mappedInt, this, qOverload<int>(&IntMappedAction::triggered));
}
