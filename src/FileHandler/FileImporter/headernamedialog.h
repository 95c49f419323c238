#ifndef HEADERNAMEDIALOG_H
#define HEADERNAMEDIALOG_H

#include <QDialog>

class QComboBox;
class QLineEdit;

// Renames and retypes one column of the import preview.
class HeaderNameDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HeaderNameDialog(QWidget* parent = nullptr);

    void SetName(const QString& name);
    void SetType(int type);
    QString GetName() const;
    int GetType() const;

public slots:
    // Refuses names that would break the comma-separated export.
    void accept() override;

private:
    QLineEdit* m_Name = nullptr;
    QComboBox* m_Type = nullptr;
};

// A name may not hold a comma, a double quote or a line break: the export
// writes names unquoted into its comma-separated header line.
bool IsValidAttributeName(const QString& name);
// The error text shown for a refused name.
QString InvalidAttributeNameText();

#endif // HEADERNAMEDIALOG_H
