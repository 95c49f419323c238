#ifndef SPARKLINE_H
#define SPARKLINE_H

#include <QColor>
#include <QPixmap>

class DataSet;

// The small line plot of one segment shown in table cells: a panel with
// its grid, axes and the line of the rows [from, to) of one attribute, on
// white. Rows outside the data and attributes the data does not have are
// left out (an empty panel), never read.
namespace Sparkline {

QPixmap Render(DataSet* data, int attributeID, int from, int to, const QColor& colour, int width, int height);
// Paints the same picture into a painter, inside rect.
void Paint(QPainter& painter, const QRect& rect, DataSet* data, int attributeID, int from, int to,
           const QColor& colour);

} // namespace Sparkline

#endif // SPARKLINE_H
