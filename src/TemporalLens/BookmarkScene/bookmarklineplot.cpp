#include "bookmarklineplot.h"

#include "Visualizers/TimeIntensityGraph/amplitudeline.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

namespace {

// The line of a bookmark plot. On screen and in the cached pictures it
// draws as every plot line does; into a drawing that keeps its primitives
// it draws its column bars as one path and its exact pieces as another, so
// that a scene of many stacks stays small: a segment of its own would be an
// element of its own.
class BookmarkAmplitudeLine : public AmplitudeLine
{
public:
    using AmplitudeLine::AmplitudeLine;

protected:
    void DrawDataSetGeometry(QPainter& painter, const LineGeometry& geometry, const QPen& pen) override
    {
        if (!BookmarkDrawing::KeepsPrimitives(painter)) {
            DrawGeometry(painter, geometry, pen);
            return;
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath pieces;
        for (const QPolygonF& piece : geometry.polylines)
            pieces.addPolygon(piece);
        if (!pieces.isEmpty())
            painter.drawPath(pieces);
        if (geometry.bars.isEmpty())
            return;
        QPainterPath bars;
        for (const QLineF& bar : geometry.bars) {
            bars.moveTo(bar.p1());
            bars.lineTo(bar.p2());
        }
        QPen barPen(pen);
        barPen.setCapStyle(Qt::FlatCap);
        painter.setPen(barPen);
        painter.drawPath(bars);
        painter.setPen(pen);
    }
};

} // namespace

bool BookmarkDrawing::KeepsPrimitives(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine)
        return false;
    const QPaintEngine::Type type = engine->type();
    return type == QPaintEngine::SVG || type == QPaintEngine::Pdf || type == QPaintEngine::Picture;
}

BookmarkLinePlot::BookmarkLinePlot(StudyLabelCollection* labels, int attribute,
                                   QList<BookmarkBaseConnection*>* rootConnections,
                                   QList<BookmarkConnection*>* childConnections)
    : LinePlotLabel(labels, attribute)
    , m_RootConnections(rootConnections)
    , m_ChildConnections(childConnections)
{
    ReplaceAmplitudeLine(new BookmarkAmplitudeLine(attribute));
}
