#ifndef STACKZOOMREGION_H
#define STACKZOOMREGION_H

#include <QColor>

class StackZoomVisualiser;

// One range zoomed from a stack-zoom level, as that level's plot shades it:
// first and last relative to the first row the level shows, the colour of
// the zoom level that shows the range, and that level (borrowed). The plot
// that holds a region owns it.
struct StackZoomRegion
{
    StackZoomRegion(int first, int last, const QColor& colour, StackZoomVisualiser* child)
        : m_Colour(colour)
        , m_First(first)
        , m_Last(last)
        , m_Child(child)
    {
    }

    bool m_Flag = false;
    QColor m_Colour;
    int m_First;
    int m_Last;
    StackZoomVisualiser* m_Child;
};

#endif // STACKZOOMREGION_H
