#ifndef QUADRATICAXIS_H
#define QUADRATICAXIS_H

#include "Visualizers/TimeIntensityGraph/timeaxis.h"

// A time axis whose indices follow a square curve (direction 0) or a
// falling square-root curve (any other direction) over its width; pixels
// map back linearly.
class QuadraticAxis : public TimeAxis
{
public:
    explicit QuadraticAxis(int direction);

    float IndexToPixel(int index) override;
    bool IsMonotonic() const override { return false; }
    QVector<IndexRange> MonotonePieces(int first, int last) override;

    int GetDirection() const { return m_Direction; }

private:
    int m_Direction;
};

#endif // QUADRATICAXIS_H
