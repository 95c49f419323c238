/*
 * Sets up the lens windows whose views work in bins. The base class builds the tool bars, places
 * the view and connects the lens tools; the classes here create the view, wire the bin controls to
 * it and keep a pointer of its concrete type. The pixel lens also exports in its own way, painting
 * without the left padding.
 */
#include "lensbinstudywidgets.h"

#include "TemporalLens/Visualizers/Widgets/labelcollectionwidget.h"
#include "TemporalLens/Visualizers/Widgets/signallenspixelplot.h"
#include "TemporalLens/Visualizers/Widgets/signallensriverplot.h"

#include <QComboBox>
#include <QPainter>
#include <QSpinBox>

LensBinStudyWidget::LensBinStudyWidget(DataSet* data, StudyLabelCollection* labels, LensRegionWidget* view,
                                       QWidget* parent)
    : LensLineStudyWidget(data, labels, view, parent, true)
{
    m_IntensityCombo->setEnabled(false);
    // activated reports only choices made by the user, so nothing passes through this connection
    // while the combo is disabled.
    connect(m_IntensityCombo, QOverload<int>::of(&QComboBox::activated), view,
            QOverload<int>::of(&LensRegionWidget::SetIntensityFunction));
    connect(m_BinSizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), view, &LensRegionWidget::SetBinSize);
}

PixelLensStudyWidget::PixelLensStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : LensBinStudyWidget(data, labels, new SignalLensPixelPlot(labels), parent)
{
    // The cast holds because the view passed to the base constructor above is of exactly this
    // type.
    m_Plot = static_cast<SignalLensPixelPlot*>(GetView());
    setWindowTitle(tr("Pixel Lens Graph"));
    m_Plot->setMinimumHeight(150);
    // Its columns of nothing but missing samples have a colour of their own.
    GetLegend()->AddNoValueSwatch();
}

void PixelLensStudyWidget::saveSVG()
{
    QString fileName;
    QSize size;
    if (!AskExport(QString(), &fileName, &size))
        return;
    const QSize previous = m_Plot->size();
    const int padding = m_Plot->GetLeftPadding();
    // Size and padding are changed on the live widget, so both are put back below whether or not
    // the export succeeded.
    m_Plot->SetLeftPlotPadding(0);
    m_Plot->resize(size);
    SignalLensPixelPlot* plot = m_Plot;
    WriteExport(fileName, size, QRect(0, 0, size.width(), size.height()),
                [plot](QPainter& painter) { plot->PaintWidget(painter); });
    m_Plot->resize(previous);
    m_Plot->SetLeftPlotPadding(padding);
    m_Plot->update();
}

RiverLensStudyWidget::RiverLensStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : LensBinStudyWidget(data, labels, new SignalLensRiverPlot(labels), parent)
{
    m_Plot = static_cast<SignalLensRiverPlot*>(GetView());
    setWindowTitle(tr("River Lens Graph"));
}
