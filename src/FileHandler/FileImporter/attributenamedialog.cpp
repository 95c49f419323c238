/*
 * Asks for a name and a type for each attribute, one row widget apiece in a scrolling list. The
 * constructor stores the rows in m_Rows in attribute order, and both getters walk that list, so
 * entry i of the names and of the types belong to the same attribute. The getters check nothing;
 * accept tests the names and keeps the dialog open until they are all valid.
 */
#include "attributenamedialog.h"

#include "Common/Widgets/errorreporter.h"
#include "attributenamedialogrow.h"
#include "headernamedialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

AttributeNameDialog::AttributeNameDialog(int attributeCount, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Attribute Names"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("<h2>Attribute Names</h2>"), this);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    // The toolkit's dialog has this field; no result uses it.
    auto* form = new QFormLayout();
    auto* name = new QLineEdit(this);
    name->setMaximumWidth(150);
    form->addRow(QStringLiteral("Name"), name);
    layout->addLayout(form);

    auto* group = new QGroupBox(QStringLiteral("Attribute Names"), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* scroll = new QScrollArea(group);
    // Lets the scroll area resize the rows widget to fill the viewport instead of keeping it at
    // its size hint.
    scroll->setWidgetResizable(true);
    auto* rows = new QWidget(scroll);
    auto* rowsLayout = new QVBoxLayout(rows);
    for (int i = 0; i < attributeCount; ++i) {
        // Labels count from 1 while m_Rows counts from 0: m_Rows[0] is "Attribute 1". The rows
        // widget is the parent and deletes the row.
        auto* row = new AttributeNameDialogRow(QStringLiteral("Attribute ") + QString::number(i + 1), rows);
        rowsLayout->addWidget(row);
        m_Rows.append(row);
    }
    // Takes up the spare height, so a few rows stay together at the top.
    rowsLayout->addStretch();
    scroll->setWidget(rows);
    groupLayout->addWidget(scroll);
    layout->addWidget(group);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Add"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // The Add button reaches the override below, so its name check runs before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &AttributeNameDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AttributeNameDialog::reject);
    layout->addWidget(buttons);
}

QStringList AttributeNameDialog::GetAttributeNames() const
{
    QStringList names;
    for (const AttributeNameDialogRow* row : m_Rows)
        names.append(row->GetName());
    return names;
}

QList<AttributeType> AttributeNameDialog::GetAttributeTypes() const
{
    QList<AttributeType> types;
    // The value is cast as it stands, so the row's type values must match those of AttributeType.
    for (const AttributeNameDialogRow* row : m_Rows)
        types.append(static_cast<AttributeType>(row->GetType()));
    return types;
}

void AttributeNameDialog::accept()
{
    // Stops at the first invalid name, so one click shows at most one message, and what was typed
    // stays in place.
    for (const AttributeNameDialogRow* row : m_Rows) {
        if (!IsValidAttributeName(row->GetName())) {
            ErrorReporter::Show(this, QStringLiteral("Error"), InvalidAttributeNameText());
            return;
        }
    }
    QDialog::accept();
}
