#ifndef ODBADIALOG_H
#define ODBADIALOG_H

#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/Processor/Widgets/attributeformdialog.h"

// Parameters of "ODBA": the three raw acceleration attributes, the window of
// the static-acceleration mean and the new name.
class OdbaDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    OdbaDialog(DataSet* data, QWidget* parent);

    int GetXIndex() const;
    int GetYIndex() const;
    int GetZIndex() const;
    int GetWindowSize() const;
    QString GetAttributeName() const;

private:
    QComboBox* m_XCombo;
    QComboBox* m_YCombo;
    QComboBox* m_ZCombo;
    TypedSpinBox* m_WindowSpin;
};

#endif // ODBADIALOG_H
