// The combo-box helper of the column names, kept apart from
// drattributename.cpp so the names themselves need no widgets.
#include "DataHandler/drattributename.h"

#include <QComboBox>

bool DRSelectAttribute(QComboBox* box, int id)
{
    if (id < 0 || id >= DR_ATTRIBUTE_COUNT)
        return false;
    return DRSelectAttribute(box, DRAttributeName(id));
}

bool DRSelectAttribute(QComboBox* box, const QString& name)
{
    if (!box || name.isEmpty())
        return false;
    const int index = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}
