/*
 * Fills two combo boxes with the same list of attribute names and offers Done and Cancel. The
 * position in a box is the column index, so nothing may be inserted, sorted or left out between
 * the data set's name list and the boxes.
 */
#include "deadreckoningparamsdialog.h"

#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

DeadReckoningParamsDialog::DeadReckoningParamsDialog(DataSet* dataSet, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(dataSet)
{
    setWindowTitle(tr("Dead Reckoning Parameters"));
    auto* layout = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>Dead Reckoning Parameters</h2>"), this);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addRow(heading);

    // A null data set or a null name list gives empty boxes, so both getters then return -1.
    const QStringList names = dataSet && dataSet->GetAttributeNames() ? *dataSet->GetAttributeNames() : QStringList();
    m_Heading = new QComboBox(this);
    m_Heading->addItems(names);
    layout->addRow(tr("Heading Attribute"), m_Heading);
    m_Speed = new QComboBox(this);
    m_Speed->addItems(names);
    layout->addRow(tr("Speed Attribute"), m_Speed);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* done = buttons->addButton(tr("Done"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::ActionRole);
    // A button of ActionRole does not make the box emit accepted or rejected, so each click is
    // wired to the dialog itself.
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addRow(buttons);
}

int DeadReckoningParamsDialog::GetHeadingAttribute() const
{
    return m_Heading->currentIndex();
}

int DeadReckoningParamsDialog::GetSpeedAttribute() const
{
    return m_Speed->currentIndex();
}
