/*
 * Builds the form that asks for one data attribute and a name for the result, and hands both back
 * as the combo's index and the typed text.
 */
#include "DataHandler/Processor/Widgets/normalizedialog.h"

#include <QComboBox>
#include <QLineEdit>

NormalizeDialog::NormalizeDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Normalize"));
    AddHeading(QStringLiteral("<h2>Normalize</h2>"));
    m_AttributeCombo = AddAttributeRow(tr("Data Attribute"));
    AddNameRow();
    AddButtons(tr("Compute"));
}

int NormalizeDialog::GetAttributeIndex() const { return m_AttributeCombo->currentIndex(); }
QString NormalizeDialog::GetAttributeName() const { return m_NameEdit->text(); }
