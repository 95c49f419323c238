/*
 * Lets ColumnPairDialog ask for a latitude and a longitude column, using its position proposal.
 */
#include "latlongparamsdialog.h"

LatLongParamsDialog::LatLongParamsDialog(DataSet* dataSet, QWidget* parent)
    : ColumnPairDialog(dataSet, tr("Latitude Longitude Parameters"), tr("Latitude Attribute"), tr("Longitude Attribute"),
                       ColumnProposal::Position, parent)
{
}
