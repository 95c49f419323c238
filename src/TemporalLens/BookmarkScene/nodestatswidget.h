#ifndef NODESTATSWIDGET_H
#define NODESTATSWIDGET_H

#include <QDialog>
#include <QList>
#include <QPointer>

class ColumnWatch;
class DataSet;
class QComboBox;
class QLineEdit;

// "Data Statistics": minimum, maximum and mean of one attribute over a
// stack's rows [from, to), of the values present, with the count of missing
// samples, and the export of those rows as comma-separated text. Each stack
// menu opens a new modeless instance. A range without rows shows "N/A" in
// every field; one of missing samples only shows no value.
class NodeStatsWidget : public QDialog
{
    Q_OBJECT
public:
    explicit NodeStatsWidget(QWidget* parent = nullptr);

    void SetAttribute(int attribute);
    void SetDataSet(DataSet* data);
    void SetRange(int from, int to);

    // What a stack's "Statistics" entry opens: a new dialog without parent
    // showing the attribute over rows from..to, shown and listed in open (so
    // that its stack can close it), which forgets dialogs already closed.
    // With a watch it keeps its column when the columns move (the box lists
    // them as they are then) and closes, saying so, when the column goes.
    static NodeStatsWidget* Open(DataSet* data, int attribute, int from, int to, QList<QPointer<NodeStatsWidget>>* open,
                                 ColumnWatch* watch = nullptr);
    static QList<NodeStatsWidget*> StillOpen(const QList<QPointer<NodeStatsWidget>>& open);

    QComboBox* GetAttributeCombo() const { return m_AttributeCombo; }
    QLineEdit* GetMinimumField() const { return m_Minimum; }
    QLineEdit* GetMaximumField() const { return m_Maximum; }
    QLineEdit* GetMeanField() const { return m_Mean; }
    QLineEdit* GetMissingField() const { return m_Missing; }

public slots:
    void computeStats(int attr);
    void exportData();

private:
    void CreateLayout();
    // The box names the columns now; the figures are the column's at `now`.
    void ShowColumn(int now);

    int m_Attribute = 0;
    DataSet* m_DataSet = nullptr;
    int m_From = -1;
    int m_To = -1;
    QComboBox* m_AttributeCombo = nullptr;
    QLineEdit* m_Minimum = nullptr;
    QLineEdit* m_Maximum = nullptr;
    QLineEdit* m_Mean = nullptr;
    QLineEdit* m_Missing = nullptr;
};

#endif // NODESTATSWIDGET_H
