#ifndef PLOTSELECTION_H
#define PLOTSELECTION_H

class QPainter;

// A horizontal pixel range dragged with the mouse over a plot, painted as a
// yellow band with a black outline. The owner feeds it mouse positions.
class PlotSelection
{
public:
    PlotSelection();

    void Clear();
    void SetActive(bool active) { m_Active = active; }
    bool IsActive() const { return m_Active; }
    void SetStart(double x) { m_Start = x; }
    // Follows the mouse only while a drag is active.
    void SetEnd(double x);
    double GetStart() const { return m_Start; }
    double GetEnd() const { return m_End; }
    bool IsValid() const;
    // Nothing while the end is unset or lies left of the start.
    void Paint(QPainter& painter, int height);

private:
    bool m_Active = false;
    double m_Start = -1.0;
    double m_End = -1.0;
};

#endif // PLOTSELECTION_H
