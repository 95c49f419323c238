/*
 * Builds a form with three attribute choices, pre-selected together from the data set's columns,
 * and returns each choice as its combo's index.
 */
#include "DataHandler/Processor/Widgets/normalizevectordialog.h"

#include "DataHandler/columnproposal.h"

#include <QComboBox>

NormalizeVectorDialog::NormalizeVectorDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Normalize Vector"));
    AddHeading(QStringLiteral("<h2>Normalize Vector</h2>"));
    m_XCombo = AddAttributeRow(tr("X Att"));
    m_YCombo = AddAttributeRow(tr("Y Att"));
    m_ZCombo = AddAttributeRow(tr("Z Att"));
    ProposeColumns({m_XCombo, m_YCombo, m_ZCombo}, ColumnProposal::Acceleration, data);
    // No name row is added: DataProcessor names the three results after their sources, with
    // "_norm" appended.
    AddButtons(tr("Compute"));
}

int NormalizeVectorDialog::GetXIndex() const { return m_XCombo->currentIndex(); }
int NormalizeVectorDialog::GetYIndex() const { return m_YCombo->currentIndex(); }
int NormalizeVectorDialog::GetZIndex() const { return m_ZCombo->currentIndex(); }
