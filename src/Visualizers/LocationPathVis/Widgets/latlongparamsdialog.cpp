#include "Visualizers/LocationPathVis/Widgets/latlongparamsdialog.h"

#include "DataHandler/columnproposal.h"

LatLongParamsDialog::LatLongParamsDialog(DataSet* dataSet, QWidget* parent)
    : ColumnPairDialog(dataSet, tr("Latitude Longitude Parameters"), tr("Latitude Attribute"), tr("Longitude Attribute"),
                       ColumnProposal::Position, parent)
{
    // The dead-reckoned track, where the wizard wrote one, is what this view
    // is opened for; the recorded fixes come next. Where no column names a
    // position the boxes stay empty, as the base left them.
    ProposeMatchingColumns({GetFirstCombo(), GetSecondCombo()}, ColumnProposal::Position, dataSet,
                           QStringLiteral("dr"));
}
