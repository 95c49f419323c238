#ifndef GLSPHERICALPLOT_H
#define GLSPHERICALPLOT_H

#include <QObject>
#include <QtGlobal>
#include <memory>
#include <vector>

class CutCollection;
class DataSet;
class QOpenGLFunctions_2_0;

// The samples of a spherical plot: one unit vector per chosen row in row
// order (x, y, z as floats, three a point) with its colour (RGBA, 8 bits a
// channel). A row whose three values are all 0 has no direction: its point
// holds NaN, is drawn nowhere and lands on no leaf.
struct SphericalPoints
{
    std::vector<float> xyz;
    std::vector<quint32> rgba; // 0xAABBGGRR, as the colour array reads the bytes
    qint64 Count() const { return qint64(rgba.size()); }
    float X(qint64 i) const { return xyz[size_t(3 * i)]; }
    float Y(qint64 i) const { return xyz[size_t(3 * i + 1)]; }
    float Z(qint64 i) const { return xyz[size_t(3 * i + 2)]; }
};

// Samples of three attributes as unit vectors coloured by a rainbow scale,
// drawn as points or as one line through them.
//
// What is drawn is bounded by what the pixels can show, so that a week of
// data turns smoothly: as points, one point per small patch of the sphere
// (about 1.5 M patches), the first sample that fell into it; drawing up to
// sample n draws every patch first reached before n, which is exactly the
// picture of all samples before n at the patch size. As a line, at most
// kMaxLineVertices vertices, every k-th sample.
class GLSphericalPlot : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPatchesPerCubeEdge = 512;
    static constexpr int kMaxLineVertices = 400000;

    GLSphericalPlot();
    ~GLSphericalPlot() override;

    void SetAttributes(int* attributes) { m_Attributes = attributes; }
    // Also the range: 0 to the row count.
    void SetDataSet(DataSet* data);
    void SetRange(int from, int to);
    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    void SetSegmentState(int state) { m_SegmentState = state; }
    int GetRangeFrom() const { return m_RangeFrom; }
    int GetRangeTo() const { return m_RangeTo; }
    bool GetLines() const { return m_Lines; }

    // Rebuilds the points: the rows of the range (clamped to the data), or,
    // with a segment state 0..2 and a cut collection, the rows [start, end)
    // of every segment in that state in list order. Nothing happens without
    // a data set or attributes; attribute indices outside the data give an
    // empty plot.
    void Compute();
    // Null before the first computation. Owned by the plot.
    const SphericalPoints* GetPoints() const { return m_Points.get(); }

    void Draw(QOpenGLFunctions_2_0* gl);
    // The first n samples (all when n is larger, none when n <= 0).
    void DrawUpTo(QOpenGLFunctions_2_0* gl, qint64 n);
    // How many vertices DrawUpTo(n) hands to GL (for tests and benchmarks).
    qint64 DrawnVertexCount(qint64 n);

public slots:
    void SetLines(bool on) { m_Lines = on; }

private:
    struct DrawList
    {
        bool built = false;
        std::vector<float> xyz;
        std::vector<quint32> rgba;
        std::vector<qint64> firstSample; // ascending
    };
    void BuildPatchList();
    void BuildLineList();
    qint64 CountBefore(const DrawList& list, qint64 n) const;
    void DrawList_(QOpenGLFunctions_2_0* gl, const DrawList& list, qint64 count, unsigned mode);

    bool m_Lines = false;
    int m_RangeFrom = 0;
    int m_RangeTo = 0;
    int* m_Attributes = nullptr;
    DataSet* m_DataSet = nullptr;
    int m_SegmentState = 3;
    CutCollection* m_CutCollection = nullptr;
    std::unique_ptr<SphericalPoints> m_Points;
    DrawList m_PatchList;
    DrawList m_LineList;
};

#endif // GLSPHERICALPLOT_H
