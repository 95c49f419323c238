#ifndef VERTICALAXIS_H
#define VERTICALAXIS_H

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

class QFontMetrics;
class QPainter;
struct NumberLayout;

// Value axis of a plot panel: maps values to pixels and back, and draws
// the axis line with six ticks, their numbers and the rotated label.
class VerticalAxis
{
public:
    explicit VerticalAxis(int attributeID);

    void SetStartPoint(const QPointF& point) { m_StartPoint = point; }
    void SetEndPoint(const QPointF& point) { m_EndPoint = point; }
    QPointF GetStartPoint() const { return m_StartPoint; }
    QPointF GetEndPoint() const { return m_EndPoint; }
    // The value range, in double precision as the data holds it: a narrow
    // range of large values (a barometer at 1013.2501 hPa) keeps its steps.
    void SetMaximum(double maximum) { m_Maximum = maximum; }
    void SetMinimum(double minimum) { m_Minimum = minimum; }
    double GetMaximum() const { return m_Maximum; }
    double GetMinimum() const { return m_Minimum; }
    void SetLabel(const QString& label) { m_Label = label; }
    QString GetLabel() const { return m_Label; }
    void SetAttributeID(int attributeID) { m_AttributeID = attributeID; }
    int GetAttributeID() const { return m_AttributeID; }
    void SetPenColor(const QColor& color) { m_PenColor = color; }
    QColor GetPenColor() const { return m_PenColor; }
    // When not visible, Paint draws nothing (the lens views hide the axis
    // of stacked copies).
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsVisible() const { return m_Visible; }
    // Added to the y of every tick number.
    void SetLabelOffset(int offset) { m_LabelOffset = offset; }
    int GetLabelOffset() const { return m_LabelOffset; }

    // Height above the start point (callers draw at start y minus this),
    // in double precision.
    double ValueToPixel(double value) const;
    double PixelToValue(double y) const;

    // The values that get a tick: minimum + k * (maximum - minimum) / 5 for
    // k = 0..5, the last exactly the maximum; one tick for a zero or
    // non-finite span; none when the maximum lies below the minimum.
    QVector<double> TickValues() const;
    // The text of a value rounded to two decimals.
    static QString TickText(double value);
    // The texts printed at the ticks, bottom to top (TickNumbers of the
    // tick values and the span).
    QStringList TickTexts() const;
    // How every value axis writes its tick numbers: each value rounded to
    // two decimals, or to as many more as it takes for every text to read
    // its value to within 1 % of the span (of the value itself where the
    // span is zero or not finite), so that no number reads a neighbour's
    // value or half a step off (-2.5e-07, not -2e-07).
    static QStringList TickNumbers(const QVector<double>& values, double span);

    // Which of the tick numbers at these heights above the axis start (bottom
    // to top) are drawn: each kept one clears the one below it by the
    // number height; the top one is always kept (NumberMargin::Separated).
    static QVector<int> ShownNumbers(const QVector<double>& heights, int numberHeight);
    // The height one tick number takes with the gap to the next.
    static int NumberHeight(const QFontMetrics& metrics);
    // Width of the widest tick number in this font.
    int TickTextWidth(const QFontMetrics& metrics) const;
    // Room the axis needs left of its line for the tick marks, the numbers
    // and the rotated name beside them; 0 when the axis is not visible.
    int RequiredPadding(const QFontMetrics& metrics) const;

    // The plot's rectangle, in the coordinates the axis is painted in: no
    // number or name is drawn past its left edge, top or bottom (a number
    // that would be is left out). A null rectangle, the default, bounds
    // nothing.
    void SetNumberBounds(const QRectF& bounds) { m_NumberBounds = bounds; }
    QRectF GetNumberBounds() const { return m_NumberBounds; }
    // The margin left of the axis line that a plot with its own margin least
    // and at most most to give needs for these tick numbers (and the name,
    // where it fits), by the rule of NumberMargin and within the number
    // bounds; least when the axis is not visible. The axis's vertical points
    // must be set.
    int FitMargin(const QFontMetrics& metrics, int least, int most) const;
    // The numbers the axis prints with its line at x (their indices into
    // TickTexts()), by the same rule.
    NumberLayout PrintedNumbers(const QFontMetrics& metrics, double x) const;

    // The axis with its ticks and the name, rotated, left of the numbers and
    // shortened with an ellipsis to the height of the axis.
    void Paint(QPainter& painter);
    // The line, the tick marks and the numbers. A number that would overlap
    // the one below it is left out (the maximum's number never is), so a
    // low panel shows fewer numbers instead of a smear; so is one that would
    // leave the number bounds.
    void PaintTicks(QPainter& painter, int xOffset);

private:
    double Span() const;
    // The base line of each tick number; not finite where the tick's pixel
    // is not.
    QVector<double> NumberBaselines() const;
    // value rounded to decimals places, with four more significant digits.
    static QString TickText(double value, int decimals);

    bool m_Visible = true;
    int m_LabelOffset = 0;
    QColor m_PenColor = Qt::black;
    QString m_Label;
    int m_AttributeID;
    QPointF m_StartPoint;
    QPointF m_EndPoint;
    QRectF m_NumberBounds;
    double m_Maximum = 0.0;
    double m_Minimum = 0.0;
};

#endif // VERTICALAXIS_H
