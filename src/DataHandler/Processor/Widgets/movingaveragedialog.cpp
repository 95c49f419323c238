/*
 * Assembles the moving average form from the row helpers of AttributeFormDialog, whose returned
 * widgets the getters read back.
 */
#include "DataHandler/Processor/Widgets/movingaveragedialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

MovingAverageDialog::MovingAverageDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Moving average"));
    AddHeading(QStringLiteral("<h2>Moving Average</h2>"));
    m_AttributeCombo = AddAttributeRow(tr("Data Attribute"));
    // A window of 0 rows would average nothing.
    m_WindowSpin = AddSpinRow(tr("Window Size"), 1, 99, 32);
    // Rows are added in the order shown to the user; GetAttributeName() later reads the inherited
    // m_NameEdit.
    AddNameRow();
    AddButtons(tr("Compute"));
}

int MovingAverageDialog::GetAttributeIndex() const { return m_AttributeCombo->currentIndex(); }
int MovingAverageDialog::GetWindowSize() const { return m_WindowSpin->value(); }
QString MovingAverageDialog::GetAttributeName() const { return m_NameEdit->text(); }
