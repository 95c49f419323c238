#ifndef MOUSESELECTIONMANAGER_H
#define MOUSESELECTIONMANAGER_H

#include <QPoint>

class QPainter;

// The rubber-band rectangle a user drags in a heat map, a threshold strip or
// a parallel-coordinates view: the corner where the drag began, the current
// opposite corner, and four optional numbers shown at the middles of the
// edges. A corner of (0, 0) counts as not set.
class MouseSelectionManager
{
public:
    MouseSelectionManager();

    // Inactive again, both corners (0, 0), the four numbers 0.
    void Reset();
    // Store a corner and make the selection active.
    void SetStartPoint(const QPoint& point);
    void SetEndPoint(const QPoint& point);
    QPoint GetStartPoint() const { return m_StartPoint; }
    QPoint GetEndPoint() const { return m_EndPoint; }
    bool IsActive() const { return m_Active; }

    // Edge numbers; 0 means the edge shows none.
    void SetStartXValue(double value) { m_StartXValue = value; }
    void SetEndXValue(double value) { m_EndXValue = value; }
    void SetStartYValue(double value) { m_StartYValue = value; }
    void SetEndYValue(double value) { m_EndYValue = value; }
    double GetStartXValue() const { return m_StartXValue; }
    double GetEndXValue() const { return m_EndXValue; }
    double GetStartYValue() const { return m_StartYValue; }
    double GetEndYValue() const { return m_EndYValue; }

    // The rectangle from the start corner to the end corner (not normalised:
    // a drag to the left or up fills all the same), light grey at opacity
    // 0.7; with showValues also the non-zero edge numbers. Nothing while
    // inactive or while a corner is (0, 0).
    void Paint(QPainter& painter, bool showValues) const;
    // The same rectangle for a fixed-function GL view: one yellow quad at
    // alpha 0.7 through the four corners at depth 0, in the current
    // context's coordinates (a view that wants widget pixels sets an
    // orthographic projection of its size first). Nothing while inactive,
    // while a corner is (0, 0), or without a current compatibility context.
    void PaintGL() const;

private:
    bool m_Active = false;
    QPoint m_StartPoint;
    QPoint m_EndPoint;
    double m_StartXValue = 0.0;
    double m_EndXValue = 0.0;
    double m_StartYValue = 0.0;
    double m_EndYValue = 0.0;
};

#endif // MOUSESELECTIONMANAGER_H
