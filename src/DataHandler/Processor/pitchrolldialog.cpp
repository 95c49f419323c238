#include "pitchrolldialog.h"

#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"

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
    // The corrected axes that the wizard's alignment page writes.
    m_XAccCombo = AddPreselectedRow(tr("X Acc:"), DRAttributeName(DR_ACC_X_COR));
    m_YAccCombo = AddPreselectedRow(tr("Y Acc:"), DRAttributeName(DR_ACC_Y_COR));
    m_ZAccCombo = AddPreselectedRow(tr("Z Acc:"), DRAttributeName(DR_ACC_Z_COR));
    if (withCompass) {
        m_XCompCombo = AddPreselectedRow(tr("X Comp:"), DRAttributeName(DR_COMP_X_COR));
        m_YCompCombo = AddPreselectedRow(tr("Y Comp:"), DRAttributeName(DR_COMP_Y_COR));
        m_ZCompCombo = AddPreselectedRow(tr("Z Comp:"), DRAttributeName(DR_COMP_Z_COR));
    }
    m_SmoothingSpin = new QDoubleSpinBox(this);
    m_SmoothingSpin->setDecimals(2);
    // The rate is a window length in rows, so it is at least 1.
    m_SmoothingSpin->setRange(1.0, 99.99);
    m_SmoothingSpin->setValue(2 * (data ? data->GetSamplingRate() : 40));
    m_Layout->addRow(tr("Smoothing Rate:"), m_SmoothingSpin);
    AddButtons(tr("Save"));
}

QComboBox* PitchRollDialog::AddPreselectedRow(const QString& label, const QString& preferredName)
{
    QComboBox* combo = AddAttributeRow(label);
    const int index = combo->findText(preferredName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
    return combo;
}

int PitchRollDialog::GetXAccIndex() const { return m_XAccCombo->currentIndex(); }
int PitchRollDialog::GetYAccIndex() const { return m_YAccCombo->currentIndex(); }
int PitchRollDialog::GetZAccIndex() const { return m_ZAccCombo->currentIndex(); }
int PitchRollDialog::GetXCompIndex() const { return m_XCompCombo ? m_XCompCombo->currentIndex() : -1; }
int PitchRollDialog::GetYCompIndex() const { return m_YCompCombo ? m_YCompCombo->currentIndex() : -1; }
int PitchRollDialog::GetZCompIndex() const { return m_ZCompCombo ? m_ZCompCombo->currentIndex() : -1; }
double PitchRollDialog::GetSmoothingRate() const { return m_SmoothingSpin->value(); }
