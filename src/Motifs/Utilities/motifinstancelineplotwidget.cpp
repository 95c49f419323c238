/*
 * Draws the occurrences of a motif over each other and lets the user drag a range across them.
 * MotifOverlayPainter makes the picture in resumable steps. Render runs one to its end in a single
 * call, while a sliced widget starts one in Redraw and lets a timer continue it through DrawOn
 * until the finished image is kept. paintEvent shows whichever image there is and puts markers and
 * selection on top, so neither of them needs the lines drawn again.
 */
#include "motifinstancelineplotwidget.h"

#include "DataHandler/dataset.h"
#include "Motifs/motifinstance.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldlineplot.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldmultiplelineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

MotifInstanceLinePlotWidget::MotifInstanceLinePlotWidget(QWidget* parent)
    : SelectionMultipleLinePlotWidget(parent)
{
}

namespace {

// One occurrence's line, inside rows 0 .. n - 1.
void MotifOccurrenceLine(OldMultipleLinePlot& plot, DataSet* data, const MotifInstance::Range& range)
{
    // With 1000 rows, an occurrence of rows -3 to 1005 is drawn from 0 to 999. Without a data set
    // n is 0 and the last row passed is -1.
    const int n = data ? data->GetItemCount() : 0;
    plot.AddLine(data, 0, std::max(range.first, 0), std::min(range.second, n - 1), Qt::black, 0.0f);
}

// Occurrence lines made together, on axes of their own.
const int kLinesPerBatch = 64;
// A live plot drawn in slices: each slice's length and the pause between.
const qint64 kSliceNs = 30 * 1000 * 1000;
// In milliseconds, as QTimer counts, while the slice is in nanoseconds.
const int kSlicePause = 10;

} // namespace

void MotifInstanceLinePlotWidget::AddOccurrenceLines(OldMultipleLinePlot& plot, DataSet* data,
                                                     const MotifInstance* motif)
{
    if (!motif)
        return;
    for (const MotifInstance::Range& range : motif->GetInstances())
        MotifOccurrenceLine(plot, data, range);
}

void MotifInstanceLinePlotWidget::PaintMarkers(QPainter& painter, TimeAxis& axis, const QList<int>& rows, int offset,
                                               int height)
{
    const float start = float(axis.GetStartPoint().x());
    for (int row : rows) {
        // With an offset of 500, row 520 is index 20 of the axis. The pixel found for it counts
        // from the axis start, so start is added.
        const int x = TimeAxis::SafeTruncate(axis.IndexToPixel(row - offset) + start);
        painter.drawLine(x, 0, x, height);
    }
}

QPixmap MotifInstanceLinePlotWidget::Render(DataSet* data, const MotifInstance* motif, const QSize& size)
{
    MotifOverlayPainter painter(data, motif, size);
    // A negative budget switches the clock check off, so this one call completes the picture.
    painter.Continue(-1);
    return QPixmap::fromImage(painter.Picture());
}

// A null motif becomes empty lists, which give a plain white picture. The marker offset is clamped
// at 0 as the first occurrence's line is, so that markers and line count from the same row.
MotifOverlayPainter::MotifOverlayPainter(DataSet* data, const MotifInstance* motif, const QSize& size)
    : MotifOverlayPainter(data, motif ? motif->GetInstances() : QList<QPair<int, int>>(),
                          motif ? motif->GetMarkers() : QList<int>(),
                          motif && motif->GetInstanceCount() > 0 ? std::max(motif->GetInstance(0).first, 0) : 0, size)
{
}

MotifOverlayPainter::MotifOverlayPainter(DataSet* data, const QList<QPair<int, int>>& ranges, const QList<int>& markers,
                                         int markerOffset, const QSize& size)
    : m_Picture(size, QImage::Format_ARGB32_Premultiplied)
{
    // An empty size or a failed allocation gives a null image, which no QPainter can draw on, so
    // the work counts as done.
    if (m_Picture.isNull()) {
        m_Done = true;
        return;
    }
    m_Picture.fill(Qt::white);
    // Without an occurrence there is no axis to place anything on: the white picture is whole, and
    // markers are left out.
    if (ranges.isEmpty()) {
        m_Done = true;
        return;
    }
    m_Data = data;
    m_Ranges = ranges;
    m_Frame = std::make_unique<OldMultipleLinePlot>();
    MotifOccurrenceLine(*m_Frame, data, m_Ranges.last());
    m_Frame->SetSize(float(size.height()), float(size.width()));
    m_Markers = markers;
    m_MarkerOffset = markerOffset;
}

MotifOverlayPainter::~MotifOverlayPainter() = default;

// The position is kept in m_Next and m_Batch between calls, but the QPainter is new each time, so
// hint, font and translation are set again on every call.
bool MotifOverlayPainter::Continue(qint64 nanoseconds)
{
    if (m_Done)
        return true;
    QElapsedTimer clock;
    clock.start();
    QPainter painter(&m_Picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.save();
    // As OldMultipleLinePlot::Paint draws: grid and axes under the lines.
    painter.setFont(m_Frame->GetFont());
    painter.translate(0, OldMultipleLinePlot::kTopOffset);
    // Grid and axes are drawn on the first call only; drawn again later they would lie over lines
    // already in the picture.
    if (!m_Started) {
        m_Started = true;
        OldLinePlot::PaintGrid(painter, *m_Frame->GetTimeAxis(), *m_Frame->GetVerticalAxis());
        m_Frame->GetTimeAxis()->Paint(painter);
        m_Frame->GetVerticalAxis()->Paint(painter);
        m_Next = m_Ranges.size() - 1;
    }
    // The first line of a call is drawn without looking at the clock, so even a tiny budget moves
    // the picture on and repeated calls come to an end.
    for (bool first = true; m_Next >= 0; first = false) {
        if (!first && nanoseconds >= 0 && clock.nsecsElapsed() >= nanoseconds)
            break;
        // With 150 occurrences the batches are 149 down to 86, 85 down to 22, and 21 down to 0. A
        // batch cut short by the clock stays in m_Batch for the next call.
        if (!m_Batch) {
            // Occurrences m_BatchLow .. m_Next, the later drawn first.
            m_BatchLow = std::max(0, m_Next - kLinesPerBatch + 1);
            m_Batch = std::make_unique<OldMultipleLinePlot>();
            for (int k = m_BatchLow; k <= m_Next; ++k)
                MotifOccurrenceLine(*m_Batch, m_Data, m_Ranges.at(k));
            m_Batch->SetSize(float(m_Picture.height()), float(m_Picture.width()));
        }
        m_Batch->GetLine(m_Next - m_BatchLow)->Paint(painter);
        // The comparison uses the value before the decrement: once the lowest line of the batch is
        // drawn the batch is dropped, and the next pass builds the one below it.
        if (m_Next-- == m_BatchLow)
            m_Batch.reset();
    }
    // Undoes the translation, because markers run from the top edge of the picture over its full
    // height.
    painter.restore();
    if (m_Next >= 0)
        return false;
    painter.setRenderHint(QPainter::Antialiasing, false);
    MotifInstanceLinePlotWidget::PaintMarkers(painter, *m_Frame->GetTimeAxis(), m_Markers, m_MarkerOffset,
                                              m_Picture.height());
    // Set before the plots are released: later calls return at the top and never reach the m_Frame
    // freed here.
    m_Done = true;
    m_Frame.reset();
    m_Batch.reset();
    m_Ranges.clear();
    return true;
}

void MotifInstanceLinePlotWidget::AddMarkers(const QList<int>& rows, int offset)
{
    // One offset serves all markers, so a new one also moves the rows added earlier.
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
    // Both outputs are left untouched in this case.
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
    // A row of -1 means unset. GetLineEnds uses the same filter, so the two lists match entry by
    // entry.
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
        // For a line starting at row 1000, a leftward drag from index 30 to index 10 gives 1030
        // and 1010, which are stored as (1010, 1030).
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
        // A press left of the axis starts the selection at the axis, where index 0 lies. The end
        // is set only by a move, so a plain click leaves the selection without one.
        if (x < axisStart)
            x = TimeAxis::SafeTruncate(axisStart);
        m_Selection.SetActive(true);
        m_Selection.SetStart(x);
    }
    update();
}

void MotifInstanceLinePlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Move events carry the held buttons in buttons(); button() is always NoButton for them.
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

void MotifInstanceLinePlotWidget::Redraw()
{
    if (!m_Sliced) {
        RepaintCache();
        return;
    }
    // The lines as the plot holds them (rows clamped to the data already);
    // the markers are drawn over the picture by paintEvent.
    QList<QPair<int, int>> ranges;
    DataSet* data = nullptr;
    for (OldAmplitudeLine* line : m_Lines) {
        if (!line->GetDataSet() || line->GetFrom() == -1 || line->GetTo() == -1)
            continue;
        // The painter takes a single data set and gets the last line's, so all lines must share
        // one.
        data = line->GetDataSet();
        ranges.append(qMakePair(line->GetFrom(), line->GetTo()));
    }
    // Replaces a painter that is still at work, so a picture begun from older lines is never
    // finished.
    m_Slices = std::make_unique<MotifOverlayPainter>(data, ranges, QList<int>(), 0, contentsRect().size());
    if (!m_SliceTimer) {
        m_SliceTimer = new QTimer(this);
        m_SliceTimer->setInterval(kSlicePause);
        connect(m_SliceTimer, &QTimer::timeout, this, &MotifInstanceLinePlotWidget::DrawOn);
    }
    // The first slice runs at once. If it completes the picture, DrawOn has already reset m_Slices
    // and the timer need not start.
    DrawOn();
    if (m_Slices)
        m_SliceTimer->start();
}

void MotifInstanceLinePlotWidget::DrawOn()
{
    if (!m_Slices) {
        m_SliceTimer->stop();
        return;
    }
    if (m_Slices->Continue(kSliceNs)) {
        // Taken before the reset, which destroys the painter and its own image.
        m_Picture = m_Slices->Picture();
        m_Slices.reset();
        m_SliceTimer->stop();
    }
    update();
}

void MotifInstanceLinePlotWidget::resizeEvent(QResizeEvent* event)
{
    if (!m_Sliced) {
        SelectionMultipleLinePlotWidget::resizeEvent(event);
        return;
    }
    // Goes past the parent class to QWidget's handler. The picture is made for one size, so it is
    // begun again after the plot has taken the new one.
    QWidget::resizeEvent(event);
    SetSize(float(height()), float(width()));
    Redraw();
}

void MotifInstanceLinePlotWidget::paintEvent(QPaintEvent* event)
{
    if (m_Sliced) {
        // This painter must end with its block, because only one QPainter may be active on a
        // widget at a time and another follows below.
        QPainter picture(this);
        picture.drawImage(0, 0, m_Slices ? m_Slices->Picture() : m_Picture);
    } else {
        SelectionMultipleLinePlotWidget::paintEvent(event);
    }
    QPainter painter(this);
    PaintMarkers(painter, *GetTimeAxis(), m_Markers, m_MarkerOffset, height());
    if (m_Selection.IsValid()) {
        painter.setOpacity(0.4);
        m_Selection.Paint(painter, height());
    }
}
