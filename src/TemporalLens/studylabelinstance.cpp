#include "studylabelinstance.h"

StudyLabelInstance::StudyLabelInstance(const QColor& color, const QString& name)
    : m_Color(color)
    , m_Name(name)
{
}
