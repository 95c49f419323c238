#ifndef NONLINEARAXIS_H
#define NONLINEARAXIS_H

#include "Visualizers/TimeIntensityGraph/timeaxis.h"

// A time axis with one lens: the indices left of the lens, inside it and
// right of it are spread over three sections of the axis. The lens section
// holds G - F items and the right one L - G, one fewer than the indices they
// show, so the lens's last index lies one lens item right of the lens end and
// the mapping steps back there; each section on its own keeps one direction
// (MonotonePieces), which is what lines draw by.
class NonLinearAxis : public TimeAxis
{
public:
    enum AxisTypes { Linear = 0, Slitted = 1 };

    NonLinearAxis();

    // The caller sets the axis's start and end points (and item count)
    // first: the lens pixels are computed from them now and kept.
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
    // Like a plain axis while no lens is drawn.
    bool IsMonotonic() const override;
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
