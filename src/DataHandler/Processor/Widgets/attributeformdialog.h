#ifndef ATTRIBUTEFORMDIALOG_H
#define ATTRIBUTEFORMDIALOG_H

#include "Common/Widgets/typedspinbox.h"

#include <QDialog>

class DataSet;
class QComboBox;
class QFormLayout;
class QLineEdit;

// The shared frame of the derived-attribute parameter dialogs: a form layout
// with a centred heading, attribute combos whose index is the attribute index,
// window spin boxes, the "Attribute Name" field and the button row. The
// dialogs only collect choices; the processor computes.
class AttributeFormDialog : public QDialog
{
    Q_OBJECT
public:
    // Attribute names end up in comma-separated exports and project files,
    // where a comma, a double quote or a line break would break the columns.
    static bool IsValidAttributeName(const QString& name);
    static QString InvalidNameTitle();

    // Runs the dialog through ModalSeam until it is cancelled or accepted
    // with a name that is not empty: an empty one is refused like one that
    // holds a comma, and the dialog comes back as the user left it. A
    // dialog without a name field runs once.
    bool ExecForName();

public slots:
    // Refuses an invalid "Attribute Name" with a warning and keeps the dialog open.
    void accept() override;

protected:
    AttributeFormDialog(DataSet* data, QWidget* parent);

    void AddHeading(const QString& richText);
    // A combo of every attribute name in column order, the first one current.
    QComboBox* NewAttributeCombo();
    QComboBox* AddAttributeRow(const QString& label);
    TypedSpinBox* AddSpinRow(const QString& label, int minimum, int maximum, int value);
    QLineEdit* AddNameRow();
    void AddButtons(const QString& acceptText);

    QFormLayout* m_Layout;
    DataSet* m_DataSet;
    QLineEdit* m_NameEdit = nullptr;
};

#endif // ATTRIBUTEFORMDIALOG_H
