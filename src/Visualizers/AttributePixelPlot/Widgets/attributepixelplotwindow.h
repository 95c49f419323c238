#ifndef ATTRIBUTEPIXELPLOTWINDOW_H
#define ATTRIBUTEPIXELPLOTWINDOW_H

#include "Common/Widgets/typedspinbox.h"

#include <QVector>
#include <QWidget>

class AttributePixelPlotWidget;
class DataChanges;
class DataSet;
class QCheckBox;
class QListWidget;
class QListWidgetItem;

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
    // After the data set changed: `shown` gives, for each strip from the
    // top, where its column is now. The strips read their columns there,
    // over the rows and values of now, and the list names the columns as
    // they now are (a column no strip shows may come and go).
    void FollowData(const QVector<int>& shown, const DataChanges& changes);

    QListWidget* GetAttributeList() const { return m_List; }
    AttributePixelPlotWidget* GetPlot() const { return m_Plot; }
    TypedSpinBox* GetBinsBox() const { return m_Bins; }
    QCheckBox* GetFollowWidthBox() const { return m_FollowWidth; }

signals:
    // The user checked or cleared a column: the strips are those of
    // GetPlot()->GetAttributes() now.
    void AttributesChosen();

private slots:
    void attributeToggled(QListWidgetItem* item);
    void binModeChanged();
    void showBinCount(int count);

private:
    // One checkable row per column of the data set, checked where a strip
    // shows it.
    void ListAttributes();

    QListWidget* m_List;
    DataSet* m_DataSet = nullptr;
    AttributePixelPlotWidget* m_Plot;
    TypedSpinBox* m_Bins;
    QCheckBox* m_FollowWidth;
};

#endif // ATTRIBUTEPIXELPLOTWINDOW_H
