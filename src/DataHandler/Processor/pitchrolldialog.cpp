/*
 * Builds a form with one combo box per acceleration axis, three more for the compass on request,
 * and a smoothing window. The constructor creates the rows and preselects columns by their names.
 * The getters read the widgets at the moment of the call, so the dialog must still exist when they
 * are used.
 */
#include "pitchrolldialog.h"

#include "DataHandler/columnproposal.h"
#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

PitchRollDialog::PitchRollDialog(DataSet* data, bool withCompass, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Pitch Roll"));
    AddHeading(QStringLiteral("<h2>Pitch and Roll</h2>"));
    m_XAccCombo = AddAttributeRow(tr("X Acc:"));
    m_YAccCombo = AddAttributeRow(tr("Y Acc:"));
    m_ZAccCombo = AddAttributeRow(tr("Z Acc:"));
    // The corrected axes that the wizard's alignment page writes come first,
    // then the raw axes of the file.
    const QString corrected = QStringLiteral("cor");
    // The fallback is empty, so when no names match, all three boxes start on column 0; without
    // any columns they are set to -1.
    ProposeColumns({m_XAccCombo, m_YAccCombo, m_ZAccCombo}, ColumnProposal::Acceleration, data, {}, corrected);
    if (withCompass) {
        m_XCompCombo = AddAttributeRow(tr("X Comp:"));
        m_YCompCombo = AddAttributeRow(tr("Y Comp:"));
        m_ZCompCombo = AddAttributeRow(tr("Z Comp:"));
        ProposeColumns({m_XCompCombo, m_YCompCombo, m_ZCompCombo}, ColumnProposal::Compass, data, {}, corrected);
    }
    m_SmoothingSpin = new QDoubleSpinBox(this);
    m_SmoothingSpin->setDecimals(2);
    // The rate is a window length in rows, so it is at least 1.
    m_SmoothingSpin->setRange(1.0, 99.99);
    // The spin box holds a value to its range: a sampling rate of 40 gives 80, while 100 would
    // give 200 and ends at 99.99.
    m_SmoothingSpin->setValue(2 * (data ? data->GetSamplingRate() : 40));
    m_Layout->addRow(tr("Smoothing Rate:"), m_SmoothingSpin);
    AddButtons(tr("Save"));
}

int PitchRollDialog::GetXAccIndex() const { return m_XAccCombo->currentIndex(); }
int PitchRollDialog::GetYAccIndex() const { return m_YAccCombo->currentIndex(); }
int PitchRollDialog::GetZAccIndex() const { return m_ZAccCombo->currentIndex(); }
// Gives -1 both when the compass rows were not asked for and when nothing is selected.
int PitchRollDialog::GetXCompIndex() const { return m_XCompCombo ? m_XCompCombo->currentIndex() : -1; }
int PitchRollDialog::GetYCompIndex() const { return m_YCompCombo ? m_YCompCombo->currentIndex() : -1; }
int PitchRollDialog::GetZCompIndex() const { return m_ZCompCombo ? m_ZCompCombo->currentIndex() : -1; }
double PitchRollDialog::GetSmoothingRate() const { return m_SmoothingSpin->value(); }
