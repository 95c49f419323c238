#ifndef STATICDYNAMICACCDIALOG_H
#define STATICDYNAMICACCDIALOG_H

#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/Processor/Widgets/attributeformdialog.h"

// Parameters of "Static & Dynamic Acceleration": the X, Y and Z acceleration
// attributes and the smoothing window.
class StaticDynamicAccDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    StaticDynamicAccDialog(DataSet* data, QWidget* parent);

    int GetXIndex() const;
    int GetYIndex() const;
    int GetZIndex() const;
    int GetWindowSize() const;

private:
    QComboBox* m_XCombo;
    QComboBox* m_YCombo;
    QComboBox* m_ZCombo;
    TypedSpinBox* m_WindowSpin;
};

#endif // STATICDYNAMICACCDIALOG_H
