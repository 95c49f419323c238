#include "DataHandler/Processor/Widgets/basicfunctiondialog.h"

#include "DataHandler/Processor/columnmath.h"
#include "DataHandler/Processor/dataprocessor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

BasicFunctionDialog::BasicFunctionDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Basic Function"));
    AddHeading(QStringLiteral("<h2>Basic Function</h2>"));
    m_FirstCombo = NewAttributeCombo();
    m_FunctionCombo = new QComboBox(this);
    for (int f = 0; !GetFunctionName(f).isEmpty(); ++f)
        m_FunctionCombo->addItem(GetFunctionName(f));
    m_SecondCombo = NewAttributeCombo();
    // A column against itself gives zeros or ones; the next column is a
    // start that means something.
    if (m_SecondCombo->count() > 1)
        m_SecondCombo->setCurrentIndex(1);
    auto* row = new QHBoxLayout();
    row->addWidget(m_FirstCombo);
    row->addWidget(m_FunctionCombo);
    row->addWidget(m_SecondCombo);
    m_Layout->addRow(row);
    AddNameRow();
    AddButtons(tr("Compute"));
}

int BasicFunctionDialog::GetFirstAttributeIndex() const { return m_FirstCombo->currentIndex(); }
int BasicFunctionDialog::GetFunction() const { return m_FunctionCombo->currentIndex(); }
int BasicFunctionDialog::GetSecondAttributeIndex() const { return m_SecondCombo->currentIndex(); }
QString BasicFunctionDialog::GetAttributeName() const { return m_NameEdit->text(); }

QString BasicFunctionDialog::GetFunctionName(int function)
{
    switch (function) {
    case DataProcessor::Subtract: return QStringLiteral("Subtract");
    case DataProcessor::Add: return QStringLiteral("Add");
    case DataProcessor::Multiply: return QStringLiteral("Multiply");
    case DataProcessor::Division: return QStringLiteral("Division");
    default: return QString();
    }
}

double BasicFunctionDialog::PerformFunction(double a, double b, int function)
{
    return ColumnMath::PerformFunction(a, b, function);
}
