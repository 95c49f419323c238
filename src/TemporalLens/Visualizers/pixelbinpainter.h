#ifndef PIXELBINPAINTER_H
#define PIXELBINPAINTER_H

class QPainter;

// One row of coloured columns: value i (0..1) filled from x = int(i * bin
// width + x offset), int(bin width) wide, from y = 0 down the stored height,
// in the pixel plots' colour scale. The values are borrowed: the plot that
// binned them keeps them while the painter paints.
class PixelBinPainter
{
public:
    PixelBinPainter() = default;

    // Stores the values, their count and the column width.
    void SetValues(const double* values, int count, double binWidth);
    void SetXOffset(int offset) { m_XOffset = offset; }
    void SetSize(int width, int height);
    // Nothing without values; one rectangle per column.
    void Paint(QPainter& painter) const;

    int GetCount() const { return m_Count; }
    double GetBinWidth() const { return m_BinWidth; }
    int GetXOffset() const { return m_XOffset; }
    int GetHeight() const { return m_Height; }

private:
    const double* m_Values = nullptr;
    int m_Count = -1;
    double m_BinWidth = -1.0;
    int m_Width = 300;
    int m_Height = 300;
    int m_XOffset = 0;
};

#endif // PIXELBINPAINTER_H
