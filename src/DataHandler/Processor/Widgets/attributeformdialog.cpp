#include "DataHandler/Processor/Widgets/attributeformdialog.h"

#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace {
const char* const kNamePattern = "[^,\"\\r\\n]*";
}

AttributeFormDialog::AttributeFormDialog(DataSet* data, QWidget* parent)
    : QDialog(parent)
    , m_Layout(new QFormLayout(this))
    , m_DataSet(data)
{
}

bool AttributeFormDialog::IsValidAttributeName(const QString& name)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QLatin1String(kNamePattern)));
    return pattern.match(name).hasMatch();
}

QString AttributeFormDialog::InvalidNameTitle()
{
    return tr("Invalid Attribute Name");
}

bool AttributeFormDialog::ExecForName()
{
    for (;;) {
        if (ModalSeam::Exec(this) != QDialog::Accepted)
            return false;
        if (!m_NameEdit || !DataProcessor::IsBlankName(m_NameEdit->text()))
            return true;
        ModalSeam::Warning(parentWidget(), InvalidNameTitle(), DataProcessor::EmptyNameText());
    }
}

void AttributeFormDialog::accept()
{
    if (TypedBox::WarnFirstRefusal(this, windowTitle()))
        return;
    if (m_NameEdit && !IsValidAttributeName(m_NameEdit->text())) {
        ModalSeam::Warning(this, InvalidNameTitle(),
                           tr("An attribute name cannot hold a comma, a double quote or a line break."));
        return;
    }
    QDialog::accept();
}

void AttributeFormDialog::AddHeading(const QString& richText)
{
    auto* heading = new QLabel(richText, this);
    heading->setTextFormat(Qt::RichText);
    heading->setAlignment(Qt::AlignHCenter);
    m_Layout->addRow(heading);
}

QComboBox* AttributeFormDialog::NewAttributeCombo()
{
    auto* combo = new QComboBox(this);
    if (m_DataSet) {
        for (int i = 0; i < m_DataSet->GetAttributeCount(); ++i)
            combo->addItem(m_DataSet->GetAttributeName(i));
    }
    return combo;
}

QComboBox* AttributeFormDialog::AddAttributeRow(const QString& label)
{
    QComboBox* combo = NewAttributeCombo();
    m_Layout->addRow(label, combo);
    return combo;
}

TypedSpinBox* AttributeFormDialog::AddSpinRow(const QString& label, int minimum, int maximum, int value)
{
    auto* spin = new TypedSpinBox(this);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    m_Layout->addRow(label, spin);
    return spin;
}

QLineEdit* AttributeFormDialog::AddNameRow()
{
    m_NameEdit = new QLineEdit(this);
    m_NameEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QLatin1String(kNamePattern)), m_NameEdit));
    m_Layout->addRow(tr("Attribute Name"), m_NameEdit);
    return m_NameEdit;
}

void AttributeFormDialog::AddButtons(const QString& acceptText)
{
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* acceptButton = buttons->addButton(acceptText, QDialogButtonBox::ActionRole);
    QPushButton* cancelButton = buttons->addButton(tr("Cancel"), QDialogButtonBox::ActionRole);
    connect(acceptButton, &QPushButton::clicked, this, &AttributeFormDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &AttributeFormDialog::reject);
    m_Layout->addRow(buttons);
}
