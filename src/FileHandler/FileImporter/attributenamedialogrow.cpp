/*
 * Builds one row of label, type list and name field; the widgets themselves hold the state, so the
 * getters return whatever they show at that moment.
 */
#include "attributenamedialogrow.h"

#include "DataHandler/dataitem.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

AttributeNameDialogRow::AttributeNameDialogRow(const QString& label, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    m_Label = new QLabel(label, this);
    m_Label->setMaximumWidth(100);
    m_Type = new QComboBox(this);
    m_Type->setObjectName(QStringLiteral("type"));
    // Entries go in by ascending type number, so an entry's index is its type: GetType and
    // attTypeChanged rely on this, and sorting or skipping entries would break both.
    for (int type = 0; type <= 15; ++type)
        m_Type->addItem(DataItem::GetAttributeTypeName(type));
    // An untouched row is an ordinary data column: as "Date" it would be
    // dropped on Finish without the user ever choosing so.
    m_Type->setCurrentIndex(Other);
    m_Name = new QLineEdit(label, this);
    m_Name->setObjectName(QStringLiteral("name"));
    layout->addWidget(m_Label);
    layout->addWidget(m_Type);
    layout->addWidget(m_Name);
    // activated fires only on a user's pick, even of the entry already shown; setting the index
    // from code leaves the name alone.
    connect(m_Type, QOverload<int>::of(&QComboBox::activated), this, &AttributeNameDialogRow::attTypeChanged);
}

QString AttributeNameDialogRow::GetName() const
{
    return m_Name->text();
}

int AttributeNameDialogRow::GetType() const
{
    return m_Type->currentIndex();
}

void AttributeNameDialogRow::attTypeChanged(int newIndex)
{
    // Replaces the name outright, including one typed by hand, so a custom name has to be entered
    // after the type is picked.
    m_Name->setText(DataItem::GetAttributeTypeName(newIndex));
}
