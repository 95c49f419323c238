/*
 * Reduces a borrowed score matrix to one value per pixel column, renders those values into a
 * cached pixmap and turns a mouse drag into a row range for a dialog of line plots. Data runs from
 * m_Results through m_PixelValues to m_Pixmap, which paintEvent copies below the selection and the
 * frame. computePositionValueList therefore has to run before UpdatePixmap. A resize does both
 * steps, SetColorMap only the second and SetResults only the first, so after a new matrix the
 * caller still has to call UpdatePixmap.
 */
#include "Visualizers/HeatMap/Widgets/twodimensionalheatmapviz.h"

#include "Common/Widgets/modalseam.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "Visualizers/HeatMap/Widgets/labellinegraphwidget.h"
#include "Visualizers/HeatMap/pixelcolumns.h"

#include <QDebug>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {
// The pixel scan is spread over threads only above 65536 matrix columns.
const int kParallelColumns = 1 << 16;
} // namespace

TwoDimensionalHeatMapViz::TwoDimensionalHeatMapViz(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(30);
}

TwoDimensionalHeatMapViz::~TwoDimensionalHeatMapViz()
{
    delete m_Pixmap;
}

// A null matrix sets both sizes to -1 whatever the arguments say, and every pixel value then
// becomes -1. The cached picture is left as it was.
void TwoDimensionalHeatMapViz::SetResults(float** results, int rows, int columns)
{
    m_Results = results;
    m_Rows = results ? rows : -1;
    m_Columns = results ? columns : -1;
    qDebug() << "result size:" << rows << columns;
    computePositionValueList();
}

void TwoDimensionalHeatMapViz::SetColorMap(int scheme)
{
    // The pixel values are scores, not colours, so a new scheme needs no second pass over the
    // matrix.
    m_ColorScheme = scheme;
    UpdatePixmap();
}

float TwoDimensionalHeatMapViz::GetStep() const
{
    // Guards the division and keeps the step from being negative. A width of 540 with 1000 columns
    // gives 0.5, a width of 40 gives 0.
    if (m_Columns <= 0 || width() <= kMargin)
        return 0.0f;
    return float(width() - kMargin) / float(m_Columns);
}

void TwoDimensionalHeatMapViz::computePositionValueList()
{
    const int w = std::max(width(), 0);
    // -1 marks a pixel column with nothing to draw; it stays wherever the run of columns is empty
    // or no score exceeds 0.
    m_PixelValues.assign(size_t(w), -1.0f);
    const float step = GetStep();
    if (!m_Results || m_Rows <= 0 || !(step > 0.0f))
        return;
    // The highest cell of a pixel column's rows is the highest of their best
    // scores; read straight from the matrix, one pass, no copy of it.
    const std::vector<int> starts = PixelColumnStarts(m_Columns, w, step, kMargin);
    float* values = m_PixelValues.data();
#pragma omp parallel for schedule(dynamic, 16) if (m_Columns > kParallelColumns)
    // Each pass writes only values[p], so the threads need no lock. Reading starts[p + 1] is in
    // range because starts holds w + 1 entries.
    for (int p = kMargin; p < w; ++p) {
        const int a = starts[size_t(p)];
        const int b = starts[size_t(p) + 1];
        float best = -std::numeric_limits<float>::infinity();
        for (int r = 0; r < m_Rows; ++r) {
            const float* row = m_Results[r];
            if (!row)
                continue;
            for (int i = a; i < b; ++i)
                best = std::max(best, row[i]);
        }
        if (best > 0.0f)
            values[p] = best;
    }
    qDebug() << "Results size: " << 1;
}

void TwoDimensionalHeatMapViz::UpdatePixmap()
{
    // Pointers obtained earlier from GetPixmap dangle from here on.
    delete m_Pixmap;
    // At least 1 by 1, since a painter cannot be opened on a null pixmap.
    m_Pixmap = new QPixmap(std::max(1, width()), std::max(1, height()));
    QPainter painter(m_Pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(m_Pixmap->rect(), Qt::white);
    if (width() > kMargin + 1)
        painter.fillRect(QRect(kMargin, 0, width() - kMargin - 1, height()), Qt::yellow);
    for (size_t p = 0; p < m_PixelValues.size(); ++p) {
        const float v = m_PixelValues[p];
        if (!(v > 0.0f))
            continue;
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        ColorMap::GetColor(v, &r, &g, &b, m_ColorScheme);
        painter.setPen(QPen(QColor::fromRgbF(double(r), double(g), double(b))));
        // The half-pixel offset centres the one-pixel pen on column p; at a whole x, antialiasing
        // would smear the line over two columns.
        painter.drawLine(QPointF(double(p) + 0.5, 0.0), QPointF(double(p) + 0.5, height()));
    }
    painter.end();
    update();
}

void TwoDimensionalHeatMapViz::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_Pixmap)
        painter.drawPixmap(0, 0, *m_Pixmap);
    m_Selection.Paint(painter, false);
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen reaches one pixel further than its rectangle, so
    // corners at width - 2 and height - 2 put the lines on the last visible pixels.
    if (width() > kMargin + 2)
        painter.drawRect(QRect(QPoint(kMargin, 0), QPoint(width() - 2, height() - 2)));
}

void TwoDimensionalHeatMapViz::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The values are indexed by pixel column of the current width, so they are rebuilt before they
    // are drawn.
    computePositionValueList();
    UpdatePixmap();
}

void TwoDimensionalHeatMapViz::mousePressEvent(QMouseEvent* event)
{
    // A press on the margin starts at the first column. The y values 0 here and height() in
    // mouseMoveEvent make the selection span the full strip.
    m_Selection.SetStartPoint(QPoint(std::max(event->pos().x(), kMargin), 0));
    update();
}

void TwoDimensionalHeatMapViz::mouseMoveEvent(QMouseEvent* event)
{
    m_Selection.SetEndPoint(QPoint(std::min(event->pos().x(), width()), height()));
    update();
}

void TwoDimensionalHeatMapViz::DragRange(int x0, int x1, int& from, int& to) const
{
    from = 0;
    to = 0;
    const float step = GetStep();
    if (!(step > 0.0f))
        return;
    const float a = float(x0 - kMargin) / step;
    const float b = float(x1 - kMargin) / step;
    // Clips in float before the cast. With a step of 0.5, a drag from x = 140 back to x = 90 gives
    // 200 and 100, hence rows [100, 200); an end left of the margin becomes 0.
    auto clip = [this](float v) { return int(std::max(0.0f, std::min(v, float(m_Columns)))); };
    from = clip(std::min(a, b));
    to = clip(std::max(a, b));
}

void TwoDimensionalHeatMapViz::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_Pattern)
        return;
    const QPoint start = m_Selection.GetStartPoint();
    // A click without a drag has no end corner: it covers no rows.
    const QPoint end = m_Selection.GetEndPoint().isNull() ? start : m_Selection.GetEndPoint();
    int from = 0;
    int to = 0;
    DragRange(start.x(), end.x(), from, to);
    OpenLinePlots(from, to);
    // Reset follows the dialog, so the selection is still set while the dialog runs.
    m_Selection.Reset();
    update();
}

void TwoDimensionalHeatMapViz::OpenLinePlots(int from, int to)
{
    if (!m_Pattern || m_Pattern->GetSignalCollectionCount() < 1 || !m_Pattern->GetSignalCollection(0))
        return;
    SignalTemplateCollectionDataObject* collection = m_Pattern->GetSignalCollection(0);
    // Made and freed per drag: the panels borrow the matrix, which must not
    // outlive the search that made it.
    std::unique_ptr<QDialog> dialog(new QDialog(this));
    dialog->setWindowTitle(tr("Line Plot"));
    dialog->resize(600, 300);
    auto* box = new QVBoxLayout(dialog.get());
    for (int j = 0; j < collection->GetSignalCount(); ++j) {
        SignalTemplateDataObject* signal = collection->GetSignalAt(j);
        // -1 stands for no attribute when there is no data set.
        const int attribute = m_DataSet ? m_DataSet->GetAttributeIndex(signal->GetAttributeName()) : -1;
        // The dialog is the parent and frees the panels with itself.
        auto* panel = new LabelLineGraphWidget(attribute, dialog.get());
        panel->setObjectName(QStringLiteral("labelLineGraph%1").arg(j));
        panel->SetDataSet(m_DataSet);
        panel->SetRange(from, to);
        // The strip's -1 for no matrix is passed on as 0 rows and columns.
        panel->SetResults(m_Results, std::max(m_Rows, 0), std::max(m_Columns, 0));
        panel->RepaintCache();
        box->addWidget(panel);
    }
    ModalSeam::Exec(dialog.get());
}
