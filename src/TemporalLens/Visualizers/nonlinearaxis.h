#ifndef NONLINEARAXIS_H
#define NONLINEARAXIS_H

#include "Visualizers/TimeIntensityGraph/timeaxis.h"

// A time axis with one lens: the indices left of the lens, inside it and
// right of it are spread over three sections of the axis, each from its
// first index at its left edge to its last at its right edge (neighbouring
// sections share the index at their common edge), so every row lies on the
// axis and the mapping never runs backwards. Lines draw by the sections
// (MonotonePieces), each of which is linear or slitted.
//
// The lens is placed so that the context on either side keeps
// kContextRoom pixels while it holds rows: a lens wider than that leaves
// room for is narrowed, and one pushed against an end is cut there. Lens
// indices given the other way round are put in order.
class NonLinearAxis : public TimeAxis
{
public:
    enum AxisTypes { Linear = 0, Slitted = 1 };
    // Pixels a context that holds rows keeps beside the lens (and left of a
    // lens placed over its rows, also without rows there).
    static constexpr double kContextRoom = 20.0;

    NonLinearAxis();

    // The caller sets the axis's start and end points (and item count)
    // first: the lens pixels are computed from them now and kept. first and
    // last may come in either order.
    void SetLens(int first, int last, int width, bool centred);
    void ClearLens();
    void SetAxisType(int type) { m_AxisType = type; }
    int GetAxisType() const { return m_AxisType; }

    int GetLensStartIndex() const { return m_LensFirst; }
    int GetLensEndIndex() const { return m_LensLast; }
    float GetLensStartPixel() const { return m_LensStartPixel; }
    float GetLensEndPixel() const { return m_LensEndPixel; }

    float IndexToPixel(int index) override;
    int PixelToIndex(float x) override;
    bool IsMonotonic() const override { return true; }
    QVector<IndexRange> MonotonePieces(int first, int last) override;

protected:
    // One section of the mapping: absolute x a to b holding count items,
    // its index 0 at data index base; id tells the sections apart.
    struct Section
    {
        double a;
        double b;
        int count;
        int base;
        bool slitted;
        int id;
    };
    // The section that maps an index, and the one that a pixel falls in;
    // each subclass decides both in its own order of tests.
    virtual Section IndexSection(int index) const;
    virtual Section PixelSection(float x) const;
    // The indices where IndexSection can change.
    virtual std::vector<long long> SectionStarts() const;
    // The lens pixels for the stored indices: centred in the axis, or over
    // the indices' plain positions widened by half the width on each side;
    // either way at least roomLeft right of the axis start and roomRight
    // left of its end (the rooms shrink in proportion on an axis too short
    // for them).
    void PlaceLens(int width, bool centred, double roomLeft, double roomRight);
    // The rooms the contexts keep: kContextRoom while they hold rows.
    double RoomBefore(int firstInside) const;
    double RoomAfter(int lastInside) const;
    bool LensDrawn() const { return m_LensStartPixel >= 0.0f && m_LensEndPixel >= 0.0f; }
    bool LensSet() const { return m_LensFirst >= 0 && m_LensLast >= 0; }
    Section WholeAxis() const;

    int m_AxisType = Linear;
    int m_LensFirst = -1;
    int m_LensLast = -1;
    float m_LensStartPixel = -1.0f;
    float m_LensEndPixel = -1.0f;
};

#endif // NONLINEARAXIS_H
