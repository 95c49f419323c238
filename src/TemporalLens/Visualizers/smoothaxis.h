#ifndef SMOOTHAXIS_H
#define SMOOTHAXIS_H

#include "nonlinearaxis.h"

// A lens axis with a transition zone on each side of the lens: each zone is
// half a lens width wide and holds twice the lens's index span, so the
// magnification falls off in steps instead of at once. Five sections. A
// zone stops at the first or last row, and then reaches the axis start or
// end; a context that holds rows keeps its room, the lens being narrowed
// where the lens and its zones would not leave it.
class SmoothAxis : public NonLinearAxis
{
public:
    SmoothAxis();

    // The lens of the base, then the zones around it.
    void SetLens(int first, int last, int width, bool centred);

    int GetLeftZoneStartPixel() const { return m_LeftZoneStart; }
    int GetRightZoneEndPixel() const { return m_RightZoneEnd; }
    int GetLeftZoneStartIndex() const { return m_LeftZoneFirst; }
    int GetRightZoneEndIndex() const { return m_RightZoneLast; }

protected:
    Section IndexSection(int index) const override;
    Section PixelSection(float x) const override;
    std::vector<long long> SectionStarts() const override;

private:
    int m_LeftZoneStart = -1; // A
    int m_RightZoneEnd = -1;  // B
    int m_LeftZoneFirst = -1; // U
    int m_RightZoneLast = -1; // V
};

#endif // SMOOTHAXIS_H
