#ifndef STACKZOOMVISUALISER_H
#define STACKZOOMVISUALISER_H

#include "TemporalLens/Visualizers/stackzoomtree.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QWidget>

class DataChanges;
class DataSet;
class QHBoxLayout;
class QVBoxLayout;
class StackZoomSelectionPlotWidget;
class StudyLabelCollection;

// One level of a stack zoom: a plot of one attribute over the level's rows.
// The root level (made without a root) shows the whole data set and lays out
// every zoom level below its own plot, one row per depth, the levels of a
// row ordered by their first row; a zoom level shows the rows selected on
// the level it was made from ("Add Stack"), framed in its colour, and that
// level shades the range in the same colour.
//
// The root keeps the bookkeeping in a StackZoomTree (ranges, colours, rows,
// moves, removal) and makes the widgets follow it; a zoom level asks the
// root for everything. The root owns its rows and every zoom level widget; a
// removed level leaves its row at once and is deleted from the event loop,
// since the request may come from its own menu. The data set and the study
// labels are borrowed. Each plot draws a cached picture of its line, so a
// change repaints only the levels whose rows or size changed, each at the
// cost of its pixels.
class StackZoomVisualiser : public QWidget
{
    Q_OBJECT
public:
    // Hosts pass no levels: a level without a root level is the root.
    StackZoomVisualiser(StudyLabelCollection* labels, const QColor& colour, QWidget* parent = nullptr,
                        StackZoomVisualiser* parentLevel = nullptr, StackZoomVisualiser* rootLevel = nullptr);
    ~StackZoomVisualiser() override;

    // On the root level: shows the data set from its first to its last row
    // and forgets the zoom levels made on the one before.
    void SetDataSet(DataSet* data);
    // The data set changed (on the root level): every level reads its
    // values and range anew and draws again; when rows came or went, each
    // zoom level moves with its rows, and one whose rows all went is
    // removed with the levels zoomed from it.
    void FollowData(const DataChanges& changes);
    void GetRange(int& first, int& last) const;
    int GetFirst() const;
    int GetLast() const;
    // x in the plot's coordinates of an absolute row.
    float GetIndexPixel(int index) const;
    // Gives a zoom level the rows first .. last - 1 (refused like AddZoom;
    // the root always shows every row) and applies the rows to its plot and
    // the shading of its zoom levels, down the subtree.
    void SetRange(int first, int last);
    // A zoom level over first .. last - 1 in the row below this level; null
    // when the range has no rows or lies outside the data.
    StackZoomVisualiser* AddZoom(int first, int last);
    StackZoomSelectionPlotWidget* GetPlotWidget() const { return m_Plot; }

    // Root-level bookkeeping.
    int GetRowLevelCount(StackZoomVisualiser* level) const;
    void AddToRows(StackZoomVisualiser* level, StackZoomVisualiser* zoom);
    void RemoveLevel(StackZoomVisualiser* level);

    bool IsRoot() const { return m_RootLevel == this; }
    StackZoomVisualiser* GetRootLevel() const { return m_RootLevel; }
    StackZoomVisualiser* GetParentLevel() const { return m_ParentLevel; }
    QColor GetColour() const { return m_Colour; }
    int GetDataAttribute() const { return m_Attribute; }
    // The levels made from this one, in creation order.
    QList<StackZoomVisualiser*> GetZoomLevels() const;
    // The rows of the root level, top to bottom (empty on zoom levels).
    const QList<QHBoxLayout*>& GetRows() const { return m_Rows; }
    const StackZoomTree& GetTree() const { return m_RootLevel->m_Tree; }
    // Off: every plot of the stack paints its line instead of its cached
    // picture (for an SVG export).
    void SetCachedPainting(bool cached);

signals:
    void forceUpdate();

public slots:
    // Every level of the stack shows the attribute.
    void SetDataAttribute(int attr);
    // Removes every zoom level made from this level (all of them on the
    // root level).
    void ClearZoom();
    void updateSelections();

private slots:
    void focusOnSelection();
    void updateAll();
    void removeZoom();
    void moveLeft();
    void moveRight();
    void checkOrdering();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateLayout();
    int Id() const { return m_Id; }
    // False once the level was removed (it waits for its deletion).
    bool Alive() const;
    StackZoomVisualiser* LevelOf(int id) const;
    // Root only: every level follows the tree, rows and height included.
    void FollowTree();
    void SyncRows();
    void DropLevels(const QVector<int>& removed);
    void ApplyRegions();

    StackZoomTree m_Tree;
    int m_Id = StackZoomTree::kRoot;
    int m_Padding = 0;
    // Root only: set by the first zoom.
    bool m_HeightFixed = false;
    int m_Attribute = 0;
    QVBoxLayout* m_Layout = nullptr;
    QWidget* m_ParentWidget;
    DataSet* m_DataSet = nullptr;
    QColor m_Colour;
    QHash<StackZoomVisualiser*, QHBoxLayout*> m_RowOfLevel;
    QList<QHBoxLayout*> m_Rows;
    QHash<int, StackZoomVisualiser*> m_Levels;
    StackZoomVisualiser* m_RootLevel;
    StackZoomVisualiser* m_ParentLevel;
    StackZoomSelectionPlotWidget* m_Plot = nullptr;
    StudyLabelCollection* m_Labels;
};

#endif // STACKZOOMVISUALISER_H
