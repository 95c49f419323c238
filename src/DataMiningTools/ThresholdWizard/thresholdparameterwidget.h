/*
 * Declares a widget that holds a single threshold test, with its state kept in the controls
 * themselves.
 */
#ifndef THRESHOLDPARAMETERWIDGET_H
#define THRESHOLDPARAMETERWIDGET_H

#include "Common/Widgets/exactspinbox.h"
#include "DataMiningTools/thresholdextractor.h"

#include <QWidget>

class DataItem;
class DataSet;
class QComboBox;

// One value test as a row: "Parameter", the attribute, the operator and the
// threshold.
class ThresholdParameterWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ThresholdParameterWidget(DataSet* data, QWidget* parent = nullptr);

    // Returns a snapshot by value; later edits in the row do not change it.
    ThresholdTest GetTest() const;
    // Evaluates the current controls against one item; false for a null item or when no attribute
    // is chosen.
    bool Test(DataItem* item) const;

    QComboBox* GetAttributeBox() const { return m_Attribute; }
    QComboBox* GetOperatorBox() const { return m_Operator; }
    ExactSpinBox* GetValueBox() const { return m_Value; }

private:
    DataSet* m_DataSet = nullptr;
    QComboBox* m_Attribute = nullptr;
    QComboBox* m_Operator = nullptr;
    ExactSpinBox* m_Value = nullptr;
};

#endif // THRESHOLDPARAMETERWIDGET_H
