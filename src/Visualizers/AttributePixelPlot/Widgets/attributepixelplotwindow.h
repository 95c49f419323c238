#ifndef ATTRIBUTEPIXELPLOTWINDOW_H
#define ATTRIBUTEPIXELPLOTWINDOW_H

#include <QVector>
#include <QWidget>

class AttributePixelPlotWidget;
class DataSet;
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QSpinBox;

// "Attribute Pixel Plot": the data set's attributes as a checkable list at
// the left, and at the right one strip of binned means per checked
// attribute over all rows. The bin count follows the plot's width unless
// "Follow width" is cleared; then the "Bins" box sets it.
class AttributePixelPlotWindow : public QWidget
{
    Q_OBJECT

public:
    // Attributes checked when the window opens (the first ones).
    static constexpr int kInitiallyChecked = 3;

    explicit AttributePixelPlotWindow(QWidget* parent = nullptr);

    // Borrowed: the window must be closed before the data set goes.
    void SetDataSet(DataSet* data);
    // After the data set's columns moved: `now[row]` is where the column of
    // the list's row is now; rows and strips read their column there.
    void FollowColumns(const QVector<int>& now);

    QListWidget* GetAttributeList() const { return m_List; }
    AttributePixelPlotWidget* GetPlot() const { return m_Plot; }
    QSpinBox* GetBinsBox() const { return m_Bins; }
    QCheckBox* GetFollowWidthBox() const { return m_FollowWidth; }

private slots:
    void attributeToggled(QListWidgetItem* item);
    void binModeChanged();
    void showBinCount(int count);

private:
    QListWidget* m_List;
    AttributePixelPlotWidget* m_Plot;
    QSpinBox* m_Bins;
    QCheckBox* m_FollowWidth;
};

#endif // ATTRIBUTEPIXELPLOTWINDOW_H
