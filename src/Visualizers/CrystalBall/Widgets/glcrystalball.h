#ifndef GLCRYSTALBALL_H
#define GLCRYSTALBALL_H

#include "DataHandler/rowstretch.h"
#include "Visualizers/GLVis/coordinateaxes3d.h"
#include "Visualizers/GLVis/Widgets/glviewerscene.h"

#include <memory>

class CrystalSphere;
class CutCollection;
class DataSet;
class GLSphericalPlot;
class GLTextOverlayWidget;
class PlayBack;
class QPainter;
class SphericalHistogram;
class TriangleTreePrimitive;

// Three attributes of the data set as directions: every sample becomes the
// unit vector of its three values, drawn on a subdivided icosahedron that can
// carry a histogram of how many samples point through each leaf. Layer 0 is
// the spherical plot, layer 1 the histogram; both start hidden. Takes a
// dropped "signal_start_end" segment as its range.
class GLCrystalBall : public GLViewerScene
{
    Q_OBJECT
public:
    // attributes: x, y, z indices; borrowed, never freed by the ball.
    GLCrystalBall(int* attributes, QWidget* parent = nullptr);
    ~GLCrystalBall() override;

    // The range becomes 0 to the row count; nothing is recomputed.
    void SetDataSet(DataSet* data);
    void SetCutCollection(CutCollection* cuts);
    void SetSegmentState(int state);
    void SetPlayBack(PlayBack* cursor);
    void ComputeVisualisation();
    // Stores the range and rebuilds the points and the histogram for it.
    void SetRange(int from, int to);
    bool GetRange(int* from, int* to) const;
    // The rows shown: every row after SetDataSet, a stretch after SetRange.
    const RowStretch& GetRows() const { return m_Range; }
    // The rows as they are now (after rows were inserted or removed, or the
    // values changed): the points and the histogram are built anew.
    void SetRows(const RowStretch& rows);
    TriangleTreePrimitive** GetSphere();
    GLSphericalPlot* GetSphericalPlot() const { return m_Plot.get(); }
    SphericalHistogram* GetHistogram() const { return m_Histogram.get(); }
    bool IsLayerShown(int layer) const { return layer >= 0 && layer < 2 && m_Layers[layer]; }
    // Takes "signal_start_end" data: the segment at that index of the cut
    // collection becomes the range. False (nothing changed) without a cut
    // collection or for an index with no segment.
    bool DropSegment(const QByteArray& data);
    // How many samples the plot shows now: up to the cursor's index while it
    // plays or is paused (counted from the range's first row), all otherwise.
    qint64 GetShownSampleCount() const;

public slots:
    void ToggleVizLayer(int vizLayer);
    void ToggleScatterPlot();
    void ToggleHistogram();

protected:
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The GL part of the picture, with the picking names; 'picking' when it
    // is drawn for a pick (sphere leaves then count as filled, as GL's
    // selection sees polygons before their fill mode).
    virtual void DrawScene(bool picking);
    void DrawAxisLabels(QPainter& painter);

    QOpenGLFunctions_2_0* GL() const { return m_GL; }

private:
    RowStretch m_Range;
    int* m_Attributes;
    bool m_Layers[2] = {false, false};
    PlayBack* m_Cursor = nullptr;
    DataSet* m_DataSet = nullptr;
    int m_SegmentState = 3;
    CutCollection* m_CutCollection = nullptr;
    CoordinateAxes3D m_Axes;
    std::unique_ptr<CrystalSphere> m_Sphere;
    std::unique_ptr<GLSphericalPlot> m_Plot;
    std::unique_ptr<SphericalHistogram> m_Histogram;
    GLTextOverlayWidget* m_Labels; // child
};

#endif // GLCRYSTALBALL_H
