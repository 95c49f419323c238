#ifndef MOVINGAVERAGEDIALOG_H
#define MOVINGAVERAGEDIALOG_H

#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/Processor/Widgets/attributeformdialog.h"

// Parameters of "Moving Average": the attribute, the window and the new name.
class MovingAverageDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    MovingAverageDialog(DataSet* data, QWidget* parent);

    int GetAttributeIndex() const;
    int GetWindowSize() const;
    QString GetAttributeName() const;

private:
    QComboBox* m_AttributeCombo;
    TypedSpinBox* m_WindowSpin;
};

#endif // MOVINGAVERAGEDIALOG_H
