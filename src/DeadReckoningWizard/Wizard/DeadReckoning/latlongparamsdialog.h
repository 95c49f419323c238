#ifndef LATLONGPARAMSDIALOG_H
#define LATLONGPARAMSDIALOG_H

#include <QDialog>

class DataSet;
class QComboBox;

// "Dead Reckoning Parameters": chooses the latitude and the longitude column
// of a recorded track. Each combo lists the attribute names in column
// order; a getter gives the chosen column index (-1 for an empty combo).
class LatLongParamsDialog : public QDialog
{
    Q_OBJECT
public:
    LatLongParamsDialog(DataSet* dataSet, QWidget* parent = nullptr);

    int GetLatitudeAttribute() const;
    int GetLongitudeAttribute() const;

    QComboBox* GetLatitudeCombo() const { return m_Latitude; }
    QComboBox* GetLongitudeCombo() const { return m_Longitude; }

private:
    DataSet* m_DataSet = nullptr;
    QComboBox* m_Latitude = nullptr;
    QComboBox* m_Longitude = nullptr;
};

#endif // LATLONGPARAMSDIALOG_H
