/*
 * Collects the inputs of an ODBA run: three acceleration columns, a smoothing window in rows and a
 * name for the result. The constructor builds the rows, proposes the columns and derives a
 * starting window from the sampling rate; the getters then read whatever the controls hold.
 */
#include "DataHandler/Processor/Widgets/odbadialog.h"

#include "DataHandler/columnproposal.h"

#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

OdbaDialog::OdbaDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("ODBA Dialog"));
    AddHeading(QStringLiteral("<h2>ODBA</h2>"));
    m_XCombo = AddAttributeRow(tr("X Acc: "));
    m_YCombo = AddAttributeRow(tr("Y Acc: "));
    m_ZCombo = AddAttributeRow(tr("Z Acc: "));
    ProposeColumns({m_XCombo, m_YCombo, m_ZCombo}, ColumnProposal::Acceleration, data);
    // The static acceleration is smoothed over two seconds of samples, as for
    // VeDBA in the dead-reckoning wizard.
    const int rate = data ? data->GetSamplingRate() : 40;
    // The starting window is two seconds: a rate of 20 gives 40 rows, and without a data set it is
    // 2 * 40 = 80.
    m_WindowSpin = AddSpinRow(tr("Smoothing Rate:"), 1, 500, 2 * rate);
    AddNameRow();
    AddButtons(tr("Compute"));
}

int OdbaDialog::GetXIndex() const { return m_XCombo->currentIndex(); }
int OdbaDialog::GetYIndex() const { return m_YCombo->currentIndex(); }
int OdbaDialog::GetZIndex() const { return m_ZCombo->currentIndex(); }
int OdbaDialog::GetWindowSize() const { return m_WindowSpin->value(); }
QString OdbaDialog::GetAttributeName() const { return m_NameEdit->text(); }
