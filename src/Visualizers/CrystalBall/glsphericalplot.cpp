/*
 * Turns rows of three columns into coloured unit vectors and draws them as points or as a line.
 * Compute fills the full sample list and discards both draw lists; the one needed is built again
 * at the next draw. A draw list holds a thinned set of vertices with the sample each came from, in
 * ascending order. Drawing up to sample n is therefore a binary search and a shorter vertex count,
 * with no rebuild during playback.
 */
#include "glsphericalplot.h"

#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"

#include <QOpenGLFunctions_2_0>
#include <algorithm>
#include <cmath>

namespace {

// The colour follows the absolute mean of the coordinates, so opposite directions look the same:
// (1, 0, 0) and (-1, 0, 0) both give 1/3.
quint32 SphericalColour(float x, float y, float z)
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    ColorMap::GetRainbowColor(std::fabs((x + y + z) / 3.0f), &r, &g, &b);
    auto byte = [](float v) { return quint32(std::lround(qBound(0.0f, v, 1.0f) * 255.0f)); };
    // Red sits in the lowest byte, so on a little-endian machine the bytes lie in memory as the
    // red, green, blue, alpha that glColorPointer reads.
    return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (255u << 24);
}

// The patch of a cube map (6 faces of edge x edge cells) a direction lies in.
qint64 SphericalPatch(float x, float y, float z, int edge)
{
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    const float az = std::fabs(z);
    int face = 0;
    float u = 0.0f;
    float v = 0.0f;
    float major = 0.0f;
    // The largest coordinate picks the cube face; ties go to x first, then y.
    if (ax >= ay && ax >= az) {
        face = x >= 0 ? 0 : 1;
        major = ax;
        u = y;
        v = z;
    } else if (ay >= az) {
        face = y >= 0 ? 2 : 3;
        major = ay;
        u = x;
        v = z;
    } else {
        face = z >= 0 ? 4 : 5;
        major = az;
        u = x;
        v = y;
    }
    if (!(major > 0.0f))
        return -1;
    auto cell = [edge, major](float c) {
        const int i = int((c / major + 1.0f) * 0.5f * float(edge));
        // A coordinate equal to the major one gives exactly edge, one past the last cell, so it is
        // clamped.
        return qBound(0, i, edge - 1);
    };
    // With edge 4, (1, 0, 0) lies on face 0 in cell 2, 2 and gives (0 * 4 + 2) * 4 + 2 = 10.
    return (qint64(face) * edge + cell(u)) * edge + cell(v);
}

} // namespace

GLSphericalPlot::GLSphericalPlot() = default;

GLSphericalPlot::~GLSphericalPlot() = default;

void GLSphericalPlot::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_RangeFrom = 0;
    m_RangeTo = data ? data->GetItemCount() : 0;
}

void GLSphericalPlot::SetRange(int from, int to)
{
    m_RangeFrom = from;
    m_RangeTo = to;
}

void GLSphericalPlot::Compute()
{
    if (!m_DataSet || !m_Attributes)
        return;
    // Replaced before the columns are checked, so an invalid attribute leaves an empty list rather
    // than the old points. The draw lists go too, because they refer to the old samples.
    m_Points.reset(new SphericalPoints());
    m_PatchList = DrawList();
    m_LineList = DrawList();
    const int rows = m_DataSet->GetItemCount();
    const int attributes = m_DataSet->GetAttributeCount();
    for (int i = 0; i < 3; ++i)
        if (m_Attributes[i] < 0 || m_Attributes[i] >= attributes || m_DataSet->GetColumnLength(m_Attributes[i]) < rows)
            return;

    // The row ranges in order, clamped to the data.
    std::vector<std::pair<int, int>> ranges;
    // State 3, or having no cut collection, selects the row range; otherwise the segments in the
    // requested state are joined in collection order.
    if (m_SegmentState == 3 || !m_CutCollection) {
        ranges.emplace_back(qBound(0, m_RangeFrom, rows), qBound(0, m_RangeTo, rows));
    } else {
        for (int i = 0; i < m_CutCollection->GetSegmentCount(); ++i) {
            const CutSegment* segment = m_CutCollection->GetSegment(i);
            if (int(segment->GetState()) == m_SegmentState)
                ranges.emplace_back(qBound(0, segment->GetStart(), rows), qBound(0, segment->GetEnd(), rows));
        }
    }
    std::vector<qint64> offsets;
    qint64 total = 0;
    for (const auto& range : ranges) {
        offsets.push_back(total);
        // Ranges 10 to 15 and 20 to 23 get offsets 0 and 5 and a total of 8. A reversed range adds
        // nothing.
        total += qMax(0, range.second - range.first);
    }
    m_Points->xyz.resize(size_t(3 * total));
    m_Points->rgba.resize(size_t(total));
    const double* cx = m_DataSet->GetColumnData(m_Attributes[0]);
    const double* cy = m_DataSet->GetColumnData(m_Attributes[1]);
    const double* cz = m_DataSet->GetColumnData(m_Attributes[2]);
    float* xyz = m_Points->xyz.data();
    quint32* rgba = m_Points->rgba.data();
    for (size_t r = 0; r < ranges.size(); ++r) {
        const int first = ranges[r].first;
        const int last = ranges[r].second;
        // Maps a row straight to its slot: in the second range above base is 5 - 20 = -15, so row
        // 20 goes to slot 5. Each row has its own slot, which lets the loop run in parallel.
        const qint64 base = offsets[r] - first;
#pragma omp parallel for schedule(static)
        for (int row = first; row < last; ++row) {
            const double x = cx[row];
            const double y = cy[row];
            const double z = cz[row];
            double length = double(float(std::sqrt(x * x + y * y + z * z)));
            // A zero sample, or one too large for the length, has no direction.
            if (!std::isfinite(length) || length == 0.0)
                length = std::nan("");
            const float px = float(x / length);
            const float py = float(y / length);
            const float pz = float(z / length);
            const qint64 i = base + row;
            xyz[3 * i] = px;
            xyz[3 * i + 1] = py;
            xyz[3 * i + 2] = pz;
            rgba[i] = SphericalColour(px, py, pz);
        }
    }
}

// Keeps the first sample that falls in each patch and drops later ones, which would be drawn
// almost on top of it. Taking the first means a patch appears as soon as playback reaches it.
void GLSphericalPlot::BuildPatchList()
{
    m_PatchList = DrawList();
    // Set even when there are no points, so an empty list counts as built.
    m_PatchList.built = true;
    if (!m_Points)
        return;
    const int edge = kPatchesPerCubeEdge;
    std::vector<char> seen(size_t(6) * edge * edge, 0);
    const qint64 count = m_Points->Count();
    for (qint64 i = 0; i < count; ++i) {
        const float x = m_Points->X(i);
        const float y = m_Points->Y(i);
        const float z = m_Points->Z(i);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
            continue;
        const qint64 patch = SphericalPatch(x, y, z, edge);
        if (patch < 0)
            continue;
        char& mark = seen[size_t(patch)];
        if (mark)
            continue;
        mark = 1;
        m_PatchList.xyz.insert(m_PatchList.xyz.end(), {x, y, z});
        m_PatchList.rgba.push_back(m_Points->rgba[size_t(i)]);
        m_PatchList.firstSample.push_back(i);
    }
}

void GLSphericalPlot::BuildLineList()
{
    m_LineList = DrawList();
    m_LineList.built = true;
    if (!m_Points)
        return;
    const qint64 count = m_Points->Count();
    // Division rounded up, so the line stays within the limit: kMaxLineVertices samples give
    // stride 1, one more gives 2.
    const qint64 stride = qMax<qint64>(1, (count + kMaxLineVertices - 1) / kMaxLineVertices);
    // Testing x is enough, as Compute divides all three coordinates by the same length and they
    // become NaN together.
    for (qint64 i = 0; i < count; i += stride) {
        // The line skips samples without a direction, as GL would not draw
        // through them either.
        if (!std::isfinite(m_Points->X(i)))
            continue;
        m_LineList.xyz.insert(m_LineList.xyz.end(), {m_Points->X(i), m_Points->Y(i), m_Points->Z(i)});
        m_LineList.rgba.push_back(m_Points->rgba[size_t(i)]);
        m_LineList.firstSample.push_back(i);
    }
}

// Relies on firstSample being ascending. With samples 0, 4, 9 and n = 5 the result is 2, the
// vertices from samples 0 and 4.
qint64 GLSphericalPlot::CountBefore(const DrawList& list, qint64 n) const
{
    return qint64(std::lower_bound(list.firstSample.begin(), list.firstSample.end(), n) - list.firstSample.begin());
}

qint64 GLSphericalPlot::DrawnVertexCount(qint64 n)
{
    if (!m_Points || n <= 0)
        return 0;
    DrawList& list = m_Lines ? m_LineList : m_PatchList;
    // Built on first use after a Compute, and only for the mode being drawn.
    if (!list.built) {
        if (m_Lines)
            BuildLineList();
        else
            BuildPatchList();
    }
    return CountBefore(list, n);
}

void GLSphericalPlot::DrawList_(QOpenGLFunctions_2_0* gl, const DrawList& list, qint64 count, unsigned mode)
{
    if (count <= 0)
        return;
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    gl->glEnableClientState(GL_NORMAL_ARRAY);
    gl->glEnableClientState(GL_COLOR_ARRAY);
    gl->glVertexPointer(3, GL_FLOAT, 0, list.xyz.data());
    // A unit vector is its own normal.
    gl->glNormalPointer(GL_FLOAT, 0, list.xyz.data());
    gl->glColorPointer(4, GL_UNSIGNED_BYTE, 0, list.rgba.data());
    gl->glDrawArrays(GLenum(mode), 0, GLsizei(count));
    gl->glDisableClientState(GL_COLOR_ARRAY);
    gl->glDisableClientState(GL_NORMAL_ARRAY);
    gl->glDisableClientState(GL_VERTEX_ARRAY);
}

void GLSphericalPlot::Draw(QOpenGLFunctions_2_0* gl)
{
    if (m_Points)
        DrawUpTo(gl, m_Points->Count());
}

void GLSphericalPlot::DrawUpTo(QOpenGLFunctions_2_0* gl, qint64 n)
{
    // Must run before the list is passed on, because this call builds it if needed.
    const qint64 count = DrawnVertexCount(n);
    DrawList_(gl, m_Lines ? m_LineList : m_PatchList, count, m_Lines ? GL_LINE_STRIP : GL_POINTS);
}
