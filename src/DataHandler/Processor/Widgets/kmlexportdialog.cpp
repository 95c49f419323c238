/*
 * Builds a modal form that lets the user pick a target file, two position columns and a row step
 * for a KML export. The constructor fills both column boxes from the data set's attribute names,
 * then has a matching latitude and longitude pair proposed. The choices live in the widgets
 * themselves, so the getters read whatever the boxes hold at the moment of the call.
 */
#include "DataHandler/Processor/Widgets/kmlexportdialog.h"

#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/columnproposal.h"
#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

KMLExportDialog::KMLExportDialog(DataSet* dataSet, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(dataSet)
{
    setWindowTitle(tr("KML Export Dialog"));
    auto* layout = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>KML Export</h2>"), this);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addRow(heading);

    auto* fileRow = new QHBoxLayout();
    fileRow->addWidget(new QLabel(tr("File:"), this));
    m_File = new QLineEdit(this);
    // Disabling blocks typing only; exportFile() can still set the text and GetFilePath() can
    // still read it.
    m_File->setEnabled(false);
    fileRow->addWidget(m_File);
    m_Browse = new QPushButton(tr("..."), this);
    fileRow->addWidget(m_Browse);
    connect(m_Browse, &QPushButton::clicked, this, &KMLExportDialog::exportFile);
    layout->addRow(fileRow);

    // A missing data set or name list gives an empty list, so the dialog still opens, with both
    // column boxes empty.
    const QStringList names = dataSet && dataSet->GetAttributeNames() ? *dataSet->GetAttributeNames() : QStringList();
    m_Latitude = new QComboBox(this);
    m_Latitude->addItems(names);
    layout->addRow(tr("Latitude Attribute"), m_Latitude);
    m_Longitude = new QComboBox(this);
    m_Longitude->addItems(names);
    layout->addRow(tr("Longitude Attribute"), m_Longitude);
    // Needs both boxes filled first, since it selects among their entries. When no pair matches, a
    // note is added below them and the user can still choose by hand.
    if (!ProposeMatchingColumns({m_Latitude, m_Longitude}, ColumnProposal::Position, dataSet))
        layout->addRow(NewNoColumnFitsLabel(ColumnProposal::Position, this, {m_Latitude, m_Longitude}));
    m_SamplingRate = new TypedSpinBox(this);
    // A step of 0 would never reach the end of the rows.
    m_SamplingRate->setRange(1, 99);
    m_SamplingRate->setValue(5);
    layout->addRow(tr("Sampling Rate"), m_SamplingRate);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* compute = buttons->addButton(tr("Compute"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::ActionRole);
    connect(compute, &QPushButton::clicked, this, [this] { TypedBox::AcceptIfRead(this); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addRow(buttons);
}

void KMLExportDialog::exportFile()
{
    m_File->setText(ModalSeam::GetSaveFileName(this, tr("Export Path"), QString(), tr("KML (*.KML)")));
}

QString KMLExportDialog::GetFilePath() const
{
    return m_File->text();
}

int KMLExportDialog::GetLatitudeAttribute() const
{
    // Names were added in data set order, so the position in the box is the column index: with
    // Time, Lat, Lon, choosing Lat gives 1.
    return m_Latitude->currentIndex();
}

int KMLExportDialog::GetLongitudeAttribute() const
{
    return m_Longitude->currentIndex();
}

int KMLExportDialog::GetSamplingRate() const
{
    return m_SamplingRate->value();
}
