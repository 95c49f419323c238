#ifndef DEADRECKONINGPARAMSDIALOG_H
#define DEADRECKONINGPARAMSDIALOG_H

#include <QDialog>

class DataSet;
class QComboBox;

// "Dead Reckoning Parameters": chooses the heading (degrees) and the speed
// column of a dead-reckoned track. Each combo lists the attribute names in column
// order; a getter gives the chosen column index (-1 for an empty combo).
class DeadReckoningParamsDialog : public QDialog
{
    Q_OBJECT
public:
    DeadReckoningParamsDialog(DataSet* dataSet, QWidget* parent = nullptr);

    int GetHeadingAttribute() const;
    int GetSpeedAttribute() const;

    QComboBox* GetHeadingCombo() const { return m_Heading; }
    QComboBox* GetSpeedCombo() const { return m_Speed; }

private:
    DataSet* m_DataSet = nullptr;
    QComboBox* m_Heading = nullptr;
    QComboBox* m_Speed = nullptr;
};

#endif // DEADRECKONINGPARAMSDIALOG_H
