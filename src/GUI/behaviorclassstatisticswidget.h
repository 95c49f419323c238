#ifndef BEHAVIORCLASSSTATISTICSWIDGET_H
#define BEHAVIORCLASSSTATISTICSWIDGET_H

#include <QDialog>

class BehaviorLabel;
class DataSet;
class QLineEdit;

// Count, extremes and mean of one attribute over the segments of a
// behaviour label, and the export of those segments side by side. Missing
// samples are left out of every figure and counted; a label whose segments
// hold no value at all shows no value.
class BehaviorClassStatisticsWidget : public QDialog
{
    Q_OBJECT
public:
    struct Statistics
    {
        int instances = 0;
        bool hasValues = false; // some segment holds a value present
        double maximum = 0.0;
        double minimum = 0.0;
        double mean = 0.0;
        qint64 missing = 0; // missing samples in the segments' rows
    };

    explicit BehaviorClassStatisticsWidget(DataSet* data, QWidget* parent = nullptr);

    void SetBehaviorLabel(BehaviorLabel* label, int attribute);
    // The extremes over the values present in every segment, and the mean
    // of the per-segment means of the values present. A segment without a
    // value present (no rows in the data, or only missing samples) has no
    // mean and is left out of it; with no value anywhere hasValues is false
    // and all three are 0.
    static Statistics Compute(DataSet* data, BehaviorLabel* label, int attribute);
    // The segments' values in columns, one per segment, separated by ", ".
    // A missing sample is an empty field (the separator's blank left out
    // too), as R and pandas write no value, so no reader takes it for a
    // reading. A line ends after its last segment that still has a row
    // there, and the name of each segment shorter than the longest carries
    // its row count ("Behavior 2 (x ) [3 rows]"): an empty field before a
    // line's end lies past that segment's end only where its count says so.
    // False with an error text when the file cannot be written (an existing
    // file is then kept).
    static bool WriteSideBySide(const QString& path, DataSet* data, BehaviorLabel* label, int attribute,
                                QString* error);

    QLineEdit* GetNameEdit() const { return m_Name; }
    QLineEdit* GetInstancesEdit() const { return m_Instances; }
    QLineEdit* GetMaximumEdit() const { return m_Maximum; }
    QLineEdit* GetMinimumEdit() const { return m_Minimum; }
    QLineEdit* GetMeanEdit() const { return m_Mean; }
    QLineEdit* GetMissingEdit() const { return m_Missing; }

public slots:
    void exportSideBySide();

private:
    DataSet* m_DataSet;
    BehaviorLabel* m_Label = nullptr;
    int m_Attribute = -1;
    QLineEdit* m_Name;
    QLineEdit* m_Instances;
    QLineEdit* m_Maximum;
    QLineEdit* m_Minimum;
    QLineEdit* m_Mean;
    QLineEdit* m_Missing;
};

#endif // BEHAVIORCLASSSTATISTICSWIDGET_H
