/*
 * Lets the user pick two columns of a data set by name and reports them as indices. Both combos
 * are filled once, in the constructor, from the same name list, so a combo position equals a
 * column index only as long as the columns stay as they were then.
 */
#include "latlongparamsdialog.h"

#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

LatLongParamsDialog::LatLongParamsDialog(DataSet* dataSet, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(dataSet)
{
    setWindowTitle(tr("Dead Reckoning Parameters"));
    auto* layout = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>Latitude Longitude Parameters</h2>"), this);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addRow(heading);

    // A missing data set or name list gives two empty combos instead of a null dereference.
    const QStringList names = dataSet && dataSet->GetAttributeNames() ? *dataSet->GetAttributeNames() : QStringList();
    m_Latitude = new QComboBox(this);
    m_Latitude->addItems(names);
    layout->addRow(tr("Latitude Attribute"), m_Latitude);
    m_Longitude = new QComboBox(this);
    m_Longitude->addItems(names);
    layout->addRow(tr("Longitude Attribute"), m_Longitude);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* done = buttons->addButton(tr("Done"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::ActionRole);
    // Buttons with ActionRole do not trigger the button box's accepted or rejected signals, so
    // each click is connected directly.
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addRow(buttons);
}

int LatLongParamsDialog::GetLatitudeAttribute() const
{
    return m_Latitude->currentIndex();
}

int LatLongParamsDialog::GetLongitudeAttribute() const
{
    return m_Longitude->currentIndex();
}
