/*
 * Builds a form that picks three dynamic acceleration columns and a name for the vector length
 * computed from them, and returns the indexes and the text.
 */
#include "DataHandler/Processor/Widgets/vedbadialog.h"

#include "DataHandler/columnproposal.h"

#include <QComboBox>
#include <QLineEdit>

VedbaDialog::VedbaDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("VeDBA Dialog"));
    AddHeading(QStringLiteral("<h2>VeDBA</h2>"));
    m_XCombo = AddAttributeRow(tr("Dynamic X Acc: "));
    m_YCombo = AddAttributeRow(tr("Dynamic Y Acc: "));
    m_ZCombo = AddAttributeRow(tr("Dynamic Z Acc: "));
    // The extra word "dynamic" goes with the proposal because VeDBA needs the dynamic parts, not
    // the raw axes.
    ProposeColumns({m_XCombo, m_YCombo, m_ZCombo}, ColumnProposal::Acceleration, data, {}, QStringLiteral("dynamic"));
    AddNameRow();
    AddButtons(tr("Compute"));
}

int VedbaDialog::GetXIndex() const { return m_XCombo->currentIndex(); }
int VedbaDialog::GetYIndex() const { return m_YCombo->currentIndex(); }
int VedbaDialog::GetZIndex() const { return m_ZCombo->currentIndex(); }
QString VedbaDialog::GetAttributeName() const { return m_NameEdit->text(); }
