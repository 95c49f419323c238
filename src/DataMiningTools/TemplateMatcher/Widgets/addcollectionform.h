#ifndef ADDCOLLECTIONFORM_H
#define ADDCOLLECTIONFORM_H

#include <QDialog>

class CollectionsDataObject;
class QLineEdit;

// Name and description of a new pattern collection, or of an existing one
// after SetCollection. Saving writes the row; the form closes only when the
// database took it.
class AddCollectionForm : public QDialog
{
    Q_OBJECT
public:
    explicit AddCollectionForm(QWidget* parent);

    // Switches to editing c (borrowed, never freed here).
    void SetCollection(CollectionsDataObject* c);

public slots:
    void saveCollection();
    void cancel();

private:
    CollectionsDataObject* m_Collection = nullptr;
    QLineEdit* m_NameEdit = nullptr;
    QLineEdit* m_DescriptionEdit = nullptr;
};

#endif // ADDCOLLECTIONFORM_H
