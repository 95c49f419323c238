#ifndef BEHAVIORCLASSSTATISTICSWIDGET_H
#define BEHAVIORCLASSSTATISTICSWIDGET_H

#include <QDialog>

class BehaviorLabel;
class DataSet;
class QLineEdit;

// Count, extremes and mean of one attribute over the segments of a
// behaviour label, and the export of those segments side by side.
class BehaviorClassStatisticsWidget : public QDialog
{
    Q_OBJECT
public:
    struct Statistics
    {
        int instances = 0;
        double maximum = 0.0;
        double minimum = 0.0;
        double mean = 0.0;
    };

    explicit BehaviorClassStatisticsWidget(DataSet* data, QWidget* parent = nullptr);

    void SetBehaviorLabel(BehaviorLabel* label, int attribute);
    // The extremes over every row of every segment, and the mean of the
    // per-segment means. Segments without rows in the data have no mean and
    // are left out of it; all three are 0 when no segment has rows.
    static Statistics Compute(DataSet* data, BehaviorLabel* label, int attribute);
    // The segments' values in columns, one per segment, shorter segments
    // padded with "0". False with an error text when the file cannot be
    // written (an existing file is then kept).
    static bool WriteSideBySide(const QString& path, DataSet* data, BehaviorLabel* label, int attribute,
                                QString* error);

    QLineEdit* GetNameEdit() const { return m_Name; }
    QLineEdit* GetInstancesEdit() const { return m_Instances; }
    QLineEdit* GetMaximumEdit() const { return m_Maximum; }
    QLineEdit* GetMinimumEdit() const { return m_Minimum; }
    QLineEdit* GetMeanEdit() const { return m_Mean; }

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
};

#endif // BEHAVIORCLASSSTATISTICSWIDGET_H
