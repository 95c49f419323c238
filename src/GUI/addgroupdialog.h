#ifndef ADDGROUPDIALOG_H
#define ADDGROUPDIALOG_H

#include <QDialog>

class QLineEdit;

// Asks for the name of a new group (mode 1) or a new name for a group
// (any other mode).
class AddGroupDialog : public QDialog
{
    Q_OBJECT
public:
    AddGroupDialog(int mode, QWidget* parent = nullptr);

    QString GetName() const;
    void SetName(const QString& name);
    QLineEdit* GetNameEdit() const { return m_Name; }

public slots:
    void validateInput();

private:
    QLineEdit* m_Name;
};

#endif // ADDGROUPDIALOG_H
