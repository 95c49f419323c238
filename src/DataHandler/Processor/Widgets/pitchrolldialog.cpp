/*
 * Builds a form for the acceleration columns of a pitch and roll computation, with optional
 * compass columns and a smoothing rate. For each group of three axes it first looks for the
 * corrected columns by exact name and falls back to a proposal from the data set. The getters read
 * the controls, and the compass getters also work when those rows were never built.
 */
#include "DataHandler/Processor/Widgets/pitchrolldialog.h"

#include "Common/Widgets/exactspinbox.h"
#include "DataHandler/columnproposal.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

namespace {

// Sets every box to its exact name when all of them are there.
bool SelectByExactNames(const QList<QComboBox*>& boxes, const QStringList& names)
{
    // All the names are looked up before a box is changed, so a partial match leaves the boxes
    // untouched and the caller's fallback starts from their former state.
    QVector<int> found;
    for (int i = 0; i < boxes.size(); ++i) {
        found.append(boxes[i]->findText(names.value(i), Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (found.back() < 0)
            return false;
    }
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setCurrentIndex(found[i]);
    return true;
}

} // namespace

PitchRollDialog::PitchRollDialog(DataSet* data, bool withCompass, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Pitch Roll"));
    AddHeading(QStringLiteral("<h2>Pitch and Roll</h2>"));
    m_XAccCombo = AddAttributeRow(tr("X Acc:"));
    m_YAccCombo = AddAttributeRow(tr("Y Acc:"));
    m_ZAccCombo = AddAttributeRow(tr("Z Acc:"));
    // The corrected axes that the wizard's alignment page writes, by their
    // exact names; else the axes the file's names show.
    if (!SelectByExactNames({m_XAccCombo, m_YAccCombo, m_ZAccCombo},
                            {DRAttributeName(DR_ACC_X_COR), DRAttributeName(DR_ACC_Y_COR), DRAttributeName(DR_ACC_Z_COR)}))
        ProposeColumns({m_XAccCombo, m_YAccCombo, m_ZAccCombo}, ColumnProposal::Acceleration, data);
    // Without this branch the three compass pointers keep the nullptr from their declaration,
    // which the compass getters test for.
    if (withCompass) {
        m_XCompCombo = AddAttributeRow(tr("X Comp:"));
        m_YCompCombo = AddAttributeRow(tr("Y Comp:"));
        m_ZCompCombo = AddAttributeRow(tr("Z Comp:"));
        if (!SelectByExactNames(
                {m_XCompCombo, m_YCompCombo, m_ZCompCombo},
                {DRAttributeName(DR_COMP_X_COR), DRAttributeName(DR_COMP_Y_COR), DRAttributeName(DR_COMP_Z_COR)}))
            ProposeColumns({m_XCompCombo, m_YCompCombo, m_ZCompCombo}, ColumnProposal::Compass, data);
    }
    m_SmoothingSpin = new ExactSpinBox(this);
    m_SmoothingSpin->SetFixedDecimals(2);
    // The rate is a window length in rows, so it is at least 1.
    m_SmoothingSpin->setRange(1.0, 99.99);
    // Two seconds of rows: a rate of 25 starts at 50, and a missing data set at 2 * 40 = 80.
    m_SmoothingSpin->setValue(2 * (data ? data->GetSamplingRate() : 40));
    m_Layout->addRow(tr("Smoothing Rate:"), m_SmoothingSpin);
    AddButtons(tr("Save"));
}

int PitchRollDialog::GetXAccIndex() const { return m_XAccCombo->currentIndex(); }
int PitchRollDialog::GetYAccIndex() const { return m_YAccCombo->currentIndex(); }
int PitchRollDialog::GetZAccIndex() const { return m_ZAccCombo->currentIndex(); }
// The null test is needed because a dialog without compass rows has no combo to ask. An empty
// QComboBox reports -1 as well, so callers can treat both cases alike.
int PitchRollDialog::GetXCompIndex() const { return m_XCompCombo ? m_XCompCombo->currentIndex() : -1; }
int PitchRollDialog::GetYCompIndex() const { return m_YCompCombo ? m_YCompCombo->currentIndex() : -1; }
int PitchRollDialog::GetZCompIndex() const { return m_ZCompCombo ? m_ZCompCombo->currentIndex() : -1; }
double PitchRollDialog::GetSmoothingRate() const { return m_SmoothingSpin->value(); }
