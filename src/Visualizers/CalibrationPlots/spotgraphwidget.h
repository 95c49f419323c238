#ifndef SPOTGRAPHWIDGET_H
#define SPOTGRAPHWIDGET_H

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QWidget>

class HeadAngleCollection;
class HeadYawCollection;
class QFontMetrics;
class QPainter;
struct NumberLayout;

// An axis of the calibration scatter: a line from the start point (the
// minimum end) to the end point, five steps of ticks numbered as every value
// axis numbers them (VerticalAxis::TickNumbers), and a title. Horizontal or
// vertical.
class SpotAxis
{
public:
    explicit SpotAxis(bool vertical);

    void SetStartPoint(const QPointF& point) { m_StartPoint = point; }
    void SetEndPoint(const QPointF& point) { m_EndPoint = point; }
    QPointF GetStartPoint() const { return m_StartPoint; }
    QPointF GetEndPoint() const { return m_EndPoint; }
    void SetMaximum(double maximum) { m_Maximum = maximum; }
    void SetMinimum(double minimum) { m_Minimum = minimum; }
    double GetMaximum() const { return m_Maximum; }
    double GetMinimum() const { return m_Minimum; }
    void SetLabel(const QString& label) { m_Label = label; }
    QString GetLabel() const { return m_Label; }
    // Pixel offset of a value from the start point along the axis (added to
    // start x, subtracted from start y); a zero span counts as 1.
    double ValueToPixel(double value) const;
    // The tick values: min + k * (max - min) / 5 for k = 0 .. 5, or the
    // minimum alone when the span is zero or not finite.
    QVector<double> TickValues() const;
    // The widget's rectangle: a vertical axis prints no number or title
    // past its left edge, top or bottom (NumberMargin). Unbounded when null.
    void SetNumberBounds(const QRectF& bounds) { m_NumberBounds = bounds; }
    // For a vertical axis: the room left of its line its numbers and title
    // take, at least least and at most most.
    int FitMargin(const QFontMetrics& metrics, int least, int most) const;
    void Paint(QPainter& painter) const;

private:
    // A vertical axis's numbers and title with the line at its start point.
    NumberLayout VerticalNumbers(const QFontMetrics& metrics, int least, int most) const;
    QVector<double> VerticalBaselines() const;

    bool m_Vertical;
    QString m_Label;
    QPointF m_StartPoint;
    QPointF m_EndPoint;
    QRectF m_NumberBounds;
    double m_Maximum = 0.0;
    double m_Minimum = 0.0;
};

using SpotHorizontalAxis = SpotAxis;
using SpotVerticalAxis = SpotAxis;

// The calibration scatter: every sample as a point of mean angle (x) against
// the angle it represents (y), and the fitted line y = slope * x + intercept.
// Paints nothing while it has no collection.
class SpotGraphWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SpotGraphWidget(QWidget* parent = nullptr);
    ~SpotGraphWidget() override;

    void SetAxisLabels(const QString& xLabel, const QString& yLabel);
    void SetHeadAngleCollection(HeadAngleCollection* samples);
    // Head-yaw samples are placed at their adjusted mean, the x of the
    // regression the line comes from.
    void SetHeadYawCollection(HeadYawCollection* samples);
    // slope and intercept both -1: no line.
    void SetCurrentPoint(double slope, double intercept);

    SpotAxis* GetHorizontalAxis() const { return m_HorizontalAxis; }
    SpotAxis* GetVerticalAxis() const { return m_VerticalAxis; }
    bool HasLine() const { return !(m_Slope == -1.0 && m_Intercept == -1.0); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutAxes();
    void ComputeRanges();
    QPointF Map(double x, double y) const;

    SpotAxis* m_VerticalAxis;
    SpotAxis* m_HorizontalAxis;
    HeadAngleCollection* m_HeadAngles = nullptr;
    HeadYawCollection* m_HeadYaws = nullptr;
    double m_Slope = -1.0;
    double m_Intercept = -1.0;
};

#endif // SPOTGRAPHWIDGET_H
