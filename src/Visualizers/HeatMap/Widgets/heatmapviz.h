#ifndef HEATMAPVIZ_H
#define HEATMAPVIZ_H

#include <QWidget>

class QPixmap;

// A one-dimensional colour strip: value i is a vertical line at
// x = i * width / count in the "Blue To Yellow" colour of the value, drawn
// into a cached picture whenever the widget is resized. The values are
// borrowed.
class HeatMapViz : public QWidget
{
    Q_OBJECT
public:
    explicit HeatMapViz(QWidget* parent = nullptr);
    ~HeatMapViz() override;

    void SetValues(float* values, int count);
    float* GetValues() const { return m_Values; }
    int GetValueCount() const { return m_Count; }
    QPixmap* GetCache() const { return m_Cache; }

    void RepaintCache();

protected:
    void PaintCache(QPixmap* cache);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    float* m_Values = nullptr;
    int m_Count = 0;
    QPixmap* m_Cache = nullptr;
};

#endif // HEATMAPVIZ_H
