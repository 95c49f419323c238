#ifndef LINEFIXTURE_H
#define LINEFIXTURE_H

// What the tests of lines through lens axes share: a value axis, a line set
// up on it, and the polyline through every row it is held against.
#include "DataHandler/dataset.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace LineFixture {

// Values -5 to 5 from y 210 up to y 10, at x 40.
inline void PlaceValueAxis(VerticalAxis& vertical)
{
    vertical.SetStartPoint(QPointF(40, 210));
    vertical.SetEndPoint(QPointF(40, 10));
    vertical.SetMinimum(-5.0f);
    vertical.SetMaximum(5.0f);
}

// A black line of attribute 0 with a 1-pixel pen.
inline void SetUpLine(AmplitudeLine& line, DataSet* data, TimeAxis* time, VerticalAxis* vertical)
{
    line.SetDataSet(data);
    line.SetTimeAxis(time);
    line.SetVerticalAxis(vertical);
    line.SetColor(Qt::black);
    line.SetPenWidth(1.0f);
}

// Row r at x = axis start + IndexToPixel(r), at its value's height.
inline QPolygonF EveryRow(TimeAxis& axis, const VerticalAxis& vertical, const double* values, int rows)
{
    QPolygonF polyline;
    const float start = float(axis.GetStartPoint().x());
    for (int r = 0; r < rows; ++r)
        polyline << QPointF(double(start + axis.IndexToPixel(r)), double(AmplitudeLine::AxisY(vertical, values[r])));
    return polyline;
}

// The polyline drawn as the line would draw it whole, aliased, 1 pixel.
inline void DrawPolyline(QImage& image, const QPolygonF& polyline, const QRect& clip = QRect())
{
    QPainter painter(&image);
    if (!clip.isNull())
        painter.setClipRect(clip);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawPolyline(polyline);
}

inline QImage WhiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace LineFixture

#endif // LINEFIXTURE_H
