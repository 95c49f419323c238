#ifndef HANDLESPLITTIMEAXIS_H
#define HANDLESPLITTIMEAXIS_H

#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QHash>
#include <QList>
#include <QVector>

// A time axis split by handles, each carrying a data index and a pixel x:
// between two neighbouring handles of the list the indices are spread
// linearly over the pixels between them, each section holding
// index(s + 1) - index(s) items, so index(s + 1) - 1 lands on the right
// handle and the right handle's own index one item beyond it. Indices and
// pixels outside every section fall back to the linear mapping of the axis
// itself.
//
// Access says how to read a handle; all the axis needs of one is
//   static int Access::Index(Handle* h)     the handle's data index;
//   static double Access::Pixel(Handle* h)  its x in the graph's coordinates;
//   static void Access::LogRebuild(int handles, bool done)
//                                           the debug lines of a rebuild.
// A handle must answer both without a graph around it (a handle made with a
// null parent works with its axis).
//
// The axis reads the handles only in SetStackHandleCollection and maps by
// what it read then: the owner calls it again after every change of a
// handle's index or pixel and after every insertion or removal.
template <typename Handle, typename Access>
class HandleSplitTimeAxis : public TimeAxis
{
public:
    using HandleList = QList<Handle*>;

    HandleSplitTimeAxis() = default;
    ~HandleSplitTimeAxis() override { Clear(); }
    HandleSplitTimeAxis(const HandleSplitTimeAxis&) = delete;
    HandleSplitTimeAxis& operator=(const HandleSplitTimeAxis&) = delete;

    // Keeps the list (not owned) and rebuilds every section from it.
    void SetStackHandleCollection(HandleList* handles);
    HandleList* GetStackHandleCollection() const { return m_Handles; }
    // The section axes by their left handle (owned by this axis, valid
    // until the next rebuild); their start and end x are the sections'.
    QHash<Handle*, TimeAxis*> GetSectionAxes() const { return m_SectionAxes; }

    float IndexToPixel(int index) override;
    int PixelToIndex(float x) override;
    bool IsMonotonic() const override { return m_Sections.isEmpty(); }
    // Each section is linear, so a run of its own (falling where its
    // handles' pixels run backwards); so are the stretches left to the
    // fallback mapping.
    QVector<IndexRange> MonotonePieces(int first, int last) override;

private:
    struct Section
    {
        int first; // index of the left handle
        int last;  // index of the right handle
        double left;
        double right;
        TimeAxis* axis; // owned
    };
    // The first section holding the index (both ends included), -1 for none.
    int IndexSection(int index) const;
    void Clear();

    HandleList* m_Handles = nullptr;
    QHash<Handle*, TimeAxis*> m_SectionAxes;
    QVector<Section> m_Sections;
};

template <typename Handle, typename Access>
void HandleSplitTimeAxis<Handle, Access>::SetStackHandleCollection(HandleList* handles)
{
    m_Handles = handles;
    const int count = handles ? handles->size() : 0;
    Access::LogRebuild(count, false);
    // The table is made whole again: sections of handles that are no
    // longer left handles go with it.
    Clear();
    for (int s = 0; s + 1 < count; ++s) {
        Handle* left = handles->at(s);
        Handle* right = handles->at(s + 1);
        if (!left || !right) {
            // A list with a hole cannot be mapped through.
            Clear();
            break;
        }
        const int first = Access::Index(left);
        const int last = Access::Index(right);
        const double x0 = Access::Pixel(left);
        const double x1 = Access::Pixel(right);
        auto* axis = new TimeAxis();
        axis->SetStartPoint(QPointF(x0, 0.0));
        axis->SetEndPoint(QPointF(x1, 0.0));
        axis->SetNumberOfItems(last - first);
        m_SectionAxes.insert(left, axis); // a handle listed twice: its last section

        m_Sections.append({first, last, x0, x1, axis});
    }
    Access::LogRebuild(count, true);
}

template <typename Handle, typename Access>
void HandleSplitTimeAxis<Handle, Access>::Clear()
{
    for (const Section& section : m_Sections)
        delete section.axis;
    m_Sections.clear();
    m_SectionAxes.clear();
}

template <typename Handle, typename Access>
int HandleSplitTimeAxis<Handle, Access>::IndexSection(int index) const
{
    for (int s = 0; s < m_Sections.size(); ++s)
        if (m_Sections[s].first <= index && index <= m_Sections[s].last)
            return s;
    return -1;
}

template <typename Handle, typename Access>
float HandleSplitTimeAxis<Handle, Access>::IndexToPixel(int index)
{
    const int s = IndexSection(index);
    if (s < 0)
        return TimeAxis::IndexToPixel(index);
    const Section& section = m_Sections[s];
    const float offset = section.axis->IndexToPixel(index - section.first);
    return float(double(offset) + section.left - m_StartPoint.x());
}

template <typename Handle, typename Access>
int HandleSplitTimeAxis<Handle, Access>::PixelToIndex(float x)
{
    const double px = double(x);
    for (const Section& section : m_Sections) {
        if (section.left <= px && px <= section.right) {
            // A section without width maps its pixel to its left index.
            return section.first + section.axis->PixelToIndex(x);
        }
    }
    return TimeAxis::PixelToIndex(x);
}

template <typename Handle, typename Access>
QVector<IndexRange> HandleSplitTimeAxis<Handle, Access>::MonotonePieces(int first, int last)
{
    if (m_Sections.isEmpty())
        return TimeAxis::MonotonePieces(first, last);
    std::vector<long long> starts;
    for (const Section& section : m_Sections) {
        for (long long edge : {(long long)section.first, (long long)section.last}) {
            starts.push_back(edge);
            starts.push_back(edge + 1);
        }
    }
    return SplitBySection(first, last, starts, [this](int i) { return IndexSection(i); });
}

// How the zoom scene's and the stack lens's handles are read: both by their
// time index, the zoom scene's by the stored pixel position, the stack
// lens's by the x of the handle's bottom line.
struct TimeIndexAccess
{
    template <typename H>
    static int Index(H* handle)
    {
        return handle->GetTimeIndex();
    }
};

struct ZoomSceneHandleAccess : TimeIndexAccess
{
    template <typename H>
    static double Pixel(H* handle)
    {
        return handle->GetPixelPosition();
    }
    static void LogRebuild(int handles, bool done);
};

struct StackLensHandleAccess : TimeIndexAccess
{
    template <typename H>
    static double Pixel(H* handle)
    {
        return handle->GetBottomPixel();
    }
    static void LogRebuild(int handles, bool done);
};

class ZoomSceneHandle;
class StackLensHandle;

class ZoomLensTimeAxis : public HandleSplitTimeAxis<ZoomSceneHandle, ZoomSceneHandleAccess>
{};

class StackLensTimeAxis : public HandleSplitTimeAxis<StackLensHandle, StackLensHandleAccess>
{};

#endif // HANDLESPLITTIMEAXIS_H
