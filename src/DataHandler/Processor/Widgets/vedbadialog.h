#ifndef VEDBADIALOG_H
#define VEDBADIALOG_H

#include "DataHandler/Processor/Widgets/attributeformdialog.h"

// Parameters of "VeDBA": the three dynamic acceleration attributes and the
// new name.
class VedbaDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    VedbaDialog(DataSet* data, QWidget* parent);

    int GetXIndex() const;
    int GetYIndex() const;
    int GetZIndex() const;
    QString GetAttributeName() const;

private:
    QComboBox* m_XCombo;
    QComboBox* m_YCombo;
    QComboBox* m_ZCombo;
};

#endif // VEDBADIALOG_H
