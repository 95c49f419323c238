/*
 * Puts one binned plot into a study window, with its statistics, its data mapping chart and its
 * SVG export. A subclass constructor creates the plot, passes it to the base class, takes it back
 * under its own type and calls ShowOn, which binds the data set, the legend, the combos and the
 * paint callback. The export draws through that callback, so ShowOn must have run before saveSVG
 * is used.
 */
#include "binnedstudywidgets.h"

#include "TemporalLens/Visualizers/Widgets/labelcollectionwidget.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitypixelplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensityriverplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitytwodpixelplot.h"

#include <QPainter>

BinnedStudyWidget::BinnedStudyWidget(DataSet* data, StudyLabelCollection* labels, LabelledBinPlot* view,
                                     const QString& title, int minimumHeight, QWidget* parent)
    : BaseUserWidget(data, labels, parent)
    , m_BinnedView(view)
{
    // ShowOn is left to the subclasses: it connects to slots of the concrete view type, while this
    // constructor knows the view just as a LabelledBinPlot.
    setWindowTitle(title);
    CreateBinToolBar();
    if (minimumHeight >= 0)
        view->setMinimumHeight(minimumHeight);
    PlaceView(view);
}

int BinnedStudyWidget::VisibleWidth() const
{
    return m_BinnedView->width() - m_BinnedView->GetLeftPadding();
}

void BinnedStudyWidget::showStats()
{
    ShowStatistics(WidthStatistics(VisibleWidth()));
}

void BinnedStudyWidget::showMultiChart()
{
    OpenWholeDataChart(VisibleWidth());
}

void BinnedStudyWidget::saveSVG()
{
    QString fileName;
    QSize size;
    if (!AskExport(QString(), &fileName, &size))
        return;
    LabelledBinPlot* view = m_BinnedView;
    const QSize previous = view->size();
    // The view is merely resized here. The area to write is read from the view after the resize,
    // because a widget's minimum size can keep it from taking the size asked.
    if (!m_ExportWithoutPadding) {
        view->resize(size);
        WriteExport(fileName, size, QRect(QPoint(0, 0), view->size()), m_PaintView);
        view->resize(previous);
        view->update();
        return;
    }
    // The padding is read before it is set to 0, as it has to be put back below. Axis and bins are
    // laid out once both padding and size have their export values, since the bins depend on the
    // width left for them.
    const int padding = view->GetLeftPadding();
    view->SetLeftPlotPadding(0);
    view->resize(size);
    view->setAxis();
    view->computeBin();
    WriteExport(fileName, size, QRect(0, 0, size.width(), size.height()), m_PaintView);
    // Size and padding go back first, then axis and bins are computed again; otherwise the window
    // would go on showing the layout made for the export.
    view->resize(previous);
    view->SetLeftPlotPadding(padding);
    view->setAxis();
    view->computeBin();
    view->update();
}

PixelPlotStudyWidget::PixelPlotStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : BinnedStudyWidget(data, labels, new TimeIntensityPixelPlot(labels), tr("Pixel Graph"), 30, parent)
    , m_View(static_cast<TimeIntensityPixelPlot*>(GetBinnedView()))
{
    // The cast above is exact, because the view is the very object created for the base class one
    // line earlier.
    ShowOn(m_View);
    // ShowOn does not wire the intensity combo, so a view with a choice of function connects it
    // itself. The activated signal comes from a choice by the user, not from setting the index in
    // code.
    connect(m_IntensityCombo, QOverload<int>::of(&QComboBox::activated), m_View,
            QOverload<int>::of(&TimeIntensityPixelPlot::SetIntensityFunction));
    // Its bins of nothing but missing samples have a colour of their own.
    GetLegend()->AddNoValueSwatch();
}

PixelPlot2DStudyWidget::PixelPlot2DStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : BinnedStudyWidget(data, labels, new TimeIntensityTwoDPixelPlot(labels), tr("2D Pixel Plot Graph"), 90, parent)
    , m_View(static_cast<TimeIntensityTwoDPixelPlot*>(GetBinnedView()))
{
    ShowOn(m_View);
    connect(m_IntensityCombo, QOverload<int>::of(&QComboBox::activated), m_View,
            QOverload<int>::of(&TimeIntensityTwoDPixelPlot::SetIntensityFunction));
    // Its bins of nothing but missing samples have a colour of their own.
    GetLegend()->AddNoValueSwatch();
}

void PixelPlot2DStudyWidget::showStats()
{
    const int width = VisibleWidth();
    const float perColumn = ItemsPerPixel(ItemCount(), width);
    // Whole cells of 3 pixels, by integer division: a height of 100 gives 33 cells, so 66 items
    // per column are 2 per cell. The minimum height of 90 set in the constructor keeps the divisor
    // at 30 or more.
    const float cells = float(m_View->height() / 3);
    ShowStatistics({tr("Vis Width: ") + Real(width), tr("Vis Height: ") + QString::number(m_View->height()),
                    tr("Items Per Column: ") + Real(double(perColumn)),
                    tr("Items Per Pixel: ") + Real(double(perColumn / cells))});
}

RiverPlotStudyWidget::RiverPlotStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : BinnedStudyWidget(data, labels, new TimeIntensityRiverPlot(labels), tr("River Graph"), -1, parent)
    , m_View(static_cast<TimeIntensityRiverPlot*>(GetBinnedView()))
{
    m_IntensityCombo->setEnabled(false);
    ShowOn(m_View);
    SetExportWithoutPadding(false);
}

void BinnedStudyWidget::FollowData(const DataChanges& changes)
{
    m_BinnedView->FollowData(changes);
}
