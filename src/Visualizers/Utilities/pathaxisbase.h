#ifndef PATHAXISBASE_H
#define PATHAXISBASE_H

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

// What the two path axes share: end points, value range, title and the
// values that get a numbered tick.
class PathAxisBase
{
public:
    void SetStartPoint(const QPointF& point) { m_StartPoint = point; }
    void SetEndPoint(const QPointF& point) { m_EndPoint = point; }
    QPointF GetStartPoint() const { return m_StartPoint; }
    QPointF GetEndPoint() const { return m_EndPoint; }
    // The range in double precision, as a track holds its latitudes and
    // longitudes (a few metres are 1e-5 degrees).
    void SetMaximum(double maximum) { m_Maximum = maximum; }
    void SetMinimum(double minimum) { m_Minimum = minimum; }
    double GetMaximum() const { return m_Maximum; }
    double GetMinimum() const { return m_Minimum; }
    void SetLabel(const QString& label) { m_Label = label; }
    QString GetLabel() const { return m_Label; }
    void SetExtraValue(float value) { m_ExtraValue = value; }

    // minimum + k * (maximum - minimum) / 5 for k = 0..5, the last exactly
    // the maximum; one tick at the minimum when the span is zero or not
    // finite; none when the maximum lies below the minimum.
    QVector<double> TickValues() const;
    // The numbers printed at the ticks, as every value axis writes them
    // (VerticalAxis::TickNumbers): each reads its value to within 1 % of
    // the span.
    QStringList TickTexts() const;

protected:
    double Span() const;

    QString m_Label;
    QPointF m_StartPoint;
    QPointF m_EndPoint;
    double m_Maximum = 0.0;
    double m_Minimum = 0.0;
    float m_ExtraValue = 0.0f;
};

#endif // PATHAXISBASE_H
