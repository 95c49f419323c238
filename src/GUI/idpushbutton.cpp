/*
 * Sends a click through a signal mapper the button owns, which passes the mapped id on to
 * triggered.
 */
#include "idpushbutton.h"

#include <QSignalMapper>

IDPushButton::IDPushButton(const QString& text, int id)
    : QPushButton(text)
    , m_Id(id)
    , m_Mapper(new QSignalMapper(this))
{
    connect(this, &QPushButton::clicked, m_Mapper, qOverload<>(&QSignalMapper::map));
    m_Mapper->setMapping(this, id);
    connect(m_Mapper, &QSignalMapper::mappedInt, this, &IDPushButton::triggered);
}

void IDPushButton::SetId(int id)
{
    m_Id = id;
    // Replaces the earlier mapping; without this, clicks would still emit the old id.
    m_Mapper->setMapping(this, id);
}
