/*
 * Builds a form that picks three acceleration columns and the window that splits them into a
 * static and a dynamic part, and returns the picks as combo indexes.
 */
#include "DataHandler/Processor/Widgets/staticdynamicaccdialog.h"

#include "DataHandler/columnproposal.h"

#include <QComboBox>
#include <QSpinBox>

StaticDynamicAccDialog::StaticDynamicAccDialog(DataSet* data, QWidget* parent)
    : AttributeFormDialog(data, parent)
{
    setWindowTitle(tr("Static & Dynamic Acceleration Dialog"));
    AddHeading(QStringLiteral("<h2>Static & Dynamic Acceleration</h2>"));
    m_XCombo = AddAttributeRow(tr("X Acc: "));
    m_YCombo = AddAttributeRow(tr("Y Acc: "));
    m_ZCombo = AddAttributeRow(tr("Z Acc: "));
    ProposeColumns({m_XCombo, m_YCombo, m_ZCombo}, ColumnProposal::Acceleration, data);
    // The moving average uses 2 * (window / 2) + 1 rows, so the starting value 32 averages 33.
    m_WindowSpin = AddSpinRow(tr("Window Size"), 1, 99, 32);
    AddButtons(tr("Compute"));
}

int StaticDynamicAccDialog::GetXIndex() const { return m_XCombo->currentIndex(); }
int StaticDynamicAccDialog::GetYIndex() const { return m_YCombo->currentIndex(); }
int StaticDynamicAccDialog::GetZIndex() const { return m_ZCombo->currentIndex(); }
int StaticDynamicAccDialog::GetWindowSize() const { return m_WindowSpin->value(); }
