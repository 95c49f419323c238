#ifndef RIVERBANDPAINTER_H
#define RIVERBANDPAINTER_H

#include <memory>

class QPainter;
class VerticalAxis;

// One river band of a lens river view: the blue area between the maxima and
// the minima of each column, and the maxima, minima and averages as black
// lines over it, scaled on a value axis of its own (never painted) from
// y = 9 to height - 9. The series are borrowed from the plot that binned
// them; each point stands at the left edge of its column, and a column of
// nothing but missing samples is a gap (BinnedPlotPainter::DrawRiver).
class RiverBandPainter
{
public:
    RiverBandPainter();
    ~RiverBandPainter();

    // Each stores one series and sets the shared count and column width.
    void SetMaximumValues(const double* values, int count, double binWidth);
    void SetMinimumValues(const double* values, int count, double binWidth);
    void SetAverageValues(const double* values, int count, double binWidth);
    void SetXOffset(int offset) { m_XOffset = offset; }
    // The value range the band is scaled to.
    void SetRange(double minimum, double maximum);
    void SetSize(int width, int height);
    // Nothing unless all three series are set; the lines only with two
    // columns or more.
    void Paint(QPainter& painter) const;

    const VerticalAxis& GetValueAxis() const { return *m_ValueAxis; }
    int GetCount() const { return m_Count; }
    double GetBinWidth() const { return m_BinWidth; }
    int GetXOffset() const { return m_XOffset; }

private:
    std::unique_ptr<VerticalAxis> m_ValueAxis;
    const double* m_Maxima = nullptr;
    const double* m_Minima = nullptr;
    const double* m_Averages = nullptr;
    double m_Minimum = 0.0;
    double m_Maximum = 0.0;
    int m_Count = -1;
    double m_BinWidth = -1.0;
    int m_Width = 300;
    int m_Height = 300;
    int m_XOffset = 0;
};

#endif // RIVERBANDPAINTER_H
