#include "binnedstudywidgets.h"

#include "TemporalLens/Visualizers/timeintensitypixelplot.h"
#include "TemporalLens/Visualizers/timeintensityriverplot.h"
#include "TemporalLens/Visualizers/timeintensitytwodpixelplot.h"

#include <QComboBox>
#include <QPainter>
#include <QSpinBox>

namespace {

// The visible width of a binned view: its width less its left padding.
int VisibleWidth(const LabelledBinPlot* view)
{
    return view->width() - view->GetLeftPadding();
}

// The view at the export's size without its left padding, painted, then
// back as it was.
template <class View>
void PaddingFreeExport(View* view, const QSize& size, const std::function<void(QPainter&)>& paint,
                       const std::function<bool(const std::function<void(QPainter&)>&)>& write)
{
    const QSize previous = view->size();
    const int padding = view->GetLeftPadding();
    view->SetLeftPlotPadding(0);
    view->resize(size);
    view->setAxis();
    view->computeBin();
    write(paint);
    view->resize(previous);
    view->SetLeftPlotPadding(padding);
    view->setAxis();
    view->computeBin();
    view->update();
}

} // namespace

PixelPlotStudyWidget::PixelPlotStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : BaseUserWidget(data, labels, parent)
    , m_View(new TimeIntensityPixelPlot(labels))
{
    setWindowTitle(tr("Pixel Graph"));
    CreateBinToolBar();
    m_View->setMinimumHeight(30);
    PlaceView(m_View);
    if (m_DataSet) {
        m_View->SetDataSet(m_DataSet);
        m_View->SetDataAttribute(0);
    }
    AddLabelCollectionWidget();
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), m_View,
            &TimeIntensityPixelPlot::SetDataAttribute);
    connect(m_IntensityCombo, QOverload<int>::of(&QComboBox::activated), m_View,
            QOverload<int>::of(&TimeIntensityPixelPlot::SetIntensityFunction));
    connect(m_BinSizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), m_View, &TimeIntensityPixelPlot::SetBinSize);
}

void PixelPlotStudyWidget::showStats()
{
    ShowStatistics(WidthStatistics(VisibleWidth(m_View)));
}

void PixelPlotStudyWidget::showMultiChart()
{
    const int width = VisibleWidth(m_View);
    OpenWholeDataChart(width);
}

void PixelPlotStudyWidget::saveSVG()
{
    QString fileName;
    QSize size;
    if (!AskExport(QString(), &fileName, &size))
        return;
    TimeIntensityPixelPlot* view = m_View;
    PaddingFreeExport(
        view, size, [view](QPainter& painter) { view->PaintWidget(painter); },
        [&](const std::function<void(QPainter&)>& paint) {
            return WriteExport(fileName, size, QRect(0, 0, size.width(), size.height()), paint);
        });
}

PixelPlot2DStudyWidget::PixelPlot2DStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : BaseUserWidget(data, labels, parent)
    , m_View(new TimeIntensityTwoDPixelPlot(labels))
{
    setWindowTitle(tr("2D Pixel Plot Graph"));
    CreateBinToolBar();
    m_View->setMinimumHeight(90);
    PlaceView(m_View);
    if (m_DataSet) {
        m_View->SetDataSet(m_DataSet);
        m_View->SetDataAttribute(0);
    }
    AddLabelCollectionWidget();
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), m_View,
            &TimeIntensityTwoDPixelPlot::SetDataAttribute);
    connect(m_IntensityCombo, QOverload<int>::of(&QComboBox::activated), m_View,
            QOverload<int>::of(&TimeIntensityTwoDPixelPlot::SetIntensityFunction));
    connect(m_BinSizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), m_View,
            &TimeIntensityTwoDPixelPlot::SetBinSize);
}

void PixelPlot2DStudyWidget::showStats()
{
    const int width = VisibleWidth(m_View);
    const float perColumn = ItemsPerPixel(ItemCount(), width);
    const float cells = float(m_View->height() / 3);
    ShowStatistics({tr("Vis Width: ") + Real(width), tr("Vis Height: ") + QString::number(m_View->height()),
                    tr("Items Per Column: ") + Real(double(perColumn)),
                    tr("Items Per Pixel: ") + Real(double(perColumn / cells))});
}

void PixelPlot2DStudyWidget::showMultiChart()
{
    const int width = VisibleWidth(m_View);
    OpenWholeDataChart(width);
}

void PixelPlot2DStudyWidget::saveSVG()
{
    QString fileName;
    QSize size;
    if (!AskExport(QString(), &fileName, &size))
        return;
    TimeIntensityTwoDPixelPlot* view = m_View;
    PaddingFreeExport(
        view, size, [view](QPainter& painter) { view->PaintWidget(painter); },
        [&](const std::function<void(QPainter&)>& paint) {
            return WriteExport(fileName, size, QRect(0, 0, size.width(), size.height()), paint);
        });
}

RiverPlotStudyWidget::RiverPlotStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : BaseUserWidget(data, labels, parent)
    , m_View(new TimeIntensityRiverPlot(labels))
{
    setWindowTitle(tr("River Graph"));
    CreateBinToolBar();
    m_IntensityCombo->setEnabled(false);
    PlaceView(m_View);
    if (m_DataSet) {
        m_View->SetDataSet(m_DataSet);
        m_View->SetDataAttribute(0);
    }
    AddLabelCollectionWidget();
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), m_View,
            &TimeIntensityRiverPlot::SetDataAttribute);
    connect(m_BinSizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), m_View, &TimeIntensityRiverPlot::SetBinSize);
}

void RiverPlotStudyWidget::showStats()
{
    ShowStatistics(WidthStatistics(VisibleWidth(m_View)));
}

void RiverPlotStudyWidget::showMultiChart()
{
    const int width = VisibleWidth(m_View);
    OpenWholeDataChart(width);
}

void RiverPlotStudyWidget::saveSVG()
{
    QString fileName;
    QSize size;
    if (!AskExport(QString(), &fileName, &size))
        return;
    const QSize previous = m_View->size();
    m_View->resize(size);
    TimeIntensityRiverPlot* view = m_View;
    WriteExport(fileName, size, QRect(QPoint(0, 0), m_View->size()),
                [view](QPainter& painter) { view->PaintWidget(painter); });
    m_View->resize(previous);
    m_View->update();
}
