#ifndef ATTRIBUTENAMEDIALOGROW_H
#define ATTRIBUTENAMEDIALOGROW_H

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

// One column of the "Custom" naming dialog: its label, a type and a name.
class AttributeNameDialogRow : public QWidget
{
    Q_OBJECT
public:
    explicit AttributeNameDialogRow(const QString& label, QWidget* parent = nullptr);

    QString GetName() const;
    int GetType() const;

public slots:
    // Choosing a type names the column after it.
    void attTypeChanged(int newIndex);

private:
    QLabel* m_Label = nullptr;
    QComboBox* m_Type = nullptr;
    QLineEdit* m_Name = nullptr;
};

#endif // ATTRIBUTENAMEDIALOGROW_H
