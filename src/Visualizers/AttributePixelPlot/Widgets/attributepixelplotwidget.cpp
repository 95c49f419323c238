#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwidget.h"

#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"

#include <QPainter>

namespace {

// The cells leave 40 pixels at the left for the name and 15 at the right.
constexpr int kPixelCellMargins = 55;

} // namespace

AttributePixelPlotWidget::AttributePixelPlotWidget(QWidget* parent)
    : CachedPictureWidget(parent)
{
    setMinimumSize(200, 60);
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateBinCount();
}

void AttributePixelPlotWidget::SetDataSet(DataSet* data)
{
    for (int attribute : qAsConst(m_Attributes))
        m_Stack.RemoveAttribute(attribute);
    m_Attributes.clear();
    m_DataSet = data;
    m_Stack.SetDataSet(data);
    m_Stack.SetRange(0, data ? data->GetItemCount() : 0);
    UpdateBinCount();
    Invalidate();
}

void AttributePixelPlotWidget::AddAttribute(int attribute)
{
    if (!m_DataSet || attribute < 0 || attribute >= m_DataSet->GetAttributeCount()
        || m_Attributes.contains(attribute))
        return;
    m_Stack.SetSize(float(height()), float(width()));
    m_Stack.AddAttribute(attribute);
    m_Attributes.append(attribute);
    // A new strip takes the stack's bin count only up to the range length;
    // the count painted is already below that.
    m_Stack.SetBinCount(m_Bins);
    Invalidate();
}

void AttributePixelPlotWidget::RemoveAttribute(int attribute)
{
    if (!m_Attributes.removeOne(attribute))
        return;
    m_Stack.RemoveAttribute(attribute);
    Invalidate();
}

void AttributePixelPlotWidget::FollowData(const QVector<int>& shown, const DataChanges& changes)
{
    if (!m_DataSet)
        return;
    const bool moved = shown != m_Attributes.toVector();
    if (!moved && !changes.Touches(shown))
        return;
    if (changes.RowsChanged() || changes.Replaced())
        m_Stack.SetRange(0, m_DataSet->GetItemCount());
    if (moved) {
        // The strips keep their order, each on its own column.
        for (int attribute : QList<int>(m_Attributes))
            RemoveAttribute(attribute);
        for (int attribute : shown)
            AddAttribute(attribute);
    }
    UpdateBinCount();
    Invalidate();
}

void AttributePixelPlotWidget::SetRequestedBinCount(int count)
{
    count = count <= 0 ? 0 : qMin(count, kMaxBinCount);
    if (count == m_RequestedBins)
        return;
    m_RequestedBins = count;
    UpdateBinCount();
}

int AttributePixelPlotWidget::GetBinCount() const
{
    return m_Bins;
}

void AttributePixelPlotWidget::UpdateBinCount()
{
    const int cellArea = qMax(1, width() - kPixelCellMargins);
    int bins = m_RequestedBins > 0 ? m_RequestedBins : cellArea / kPixelsPerBin;
    bins = qMin(bins, cellArea);
    if (m_DataSet && m_DataSet->GetItemCount() > 0)
        bins = qMin(bins, m_DataSet->GetItemCount());
    bins = qMax(1, bins);
    if (bins == m_Bins)
        return;
    m_Bins = bins;
    m_Stack.SetBinCount(bins);
    Invalidate();
    emit BinCountChanged(bins);
}

PictureKey AttributePixelPlotWidget::KeyNow() const
{
    QVector<double> inputs{double(m_Bins), double(m_RequestedBins)};
    for (int attribute : m_Attributes)
        inputs.append(attribute);
    return PictureKey(m_DataSet, size(), inputs);
}

const QImage& AttributePixelPlotWidget::GetPicture()
{
    // A widget resized while hidden gets its resize event only when shown;
    // rows inserted or removed since the last picture change the range.
    if (m_Stale || KeyNow() != m_PictureKey) {
        if (m_DataSet)
            m_Stack.SetRange(0, m_DataSet->GetItemCount());
        UpdateBinCount();
        m_Stale = true;
    }
    if (m_Stale)
        BuildPicture();
    return m_Picture;
}

void AttributePixelPlotWidget::Invalidate()
{
    m_Stale = true;
    update();
}

void AttributePixelPlotWidget::BuildPicture()
{
    m_Stale = false;
    m_PictureKey = KeyNow();
    CountRebuild();
    m_Picture = QImage(size(), QImage::Format_RGB32);
    m_Picture.fill(Qt::white);
    if (m_Attributes.isEmpty() || !m_DataSet)
        return;
    QPainter painter(&m_Picture);
    // The strips truncate each cell to whole pixels and leave a pixel
    // unpainted wherever the fractions add up to one; while the count
    // follows the width the cells are given a whole number of pixels each
    // (the right margin takes the rest), so the plot has no such seams.
    float stripWidth = float(width());
    if (m_RequestedBins == 0) {
        const int cellArea = qMax(1, width() - kPixelCellMargins);
        stripWidth = float(kPixelCellMargins + m_Bins * qMax(1, cellArea / m_Bins));
    }
    m_Stack.SetSize(float(height()), stripWidth);
    m_Stack.Paint(painter);
}

void AttributePixelPlotWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, GetPicture());
}

void AttributePixelPlotWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The box showing the bin count follows at once; the picture at the
    // next paint.
    UpdateBinCount();
}
