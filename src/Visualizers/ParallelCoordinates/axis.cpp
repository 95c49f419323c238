/*
 * Maps the values of one column to points on a drawn axis and pixels back to values, and paints
 * the axis with its name, scale numbers and brushed ranges. The base class holds the rectangle,
 * the value range and the brushed ranges, and does the linear mapping; the kinds differ in where
 * lines enter and leave: on one vertical line, on a circle, or at the two sides of a box with a
 * graph in it. Painting goes either through PaintGL with PaintGLText on top, or through Paint with
 * a QPainter alone. Positions derive from the rectangle, so SetRect comes before painting or
 * mapping.
 */
#include "axis.h"

#include "Visualizers/TimeIntensityGraph/collectionamplitudeline.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QOpenGLFunctions_2_0>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Text positions of the painter modes are truncated to whole pixels.
QPointF AxisTextAt(double x, double y)
{
    return QPointF(std::trunc(x), std::trunc(y));
}

// An axis name over the GL picture, on the base lines above and below the
// axis (Axis::NameBaselines), centred on `centreX` and kept whole inside the
// view (the last axis stands close to its right edge).
void DrawNameOutside(QPainter& painter, const QString& name, double centreX, const QPair<double, double>& baselines)
{
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(name);
    // Without a device the width is chosen so that the right-hand limit never moves the name.
    const double viewWidth = painter.device() ? double(painter.device()->width()) : centreX + width;
    const double left = Axis::CentredLeft(centreX, width, viewWidth);
    painter.drawText(QPointF(left, baselines.first), name);
    painter.drawText(QPointF(left, baselines.second), name);
}

// The numbers at the ends of an axis's scale, in the rectangles
// Axis::NumberRects gives (right of the axis, moved left as far as they must
// to stay whole inside the view, on the axis's number row). The ends stand
// where the lines of the rows at those ends run (black where many meet), so
// each number is written on a white ground.
void DrawNumbers(QPainter& painter, const Axis& axis)
{
    const QFontMetricsF metrics(painter.font());
    // Without a device a huge width keeps the right-hand limit from moving a number.
    const double viewWidth =
        painter.device() ? double(painter.device()->width()) : std::numeric_limits<double>::max() / 4.0;
    const QPair<QString, QString> texts = axis.GetScaleTexts();
    const QVector<QRectF> rects = axis.NumberRects(metrics, viewWidth);
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF& at = rects[i];
        painter.fillRect(at.adjusted(-1.0, 0.0, 1.0, 0.0), Qt::white);
        // The rectangles come in pairs, low end then high end, so even indexes take the low text.
        // This has to match the order NumberRects appends them in.
        painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), i % 2 == 0 ? texts.first : texts.second);
    }
}

// A brushed range's number at its text position, moved as far as it must to
// stay whole inside the view (on the last axis it would run past the edge).
void DrawNumberInside(QPainter& painter, const QString& text, const QPointF& at)
{
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(text);
    QPointF inside = at;
    if (painter.device()) {
        const double viewWidth = double(painter.device()->width());
        const double viewHeight = double(painter.device()->height());
        // The right limit is applied before the left one, so a text wider than the view starts at
        // 0. In a view 800 wide, a text of 40 meant for 790 starts at 760. The y limits allow for
        // the ascent above the base line and the descent below it.
        inside.setX(std::trunc(std::max(0.0, std::min(at.x(), viewWidth - width))));
        inside.setY(std::trunc(std::max(metrics.ascent(), std::min(at.y(), viewHeight - metrics.descent()))));
    }
    painter.drawText(inside, text);
}

} // namespace

Axis::Axis(int attributeID)
    : m_AttributeID(attributeID)
{
}

Axis::~Axis()
{
    // The axis owns the ranges it has accepted.
    qDeleteAll(m_Ranges);
}

void Axis::SetRect(const QRectF& rect)
{
    m_Rect = rect;
}

QString Axis::TypeName(int type)
{
    switch (type) {
    case Line: return QStringLiteral("Linear Axis");
    case Polar: return QStringLiteral("Polar Axis");
    case LineGraph: return QStringLiteral("Line Graph Axis");
    default: return QString();
    }
}

// A range holds its low end in x and its high end in y. Ranges that only touch are both kept, such
// as 1 to 4 beside 4 to 8, while 2 to 5 beside 4 to 8 is refused. An accepted range belongs to the
// axis from then on; a refused one stays with the caller, who must keep or delete it.
bool Axis::AddRange(QPointF* r)
{
    for (const QPointF* e : qAsConst(m_Ranges)) {
        if ((r->x() < e->x() && r->y() > e->x()) || (e->x() < r->y() && r->y() < e->y())
            || (e->x() < r->x() && r->x() < e->y()) || (e->x() < r->x() && r->y() < e->y()))
            return false;
    }
    m_Ranges.append(r);
    return true;
}

void Axis::ClearRanges()
{
    qDeleteAll(m_Ranges);
    m_Ranges.clear();
}

// Hands the ranges over without deleting them, so the caller owns them now. PCoordsBrush relies on
// this to put them back when the user cancels.
QList<QPointF*> Axis::TakeRanges()
{
    QList<QPointF*> ranges = m_Ranges;
    m_Ranges.clear();
    return ranges;
}

double Axis::Span() const
{
    const double span = m_Maximum - m_Minimum;
    // A column whose values are all equal would otherwise cause a division by zero in the
    // mappings; with 1 its value lands at the bottom end.
    return span == 0.0 ? 1.0 : span;
}

// The minimum lies at the bottom edge (y + h) and the maximum at the top, as y grows downwards.
// With a rectangle from 100 to 300 and values from 0 to 10, 2.5 gives 300 - 2.5 * 200 / 10 = 250.
// Values outside the range are not held back and land beyond the rectangle.
double Axis::ValueHeight(double value) const
{
    const double y = m_Rect.y();
    const double h = m_Rect.height();
    return (y + h) - (value - m_Minimum) * h / Span();
}

float Axis::AxisX() const
{
    const float x = float(m_Rect.x());
    const float w = float(m_Rect.width());
    // Alignment 0 puts the axis on the left edge of its rectangle, 2 on the right edge, and other
    // values in the middle.
    switch (m_Alignment) {
    case 0: return x;
    case 2: return x + w;
    default: return x + w / 2.0f;
    }
}

QString Axis::Number(double value)
{
    // Six significant digits, with an exponent where the number is too long: 1234567 reads
    // 1.23457e+06.
    return QString::number(value, 'g', 6);
}

QString Axis::Rounded(double value)
{
    // Rounds to two decimals first, but the six significant digits of Number still apply: 3.14159
    // reads 3.14, and 12345.678 reads 12345.7.
    return Number(std::floor(value * 100.0 + 0.5) / 100.0);
}

double Axis::CentredLeft(double centreX, double textWidth, double viewWidth)
{
    // The right limit comes first and 0 last, so a text wider than the view keeps its beginning.
    // Centred on 780 in a view 800 wide, a text of 60 starts at 740 instead of 750.
    return std::max(0.0, std::min(centreX - textWidth / 2.0, viewWidth - textWidth));
}

// The height of one text line and 2 pixels of space. Name rows and number rows both use it.
double Axis::NameRowStep(const QFontMetricsF& metrics)
{
    return metrics.ascent() + metrics.descent() + 2.0;
}

// Gives the base line of the upper name first, then that of the lower one; each further row moves
// both outwards by one step. With ascent 10, descent 3 and a rectangle from 100 to 300, row 1
// gives 70 and 327.
QPair<double, double> Axis::NameBaselines(const QFontMetricsF& metrics, bool overGL, int row) const
{
    Q_UNUSED(overGL);
    // Over the GL picture: above the top end (a line above the number
    // written there) and below the bottom end, clear of the lines between.
    const double top = std::min(m_Rect.y(), m_Rect.y() + m_Rect.height());
    const double bottom = std::max(m_Rect.y(), m_Rect.y() + m_Rect.height());
    const double out = row * NameRowStep(metrics);
    return {top - metrics.ascent() - metrics.descent() - 2.0 - out, bottom + metrics.ascent() + 2.0 + out};
}

// Starts from the usual short texts and replaces them only if the two ends read alike or one is
// too far from its value. For 1013.2501 and 1013.2509 the tolerance is 0.000008, so the loop runs
// up to 8 digits, where both read exactly.
QPair<QString, QString> Axis::ScaleTexts(double minimum, double maximum, bool rounded)
{
    QString low = rounded ? Rounded(minimum) : Number(minimum);
    QString high = rounded ? Rounded(maximum) : Number(maximum);
    // Two decimals of a barometer's 1013.2501 .. 1013.2509 read 1013.25 at
    // both ends; an end may read no further from its value than 1 % of
    // the span, as the value axes' tick numbers do.
    if (minimum == maximum)
        return {low, high};
    const double tolerance = std::fabs(maximum - minimum) / 100.0;
    const auto reads = [tolerance](const QString& text, double value) {
        // An infinite or NaN end passes as it is, since more digits would not bring its text any
        // closer.
        return !std::isfinite(value) || std::fabs(text.toDouble() - value) <= tolerance;
    };
    const auto fine = [&] { return low != high && reads(low, minimum) && reads(high, maximum); };
    // Seventeen significant digits write any double as it is.
    for (int digits = 1; !fine() && digits <= 17; ++digits) {
        // Both ends are written anew with the same number of digits, starting from one, so the
        // shortest pair that passes is taken.
        low = QString::number(minimum, 'g', digits);
        high = QString::number(maximum, 'g', digits);
    }
    return {low, high};
}

// Only the linear kind tries two decimals first; other kinds start from six significant digits. A
// column without values says so at both ends instead of showing a range.
QPair<QString, QString> Axis::GetScaleTexts() const
{
    if (!m_HasValues)
        return {NoValuesText(), NoValuesText()};
    return ScaleTexts(m_Minimum, m_Maximum, GetType() == Line);
}

QString Axis::NoValuesText()
{
    return QCoreApplication::translate("Axis", "no values");
}

// Gives the low number's base line first, then the high one's. Higher number rows move both
// inwards, towards each other: with a step of 15 and a rectangle from 100 to 300, row 1 gives
// 284.5 and 115.
QPair<double, double> Axis::NumberBaselines(const QFontMetricsF& metrics) const
{
    const double top = std::min(m_Rect.y(), m_Rect.y() + m_Rect.height());
    const double bottom = std::max(m_Rect.y(), m_Rect.y() + m_Rect.height());
    const double in = m_NumberRow * NameRowStep(metrics);
    return {bottom - 0.5 - in, top + in};
}

// Two rectangles for each anchor, low end then high end; DrawNumbers picks its texts by this
// order. The anchor is the wanted left edge, kept unless the text would leave the view. The
// metrics must be those of the font the numbers are painted in, or the rectangles do not fit the
// texts.
QVector<QRectF> Axis::NumberRects(const QFontMetricsF& metrics, double viewWidth) const
{
    QVector<QRectF> rects;
    const QPair<QString, QString> texts = GetScaleTexts();
    const QPair<double, double> baselines = NumberBaselines(metrics);
    for (double anchor : NumberAnchors()) {
        for (const auto& number :
             {qMakePair(texts.first, baselines.first), qMakePair(texts.second, baselines.second)}) {
            const double width = metrics.horizontalAdvance(number.first);
            const double left = std::max(0.0, std::min(anchor, viewWidth - width));
            rects.append(QRectF(left, number.second - metrics.ascent(), width, metrics.ascent() + metrics.descent()));
        }
    }
    return rects;
}

// The inverse of ValueHeight: with a rectangle from 100 to 300 and values from 0 to 10, pixel 250
// gives 2.5 again.
double Axis::LinearPixelToValue(const QPointF& p) const
{
    const double y = m_Rect.y();
    const double h = m_Rect.height();
    const double v = m_Minimum + (p.y() - (y + h)) * Span() / (-h);
    // A drag past either end yields that end's value. For a column with a single value both limits
    // are the same, so every pixel gives that value although Span is 1.
    return qBound(m_Minimum, v, qMax(m_Minimum, m_Maximum));
}

// Line axis.

QPointF LineAxis::GetEntryPoint(double value) const
{
    return QPointF(double(AxisX()), ValueHeight(value));
}

QPointF LineAxis::GetExitPoint(double value) const
{
    // Lines arrive at and leave a linear axis at the same point, so they join on it without a gap.
    return GetEntryPoint(value);
}

double LineAxis::PixelToValue(const QPointF& point) const
{
    return LinearPixelToValue(point);
}

void LineAxis::PaintGL(QOpenGLFunctions_2_0* gl) const
{
    const float w = float(m_Rect.width());
    const float h = float(m_Rect.height());
    // Both sides are zero only before the axis has been given room; a rectangle without width but
    // with height is still drawn.
    if (w == 0.0f && h == 0.0f)
        return;
    const float x = AxisX();
    const float y = float(m_Rect.y());
    gl->glColor4f(0, 0, 0, 1);
    gl->glLineWidth(2.0f);
    gl->glBegin(GL_LINES);
    gl->glVertex3f(x, y + h, 0);
    gl->glVertex3f(x, y, 0);
    gl->glEnd();
    // The line width is GL state that outlives this call, so it goes back to 1 for whatever is
    // drawn next.
    gl->glLineWidth(1.0f);
}

void LineAxis::PaintGLText(QPainter& painter) const
{
    const double w = m_Rect.width();
    const double h = m_Rect.height();
    if (w == 0.0 && h == 0.0)
        return;
    const double x = double(AxisX());
    painter.setPen(Qt::black);
    DrawNameOutside(painter, GetShownName(), x, NameBaselines(QFontMetricsF(painter.font()), true, m_NameRow));
    DrawNumbers(painter, *this);
}

void LineAxis::Paint(QPainter& painter)
{
    const double x = double(AxisX());
    const double y = m_Rect.y();
    const double h = m_Rect.height();
    painter.drawLine(QPoint(int(x), int(y)), QPoint(int(x), int(y + h)));
    const QPair<double, double> baselines = NameBaselines(QFontMetricsF(painter.font()), false, m_NameRow);
    painter.drawText(AxisTextAt(x - 7, baselines.second), GetShownName());
    painter.drawText(AxisTextAt(x - 7, baselines.first), GetShownName());
    const QPair<QString, QString> scale = GetScaleTexts();
    // Higher number rows move the low number up and the high number down, as NumberBaselines does
    // for the GL picture.
    const double in = m_NumberRow * NameRowStep(QFontMetricsF(painter.font()));
    painter.drawText(AxisTextAt(x + 0.2, y + h + 8 - in), scale.first);
    painter.drawText(AxisTextAt(x + 0.2, y + 3 + in), scale.second);
}

QPair<double, double> LineAxis::NameBaselines(const QFontMetricsF& metrics, bool overGL, int row) const
{
    if (overGL)
        return Axis::NameBaselines(metrics, overGL, row);
    const double out = row * NameRowStep(metrics);
    // These are the base lines Paint writes at: 12 pixels above the axis and 15 below it for row
    // 0, further out for later rows.
    return {m_Rect.y() - 12 - out, m_Rect.y() + m_Rect.height() + 15 + out};
}

bool LineAxis::NameLeft(double textWidth, bool overGL, double viewWidth, double* left) const
{
    // Must give the same left edge as the painting code: centred and kept inside the view over GL,
    // 7 pixels left of the axis in Paint.
    const double x = double(AxisX());
    *left = overGL ? CentredLeft(x, textWidth, viewWidth) : std::trunc(x - 7);
    return true;
}

void LineAxis::PaintRanges(QPainter& painter) const
{
    for (const QPointF* range : m_Ranges) {
        painter.setOpacity(0.5);
        const QPointF p1 = GetEntryPoint(range->x());
        const QPointF p2 = GetExitPoint(range->y());
        // The band reaches 10 pixels to each side of the axis, as entry and exit share one x.
        painter.fillRect(QRectF(p1.x() - 10, p1.y(), p2.x() - p1.x() + 20, p2.y() - p1.y()), Qt::lightGray);
        painter.setPen(Qt::lightGray);
        const double mid = (p1.x() + p2.x()) / 2;
        DrawNumberInside(painter, Number(range->y()), AxisTextAt(mid, p2.y()));
        DrawNumberInside(painter, Number(range->x()), AxisTextAt(mid, p1.y()));
    }
}

// Polar axis.

QPointF PolarAxis::Centre() const
{
    const float x = float(m_Rect.x());
    const float w = float(m_Rect.width());
    const float y = float(m_Rect.y());
    const float h = float(m_Rect.height());
    // Whole pixels, so the painted circle and the points of the lines on it share one centre.
    return QPointF(std::trunc(((x + w) + x) / 2.0f), std::trunc(y + h / 2.0f));
}

float PolarAxis::Radius() const
{
    // Half of the shorter side, so the circle fits into the rectangle whichever way it is
    // stretched.
    return qMin(float(m_Rect.width()) / 2.0f, float(m_Rect.height()) / 2.0f);
}

QPointF PolarAxis::GetEntryPoint(double value) const
{
    const double degrees = (value - m_Minimum) * 365.0 / Span();
    const double a = degrees * 0.017453277;
    const QPointF c = Centre();
    const double r = double(Radius());
    // The minimum lies at angle 0, right of the centre; larger values go clockwise, as y grows
    // downwards.
    return QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
}

QPointF PolarAxis::GetExitPoint(double value) const
{
    return GetEntryPoint(value);
}

void PolarAxis::PaintGL(QOpenGLFunctions_2_0* gl) const
{
    const QPointF c = Centre();
    const float r = Radius();
    gl->glBegin(GL_LINE_LOOP);
    for (int degree = 0; degree <= 360; ++degree) {
        // One corner per degree, turned into radians: 180 gives about 3.14159.
        const float a = float(degree) * 0.017453277f;
        gl->glVertex3f(float(c.x()) + r * std::cos(a), float(c.y()) + r * std::sin(a), 0);
    }
    gl->glEnd();
}

void PolarAxis::PaintGLText(QPainter& painter) const
{
    // Only the name is written; a circle has no two ends to put scale numbers at.
    painter.setPen(Qt::black);
    DrawNameOutside(painter, GetShownName(), m_Rect.x() + m_Rect.width() / 2,
                    NameBaselines(QFontMetricsF(painter.font()), true, m_NameRow));
}

bool PolarAxis::NameLeft(double textWidth, bool overGL, double viewWidth, double* left) const
{
    // A painter draws the circle alone.
    if (!overGL)
        return false;
    *left = CentredLeft(m_Rect.x() + m_Rect.width() / 2, textWidth, viewWidth);
    return true;
}

void PolarAxis::Paint(QPainter& painter)
{
    const int r = int(Radius());
    painter.drawEllipse(Centre(), r, r);
}

// Line-graph axis.

LineGraphAxis::LineGraphAxis(int attributeID)
    : Axis(attributeID)
    , m_Graph(new CollectionAmplitudeLine(attributeID))
{
}

LineGraphAxis::~LineGraphAxis() = default;

// The graph keeps its own size in whole pixels, so it has to follow each new rectangle; a width of
// 199.7 becomes 199.
void LineGraphAxis::SetRect(const QRectF& rect)
{
    Axis::SetRect(rect);
    m_Graph->SetWidth(int(rect.width()));
    m_Graph->SetHeight(int(rect.height()));
}

QPointF LineGraphAxis::GetEntryPoint(double value) const
{
    // Lines come in at the left edge and go out at the right edge at the same height, leaving the
    // box between them to the graph.
    return QPointF(m_Rect.x(), ValueHeight(value));
}

QPointF LineGraphAxis::GetExitPoint(double value) const
{
    return QPointF(m_Rect.x() + m_Rect.width(), ValueHeight(value));
}

double LineGraphAxis::PixelToValue(const QPointF& point) const
{
    return LinearPixelToValue(point);
}

void LineGraphAxis::PaintGL(QOpenGLFunctions_2_0* gl) const
{
    const float x = float(m_Rect.x());
    const float y = float(m_Rect.y());
    const float w = float(m_Rect.width());
    const float h = float(m_Rect.height());
    gl->glColor4f(0, 0, 0, 1);
    gl->glLineWidth(2.0f);
    gl->glBegin(GL_LINES);
    // Each row is one segment as x, y, x, y: left, right, bottom and top edge.
    const float edges[4][4] = {{x, y + h, x, y}, {x + w, y + h, x + w, y}, {x, y + h, x + w, y + h}, {x, y, x + w, y}};
    for (const auto& e : edges) {
        gl->glVertex3f(e[0], e[1], 0);
        gl->glVertex3f(e[2], e[3], 0);
    }
    gl->glEnd();
    gl->glLineWidth(1.0f);
}

void LineGraphAxis::PaintGLText(QPainter& painter) const
{
    const double x = m_Rect.x();
    const double w = m_Rect.width();
    painter.setPen(Qt::black);
    DrawNameOutside(painter, GetShownName(), x + w / 2, NameBaselines(QFontMetricsF(painter.font()), true, m_NameRow));
    DrawNumbers(painter, *this);
}

void LineGraphAxis::Paint(QPainter& painter)
{
    const double x = m_Rect.x();
    const double y = m_Rect.y();
    const double w = m_Rect.width();
    const double h = m_Rect.height();
    painter.drawRect(m_Rect);
    const QPair<double, double> baselines = NameBaselines(QFontMetricsF(painter.font()), false, m_NameRow);
    painter.drawText(AxisTextAt(x + w / 2, baselines.second), GetShownName());
    painter.drawText(AxisTextAt(x + w / 2, baselines.first), GetShownName());
    const QPair<QString, QString> scale = GetScaleTexts();
    const double in = m_NumberRow * NameRowStep(QFontMetricsF(painter.font()));
    // The scale stands at both edges of the box, as lines meet it on either side.
    painter.drawText(AxisTextAt(x + 0.2, y + h - 0.5 - in), scale.first);
    painter.drawText(AxisTextAt(x + w + 0.2, y + h - 0.5 - in), scale.first);
    painter.drawText(AxisTextAt(x + 0.2, y + in), scale.second);
    painter.drawText(AxisTextAt(x + w + 0.2, y + in), scale.second);
    painter.save();
    // The graph is painted with its origin at the bottom left corner of the box. Without the save
    // and restore around it, everything painted afterwards would be shifted too.
    painter.translate(x, y + h);
    m_Graph->Paint(painter);
    painter.restore();
}

QPair<double, double> LineGraphAxis::NameBaselines(const QFontMetricsF& metrics, bool overGL, int row) const
{
    if (overGL)
        return Axis::NameBaselines(metrics, overGL, row);
    const double out = row * NameRowStep(metrics);
    // Outside the GL picture the names of row 0 stand directly on the top and bottom edges of the
    // box.
    return {m_Rect.y() - out, m_Rect.y() + m_Rect.height() + out};
}

bool LineGraphAxis::NameLeft(double textWidth, bool overGL, double viewWidth, double* left) const
{
    const double centre = m_Rect.x() + m_Rect.width() / 2;
    *left = overGL ? CentredLeft(centre, textWidth, viewWidth) : std::trunc(centre);
    return true;
}

void LineGraphAxis::PaintRanges(QPainter& painter) const
{
    for (const QPointF* range : m_Ranges) {
        painter.setOpacity(0.5);
        const QPointF p1 = GetEntryPoint(range->x());
        const QPointF p2 = GetExitPoint(range->y());
        // The band covers the full width of the box, from entry to exit edge, in whole pixels;
        // unlike on a linear axis, no numbers are written.
        painter.fillRect(QRect(int(p1.x()), int(p1.y()), int(p2.x() - p1.x()), int(p2.y() - p1.y())), Qt::lightGray);
    }
}

// This setter and the two below only pass their argument on to the graph, which paints from it.
void LineGraphAxis::SetDataSet(DataSet* data)
{
    m_Graph->SetDataSet(data);
}

void LineGraphAxis::SetCutCollection(CutCollection* cuts)
{
    m_Graph->SetCutCollection(cuts);
}

void LineGraphAxis::SetSegmentState(int state)
{
    m_Graph->SetSegmentState(state);
}
