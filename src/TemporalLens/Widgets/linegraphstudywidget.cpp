/*
 * Shows one attribute of the data set as a plain line plot and serves the window's three tools
 * from that plot. The attribute combo drives the plot directly, each choice replacing the panel.
 * Statistics take their width from the plot's time axis, while the chart takes the widget's width.
 */
#include "linegraphstudywidget.h"

#include "Visualizers/TimeIntensityGraph/Widgets/plotarealabelwidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QComboBox>
#include <QDebug>
#include <QPainter>

LineGraphStudyWidget::LineGraphStudyWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : BaseUserWidget(data, labels, parent)
    , m_View(new PlotAreaLabelWidget(labels))
{
    setWindowTitle(tr("Traditional Line Graph"));
    PlaceView(m_View);
    m_View->setMinimumHeight(150);
    m_View->SetRightPadding(30);
    // Without a data set the plot stays empty and the combo is left unconnected.
    if (m_DataSet) {
        m_View->SetDataSet(m_DataSet);
        m_View->ClearAndAddPlot(0);
        connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), m_View, &PlotAreaWidget::ClearAndAddPlot);
    }
    AddLabelCollectionWidget();
}

void LineGraphStudyWidget::showStats()
{
    ShowStatistics(WidthStatistics(AxisWidth(m_View->GetTimeAxis())));
}

void LineGraphStudyWidget::showMultiChart()
{
    const int width = m_View->width();
    OpenWholeDataChart(width);
}

void LineGraphStudyWidget::saveSVG()
{
    QString fileName;
    QSize size;
    if (!AskExport(QString(), &fileName, &size))
        return;
    const QSize previous = m_View->size();
    // The live view takes the export size while it paints and gets its old size back afterwards,
    // even if writing failed.
    m_View->SetSize(size.width(), size.height());
    qDebug() << "Test " << size.width() << size.height() << m_View->width() << m_View->height();
    WriteExport(fileName, size, QRect(0, 0, size.width(), size.height()),
                [this](QPainter& painter) { m_View->PaintWidget(painter); });
    m_View->SetSize(previous.width(), previous.height());
    m_View->update();
}

// Keeps the chosen attribute; an index of -1, an empty combo, leaves the plot alone.
void LineGraphStudyWidget::FollowData(const DataChanges&)
{
    // A new panel over the rows and the value range as they are now.
    if (m_DataSet && m_AttributeCombo->currentIndex() >= 0)
        m_View->ClearAndAddPlot(m_AttributeCombo->currentIndex());
}
