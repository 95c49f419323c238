#ifndef SHOWNBUILD_H
#define SHOWNBUILD_H

// When a view that bins or draws every row builds its picture. Off, every
// change builds it at once. On, a change made while the view is not shown
// only marks the picture due, and the view builds it once when it is shown,
// at the size its layout gave it: a host that sets a view up before laying
// it out would otherwise pay for each setter and again for the first
// resize. (The resize that comes with a show still finds the view not
// visible; the show event that follows builds.)
class ShownBuild
{
public:
    void SetOn(bool on) { m_On = on; }
    // Whether to build now; if not, the build is due at the show.
    bool BuildNow(bool visible)
    {
        m_Due = m_On && !visible;
        return !m_Due;
    }
    // At the show: whether a build waits.
    bool IsDue() const { return m_Due; }

private:
    bool m_On = false;
    bool m_Due = false;
};

#endif // SHOWNBUILD_H
