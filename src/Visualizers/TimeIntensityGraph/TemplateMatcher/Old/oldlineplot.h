#ifndef OLDLINEPLOT_H
#define OLDLINEPLOT_H

#include <QFont>

class DataSet;
class OldAmplitudeLine;
class QPainter;
class TimeAxis;
class VerticalAxis;

// Drawing half of the older single plot: one data set attribute (or one raw
// series) with its own time and value axes, laid out in a rectangle of the
// given size with a 10-pixel right margin and a 40-pixel left one, or as
// much more as the value axis's numbers take (NumberMargin), and room above
// and below (kVerticalRoom).
class OldLinePlot
{
public:
    explicit OldLinePlot(int attributeID);
    virtual ~OldLinePlot();

    OldLinePlot(const OldLinePlot&) = delete;
    OldLinePlot& operator=(const OldLinePlot&) = delete;

    OldAmplitudeLine* GetAmplitudeLine() const { return m_Line; }
    int GetAttributeID() const { return m_AttributeID; }
    TimeAxis* GetTimeAxis() const { return m_TimeAxis; }
    VerticalAxis* GetVerticalAxis() const { return m_VerticalAxis; }
    bool GetShowVerticalAxis() const { return m_ShowVerticalAxis; }
    DataSet* GetDataSet() const { return m_DataSet; }
    double* GetData() const { return m_RawData; }
    int GetFrom() const { return m_From; }
    int GetTo() const { return m_To; }
    float GetHeight() const { return m_Height; }
    float GetWidth() const { return m_Width; }
    int GetLeftPadding() const { return m_LeftPadding; }
    int GetRightPadding() const { return m_RightPadding; }
    // Where the value axis stands, as laid out last.
    int GetMargin() const { return m_Margin; }
    // The font the numbers are measured and painted in.
    void SetFont(const QFont& font) { m_Font = font; }
    QFont GetFont() const { return m_Font; }

    // The plot shows all rows of the set (the line keeps its own range);
    // axes from the attribute's name and axis range.
    void SetDataSet(DataSet* data);
    // A raw series; the value axis spans its smallest and largest value.
    void SetData(double* data, int size);
    // Rows [from, to) for plot and line.
    void SetRange(int from, int to);
    void SetSize(float height, float width);
    void SetLeftPadding(int padding) { m_LeftPadding = padding; }
    void SetRightPadding(int padding) { m_RightPadding = padding; }
    void SetShowVerticalAxis(bool show) { m_ShowVerticalAxis = show; }
    void UpdateAxes();

    // Grid, time axis, value axis and line; nothing without data.
    void Paint(QPainter& painter);

    // What the older plots share. The value axis up the left margin from
    // the bottom to the top of a plot of the given size, the time axis
    // along its bottom up to the right margin. The left margin is the left
    // padding, or the room the value axis's numbers take in this font where
    // that is more; numbers are kept within the rows top to bottom of the
    // plot's painter. Returns the margin.
    static int LayOutAxes(TimeAxis& time, VerticalAxis& vertical, int leftPadding, int rightPadding, float width,
                          float height, const QFont& font, double top, double bottom);
    // A faint line every 10 pixels along the time axis and up the value axis.
    static void PaintGrid(QPainter& painter, const TimeAxis& time, const VerticalAxis& vertical);

    // The older plots stand kVerticalRoom pixels lower than their widget and
    // are painted kTopOffset pixels down, so both ends of the value axis lie
    // inside the picture: a value at the bottom edge (the minimum, and every
    // value of a constant series, whose zero span counts as 1) draws a line
    // there, with its tick number, as in every other plot.
    static constexpr int kVerticalRoom = 12;
    static constexpr int kTopOffset = 7;

protected:
    DataSet* m_DataSet = nullptr;
    double* m_RawData = nullptr;
    int m_AttributeID;
    float m_Height = 0.0f;
    float m_Width = 0.0f;
    VerticalAxis* m_VerticalAxis;
    TimeAxis* m_TimeAxis;
    OldAmplitudeLine* m_Line;
    int m_From = -1;
    int m_To = -1;
    bool m_ShowVerticalAxis = true;
    int m_LeftPadding = 40;
    int m_RightPadding = 10;
    int m_Margin = 40;
    QFont m_Font;
};

#endif // OLDLINEPLOT_H
