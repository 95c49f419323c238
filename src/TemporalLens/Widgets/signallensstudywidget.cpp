/*
 * Runs the windows that hold a lens line view. The constructor builds the tool bars, gives the
 * view its data and starting settings, and connects the controls to it. Statistics and chart both
 * walk the list from LensBreaks, where each pair of neighbouring breaks bounds one stretch of the
 * axis. The concrete windows differ in the view they pass in, their title and, for the smooth
 * lens, a minimum height.
 */
#include "signallensstudywidget.h"

#include "TemporalLens/Visualizers/Widgets/signallensplot.h"
#include "TemporalLens/Visualizers/Widgets/smoothsignallensplot.h"
#include "TemporalLens/Visualizers/lensbreaks.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

LensLineStudyWidget::LensLineStudyWidget(DataSet* data, StudyLabelCollection* labels, LensPlotWidget* view,
                                         QWidget* parent, bool binTools)
    : BaseUserWidget(data, labels, parent)
    , m_View(view)
{
    // The bars come before any use of their controls: the lines below read and connect the spin
    // box and check box.
    if (binTools)
        CreateBinToolBar();
    CreateLensToolBar();
    PlaceView(m_View);
    m_View->SetDataSet(m_DataSet);
    m_View->SetDataAttribute(0);
    // The view starts from the values the controls show, since the signals connected below report
    // only later changes.
    m_View->SetLensWidth(m_LensWidthSpinBox->value());
    m_View->SetLensCentered(m_CenterLensCheckBox->isChecked());
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), m_View, &LensPlotWidget::SetDataAttribute);
    connect(m_LensWidthSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), m_View, &LensPlotWidget::SetLensWidth);
    connect(m_CenterLensCheckBox, &QCheckBox::clicked, m_View, &LensPlotWidget::SetLensCentered);
    connect(m_ClearFocusButton, &QPushButton::clicked, m_View, &LensPlotWidget::ClearZoom);
    // "Linear" and "Quadratic" are the lens's two mappings, in that order.
    connect(m_AxisTypeCombo, QOverload<int>::of(&QComboBox::activated), m_View,
            [this](int type) { m_View->SetAxisType(NonLinearAxis::AxisTypes(type)); });
    AddLabelCollectionWidget();
}

NonLinearAxis* LensLineStudyWidget::LensAxis() const
{
    return m_View->GetModel().GetAxis();
}

void LensLineStudyWidget::showStats()
{
    const QVector<LensBreak> breaks = LensBreaks(LensAxis(), ItemCount());
    // Breaks are borders, so two of them bound a single stretch; one width line then says it all.
    if (breaks.size() <= 2) {
        ShowStatistics(WidthStatistics(double(LensVisibleWidth(LensAxis()))));
        return;
    }
    // One caption per stretch: four breaks bound three stretches, six bound five. The lookup below
    // needs a caption for each stretch, so a new kind of break needs one here too.
    const QStringList captions =
        breaks.size() == 4
            ? QStringList{tr("Left - No Data Items: "), tr("Center - No Data Items: "), tr("Right - No Data Items: ")}
            : QStringList{tr("Left - No Data Items: "), tr("Smooth Left - No Data Items: "),
                          tr("Center - No Data Items: "), tr("Smooth Right - No Data Items: "),
                          tr("Right - No Data Items: ")};
    QStringList lines;
    for (int i = 0; i + 1 < breaks.size(); ++i) {
        const LensBreak& from = breaks.at(i);
        const LensBreak& to = breaks.at(i + 1);
        const double width = to.pixel - from.pixel;
        // Breaks at whole pixels 120 and 420 print the width as "300"; if either end is
        // fractional, Real formats the width instead. The item count is the difference of the two
        // row indexes, so rows 100 and 250 give 150.
        const QString shown = from.whole && to.whole ? QString::number(qint64(width)) : Real(width);
        lines << captions.at(i) + QString::number(to.index - from.index) + tr(" Width: ") + shown;
    }
    ShowStatistics(lines);
}

void LensLineStudyWidget::showMultiChart()
{
    const int width = LensVisibleWidth(LensAxis());
    DualScaleChartWidget* chart = OpenChart(width);
    const QVector<LensBreak> breaks = LensBreaks(LensAxis(), ItemCount());
    // Neighbouring stretches share a break, so the grey lines join end to end. Unlike the
    // statistics, a single stretch is drawn here too.
    for (int i = 0; i + 1 < breaks.size(); ++i)
        AddChartSeries(chart, Qt::gray,
                       {qMakePair(breaks.at(i).index, breaks.at(i).pixel),
                        qMakePair(breaks.at(i + 1).index, breaks.at(i + 1).pixel)});
}

void LensLineStudyWidget::saveSVG()
{
    QString fileName;
    QSize size;
    if (!AskExport(QString(), &fileName, &size))
        return;
    const QSize previous = m_View->size();
    m_View->resize(size);
    // The view box is the size the view really took, because resize respects its minimum. With a
    // minimum height of 150, a request for 800 x 100 is painted at 800 x 150 and scaled into the
    // document.
    WriteExport(fileName, size, QRect(QPoint(0, 0), m_View->size()),
                [this](QPainter& painter) { m_View->PaintView(painter); });
    m_View->resize(previous);
    m_View->update();
}

SignalLensStudyWidget::SignalLensStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : LensLineStudyWidget(data, labels, new SignalLensPlot(labels), parent)
{
    setWindowTitle(tr("Signal Lens Graph"));
}

SmoothSignalLensStudyWidget::SmoothSignalLensStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : LensLineStudyWidget(data, labels, new SmoothSignalLensPlot(labels), parent)
{
    setWindowTitle(tr("Smooth Signal Lens Graph"));
    GetView()->setMinimumHeight(150);
}

void LensLineStudyWidget::FollowData(const DataChanges& changes)
{
    m_View->FollowData(changes);
}
