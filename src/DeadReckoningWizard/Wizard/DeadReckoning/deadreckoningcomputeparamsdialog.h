#ifndef DEADRECKONINGCOMPUTEPARAMSDIALOG_H
#define DEADRECKONINGCOMPUTEPARAMSDIALOG_H

#include <QDialog>

class DataSet;
class DeadReckoningParamsForm;
class QPushButton;
struct DeadReckoningParams;

// "Dead Reckoning Parameters": redoes the path page's dead reckoning with
// other parameters. The form starts from the shared record when it is
// valid (else from the standard columns and the first GPS fix); "Compute"
// integrates the track (progress, cancel), rewrites "DR_Latitude" and
// "DR_Longitude" (DRTrackColumns), stores the form in the record (all but
// the valid flag) and emits newPathComputed(). A refusal or a cancel leaves
// the data set and the record as they were. The combos are filled once,
// from the columns of the data set when the dialog is made.
class DeadReckoningComputeParamsDialog : public QDialog
{
    Q_OBJECT
public:
    DeadReckoningComputeParamsDialog(DataSet** dataSetSlot, DeadReckoningParams** paramsSlot,
                                     QWidget* parent = nullptr);

    DeadReckoningParamsForm* GetForm() const { return m_Form; }
    QPushButton* GetComputeButton() const { return m_Compute; }

signals:
    void newPathComputed();

public slots:
    void computePath();

private:
    DataSet* GetDataSet() const { return m_DataSetSlot ? *m_DataSetSlot : nullptr; }

    DataSet** m_DataSetSlot;
    DeadReckoningParams** m_ParamsSlot;
    DeadReckoningParamsForm* m_Form = nullptr;
    QPushButton* m_Compute = nullptr;
};

#endif // DEADRECKONINGCOMPUTEPARAMSDIALOG_H
