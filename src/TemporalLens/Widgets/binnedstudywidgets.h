#ifndef BINNEDSTUDYWIDGETS_H
#define BINNEDSTUDYWIDGETS_H

#include "TemporalLens/Widgets/baseuserwidget.h"

#include <QComboBox>
#include <QSpinBox>
#include <functional>

class LabelledBinPlot;
class TimeIntensityPixelPlot;
class TimeIntensityRiverPlot;
class TimeIntensityTwoDPixelPlot;

// The study window of one binned view over a whole attribute: the frame
// with its "Bin Tools" bar, the view, the study-label legend, and the three
// tools. The statistics and the chart count the view's visible width (its
// width less its left padding); "Save SVG" draws the view at the size asked,
// without its left padding unless the view keeps it, and gives the view its
// size and padding back afterwards. The view is owned by the window's
// layout; a subclass only names the view and wires its own controls.
class BinnedStudyWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    LabelledBinPlot* GetBinnedView() const { return m_BinnedView; }

    // The view follows the data set as it now is.
    void FollowData(const DataChanges& changes) override;
public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

protected:
    // minimumHeight < 0 leaves the view's own minimum.
    BinnedStudyWidget(DataSet* data, StudyLabelCollection* labels, LabelledBinPlot* view, const QString& title,
                      int minimumHeight, QWidget* parent);

    // The view shows the window's data set from attribute 0, the legend is
    // added, and the attribute combo and the bin size reach the view's own
    // slots (a view may hide the common ones with its own).
    template <class View>
    void ShowOn(View* view)
    {
        if (m_DataSet) {
            view->SetDataSet(m_DataSet);
            view->SetDataAttribute(0);
        }
        AddLabelCollectionWidget();
        connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), view, &View::SetDataAttribute);
        connect(m_BinSizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), view, &View::SetBinSize);
        m_PaintView = [view](QPainter& painter) { view->PaintWidget(painter); };
    }
    // Off: the export keeps the view's padding and lays nothing out again.
    void SetExportWithoutPadding(bool without) { m_ExportWithoutPadding = without; }
    int VisibleWidth() const;

private:
    LabelledBinPlot* m_BinnedView;
    std::function<void(QPainter&)> m_PaintView;
    bool m_ExportWithoutPadding = true;
};

// "Pixel Graph": the whole attribute as one coloured column per bin.
class PixelPlotStudyWidget : public BinnedStudyWidget
{
    Q_OBJECT
public:
    PixelPlotStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);
    TimeIntensityPixelPlot* GetView() const { return m_View; }

private:
    TimeIntensityPixelPlot* m_View;
};

// "2D Pixel Plot Graph": each column cut into cells of 3 pixels.
class PixelPlot2DStudyWidget : public BinnedStudyWidget
{
    Q_OBJECT
public:
    PixelPlot2DStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);
    TimeIntensityTwoDPixelPlot* GetView() const { return m_View; }

public slots:
    // The frame's lines with the height and the items per cell.
    void showStats() override;

private:
    TimeIntensityTwoDPixelPlot* m_View;
};

// "River Graph": maximum, minimum and average per bin as a river. The
// intensity combo is shown but disabled: the river draws all three.
class RiverPlotStudyWidget : public BinnedStudyWidget
{
    Q_OBJECT
public:
    RiverPlotStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);
    TimeIntensityRiverPlot* GetView() const { return m_View; }

private:
    TimeIntensityRiverPlot* m_View;
};

#endif // BINNEDSTUDYWIDGETS_H
