#ifndef DATABASECONTROLPANEL_H
#define DATABASECONTROLPANEL_H

#include <QDialog>

class QListWidget;
class QListWidgetItem;

// Looks after the pattern database by hand: lists the collections and the
// patterns of the collection last activated, adds, edits and deletes
// collections, and views and deletes patterns. It keeps nothing but the keys
// in its list entries; every read and write goes through the record classes.
class DatabaseControlPanel : public QDialog
{
    Q_OBJECT
public:
    explicit DatabaseControlPanel(QWidget* parent);

    QListWidget* GetCollectionsList() const { return m_CollectionsList; }
    QListWidget* GetPatternsList() const { return m_PatternsList; }

public slots:
    void populateListWidget();
    void populatePatternsList(QListWidgetItem* item);
    void addCollection();
    void editCollection();
    void deleteCollection();
    void viewPattern();
    void deletePattern();

private:
    // Reloads the patterns of the current collection entry, if there is one.
    void RefillPatterns();

    QListWidget* m_CollectionsList = nullptr;
    QListWidget* m_PatternsList = nullptr;
};

#endif // DATABASECONTROLPANEL_H
