#ifndef ATTRIBUTEPIXELPLOTWIDGET_H
#define ATTRIBUTEPIXELPLOTWIDGET_H

#include "Visualizers/AttributePixelPlot/stackedattributepixelplot.h"
#include "Visualizers/Utilities/Widgets/cachedpicturewidget.h"
#include "Visualizers/Utilities/picturekey.h"

#include <QImage>
#include <QList>

class DataChanges;
class DataSet;

// Paints one StackedAttributePixelPlot over all rows of a data set. The
// strips are painted into a picture that is kept until the attributes, the
// size, the bin count or the data (its values or rows, PictureKey) change,
// so a repaint (a window moved over it) reads no data; a rebuild reads each
// chosen column once. The picture is made at the first paint (or
// GetPicture) after a change, not at the change itself.
class AttributePixelPlotWidget : public CachedPictureWidget
{
    Q_OBJECT

public:
    // Width, in pixels, of one cell while the bin count follows the width.
    static constexpr int kPixelsPerBin = 4;
    static constexpr int kMaxBinCount = 2000;

    explicit AttributePixelPlotWidget(QWidget* parent = nullptr);

    // Borrowed; the strips are dropped and the range becomes 0..rows.
    void SetDataSet(DataSet* data);
    DataSet* GetDataSet() const { return m_DataSet; }

    // Adds a strip at the bottom; an attribute already shown or out of
    // range is ignored.
    void AddAttribute(int attribute);
    void RemoveAttribute(int attribute);
    // The attributes shown, from the top strip down.
    QList<int> GetAttributes() const { return m_Attributes; }
    // After the data set changed: `shown[i]` is where the column of strip i
    // is now. The strips read their columns there, over every row of now,
    // and the picture is made anew when what it shows changed.
    void FollowData(const QVector<int>& shown, const DataChanges& changes);

    // 0: one bin per kPixelsPerBin pixels of the cell area; otherwise a fixed
    // count (1..kMaxBinCount).
    void SetRequestedBinCount(int count);
    int GetRequestedBinCount() const { return m_RequestedBins; }
    // The bin count painted: never more than the rows, nor more than one bin
    // per pixel of the cell area (narrower cells would be zero pixels wide
    // and paint nothing).
    int GetBinCount() const;

    // The picture as painted at the current size, rebuilt first when stale.
    const QImage& GetPicture();

signals:
    void BinCountChanged(int count);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void BuildPicture() override;

private:
    void Invalidate();
    void UpdateBinCount();
    // What the picture shows now.
    PictureKey KeyNow() const;

    StackedAttributePixelPlot m_Stack;
    DataSet* m_DataSet = nullptr;
    QList<int> m_Attributes;
    int m_RequestedBins = 0;
    int m_Bins = 1;
    QImage m_Picture;
    PictureKey m_PictureKey;
    bool m_Stale = true;
};

#endif // ATTRIBUTEPIXELPLOTWIDGET_H
