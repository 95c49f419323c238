#ifndef LATLONGPARAMSDIALOG_H
#define LATLONGPARAMSDIALOG_H

#include "Visualizers/LocationPathVis/Widgets/columnpairdialog.h"

// "Dead Reckoning Parameters": chooses the latitude and the longitude column
// of a recorded track.
class LatLongParamsDialog : public ColumnPairDialog
{
    Q_OBJECT
public:
    LatLongParamsDialog(DataSet* dataSet, QWidget* parent = nullptr);

    int GetLatitudeAttribute() const { return GetFirstAttribute(); }
    int GetLongitudeAttribute() const { return GetSecondAttribute(); }
    QComboBox* GetLatitudeCombo() const { return GetFirstCombo(); }
    QComboBox* GetLongitudeCombo() const { return GetSecondCombo(); }
};

#endif // LATLONGPARAMSDIALOG_H
