/*
 * Builds a form of two combo boxes filled from the same list of attribute names in column order,
 * so a combo's current index is directly the column index that the getters hand out. Without a
 * data set or names both lists stay empty.
 */
#include "Visualizers/LocationPathVis/Widgets/columnpairdialog.h"

#include "DataHandler/columnproposal.h"
#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

ColumnPairDialog::ColumnPairDialog(DataSet* dataSet, const QString& heading, const QString& firstLabel,
                                   const QString& secondLabel, ColumnProposal::Kind kind, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Dead Reckoning Parameters"));
    auto* layout = new QFormLayout(this);
    auto* title = new QLabel(QStringLiteral("<h2>%1</h2>").arg(heading), this);
    title->setAlignment(Qt::AlignHCenter);
    layout->addRow(title);

    const QStringList names = dataSet && dataSet->GetAttributeNames() ? *dataSet->GetAttributeNames() : QStringList();
    m_First = new QComboBox(this);
    m_First->addItems(names);
    layout->addRow(firstLabel, m_First);
    m_Second = new QComboBox(this);
    m_Second->addItems(names);
    layout->addRow(secondLabel, m_Second);
    // The proposal works on filled combos, so it comes after both addItems calls; when it finds
    // nothing, an extra row says so.
    if (!ProposeMatchingColumns({m_First, m_Second}, kind, dataSet))
        layout->addRow(NewNoColumnFitsLabel(kind, this, {m_First, m_Second}));

    auto* buttons = new QDialogButtonBox(this);
    // Buttons with ActionRole do not make the button box emit accepted or rejected, so each click
    // is connected to the dialog itself.
    QPushButton* done = buttons->addButton(tr("Done"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::ActionRole);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addRow(buttons);
}

int ColumnPairDialog::GetFirstAttribute() const
{
    return m_First->currentIndex();
}

int ColumnPairDialog::GetSecondAttribute() const
{
    return m_Second->currentIndex();
}
