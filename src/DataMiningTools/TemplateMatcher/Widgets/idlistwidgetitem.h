#ifndef IDLISTWIDGETITEM_H
#define IDLISTWIDGETITEM_H

#include <QListWidgetItem>

// A list entry that stands for one row of the pattern database: it shows a
// text and carries the row's key.
class IDListWidgetItem : public QListWidgetItem
{
public:
    // Appends the entry to parent.
    IDListWidgetItem(const QString& text, int id, QListWidget* parent);

    int GetID() const { return m_ID; }
    // The key of an entry of a list that holds only these entries.
    static int KeyOf(QListWidgetItem* item) { return static_cast<IDListWidgetItem*>(item)->GetID(); }

private:
    int m_ID;
};

#endif // IDLISTWIDGETITEM_H
