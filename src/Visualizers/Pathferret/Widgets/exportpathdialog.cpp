#include "Visualizers/Pathferret/Widgets/exportpathdialog.h"

#include "DeadReckoningWizard/drpathbuilder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

ExportPathDialog::ExportPathDialog(QWidget* parent)
    : QDialog(parent)
{
    auto* layout = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>Export Path</h2>"), this);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addRow(heading);

    m_Option = new QComboBox(this);
    m_Option->addItem(DRPathBuilder::GetConstructionName(DRPathBuilder::Cartesian));
    m_Option->addItem(DRPathBuilder::GetConstructionName(DRPathBuilder::NativeLatLong));
    layout->addRow(tr("Export Option"), m_Option);
    m_Latitude = new QLineEdit(this);
    layout->addRow(tr("Latitude"), m_Latitude);
    m_Longitude = new QLineEdit(this);
    layout->addRow(tr("Longitude"), m_Longitude);
    m_SpeedCoefficient = new QDoubleSpinBox(this);
    m_SpeedCoefficient->setDecimals(2);
    m_SpeedCoefficient->setRange(-4.0, 4.0);
    m_SpeedCoefficient->setValue(0.0);
    layout->addRow(tr("Speed Coef"), m_SpeedCoefficient);
    m_HeadingOffset = new QSpinBox(this);
    m_HeadingOffset->setRange(-360, 360);
    m_HeadingOffset->setValue(0);
    layout->addRow(tr("Heading Offset"), m_HeadingOffset);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* exportButton = buttons->addButton(tr("Export"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::ActionRole);
    connect(exportButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addRow(buttons);
}

int ExportPathDialog::GetExportOption() const
{
    return m_Option->currentIndex();
}

double ExportPathDialog::GetLatitude() const
{
    return m_Latitude->text().toDouble();
}

double ExportPathDialog::GetLongitude() const
{
    return m_Longitude->text().toDouble();
}

double ExportPathDialog::GetSpeedCoefficient() const
{
    return m_SpeedCoefficient->value();
}

int ExportPathDialog::GetHeadingOffset() const
{
    return m_HeadingOffset->value();
}
