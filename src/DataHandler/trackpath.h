#ifndef TRACKPATH_H
#define TRACKPATH_H

#include "latlongpoint.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

// A computed or recorded animal track as it passes from the code that makes
// it (dead reckoning, path correction, GPS files) to the views and exporters
// that read it: the points in track order, optionally one speed coefficient,
// one heading offset (degrees) and one time label per point, a colour and a
// width.
//
// The points come either as a list of separately held points (SetPoints) or
// as one array of positions (SetPointArray), which is how the engines build
// long tracks: no object per point, and readers of a whole track walk the
// array (GetPointArray). For an array track, GetPoints makes on its first
// call a list of pointers into the array, a view that the readers of lists
// use as before; from then on the list is the track (points may be written
// or added through it) and GetPointArray gives null.
//
// The track owns everything handed to its setters: the point list and every
// point in it, both arrays and the label list, and frees them when it is
// destroyed. A setter given a new object frees the one it held before. The
// arrays carry no length: a producer that sets one gives it an entry for
// every point. The getters hand out the stored pointers, which stay valid
// while the track lives; views only borrow the track.
class TrackPath
{
public:
    TrackPath();
    ~TrackPath();

    TrackPath(const TrackPath&) = delete;
    TrackPath& operator=(const TrackPath&) = delete;

    QColor GetColor() const { return m_Color; }
    void SetColor(const QColor& color) { m_Color = color; }
    // A line width in pixels for the map view; the path correction stores
    // here the number of data rows between two consecutive points.
    int GetWidth() const { return m_Width; }
    void SetWidth(int width) { m_Width = width; }

    // Null until set; for an array track the view described above.
    QList<LatLongPoint*>* GetPoints() const;
    void SetPoints(QList<LatLongPoint*>* points);
    // The same for a list whose points (all or some) lie in one block of
    // blockSize points: the track frees the block as a whole and every
    // other point of the list on its own.
    void SetPoints(QList<LatLongPoint*>* points, std::unique_ptr<LatLongPoint[]> block, int blockSize);
    // Takes the positions, in track order; any list held before goes.
    void SetPointArray(std::vector<LatLongPoint>&& points);
    // The positions of an array track while no list view has been handed
    // out (GetPointCount of them); null otherwise, and for no points.
    const LatLongPoint* GetPointArray() const;
    double* GetSpeedCoefficients() const { return m_SpeedCoefficients.get(); }
    void SetSpeedCoefficients(double* coefficients);
    double* GetHeadingOffsets() const { return m_HeadingOffsets.get(); }
    void SetHeadingOffsets(double* offsets);
    QStringList* GetTimeLabels() const { return m_TimeLabels.get(); }
    void SetTimeLabels(QStringList* labels);

    // Number of points; 0 while none are set.
    int GetPointCount() const;

private:
    struct PointListDeleter
    {
        // Points in [blockBegin, blockEnd) belong to m_PointBlock.
        PointListDeleter()
            : blockBegin(nullptr)
            , blockEnd(nullptr)
        {
        }
        const LatLongPoint* blockBegin;
        const LatLongPoint* blockEnd;
        void operator()(QList<LatLongPoint*>* points) const;
    };

    std::unique_ptr<double[]> m_SpeedCoefficients;
    std::unique_ptr<double[]> m_HeadingOffsets;
    QColor m_Color = Qt::black;
    int m_Width = 1;
    std::unique_ptr<QStringList> m_TimeLabels;
    std::unique_ptr<LatLongPoint[]> m_PointBlock;
    // The positions of an array track; the list view, once made, points
    // into it (the view is made by a const getter, hence mutable).
    std::vector<LatLongPoint> m_PointArray;
    bool m_ArraySet = false; // an empty array is a track of no points, as an empty list is
    mutable std::unique_ptr<QList<LatLongPoint*>, PointListDeleter> m_Points;
};

#endif // TRACKPATH_H
