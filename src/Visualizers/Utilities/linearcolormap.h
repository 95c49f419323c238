#ifndef LINEARCOLORMAP_H
#define LINEARCOLORMAP_H

class QPainter;

// A horizontal colour-scale bar of the "Yellow To Black" scheme, 0 at the
// left and 1 at the right, with a black outline.
class LinearColorMap
{
public:
    LinearColorMap() = default;

    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }
    void SetMaxValue(double value) { m_MaxValue = value; }
    void SetMinValue(double value) { m_MinValue = value; }
    double GetMaxValue() const { return m_MaxValue; }
    double GetMinValue() const { return m_MinValue; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    void Paint(QPainter& painter);

private:
    double m_MinValue = -1.0;
    double m_MaxValue = -1.0;
    int m_Width = 100;
    int m_Height = 30;
};

#endif // LINEARCOLORMAP_H
