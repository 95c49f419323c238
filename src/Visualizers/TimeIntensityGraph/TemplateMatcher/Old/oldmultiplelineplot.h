#ifndef OLDMULTIPLELINEPLOT_H
#define OLDMULTIPLELINEPLOT_H

#include "oldlineplot.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <memory>

class DataSet;
class OldAmplitudeLine;
class QPainter;
class TimeAxis;
class VerticalAxis;

// Drawing half of the older overlay: many lines on one shared value axis,
// each stretched over the full width. The plot owns its lines and their
// time axes; the plot's own time axis (grid and axis line) is the one of the
// last added line, or a default one while there is no line.
class OldMultipleLinePlot
{
public:
    OldMultipleLinePlot();
    virtual ~OldMultipleLinePlot();

    OldMultipleLinePlot(const OldMultipleLinePlot&) = delete;
    OldMultipleLinePlot& operator=(const OldMultipleLinePlot&) = delete;

    // Rows [from, to] of an attribute; the value axis takes the attribute's
    // axis range.
    OldAmplitudeLine* AddLine(DataSet* data, int attributeID, int from, int to, QColor colour, float colorValue);
    // All rows of an attribute.
    OldAmplitudeLine* AddLine(DataSet* data, int attributeID, QColor colour, float colorValue);
    // A raw series (borrowed) on the value range [min, max].
    OldAmplitudeLine* AddLine(double* data, int size, QColor colour, int min, int max, float colorValue);
    // A raw series on its own value range.
    OldAmplitudeLine* AddLine(double* data, int size, QColor colour, float colorValue);
    // A list of points (borrowed, also kept by the plot).
    OldAmplitudeLine* AddLine(QList<QPointF*>* points, QColor colour, float colorValue);

    void Clear();
    void RemoveLine(int index);
    OldAmplitudeLine* GetLine(int index) const { return m_Lines.value(index); }
    int GetNumberOfLines() const { return m_Lines.size(); }
    TimeAxis* GetTimeAxis() const { return m_TimeAxis; }
    VerticalAxis* GetVerticalAxis() const { return m_VerticalAxis; }
    QList<QPointF*>* GetPoints() const { return m_Points; }
    int GetRangeFrom() const { return m_RangeFrom; }
    int GetRangeTo() const { return m_RangeTo; }
    float GetHeight() const { return m_Height; }
    float GetWidth() const { return m_Width; }
    double GetDefaultAlpha() const { return m_DefaultAlpha; }

    void SetRange(int from, int to);
    // Default alpha of new lines and alpha of every line.
    void SetAlpha(double alpha);
    // The least room left of the value axis; the axis stands further right
    // where its numbers need more (GetMargin).
    void SetLeftPadding(int padding) { m_LeftPadding = padding; }
    void SetRightPadding(int padding) { m_RightPadding = padding; }
    int GetLeftPadding() const { return m_LeftPadding; }
    int GetMargin() const { return m_Margin; }
    // The font the numbers are measured and painted in.
    void SetFont(const QFont& font) { m_Font = font; }
    QFont GetFont() const { return m_Font; }
    // The plot is OldLinePlot::kVerticalRoom pixels lower than the height given.
    void SetSize(float height, float width);
    void UpdateAxes();

    // Grid, axes and the lines, the first added on top, 7 pixels down.
    void Paint(QPainter& painter);

    // How far Paint shifts the plot down (as the single plot).
    static constexpr int kTopOffset = OldLinePlot::kTopOffset;

protected:
    OldAmplitudeLine* Append(OldAmplitudeLine* line, int items);
    void PlaceAxes(OldAmplitudeLine* line);

    int m_RangeFrom = 0;
    int m_RangeTo = 0;
    QList<OldAmplitudeLine*> m_Lines;
    VerticalAxis* m_VerticalAxis;
    TimeAxis* m_TimeAxis;
    std::unique_ptr<TimeAxis> m_DefaultAxis;
    float m_Height = 0.0f;
    float m_Width = 0.0f;
    int m_LeftPadding = 40;
    int m_RightPadding = 10;
    int m_Margin = 40;
    QFont m_Font;
    double m_DefaultAlpha = 1.0;
    QList<QPointF*>* m_Points = nullptr;
};

#endif // OLDMULTIPLELINEPLOT_H
