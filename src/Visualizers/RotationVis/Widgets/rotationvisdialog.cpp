#include "Visualizers/RotationVis/Widgets/rotationvisdialog.h"

#include "DataHandler/columnproposal.h"
#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

RotationVisDialog::RotationVisDialog(DataSet* dataSet, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(dataSet)
{
    setWindowTitle(tr("Rotation Params Dialog"));
    auto* layout = new QFormLayout(this);
    auto* title = new QLabel(tr("<h2>Rotation Params</h2>"), this);
    title->setAlignment(Qt::AlignHCenter);
    layout->addRow(title);

    const QStringList names = dataSet && dataSet->GetAttributeNames() ? *dataSet->GetAttributeNames() : QStringList();
    m_Pitch = new QComboBox(this);
    m_Pitch->addItems(names);
    layout->addRow(tr("Pitch"), m_Pitch);
    m_Roll = new QComboBox(this);
    m_Roll->addItems(names);
    layout->addRow(tr("Roll"), m_Roll);
    // Angles of another column turn the cube by nonsense (Acc_X as both
    // pitch and roll): only columns named as a pitch and a roll are
    // proposed, else the boxes stay empty and the dialog says why.
    if (!ProposeMatchingColumns({m_Pitch, m_Roll}, ColumnProposal::PitchRoll, dataSet))
        layout->addRow(NewNoColumnFitsLabel(ColumnProposal::PitchRoll, this, {m_Pitch, m_Roll}));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* compute = buttons->addButton(tr("Compute"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::ActionRole);
    connect(compute, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addRow(buttons);
}

int RotationVisDialog::GetPitchAttribute() const
{
    return m_Pitch->currentIndex();
}

int RotationVisDialog::GetRollAttribute() const
{
    return m_Roll->currentIndex();
}
