/*
 * Asks how and from where a path is to be exported, and closes as accepted only when the entries
 * can be used. The Export button leads to accept, which takes the first complaint from Refusal and
 * either shows it, leaving the dialog open, or closes. The start position stays as text and is
 * parsed by ReadStart at each use, so the check and the getters judge it by the same rules.
 */
#include "Visualizers/Pathferret/Widgets/exportpathdialog.h"

#include "Common/Widgets/errorreporter.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "Visualizers/LocationPathVis/trackpositiontext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

ExportPathDialog::ExportPathDialog(QWidget* parent)
    : QDialog(parent)
{
    auto* layout = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>Export Path</h2>"), this);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addRow(heading);

    m_Option = new QComboBox(this);
    // An entry's place in this list is what GetExportOption returns and what the export hands to
    // ComputePath, so reordering the entries would change the construction that is computed.
    m_Option->addItem(DRPathBuilder::GetConstructionName(DRPathBuilder::Cartesian));
    m_Option->addItem(DRPathBuilder::GetConstructionName(DRPathBuilder::NativeLatLong));
    layout->addRow(tr("Export Option"), m_Option);
    m_Latitude = new QLineEdit(this);
    layout->addRow(tr("Latitude"), m_Latitude);
    m_Longitude = new QLineEdit(this);
    layout->addRow(tr("Longitude"), m_Longitude);
    m_SpeedCoefficient = new ExactSpinBox(this);
    m_SpeedCoefficient->setRange(-4.0, 4.0);
    m_SpeedCoefficient->setSingleStep(0.01);
    m_SpeedCoefficient->setValue(kDefaultSpeedCoefficient);
    layout->addRow(tr("Speed Coef"), m_SpeedCoefficient);
    m_HeadingOffset = new TypedSpinBox(this);
    m_HeadingOffset->setRange(-360, 360);
    m_HeadingOffset->setValue(0);
    layout->addRow(tr("Heading Offset"), m_HeadingOffset);

    auto* buttons = new QDialogButtonBox(this);
    // Buttons with the action role do not make the box emit accepted or rejected, so both are
    // connected by hand below.
    QPushButton* exportButton = buttons->addButton(tr("Export"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::ActionRole);
    connect(exportButton, &QPushButton::clicked, this, &ExportPathDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addRow(buttons);
}

int ExportPathDialog::GetExportOption() const
{
    return m_Option->currentIndex();
}

bool ExportPathDialog::ReadStart(double* latitude, double* longitude, QString* error) const
{
    return TrackPositionText::Read(m_Latitude->text(), m_Longitude->text(), latitude, longitude, error);
}

// Latitude and longitude are read as a pair: when ReadStart fails, this gives NaN even if the
// latitude alone could be read. GetLongitude does the same.
double ExportPathDialog::GetLatitude() const
{
    double latitude = 0.0;
    double longitude = 0.0;
    return ReadStart(&latitude, &longitude, nullptr) ? latitude : std::nan("");
}

double ExportPathDialog::GetLongitude() const
{
    double latitude = 0.0;
    double longitude = 0.0;
    return ReadStart(&latitude, &longitude, nullptr) ? longitude : std::nan("");
}

double ExportPathDialog::GetSpeedCoefficient() const
{
    return m_SpeedCoefficient->value();
}

int ExportPathDialog::GetHeadingOffset() const
{
    return m_HeadingOffset->value();
}

// Empty when all entries can be used. Otherwise it gives the first complaint only, looking at the
// start, then the speed, then the heading offset.
QString ExportPathDialog::Refusal() const
{
    double latitude = 0.0;
    double longitude = 0.0;
    QString error;
    if (!ReadStart(&latitude, &longitude, &error))
        return error;
    const QString speed = m_SpeedCoefficient->Refusal(tr("Speed Coef"));
    return speed.isEmpty() ? m_HeadingOffset->Refusal(tr("Heading Offset")) : speed;
}

void ExportPathDialog::accept()
{
    const QString refusal = Refusal();
    if (!refusal.isEmpty()) {
        double latitude = 0.0;
        double longitude = 0.0;
        // The refusal text does not say which entry it is about, so the start is read again to
        // choose the title: a good start with a bad speed gives "Export Path".
        const bool start = ReadStart(&latitude, &longitude, nullptr);
        ErrorReporter::Show(this, start ? tr("Export Path") : TrackPositionText::ErrorTitle(), refusal);
        return;
    }
    QDialog::accept();
}
