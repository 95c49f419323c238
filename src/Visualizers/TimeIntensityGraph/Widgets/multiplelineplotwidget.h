#ifndef MULTIPLELINEPLOTWIDGET_H
#define MULTIPLELINEPLOTWIDGET_H

#include "Visualizers/TimeIntensityGraph/multiplelineplot.h"

#include <QPixmap>
#include <QRectF>
#include <QWidget>
#include <memory>

class CutSegment;
class DataSet;

// The overlay of many segments of one attribute (a label's segments, the
// search results, a motif's occurrences). The lines are drawn once into a
// cached picture; the user drags a rubber band over it to reject every
// segment whose line passes through the band.
//
// The cached picture is rebuilt when it is next needed (painted or asked
// for), not at every change: a label that receives thousands of segments
// one by one, or an overlay hidden behind the table, costs one drawing
// instead of one per segment.
class MultipleLinePlotWidget : public QWidget, public MultipleLinePlot
{
    Q_OBJECT
public:
    explicit MultipleLinePlotWidget(QWidget* parent = nullptr);
    ~MultipleLinePlotWidget() override;

    // Used only for the value range when the attribute changes; every line
    // reads its own data set.
    void SetDataSet(DataSet* data) { m_DataSet = data; }
    DataSet* GetDataSet() const { return m_DataSet; }
    void ClearLines();
    // Removes the line of a segment and repaints; false (nothing changed)
    // when the segment has no line.
    bool RemoveCutSegment(CutSegment* cut);
    // Marks the picture out of date and schedules a repaint.
    void RepaintCache();
    // Paints the overlay into a picture of the widget's size.
    void paintCache(QPixmap* cache);
    // The overlay as last drawn, brought up to date first.
    QPixmap* GetCache();
    // The band being dragged, in widget pixels (all zero when none).
    QRectF GetRubberBand() const { return m_RubberBand; }
    // The keys of the lines that pass through a band of widget pixels, in
    // drawing order.
    QList<void*> LinesThrough(const QRectF& band);
    // Asks and rejects the lines through the current band.
    void RejectSelectedLines();

signals:
    void SegmentRejected(CutSegment* seg);

public slots:
    void ChangeAttributeID(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Rebuild();

    std::unique_ptr<QPixmap> m_Cache;
    bool m_CacheDirty = true;
    DataSet* m_DataSet = nullptr;
    QRectF m_RubberBand;
};

#endif // MULTIPLELINEPLOTWIDGET_H
