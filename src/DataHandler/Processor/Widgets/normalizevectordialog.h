#ifndef NORMALIZEVECTORDIALOG_H
#define NORMALIZEVECTORDIALOG_H

#include "DataHandler/Processor/Widgets/attributeformdialog.h"

// Parameters of "Normalize Vector": the X, Y and Z attributes.
class NormalizeVectorDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    NormalizeVectorDialog(DataSet* data, QWidget* parent);

    int GetXIndex() const;
    int GetYIndex() const;
    int GetZIndex() const;

private:
    QComboBox* m_XCombo;
    QComboBox* m_YCombo;
    QComboBox* m_ZCombo;
};

#endif // NORMALIZEVECTORDIALOG_H
