#ifndef SELECTIONMULTIPLELINEPLOTWIDGET_H
#define SELECTIONMULTIPLELINEPLOTWIDGET_H

#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/oldmultiplelineplotwidget.h"

#include <QList>
#include <QPair>
#include <QRectF>
#include <QSet>

// An overlay on which a dragged rubber band marks match lines for removal:
// every line the band touches adds its (pattern id, match position) pair to
// the removed items, each pair once. The lines stay; the owner reads the
// removed items after ItemsRemoved() and rebuilds the plot.
class SelectionMultipleLinePlotWidget : public OldMultipleLinePlotWidget
{
    Q_OBJECT
public:
    explicit SelectionMultipleLinePlotWidget(QWidget* parent = nullptr);

    QList<QPair<int, int>> GetRemovedItems() const { return m_RemovedItems; }
    bool IsRemoved(int patternID, int matchPosition) const
    {
        return m_RemovedSet.contains(qMakePair(patternID, matchPosition));
    }
    QRectF GetRubberBand() const { return m_RubberBand; }

signals:
    // After every mouse release, whether or not a pair was added.
    void ItemsRemoved();

protected:
    void RemoveSelectedLines();
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF m_RubberBand;
    QList<QPair<int, int>> m_RemovedItems;
    QSet<QPair<int, int>> m_RemovedSet;
};

#endif // SELECTIONMULTIPLELINEPLOTWIDGET_H
