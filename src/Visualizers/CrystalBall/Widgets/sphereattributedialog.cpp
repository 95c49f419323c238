/*
 * Builds a small form with one attribute list per axis and hands back the chosen column indices.
 * The constructor fills the lists and lets ProposeColumns preselect; GetAttributes reads them
 * after the dialog is accepted.
 */
#include "Visualizers/CrystalBall/Widgets/sphereattributedialog.h"

#include "DataHandler/columnproposal.h"
#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

SphereAttributeDialog::SphereAttributeDialog(DataSet* data, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(data)
    , m_Done(new QPushButton(tr("Done")))
    , m_Cancel(new QPushButton(tr("Cancel")))
{
    setWindowTitle(tr("Sphere Attributes"));
    auto* form = new QFormLayout(this);
    auto* title = new QLabel(tr("<h2>Sphere Attributes</h2>"));
    title->setAlignment(Qt::AlignHCenter);
    form->addRow(title);
    // Without data or names the lists stay empty.
    const QStringList names = data && data->GetAttributeNames() ? *data->GetAttributeNames() : QStringList();
    const char* const rows[3] = {"X Att ", "Y Att ", "Z Att "};
    for (int i = 0; i < 3; ++i) {
        m_Combos[i] = new QComboBox();
        m_Combos[i]->addItems(names);
        form->addRow(tr(rows[i]), m_Combos[i]);
    }
    ProposeColumns({m_Combos[0], m_Combos[1], m_Combos[2]}, ColumnProposal::Acceleration, data);
    auto* buttons = new QDialogButtonBox();
    buttons->addButton(m_Done, QDialogButtonBox::ActionRole);
    buttons->addButton(m_Cancel, QDialogButtonBox::ActionRole);
    // Buttons with ActionRole do not trigger the box's accepted or rejected signals, so they are
    // connected directly.
    connect(m_Done, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    form->addRow(buttons);
}

// The names were added in attribute order, so a list position is the attribute index. An empty
// list gives -1, which GLSphericalPlot::Compute rejects.
int* SphereAttributeDialog::GetAttributes() const
{
    int* attributes = new int[3];
    for (int i = 0; i < 3; ++i)
        attributes[i] = m_Combos[i]->currentIndex();
    return attributes;
}
