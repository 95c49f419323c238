#ifndef CHRONOLENSBARS_H
#define CHRONOLENSBARS_H

#include <QPair>
#include <QVector>
#include <algorithm>

class TimeAxis;

// Where a chrono lens bar may sit on the overview and which rows it covers.
// The bar is an item at position x whose rectangle starts at rectX inside it;
// the overview allows it between minX and maxX (absolute graph pixels). Kept
// free of graphics items so the rules can be checked on plain numbers.
struct ChronoBarGeometry
{
    double positionX = 0.0;
    double rectX = 0.0;
    double rectWidth = 0.0;
    double minX = 0.0;
    double maxX = 0.0;

    // Whether a new rectangle (x, width) is taken: inside the limits and
    // wider than 5 px.
    bool Accepts(double x, double width) const;
    // The item position a drag to x ends at: the bar stops at its limits.
    double ClampPosition(double x) const;
    // The rectangle's x after one arrow-key step (direction -1 or +1) of
    // 10 px, held inside the limits like a drag.
    double KeyStep(int direction) const;
    // Left and right edge in whole graph pixels.
    int Left() const;
    int Right() const;
};

namespace ChronoLensRules {

// A dragged range (left and signed width) in graph pixels, ordered and held
// inside [minX, maxX]: (left, width >= 0).
QPair<double, double> OrderedSpan(double left, double width, double minX, double maxX);
// The rows under two axis pixels (PixelToIndex of each), ordered and held
// inside [0, lastRow]; (-1, -1) without rows.
QPair<int, int> RowsUnder(TimeAxis* axis, double left, double right, int firstRow, int lastRow);
// A locked lens's x, centred above its bar, and the bar's x centred below a
// lens.
double CentredLensX(int barLeft, double lensWidth, double barWidth);
double CentredBarX(double lensX, double lensWidth, double barWidth);

} // namespace ChronoLensRules

// The lenses of an overview with their bars, in the order they were made.
template <typename Handle, typename Lens>
class ChronoLensTable
{
public:
    using Entry = QPair<Handle*, Lens*>;

    void Add(Handle* handle, Lens* lens) { m_Entries.append(qMakePair(handle, lens)); }
    Lens* LensOf(const Handle* handle) const
    {
        for (const Entry& entry : m_Entries) {
            if (entry.first == handle)
                return entry.second;
        }
        return nullptr;
    }
    // Takes the lens's entry out and returns its bar (null when unknown).
    Handle* Remove(const Lens* lens)
    {
        for (int i = 0; i < m_Entries.size(); ++i) {
            if (m_Entries.at(i).second == lens) {
                Handle* handle = m_Entries.at(i).first;
                m_Entries.remove(i);
                return handle;
            }
        }
        return nullptr;
    }
    const QVector<Entry>& Entries() const { return m_Entries; }
    int Count() const { return m_Entries.size(); }

private:
    QVector<Entry> m_Entries;
};

#endif // CHRONOLENSBARS_H
