#ifndef OLDMULTIPLELINEPLOTWIDGET_H
#define OLDMULTIPLELINEPLOTWIDGET_H

#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldmultiplelineplot.h"

#include <QWidget>

class QPixmap;

// The older overlay as a widget: the lines are drawn once into a cached
// picture, which paint events only copy. Callers that add or clear lines
// call RepaintCache.
class OldMultipleLinePlotWidget : public QWidget, public OldMultipleLinePlot
{
    Q_OBJECT
public:
    explicit OldMultipleLinePlotWidget(QWidget* parent = nullptr);
    ~OldMultipleLinePlotWidget() override;

    void RepaintCache();
    QPixmap* GetCache() const { return m_Cache; }

protected:
    void paintCache(QPixmap* cache);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap* m_Cache = nullptr;
};

#endif // OLDMULTIPLELINEPLOTWIDGET_H
