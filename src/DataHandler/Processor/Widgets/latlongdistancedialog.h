#ifndef LATLONGDISTANCEDIALOG_H
#define LATLONGDISTANCEDIALOG_H

#include <QDialog>

class DataSet;
class QComboBox;

// "Distance and Speed Dialog": the GPS and dead-reckoned position columns
// and the speed column of a distance and speed computation. Computes
// nothing; each getter gives the chosen column index (-1 for an empty
// combo) after Accepted ("Compute"). The dead-reckoned boxes never propose
// the columns the GPS boxes propose.
class LatLongDistanceDialog : public QDialog
{
    Q_OBJECT
public:
    LatLongDistanceDialog(DataSet* dataSet, QWidget* parent = nullptr);

    int GetGPSLatitudeAttribute() const;
    int GetGPSLongitudeAttribute() const;
    int GetDRLatitudeAttribute() const;
    int GetDRLongitudeAttribute() const;
    int GetSpeedAttribute() const;

    // 0 GPS latitude, 1 GPS longitude, 2 DR latitude, 3 DR longitude, 4 speed.
    QComboBox* GetCombo(int i) const { return i >= 0 && i < 5 ? m_Combos[i] : nullptr; }

private:
    DataSet* m_DataSet;
    QComboBox* m_Combos[5] = {};
};

#endif // LATLONGDISTANCEDIALOG_H
