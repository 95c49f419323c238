/*
 * Wraps the mapping chart in a main window with a tool bar button that exports it. The export
 * borrows the visualiser on screen: it is resized, painted into the file and then given its former
 * size again.
 */
#include "dualscalechartwidget.h"

#include "TemporalLens/Widgets/dualscalevisualiser.h"
#include "TemporalLens/Widgets/studysvgexport.h"

#include <QPainter>
#include <QPushButton>
#include <QToolBar>

DualScaleChartWidget::DualScaleChartWidget(QWidget* parent)
    : QMainWindow(parent)
    , m_Visualiser(new DualScaleVisualiser(this))
{
    setWindowTitle(tr("Pixel - Data Mapping"));
    setCentralWidget(m_Visualiser);
    QToolBar* tools = addToolBar(tr("Tools"));
    tools->setStyleSheet(QStringLiteral("QToolBar{spacing: 4px;}"));
    m_SaveButton = new QPushButton(tr("Save SVG"), this);
    connect(m_SaveButton, &QPushButton::clicked, this, &DualScaleChartWidget::saveSVG);
    tools->addWidget(m_SaveButton);
    resize(600, 600);
}

void DualScaleChartWidget::saveSVG()
{
    QString fileName;
    QSize size = m_Visualiser->size();
    if (!StudySvgExport::Ask(this, QString(), &fileName, &size))
        return;
    const QSize previous = m_Visualiser->size();
    // PaintChart draws to the widget's current width and height, so the resize has to come before
    // Write and be undone after it.
    m_Visualiser->resize(size);
    StudySvgExport::Write(this, fileName, size, QRect(0, 0, size.width(), size.height()),
                          [this](QPainter& painter) { m_Visualiser->PaintChart(painter); });
    m_Visualiser->resize(previous);
    m_Visualiser->update();
}
