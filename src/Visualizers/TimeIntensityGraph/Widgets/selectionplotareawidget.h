#ifndef SELECTIONPLOTAREAWIDGET_H
#define SELECTIONPLOTAREAWIDGET_H

#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"

// Stacked plot panels with one row range, set by code, painted as a yellow
// band (the segment being resized, for example).
class SelectionPlotAreaWidget : public PlotAreaWidget
{
    Q_OBJECT
public:
    explicit SelectionPlotAreaWidget(QWidget* parent = nullptr);

    void SetSelection(int from, int to);
    void SetSelectionFrom(int from);
    void SetSelectionTo(int to);
    int GetSelectionFrom() const { return m_BandFrom; }
    int GetSelectionTo() const { return m_BandTo; }
    // The band's pixel extent (left, width); false when no band is drawn.
    bool GetBandPixels(int& left, int& width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_BandFrom = -1;
    int m_BandTo = -1;
};

#endif // SELECTIONPLOTAREAWIDGET_H
