#ifndef ATTRIBUTEMATCHDIALOG_H
#define ATTRIBUTEMATCHDIALOG_H

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class DataSet;
class PatternsDataObject;
class QComboBox;
class QFormLayout;

// "Match Attributes": maps each template attribute of a pattern onto a data
// attribute, preselecting the data attribute of the same name.
class AttributeMatchDialog : public QDialog
{
    Q_OBJECT
public:
    AttributeMatchDialog();

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    void SetPattern(PatternsDataObject* pattern) { m_Pattern = pattern; }
    // One row per template attribute of the pattern's first template
    // collection; nothing while the data set or the pattern is missing.
    void PopulateRows();
    // Template attribute name to the chosen data attribute index.
    QHash<QString, int> GetAttributeMap() const;
    const QList<QPair<QString, QComboBox*>>& GetRows() const { return m_Rows; }

private:
    DataSet* m_DataSet = nullptr;
    PatternsDataObject* m_Pattern = nullptr;
    QFormLayout* m_RowsForm;
    QList<QPair<QString, QComboBox*>> m_Rows;
};

#endif // ATTRIBUTEMATCHDIALOG_H
