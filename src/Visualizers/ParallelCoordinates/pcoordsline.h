#ifndef PCOORDSLINE_H
#define PCOORDSLINE_H

#include <QColor>
#include <QLineF>
#include <QVector>
#include <cmath>

class QOpenGLFunctions_2_0;
class QPainter;

// One row of a parallel-coordinates view: where its polyline enters (p1) and
// leaves (p2) each enabled axis, in display order.
class PCoordsLine
{
public:
    void AddCrossing(const QPointF& entry, const QPointF& exit) { m_Crossings.append(QLineF(entry, exit)); }
    void SetAlpha(double alpha) { m_Alpha = alpha; }
    double GetAlpha() const { return m_Alpha; }
    void SetColor(const QColor& colour) { m_Colour = colour; }
    QColor GetColor() const { return m_Colour; }
    int GetCrossingCount() const { return m_Crossings.size(); }
    QLineF GetCrossing(int index) const { return m_Crossings.value(index); }
    // The pieces from each crossing's exit to the next one's entry; none to
    // or from a crossing without a place (a missing sample).
    QVector<QLineF> Pieces() const;
    // Calls piece(from, to) for each of Pieces() in order, without making
    // the list.
    template <class Piece>
    void ForEachPiece(Piece piece) const
    {
        const auto placed = [](const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
        for (int k = 0; k + 1 < m_Crossings.size(); ++k)
            if (placed(m_Crossings[k].p2()) && placed(m_Crossings[k + 1].p1()))
                piece(m_Crossings[k].p2(), m_Crossings[k + 1].p1());
    }
    void ReserveCrossings(int count) { m_Crossings.reserve(count); }
    void Paint(QPainter& painter) const;
    void PaintGL(QOpenGLFunctions_2_0* gl) const;

private:
    QVector<QLineF> m_Crossings;
    double m_Alpha = 0.1;
    QColor m_Colour = Qt::black;
};

#endif // PCOORDSLINE_H
