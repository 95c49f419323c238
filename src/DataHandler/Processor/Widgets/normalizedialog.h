#ifndef NORMALIZEDIALOG_H
#define NORMALIZEDIALOG_H

#include "DataHandler/Processor/Widgets/attributeformdialog.h"

// Parameters of "Normalize": the attribute and the new name.
class NormalizeDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    NormalizeDialog(DataSet* data, QWidget* parent);

    int GetAttributeIndex() const;
    QString GetAttributeName() const;

private:
    QComboBox* m_AttributeCombo;
};

#endif // NORMALIZEDIALOG_H
