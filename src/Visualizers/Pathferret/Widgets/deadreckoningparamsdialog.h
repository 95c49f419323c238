#ifndef DEADRECKONINGPARAMSDIALOG_H
#define DEADRECKONINGPARAMSDIALOG_H

#include "Visualizers/LocationPathVis/Widgets/columnpairdialog.h"

// "Dead Reckoning Parameters": chooses the heading (degrees) and the speed
// column of a dead-reckoned track.
class DeadReckoningParamsDialog : public ColumnPairDialog
{
    Q_OBJECT
public:
    DeadReckoningParamsDialog(DataSet* dataSet, QWidget* parent = nullptr);

    int GetHeadingAttribute() const { return GetFirstAttribute(); }
    int GetSpeedAttribute() const { return GetSecondAttribute(); }
    QComboBox* GetHeadingCombo() const { return GetFirstCombo(); }
    QComboBox* GetSpeedCombo() const { return GetSecondCombo(); }
};

#endif // DEADRECKONINGPARAMSDIALOG_H
