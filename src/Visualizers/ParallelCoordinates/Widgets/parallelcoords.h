#ifndef PARALLELCOORDS_H
#define PARALLELCOORDS_H

#include "Visualizers/GLVis/Widgets/glwindow.h"

#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class AxisCollection;
class DataChanges;
class DataSet;
class GLTextOverlayWidget;
class MouseSelectionManager;
class PCoordsLineCollection;
class ProgressReporter;
class QMenu;
class QOpenGLFramebufferObject;
class QTimer;

// The OpenGL parallel-coordinates view of the "Parallel Coordinates"
// window: one axis per attribute, one polyline per row (bundled by pixel
// when the rows outnumber the pixels), a focus subset of rows. Dragging up
// or down within an axis brushes a value range there, as in the painter twin
// (ParallelCoordsQt): the lines outside every axis's ranges fade, a range
// that partly overlaps an earlier one is refused, and the axis's context
// menu clears its ranges. Rubber band, ranges and axis names are painted over
// the GL picture.
//
// A frame of many lines (kPartedLines and more) that the event loop paints
// is drawn in parts into a picture of the view's own, each part fitted to
// about kFramePartMs and the event loop turned between them (a software
// OpenGL takes up to a second over a frame of a large set); the picture
// shown meanwhile is the last one finished, and a change before the picture
// is done (another brush) starts it anew. The finished picture is copied
// to the view: the pixels of drawing it in one paint. A grab
// (grabFramebuffer) draws the whole frame at once.
class ParallelCoords : public GLWindow
{
    Q_OBJECT
public:
    // From this many lines a frame is drawn in parts.
    static constexpr size_t kPartedLines = 20000;
    // About how long each part of a frame draws, in milliseconds.
    static constexpr double kFramePartMs = 20.0;

    explicit ParallelCoords(QWidget* parent = nullptr);
    ~ParallelCoords() override;

    // Whether frames of many lines are drawn in parts (on unless turned off).
    void SetFrameInParts(bool on);
    // Lines drawn per part: 0 (as built) fits them to kFramePartMs.
    void SetFramePartLines(size_t lines) { m_FixedPartLines = lines; }
    // A frame in parts is under way.
    bool IsFramePending() const { return m_Drawing != nullptr; }

    void SetDataSet(DataSet* data);
    // For a view whose window is not shown yet: its OpenGL context, its
    // framebuffer and a first frame of what it holds now are made at once
    // (the window's native window is created, not shown). The first time in
    // the program that is the driver's start too, tens of milliseconds on
    // a software OpenGL, which would otherwise all fall into the window's
    // first showing together with the first frame. Nothing without OpenGL.
    void PrepareContext();
    AxisCollection* GetAxisCollection() const { return m_Axes.get(); }
    PCoordsLineCollection* GetLineCollection() const { return m_Lines.get(); }
    bool IsFocused() const { return m_Focus; }
    int GetFocusFrom() const { return m_FocusFrom; }
    int GetFocusTo() const { return m_FocusTo; }
    MouseSelectionManager* GetSelection() const { return m_Selection.get(); }

public slots:
    void ShowContextMenu(QPoint pos);
    void MoveAxisLeft(int id);
    void MoveAxisRight(int id);
    void SetEnableAxis(int id, bool on);
    void SetLineAlpha(double val);
    // Lays the axes out over the view; the lines are built again unless
    // the axes' area is the one they were built for (the first resize of a
    // view built at its shown size), where only their opacity goes back to
    // 0.1, as a new build would set it.
    void SetAxisPositions();
    // Axes and lines anew, laid out as SetAxisPositions lays them, telling
    // `progress` (may be null) how far the lines got.
    void GeneratePrimatives(ProgressReporter* progress = nullptr);
    // The axes onto their columns where those are now (AxisCollection::
    // FollowColumns); the lines are drawn again when any axis changed.
    void FollowColumns(const QVector<int>& now);
    // After the data set changed: the axes as FollowColumns, the focus rows
    // moved with their rows (none when they went), and the lines built
    // again from the values of now when those or the rows changed.
    void FollowData(const QVector<int>& now, const DataChanges& changes);
    void SetVizFocus(bool state);
    void SetFocusRegion(int fromStep, int toStep);
    void ChangeAxisType(int axisType, int axisID);

signals:
    // Each part of a frame drawn in parts (1 for the first), and the frame
    // done (its parts), once the view was asked to show it.
    void FramePartDrawn(int part);
    void FrameDrawn(int parts);

protected:
    void paintEvent(QPaintEvent* event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The menu's own loop; tests answer it.
    virtual QAction* ExecMenu(QMenu* menu, const QPoint& globalPosition);

private:
    // What a frame shows: a picture is shown again only for the same.
    struct FrameKey
    {
        quint64 lines = 0; // the lines' revision
        const void* collection = nullptr;
        int width = 0;
        int height = 0;
        bool focus = false;
        int from = -1;
        int to = -1;
        bool operator==(const FrameKey& other) const;
    };
    FrameKey CurrentFrameKey() const;
    // The frame as one paint: axes, then the lines.
    void PaintWhole();
    // The axes alone on a white ground (a first frame, until its lines).
    void PaintAxesOnly();
    // A picture begun anew for `key` (axes drawn), its `lines` lines to come.
    void StartPicture(const FrameKey& key, size_t lines);
    // Draws the next part of the picture under way (its context current);
    // true when the picture is done, and then it is the one shown.
    bool DrawPicturePart();
    void ContinuePicture();
    void ShowPicture(QOpenGLFramebufferObject* picture);
    void ReleasePictures();
    void SetUpFrame(int width, int height);
    std::unique_ptr<QOpenGLFramebufferObject> m_Picture; // the last picture done
    FrameKey m_PictureKey;
    std::unique_ptr<QOpenGLFramebufferObject> m_Drawing; // the picture under way
    std::unique_ptr<QOpenGLFramebufferObject> m_Spare;   // the picture before, to draw the next in
    FrameKey m_DrawingKey;
    size_t m_DrawingLines = 0;
    size_t m_DrawnLines = 0;
    int m_DrawnParts = 0;
    size_t m_PartLines = 4096; // fitted to kFramePartMs as parts are drawn
    size_t m_FixedPartLines = 0;
    bool m_InParts = true;
    bool m_InPaintEvent = false;
    QTimer* m_PartTimer;

    // While a brush counts its rows (its dialog lets events through), what
    // would build the lines anew waits until it ends: a new size is laid out
    // then, and a change of the data cancels the brush first.
    void RunDeferred();
    bool m_Brushing = false;
    bool m_StopBrush = false;
    bool m_LayoutDeferred = false;
    std::vector<std::function<void()>> m_Deferred;

    DataSet* m_DataSet = nullptr;
    std::unique_ptr<AxisCollection> m_Axes;
    std::unique_ptr<PCoordsLineCollection> m_Lines;
    std::unique_ptr<MouseSelectionManager> m_Selection;
    int m_FocusFrom = -1;
    int m_FocusTo = -1;
    bool m_Focus = false;
    GLTextOverlayWidget* m_Texts; // child
};

#endif // PARALLELCOORDS_H
