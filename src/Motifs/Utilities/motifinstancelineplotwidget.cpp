#include "motifinstancelineplotwidget.h"

#include "DataHandler/dataset.h"
#include "Motifs/motifinstance.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

MotifInstanceLinePlotWidget::MotifInstanceLinePlotWidget(QWidget* parent)
    : SelectionMultipleLinePlotWidget(parent)
{
}

void MotifInstanceLinePlotWidget::AddOccurrenceLines(OldMultipleLinePlot& plot, DataSet* data,
                                                     const MotifInstance* motif)
{
    if (!motif)
        return;
    const int n = data ? data->GetItemCount() : 0;
    for (const MotifInstance::Range& range : motif->GetInstances())
        plot.AddLine(data, 0, std::max(range.first, 0), std::min(range.second, n - 1), Qt::black, 0.0f);
}

void MotifInstanceLinePlotWidget::PaintMarkers(QPainter& painter, TimeAxis& axis, const QList<int>& rows, int offset,
                                               int height)
{
    const float start = float(axis.GetStartPoint().x());
    for (int row : rows) {
        const int x = TimeAxis::SafeTruncate(axis.IndexToPixel(row - offset) + start);
        painter.drawLine(x, 0, x, height);
    }
}

QPixmap MotifInstanceLinePlotWidget::Render(DataSet* data, const MotifInstance* motif, const QSize& size)
{
    QPixmap picture(size);
    if (picture.isNull())
        return picture;
    picture.fill(Qt::white);
    if (!motif || motif->GetInstanceCount() == 0)
        return picture;
    OldMultipleLinePlot plot;
    AddOccurrenceLines(plot, data, motif);
    plot.SetSize(float(size.height()), float(size.width()));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    plot.Paint(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintMarkers(painter, *plot.GetTimeAxis(), motif->GetMarkers(), std::max(motif->GetInstance(0).first, 0),
                 size.height());
    return picture;
}

void MotifInstanceLinePlotWidget::AddMarkers(const QList<int>& rows, int offset)
{
    m_MarkerOffset = offset;
    m_Markers.append(rows);
}

void MotifInstanceLinePlotWidget::ClearSelection()
{
    m_Selection.Clear();
    update();
}

bool MotifInstanceLinePlotWidget::GetSelection(int* from, int* to) const
{
    if (!m_Selection.IsValid())
        return false;
    TimeAxis* axis = GetTimeAxis();
    *from = axis->PixelToIndex(float(m_Selection.GetStart()));
    *to = axis->PixelToIndex(float(m_Selection.GetEnd()));
    return true;
}

QList<int> MotifInstanceLinePlotWidget::GetLineStarts() const
{
    QList<int> starts;
    for (OldAmplitudeLine* line : m_Lines)
        if (line->GetDataSet() && line->GetFrom() != -1 && line->GetTo() != -1)
            starts.append(line->GetFrom());
    return starts;
}

QList<int> MotifInstanceLinePlotWidget::GetLineEnds() const
{
    QList<int> ends;
    for (OldAmplitudeLine* line : m_Lines)
        if (line->GetDataSet() && line->GetFrom() != -1 && line->GetTo() != -1)
            ends.append(line->GetTo());
    return ends;
}

QList<QPair<int, int>> MotifInstanceLinePlotWidget::GetSelectedRanges() const
{
    QList<QPair<int, int>> ranges;
    if (!m_Selection.IsValid())
        return ranges;
    for (OldAmplitudeLine* line : m_Lines) {
        if (!line->GetDataSet() || line->GetFrom() == -1 || line->GetTo() == -1)
            continue;
        TimeAxis* axis = line->GetTimeAxis();
        int a = line->GetFrom() + axis->PixelToIndex(float(m_Selection.GetStart()));
        int b = line->GetFrom() + axis->PixelToIndex(float(m_Selection.GetEnd()));
        if (a > b)
            std::swap(a, b);
        ranges.append(qMakePair(a, b));
    }
    return ranges;
}

void MotifInstanceLinePlotWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_Selection.Clear();
        const double axisStart = GetTimeAxis()->GetStartPoint().x();
        double x = event->pos().x();
        if (x < axisStart)
            x = TimeAxis::SafeTruncate(axisStart);
        m_Selection.SetActive(true);
        m_Selection.SetStart(x);
    }
    update();
}

void MotifInstanceLinePlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        m_Selection.SetEnd(event->pos().x());
        update();
    }
}

void MotifInstanceLinePlotWidget::mouseReleaseEvent(QMouseEvent*)
{
    if (m_Selection.IsValid())
        emit selectionMade();
    update();
}

void MotifInstanceLinePlotWidget::paintEvent(QPaintEvent* event)
{
    SelectionMultipleLinePlotWidget::paintEvent(event);
    QPainter painter(this);
    PaintMarkers(painter, *GetTimeAxis(), m_Markers, m_MarkerOffset, height());
    if (m_Selection.IsValid()) {
        painter.setOpacity(0.4);
        m_Selection.Paint(painter, height());
    }
}
