#ifndef STACKZOOMSELECTIONPLOTWIDGET_H
#define STACKZOOMSELECTIONPLOTWIDGET_H

#include "Visualizers/TimeIntensityGraph/Widgets/labelwidgethelper.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotwidget.h"

#include <QColor>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSize>
#include <memory>

class QPixmap;
struct StackZoomRegion;
class StudyLabelCollection;
class StudyLabelInstance;

// The plot of one stack-zoom level: the line of the level's rows, drawn once
// into a cached picture (from the column summary when the rows outnumber the
// pixels), and over it the dragged selection, the ranges zoomed from this
// level in their levels' colours, the study-label bands and a 3-pixel frame
// in the level's colour. The picture is rebuilt only when what the line
// shows changes (size, rows, attribute, data, paddings); shading, bands,
// selection and frame are repainted over it.
//
// Its menu signals and the level acts: "Add Stack" (selectionMade) and
// "Label Section" need a selection at least one pixel wide, and the section
// offered is ordered and inside the level's rows and the data; "Remove Stack"
// (removeZoom) is offered on zoom levels only. The regions are owned here;
// the study labels and the data set are borrowed.
class StackZoomSelectionPlotWidget : public SelectionPlotWidget, protected LabelWidgetHelper
{
    Q_OBJECT
public:
    StackZoomSelectionPlotWidget(StudyLabelCollection* labels, int attributeID, const QColor& colour,
                                 QWidget* parent = nullptr);
    ~StackZoomSelectionPlotWidget() override;

    using LabelWidgetHelper::GetSectionFrom;
    using LabelWidgetHelper::GetSectionTo;

    void AddRegion(StackZoomRegion* region);
    void ClearRegions();
    const QList<StackZoomRegion*>& GetRegions() const { return m_Regions; }
    QColor GetColour() const { return m_Colour; }
    void PaintLabels(QPainter& painter, int from, int to);

    // Whether the menu offers "Remove Stack" (not on the root level).
    void SetRemovable(bool removable) { m_Removable = removable; }
    // Off: paint the line itself instead of the cached picture (an SVG
    // export keeps vector lines).
    void SetCachedPainting(bool cached);
    // The menu of the last right-click while it is open (for tests).
    QMenu* GetContextMenu() const { return m_Menu; }
    // How often the cached picture was drawn (for tests and benchmarks).
    int GetCacheBuilds() const { return m_CacheBuilds; }
    // The rows the current selection covers, ordered, inside the level's
    // rows and the data; false without a selection at least a pixel wide.
    bool GetLevelSelection(int& from, int& to);

signals:
    void LabelAdded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void labelClicked(StudyLabelInstance* label);

private:
    // What the cached picture was drawn from; a change redraws it.
    struct CacheKey
    {
        QSize size;
        const void* data = nullptr;
        quint64 revision = 0;
        int attribute = -1;
        int from = -1;
        int to = -1;
        int left = 0;
        int right = 0;
        bool axis = true;
        // The value axis's range (a column rewritten, a user's range).
        double minimum = 0.0;
        double maximum = 0.0;
        bool operator==(const CacheKey& o) const;
    };
    CacheKey CurrentKey() const;
    void PaintLine(QPainter& painter);
    void OpenContextMenu();

    StudyLabelCollection* m_Labels;
    QColor m_Colour;
    QList<StackZoomRegion*> m_Regions;
    std::unique_ptr<QPixmap> m_Cache;
    CacheKey m_CacheKey;
    bool m_Cached = true;
    bool m_Removable = true;
    int m_CacheBuilds = 0;
    QPointer<QMenu> m_Menu;
};

#endif // STACKZOOMSELECTIONPLOTWIDGET_H
