#ifndef DATATABLEDIALOG_H
#define DATATABLEDIALOG_H

#include <QDialog>

class DataChanges;
class DataSet;
class QLineEdit;
class QTableWidget;

// "Data Inspector": the values of the data set, 100 rows per page, with
// "Previous", "Next" and a page number field. It only reads the set.
class DataTableDialog : public QDialog
{
    Q_OBJECT
public:
    static const int kPageSize = 100;

    DataTableDialog(DataSet* data, QWidget* parent);

    int GetFirstRow() const { return m_FirstRow; }
    int GetEndRow() const { return m_EndRow; }
    QTableWidget* GetTable() const { return m_Table; }
    QLineEdit* GetPageField() const { return m_PageField; }
    // Number of pages of the set (at least 1), and the number of the page
    // shown, which is what the page field shows and accepts.
    int GetPageCount() const;
    int GetPageNumber() const;

public slots:
    void navPreviousPage();
    void navNextPage();
    void pageManuallySet();
    // The columns as they are now (added, removed or moved), on the same rows.
    void Refresh();
    // What the data set announced: the page starts at the row it started at
    // wherever that row went (rows inserted or removed before it), and the
    // names and values are read as they are now.
    void FollowData(const DataSet* data, const DataChanges& changes);

private:
    void Fill();
    // The last page: the final rows of the set, at most one page of them.
    void ToLastPage();

    QTableWidget* m_Table;
    DataSet* m_DataSet;
    QLineEdit* m_PageField;
    int m_FirstRow = 0;
    int m_EndRow = kPageSize;
};

#endif // DATATABLEDIALOG_H
