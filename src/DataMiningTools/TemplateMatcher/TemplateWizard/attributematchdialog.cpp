/*
 * Pairs the template attributes of a pattern with columns of the data set. The constructor builds
 * the frame, the header row and the buttons; SetDataSet and SetPattern must follow before
 * PopulateRows, which appends one combo per attribute. GetAttributeMap reads the combos at the
 * moment it is called.
 */
#include "attributematchdialog.h"

#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

AttributeMatchDialog::AttributeMatchDialog()
    : QDialog(nullptr)
{
    setWindowTitle(tr("Match Attributes"));
    auto* form = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>Match Attributes</h2>"));
    heading->setTextFormat(Qt::RichText);
    heading->setAlignment(Qt::AlignCenter);
    form->addRow(heading);
    auto* group = new QGroupBox(tr("Match Attributes"));
    m_RowsForm = new QFormLayout(group);
    m_RowsForm->addRow(new QLabel(tr("Template Name")), new QLabel(tr("Data Name")));
    form->addRow(group);
    auto* buttons = new QDialogButtonBox();
    QPushButton* save = buttons->addButton(tr("Save"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("saveButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Buttons with ActionRole do not make the button box emit accepted or rejected, so each is
    // wired to the dialog itself.
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    form->addRow(buttons);
}

// Rows are appended without clearing earlier ones, so a second call would list the attributes
// twice.
void AttributeMatchDialog::PopulateRows()
{
    if (!m_DataSet || !m_Pattern || m_Pattern->GetSignalCollectionCount() < 1)
        return;
    SignalTemplateCollectionDataObject* collection = m_Pattern->GetSignalCollection(0);
    if (!collection)
        return;
    for (int j = 0; j < collection->GetSignalCount(); ++j) {
        const QString name = collection->GetSignalAt(j)->GetAttributeName();
        auto* combo = new QComboBox();
        for (int a = 0; a < m_DataSet->GetAttributeCount(); ++a)
            combo->addItem(m_DataSet->GetAttributeName(a), a);
        // Without a match findText gives -1 and the combo stays on its first entry, so the
        // attribute maps to column 0 unless the user picks another. With columns x, y, z a
        // template attribute y preselects 1.
        const int same = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (same >= 0)
            combo->setCurrentIndex(same);
        // The name is the user's file content: shown as plain text.
        auto* label = new QLabel(name);
        label->setTextFormat(Qt::PlainText);
        m_RowsForm->addRow(label, combo);
        m_Rows.append(qMakePair(name, combo));
    }
}

QHash<QString, int> AttributeMatchDialog::GetAttributeMap() const
{
    QHash<QString, int> map;
    // A name that occurs in two rows keeps the choice of the later row.
    for (const auto& row : m_Rows)
        map.insert(row.first, row.second->currentData().toInt());
    return map;
}
