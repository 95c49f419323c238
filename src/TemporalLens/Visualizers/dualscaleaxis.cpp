/*
 * Maps values to distances along two chart axes and back, and draws each axis with its captions.
 * Map and Unmap of an axis share the same signed length and the same divisor, so they undo each
 * other up to rounding and the truncation to a whole number. End points, item count and label must
 * be set before mapping or painting, since both read them on each call. Two local helpers draw the
 * captions and restore the painter after use.
 */
#include "dualscaleaxis.h"

#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>
#include <cmath>

namespace {

// A rich-text caption ("u<sub>0</sub>") with its top left corner at the
// point, in the painter's pen colour.
void DualScalePaintCaption(QPainter& painter, const QPointF& origin, const QString& html)
{
    QTextDocument document;
    // A document has a margin by default, which would push the text away from the given corner.
    document.setDocumentMargin(0);
    document.setDefaultFont(painter.font());
    document.setHtml(html);
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout takes its text colour from this palette, not from the painter's pen.
    context.palette.setColor(QPalette::Text, painter.pen().color());
    painter.save();
    // The layout draws from (0, 0), so the painter is moved instead.
    painter.translate(origin);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

// A text reading upwards, centred on y, its baseline at x.
void DualScalePaintUpwards(QPainter& painter, int x, int y, const QString& text)
{
    const int width = painter.fontMetrics().horizontalAdvance(text);
    painter.save();
    // Moving before turning makes (x, y) the pivot. After the turn the text's own x runs up the
    // screen, so starting at -width / 2 centres it: a text 40 wide reaches from y + 20 up to y -
    // 20.
    painter.translate(x, y);
    painter.rotate(270);
    painter.drawText(-width / 2, 0, text);
    painter.restore();
}

} // namespace

int DualScaleAxis::Unmapped(float offset, float length, float count)
{
    // Guards the division and keeps NaN and infinity from the conversion to int.
    if (length == 0.0f || !std::isfinite(offset))
        return 0;
    // An offset of 50 on an axis 200 long with 1000 units gives 250.
    return TimeAxis::SafeTruncate(double(offset * count / length));
}

float DualScaleHorizontalAxis::Map(float value) const
{
    const float length = float(m_EndPoint.x() - m_StartPoint.x());
    // From x = 40 to 240 with 1000 units, the value 250 lies 50 from the start. Values outside the
    // range are not cut off.
    return length * value / Divisor();
}

int DualScaleHorizontalAxis::Unmap(float offset) const
{
    return Unmapped(offset, float(m_EndPoint.x() - m_StartPoint.x()), Divisor());
}

void DualScaleHorizontalAxis::Paint(QPainter& painter) const
{
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(m_StartPoint, m_EndPoint);
    const int width = painter.fontMetrics().horizontalAdvance(m_Label);
    const int x = TimeAxis::SafeTruncate((m_StartPoint.x() + m_EndPoint.x()) / 2.0 - width / 2.0);
    painter.drawText(x, TimeAxis::SafeTruncate(m_StartPoint.y() + 13.0), m_Label);
    // The captions hang on the end points themselves, their top left corner 6 pixels left of and 5
    // above each.
    DualScalePaintCaption(painter, m_StartPoint - QPointF(6, 5), QStringLiteral("u<sub>0</sub>"));
    DualScalePaintCaption(painter, m_EndPoint - QPointF(6, 5), QStringLiteral("u<sub>1</sub>"));
    painter.restore();
}

float DualScaleVerticalAxis::Map(float value) const
{
    // Start minus end, because the start is at the bottom, where y is larger; this keeps distances
    // up the axis positive. From y = 220 to 20 with 100 units, 25 maps to 50.
    const float length = float(m_StartPoint.y() - m_EndPoint.y());
    return length * value / Divisor();
}

int DualScaleVerticalAxis::Unmap(float offset) const
{
    return Unmapped(offset, float(m_StartPoint.y() - m_EndPoint.y()), Divisor());
}

void DualScaleVerticalAxis::Paint(QPainter& painter) const
{
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(m_StartPoint, m_EndPoint);
    const int x = TimeAxis::SafeTruncate(m_StartPoint.x() - 5.0);
    DualScalePaintUpwards(painter, x, TimeAxis::SafeTruncate((m_StartPoint.y() + m_EndPoint.y()) / 2.0), m_Label);
    // Centred on the end point, so half of the text reaches above the axis and needs room there;
    // "0%" likewise reaches below the start.
    DualScalePaintUpwards(painter, x, TimeAxis::SafeTruncate(m_EndPoint.y()), QStringLiteral("100%"));
    DualScalePaintUpwards(painter, x, TimeAxis::SafeTruncate(m_StartPoint.y()), QStringLiteral("0%"));
    painter.restore();
}
