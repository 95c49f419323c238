#ifndef POSITIONVALUE_H
#define POSITIONVALUE_H

// One cell of a heat-map line graph: its horizontal offset in pixels from
// the left end of the panel's time axis and the match score it shows.
struct PositionValue
{
    float x;
    float value;
};

#endif // POSITIONVALUE_H
