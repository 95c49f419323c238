#ifndef PLOTAREAWIDGET_H
#define PLOTAREAWIDGET_H

#include <QList>
#include <QPixmap>
#include <QString>
#include <QVector>
#include <QWidget>

class CutCollection;
class DataChanges;
class DataSet;
class LinePlot;
class PixmapCache;
class TimeAxis;

// Plot panels of one data set stacked one under the other over the widget's
// whole width, their painting kept in 1200-pixel wide tiles so that a very
// wide plot in a scroll area is painted once and then only copied. In
// paint-visible-only mode only the tiles near the visible range are painted,
// each panel drawing just the rows under the tile.
class PlotAreaWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTileWidth = 1200;

    explicit PlotAreaWidget(QWidget* parent = nullptr);
    ~PlotAreaWidget() override;

    void SetDataSet(DataSet* data);
    DataSet* GetDataSet() const { return m_DataSet; }
    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    CutCollection* GetCutCollection() const { return m_CutCollection; }
    void SetRightPadding(int padding);
    // The least room left of the plots; the panels take more when their
    // axis numbers and names need it, so that no number is cut off.
    void SetLeftPadding(int padding);
    // The room the panels have left of their plots now.
    int GetAxisPadding() const { return m_AxisPadding; }
    // The lowest panel at which the axis numbers of the minimum, the middle
    // and the maximum fit one above another, and the height a strip needs
    // for its panels at that height.
    int MinimumPanelHeight() const;
    int MinimumHeightForPanels(int count) const;
    void SetPaintVisibleOnly(bool on) { m_PaintVisibleOnly = on; }
    bool GetPaintVisibleOnly() const { return m_PaintVisibleOnly; }
    // The range in sight; the stored start and end reach kVisibleMargin
    // pixels beyond it so that lines crossing its edges are drawn whole.
    void SetVisibleRange(int fromPixel, int toPixel);
    static constexpr int kVisibleMargin = 100;
    int GetVisibleStart() const { return m_VisibleStart; }
    int GetVisibleEnd() const { return m_VisibleEnd; }
    void SetPlotType(int type) { m_PlotType = type; }
    int GetPlotType() const { return m_PlotType; }
    // Resizes the widget and discards every tile; tile 0 starts from the
    // background again.
    void SetSize(int width, int height);
    void PaintCache(QList<PixmapCache*>& tiles);
    bool HasPlot(int attributeID) const;
    // After the data set's columns changed: `now` gives, per column index
    // the panels were made for, that column's index now (-1 when it went,
    // see ColumnReference::FollowAll). Each panel moves to its column (its
    // name and range with it); a panel whose column went is taken off.
    // Returns the old indices of the panels taken off. Panels of a plain
    // array (no attribute) stay as they are.
    QList<int> FollowColumns(const QVector<int>& now);
    // After the data set announced other changes (values rewritten in
    // place, rows inserted or removed, a user's axis range): every panel
    // over a touched column takes its value range, name and row count from
    // the data as it now is (a user's axis range stays as set), a panel's
    // row range moves with its rows, and the tiles are painted anew. Call
    // FollowColumns first when columns moved. False (nothing redrawn) when
    // no panel was touched.
    virtual bool FollowData(const DataChanges& changes);
    float GetPlotHeight() const;
    int GetPlotCount() const { return m_Plots.size(); }
    bool GetDataRange(int& from, int& to) const;
    LinePlot* GetPlot(int index) const { return m_Plots.value(index); }

    int GetTileCount() const { return m_Tiles.size(); }
    // Null while the tile's slot is empty.
    PixmapCache* GetTile(int index) const { return m_Tiles.value(index); }
    const QPixmap& GetBackground() const { return m_Background; }

public slots:
    virtual void AddPlot(int attributeID);
    virtual void AddPlot(double* data, int size, QString name);
    void RemovePlot(int attributeID);
    void TogglePlot(int attributeID);
    void PlotDataRange(int fromIndex, int toIndex);
    void ClearAndAddPlot(int attributeID);
    void ClearPlotRange();
    void RepaintCache();
    TimeAxis* GetTimeAxis();
    void ClearPlot();
    void PaintWidget(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Panel height for a panel count at the current widget height; 0 when
    // there is no panel.
    int PanelHeight(int count) const;
    // The tiles [first, last) that painting considers.
    void TileWindow(int tileCount, int& first, int& last) const;
    void DeleteTiles();
    // Gives every panel the left padding its axis needs (at least the set
    // padding); true when it changed.
    bool FitAxisPadding();
    // A new panel of the widget's plot type.
    LinePlot* CreatePlot(int attributeID);

    bool m_PaintVisibleOnly = false;
    QList<LinePlot*> m_Plots;
    DataSet* m_DataSet = nullptr;
    CutCollection* m_CutCollection = nullptr;
    int m_From = -1;
    int m_To = -1;
    int m_LeftPadding = 40;
    int m_AxisPadding = 40;
    int m_RightPadding = 0;
    int m_VisibleStart = -1;
    int m_VisibleEnd = -1;
    int m_PlotType = 0;
    QPixmap m_Background;
    QList<PixmapCache*> m_Tiles;
};

#endif // PLOTAREAWIDGET_H
