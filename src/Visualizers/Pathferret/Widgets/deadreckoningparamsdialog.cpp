/*
 * Gives the shared column-pair dialog its title, its two labels and the heading-and-speed column
 * proposal.
 */
#include "Visualizers/Pathferret/Widgets/deadreckoningparamsdialog.h"

DeadReckoningParamsDialog::DeadReckoningParamsDialog(DataSet* dataSet, QWidget* parent)
    : ColumnPairDialog(dataSet, tr("Dead Reckoning Parameters"), tr("Heading Attribute"), tr("Speed Attribute"),
                       ColumnProposal::HeadingSpeed, parent)
{
}
