#ifndef PATHAXISBASE_H
#define PATHAXISBASE_H

#include <QPointF>
#include <QString>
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
    void SetMaximum(float maximum) { m_Maximum = maximum; }
    void SetMinimum(float minimum) { m_Minimum = minimum; }
    float GetMaximum() const { return m_Maximum; }
    float GetMinimum() const { return m_Minimum; }
    void SetLabel(const QString& label) { m_Label = label; }
    QString GetLabel() const { return m_Label; }
    void SetExtraValue(float value) { m_ExtraValue = value; }

    // minimum + k * (maximum - minimum) / 5 for k = 0..5, the last exactly
    // the maximum; one tick at the minimum when the span is zero or not
    // finite; none when the maximum lies below the minimum.
    QVector<float> TickValues() const;
    // The number printed at a tick: rounded to two decimals.
    static QString TickText(float value);

protected:
    float Span() const;

    QString m_Label;
    QPointF m_StartPoint;
    QPointF m_EndPoint;
    float m_Maximum = 0.0f;
    float m_Minimum = 0.0f;
    float m_ExtraValue = 0.0f;
};

#endif // PATHAXISBASE_H
