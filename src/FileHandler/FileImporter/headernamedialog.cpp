/*
 * Shows a form for a column name and data type, which the setters fill and the getters read
 * straight from the widgets. Update leads to accept(), which closes the dialog only if the name
 * passes the check; Cancel closes it unchecked. No copy is kept, so the getters give the edited
 * values even after Cancel.
 */
#include "headernamedialog.h"

#include "Common/Widgets/errorreporter.h"
#include "DataHandler/dataitem.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool IsValidAttributeName(const QString& name)
{
    // An empty name has no character to refuse, so it passes.
    for (const QChar c : name) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return false;
    }
    return true;
}

QString InvalidAttributeNameText()
{
    return QStringLiteral("Error - An attribute name may not contain a comma, a double quote or a line break.");
}

HeaderNameDialog::HeaderNameDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Header Name"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    m_Name = new QLineEdit(this);
    m_Name->setObjectName(QStringLiteral("name"));
    m_Type = new QComboBox(this);
    m_Type->setObjectName(QStringLiteral("type"));
    // Added in ascending order so that an entry's index is its type number (type 3 sits at index
    // 3); SetType() and GetType() convert nothing.
    for (int type = 0; type <= 15; ++type)
        m_Type->addItem(DataItem::GetAttributeTypeName(type));
    form->addRow(QStringLiteral("Name:"), m_Name);
    form->addRow(QStringLiteral("Data Type:"), m_Type);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Update"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &HeaderNameDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &HeaderNameDialog::reject);
    layout->addWidget(buttons);
}

void HeaderNameDialog::SetName(const QString& name)
{
    m_Name->setText(name);
}

void HeaderNameDialog::SetType(int type)
{
    m_Type->setCurrentIndex(type);
}

QString HeaderNameDialog::GetName() const
{
    return m_Name->text();
}

int HeaderNameDialog::GetType() const
{
    return m_Type->currentIndex();
}

void HeaderNameDialog::accept()
{
    if (!IsValidAttributeName(GetName())) {
        ErrorReporter::Show(this, QStringLiteral("Error"), InvalidAttributeNameText());
        // Skipping QDialog::accept() keeps the dialog open with the typed name.
        return;
    }
    QDialog::accept();
}
