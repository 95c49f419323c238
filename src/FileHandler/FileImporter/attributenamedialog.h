#ifndef ATTRIBUTENAMEDIALOG_H
#define ATTRIBUTENAMEDIALOG_H

#include "DataHandler/dataitem.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class AttributeNameDialogRow;

// Names and types every column of an imported file ("Custom").
class AttributeNameDialog : public QDialog
{
    Q_OBJECT
public:
    AttributeNameDialog(int attributeCount, QWidget* parent = nullptr);

    QStringList GetAttributeNames() const;
    QList<AttributeType> GetAttributeTypes() const;
    QList<AttributeNameDialogRow*> GetRows() const { return m_Rows; }

public slots:
    // Refuses names that would break the comma-separated export.
    void accept() override;

private:
    QList<AttributeNameDialogRow*> m_Rows;
};

#endif // ATTRIBUTENAMEDIALOG_H
