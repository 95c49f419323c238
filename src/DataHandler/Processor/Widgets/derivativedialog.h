#ifndef DERIVATIVEDIALOG_H
#define DERIVATIVEDIALOG_H

#include "DataHandler/Processor/Widgets/attributeformdialog.h"

// Parameters of "Derivative": the attribute and the new name.
class DerivativeDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    DerivativeDialog(DataSet* data, QWidget* parent);

    int GetAttributeIndex() const;
    QString GetAttributeName() const;

private:
    QComboBox* m_AttributeCombo;
};

#endif // DERIVATIVEDIALOG_H
