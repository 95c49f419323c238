#ifndef SCATTERPLOTWIDGET_H
#define SCATTERPLOTWIDGET_H

#include <QOpenGLWidget>
#include <QPoint>
#include <QVector3D>
#include <QVector>

// 3-D points (for instance compass readings) inside a wire unit sphere and
// three faces of the cube [-2, 2]^3, drawn with the fixed-function pipeline
// of a compatibility-profile context. The arrow keys turn the view by 2
// degrees (Left/Right about y, Up/Down about x); dragging with the mouse
// turns it by half a degree per pixel.
class ScatterPlotWidget : public QOpenGLWidget
{
    Q_OBJECT
public:
    // At most this many points are drawn; a longer list is thinned evenly.
    static constexpr int kMaxDrawnPoints = 200000;

    explicit ScatterPlotWidget(QWidget* parent = nullptr);

    void SetPoints(const double* x, const double* y, const double* z, int count);
    const QVector<QVector3D>& GetPoints() const { return m_Points; }
    double GetRotationX() const { return m_RotationX; }
    double GetRotationY() const { return m_RotationY; }
    double GetRotationZ() const { return m_RotationZ; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QVector<QVector3D> m_Points;
    double m_RotationX = 0.0;
    double m_RotationY = 0.0;
    double m_RotationZ = 0.0;
    QPoint m_LastMouse;
};

#endif // SCATTERPLOTWIDGET_H
