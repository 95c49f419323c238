#ifndef GROUNDTRUITHWIDGET_H
#define GROUNDTRUITHWIDGET_H

#include "Visualizers/Utilities/picturekey.h"

#include <QPixmap>
#include <QWidget>
#include <memory>
#include <vector>

class DataChanges;
class DataSet;
class GroundTruithBehaviorCollection;
class LinePlot;

// A plot of the first attribute with every ground-truth interval drawn over
// it as a translucent band in its behaviour's colour. The picture is kept in
// tiles 10000 pixels wide, so that a view zoomed to many times the window
// width needs few of them; a tile is painted when it first comes into view
// and kept until the next resize or new data.
class GroundTruithWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTileWidth = 10000;

    explicit GroundTruithWidget(QWidget* parent = nullptr);
    ~GroundTruithWidget() override;

    // Both are borrowed.
    void SetDataSet(DataSet* data);
    void SetBehaviorCollection(GroundTruithBehaviorCollection* behaviors);
    DataSet* GetDataSet() const { return m_DataSet; }
    GroundTruithBehaviorCollection* GetBehaviorCollection() const { return m_Behaviors; }
    LinePlot* GetLinePlot() const { return m_Plot.get(); }
    // After the data set changed: the plot draws `column` (the window's
    // plotted column where it is now) over the rows and values of now, and
    // every interval stays on the rows it covered (rows inserted before it
    // move it, rows inserted inside it widen it).
    void FollowData(int column, const DataChanges& changes);

    // Number of tile slots for the current width.
    int GetTileCount();
    // Whether tile k has been painted since the last rebuild.
    bool IsTilePainted(int k);
    // Tile k, painted now if it was not yet; null for a k outside the tiles.
    const QPixmap* GetTile(int k);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RebuildTiles();
    // Tiles and plot follow the widget's size also while it is hidden (a
    // hidden widget hears of a resize only when it is shown), and the data
    // as it now is (its values, rows and axis range).
    void FollowSize();
    // The plot's paddings and size for the widget's size and font.
    void LayOutPlot();
    PictureKey KeyNow() const;
    void PaintTile(int k, QPixmap& tile);

    std::unique_ptr<LinePlot> m_Plot;
    DataSet* m_DataSet = nullptr;
    GroundTruithBehaviorCollection* m_Behaviors = nullptr;
    std::vector<std::unique_ptr<QPixmap>> m_Tiles;
    PictureKey m_TilesKey; // what the tiles were laid out for
};

#endif // GROUNDTRUITHWIDGET_H
