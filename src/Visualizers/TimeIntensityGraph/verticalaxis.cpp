/*
 * Turns a value range into up to six ticks, their printed numbers and the margin these need, and
 * paints the result. TickValues feeds both TickTexts and NumberBaselines, whose lists share one
 * index per tick. NumberMargin::Fit takes both lists with a NumberRoom, for measuring
 * (RequiredPadding, FitMargin) as well as for painting (PrintedNumbers), so the two follow one
 * rule. Nothing is cached: each call works from the current range and end points, which therefore
 * have to be set first.
 */
#include "verticalaxis.h"

#include "numbermargin.h"
#include "timeaxis.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

VerticalAxis::VerticalAxis(int attributeID)
    : m_AttributeID(attributeID)
{
}

double VerticalAxis::Span() const
{
    const double span = m_Maximum - m_Minimum;
    // A flat range counts as 1 wide, so ValueToPixel can divide by it and puts the minimum at
    // height 0.
    return span == 0.0 ? 1.0 : span;
}

double VerticalAxis::ValueToPixel(double value) const
{
    const double height = m_StartPoint.y() - m_EndPoint.y();
    // With start y 200, end y 100 and a range of 0 to 50, the value 25 gives 100 * 25 / 50 = 50,
    // which callers draw at y 150.
    return height * (value - m_Minimum) / Span();
}

double VerticalAxis::PixelToValue(double y) const
{
    const double height = m_StartPoint.y() - m_EndPoint.y();
    // An axis without height would divide by zero below, so every pixel reads as the minimum.
    if (height == 0.0)
        return m_Minimum;
    return Span() * (m_StartPoint.y() - y) / height + m_Minimum;
}

QVector<double> VerticalAxis::TickValues() const
{
    QVector<double> ticks;
    if (m_Maximum < m_Minimum)
        return ticks;
    // A NaN maximum passes the comparison above, since comparisons with NaN are false; it makes
    // the span NaN and ends at the single tick below.
    if (!std::isfinite(m_Minimum))
        return ticks;
    const double span = m_Maximum - m_Minimum;
    // Each tick is computed from the minimum, never by adding steps: a step
    // below half an ulp of the value would never reach the maximum.
    if (span == 0.0 || !std::isfinite(span)) {
        ticks.append(m_Minimum);
        return ticks;
    }
    for (int k = 0; k < 5; ++k)
        ticks.append(m_Minimum + k * span / 5.0);
    // Appended as it is, because minimum + 5 * span / 5 may round to a neighbouring double. A
    // range of 0 to 10 gives 0, 2, 4, 6, 8, 10.
    ticks.append(m_Maximum);
    return ticks;
}

QString VerticalAxis::TickText(double value)
{
    return TickText(value, 2);
}

QString VerticalAxis::TickText(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Halves go up, for negative values too: at two decimals 0.125 becomes 0.13 and -0.125 becomes
    // -0.12.
    const double rounded = std::floor(value * scale + 0.5) / scale;
    // The scaling can overflow for huge values, and then the value itself is written. The digits
    // are significant ones, so 12345.678 at two decimals prints as 12345.7.
    return QString::number(std::isfinite(rounded) ? rounded : value, 'g', 4 + decimals);
}

QStringList VerticalAxis::TickTexts() const
{
    return TickNumbers(TickValues(), m_Maximum - m_Minimum);
}

QStringList VerticalAxis::TickNumbers(const QVector<double>& values, double span)
{
    const bool spread = std::isfinite(span) && span > 0.0;
    // How far a text may read from its value.
    auto tolerance = [&](double value) { return 0.01 * (spread ? span : std::fabs(value)); };
    QStringList texts;
    // All texts share one number of decimals, raised until each reads close enough. For 0 to 0.01
    // the tolerance is 0.0001: two decimals turn the tick 0.002 into 0, three decimals keep it.
    for (int decimals = 2; decimals <= 17; ++decimals) {
        texts.clear();
        bool close = true;
        for (double value : values) {
            texts.append(TickText(value, decimals));
            // A value that is not finite is left out of the test: its difference would be NaN and
            // no number of decimals could pass.
            if (std::isfinite(value))
                close = close && std::fabs(texts.last().toDouble() - value) <= tolerance(value);
        }
        if (close)
            return texts;
    }
    // Seventeen significant digits are enough to tell any double from its neighbours.
    texts.clear();
    for (double value : values)
        texts.append(QString::number(value, 'g', 17));
    return texts;
}

int VerticalAxis::NumberHeight(const QFontMetrics& metrics)
{
    return NumberMargin::NumberHeight(metrics);
}

int VerticalAxis::TickTextWidth(const QFontMetrics& metrics) const
{
    int widest = 0;
    for (const QString& text : TickTexts())
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

QVector<double> VerticalAxis::NumberBaselines() const
{
    QVector<double> baselines;
    for (double tick : TickValues()) {
        const double y = m_StartPoint.y() - ValueToPixel(tick);
        // The base line lies 3 pixels below the tick, as y grows downwards. A NaN entry holds the
        // place of a tick without a pixel, so later indices still match TickTexts.
        baselines.append(std::isfinite(y) ? double(TimeAxis::SafeTruncate(y + 3.0) + m_LabelOffset)
                                          : std::numeric_limits<double>::quiet_NaN());
    }
    return baselines;
}

// Unlike FitMargin, this takes no account of the number bounds.
int VerticalAxis::RequiredPadding(const QFontMetrics& metrics) const
{
    if (!m_Visible)
        return 0;
    // Room for the name whether or not there is one yet: panels keep their
    // room when a name is set later.
    NumberRoom room;
    room.name = true;
    return NumberMargin::Fit(TickTexts(), NumberBaselines(), metrics, room).margin;
}

int VerticalAxis::FitMargin(const QFontMetrics& metrics, int least, int most) const
{
    if (!m_Visible)
        return least;
    const NumberRoom room = NumberRoom::Within(least, most, m_NumberBounds, !m_Label.isEmpty());
    return NumberMargin::Fit(TickTexts(), NumberBaselines(), metrics, room).margin;
}

NumberLayout VerticalAxis::PrintedNumbers(const QFontMetrics& metrics, double x) const
{
    NumberRoom room;
    if (!m_NumberBounds.isNull()) {
        const double left = std::floor(x - m_NumberBounds.left());
        // The line's place is already settled here, so least and most are both the room that is
        // there: x 60.7 with a left edge at 10 gives 50. A line at or left of the edge gets 0.
        room.least = room.most = left > 0.0 ? TimeAxis::SafeTruncate(left) : 0;
        room.top = m_NumberBounds.top();
        room.bottom = m_NumberBounds.bottom();
    }
    room.name = !m_Label.isEmpty();
    return NumberMargin::Fit(TickTexts(), NumberBaselines(), metrics, room);
}

void VerticalAxis::Paint(QPainter& painter)
{
    if (!m_Visible)
        return;
    // Also sets the pen with which the name is drawn below.
    PaintTicks(painter, 0);
    if (m_Label.isEmpty())
        return;
    const QFontMetrics metrics(painter.font());
    const NumberLayout printed = PrintedNumbers(metrics, m_StartPoint.x());
    if (!printed.name)
        return;
    // Rotated a quarter turn anticlockwise, the text's ascent lies to the
    // left of its base line and its descent to the right: the descent ends
    // a gap short of the widest number.
    const double numbersLeft = m_StartPoint.x() - printed.numbers;
    const int x = TimeAxis::SafeTruncate(numbersLeft - NumberMargin::kNameGap - metrics.descent());
    // An axis whose end lies below its start gets length 0, not a negative width.
    const int length = std::max(0, TimeAxis::SafeTruncate(m_StartPoint.y() - m_EndPoint.y()));
    const QString name = metrics.elidedText(m_Label, Qt::ElideRight, length);
    // The rotated text runs upwards from this point, so it starts half its width below the middle
    // of the axis. For an axis from 200 to 100 and a name 40 wide, y is 170 and the name reaches
    // up to 130.
    const int y =
        TimeAxis::SafeTruncate(metrics.horizontalAdvance(name) / 2.0 + (m_StartPoint.y() + m_EndPoint.y()) / 2.0);
    painter.save();
    painter.translate(x, y);
    painter.rotate(270);
    painter.drawText(0, 0, name);
    painter.restore();
}

QVector<int> VerticalAxis::ShownNumbers(const QVector<double>& heights, int numberHeight)
{
    return NumberMargin::Separated(heights, numberHeight);
}

void VerticalAxis::PaintTicks(QPainter& painter, int xOffset)
{
    painter.setPen(QPen(m_PenColor));
    const double x = xOffset + m_StartPoint.x();
    painter.drawLine(QPointF(x, m_StartPoint.y()), QPointF(xOffset + m_EndPoint.x(), m_EndPoint.y()));
    const QVector<double> ticks = TickValues();
    for (double tick : ticks) {
        const double y = m_StartPoint.y() - ValueToPixel(tick);
        if (std::isfinite(y))
            painter.drawLine(QPointF(x - 5.0, y), QPointF(x, y));
    }
    const QFontMetrics metrics(painter.font());
    const QStringList texts = TickTexts();
    const QVector<double> baselines = NumberBaselines();
    // The bounds move with the axis.
    for (int k : PrintedNumbers(metrics, m_StartPoint.x()).shown) {
        // Right-aligned: whatever its width, each number ends the same distance left of the line.
        const int textX = TimeAxis::SafeTruncate(x - metrics.horizontalAdvance(texts[k]) - NumberMargin::kTickRoom);
        painter.drawText(textX, int(baselines[k]), texts[k]);
    }
}
