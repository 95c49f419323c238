#ifndef BASICFUNCTIONDIALOG_H
#define BASICFUNCTIONDIALOG_H

#include "DataHandler/Processor/Widgets/attributeformdialog.h"

// Parameters of "Basic Function": operand A, the function, operand B and the
// new name.
class BasicFunctionDialog : public AttributeFormDialog
{
    Q_OBJECT
public:
    BasicFunctionDialog(DataSet* data, QWidget* parent);

    int GetFirstAttributeIndex() const;
    int GetFunction() const;
    int GetSecondAttributeIndex() const;
    QString GetAttributeName() const;

    // "Subtract", "Add", "Multiply", "Division" for 0 to 3, "" otherwise.
    static QString GetFunctionName(int function);
    // a - b, a + b, a * b, a / b for 0 to 3 (a division by zero gives 0);
    // 0 for any other function.
    static double PerformFunction(double a, double b, int function);

private:
    QComboBox* m_FirstCombo;
    QComboBox* m_FunctionCombo;
    QComboBox* m_SecondCombo;
};

#endif // BASICFUNCTIONDIALOG_H
