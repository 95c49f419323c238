#include "DataHandler/Processor/Widgets/derivativedialog.h"

#include <QComboBox>
#include <QLineEdit>

DerivativeDialog::DerivativeDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Derivative"));
    AddHeading(QStringLiteral("<h2>Derivative</h2>"));
    m_AttributeCombo = AddAttributeRow(tr("Data Attribute"));
    AddNameRow();
    AddButtons(tr("Compute"));
}

int DerivativeDialog::GetAttributeIndex() const { return m_AttributeCombo->currentIndex(); }
QString DerivativeDialog::GetAttributeName() const { return m_NameEdit->text(); }
