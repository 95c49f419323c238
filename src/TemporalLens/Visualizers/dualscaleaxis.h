#ifndef DUALSCALEAXIS_H
#define DUALSCALEAXIS_H

#include <QPointF>
#include <QString>

class QPainter;

// The two axes of the "Pixel - Data Mapping" chart. Each spans a number of
// units (data positions along the bottom, pixel positions up the side) and
// maps a value to its distance from the start point, in single precision; an
// axis of 0 units divides by 1, so a chart of an empty view stays finite.
class DualScaleAxis
{
public:
    DualScaleAxis() = default;
    virtual ~DualScaleAxis() = default;

    // Distance of the value from the start point, along the axis.
    virtual float Map(float value) const = 0;
    // The whole value at a distance from the start point (0 on an axis
    // without length).
    virtual int Unmap(float offset) const = 0;
    virtual void Paint(QPainter& painter) const = 0;

    void SetStartPoint(const QPointF& point) { m_StartPoint = point; }
    void SetEndPoint(const QPointF& point) { m_EndPoint = point; }
    QPointF GetStartPoint() const { return m_StartPoint; }
    QPointF GetEndPoint() const { return m_EndPoint; }
    void SetLabel(const QString& label) { m_Label = label; }
    QString GetLabel() const { return m_Label; }
    void SetItemCount(int count) { m_ItemCount = count; }
    int GetItemCount() const { return m_ItemCount; }

protected:
    float Divisor() const { return m_ItemCount != 0 ? float(m_ItemCount) : 1.0f; }
    static int Unmapped(float offset, float length, float count);

    QPointF m_StartPoint;
    QPointF m_EndPoint;
    QString m_Label;
    int m_ItemCount = 0;
};

// Data positions, left to right: "u0" at its start, "u1" at its end and the
// label centred below.
class DualScaleHorizontalAxis : public DualScaleAxis
{
public:
    float Map(float value) const override;
    int Unmap(float offset) const override;
    void Paint(QPainter& painter) const override;
};

// Pixel positions, bottom to top: "0%" at its start, "100%" at its end and
// the label half way, all reading upwards left of the line.
class DualScaleVerticalAxis : public DualScaleAxis
{
public:
    float Map(float value) const override;
    int Unmap(float offset) const override;
    void Paint(QPainter& painter) const override;
};

#endif // DUALSCALEAXIS_H
