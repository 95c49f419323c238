/*
 * Draws a line plot with interval bands into a cache of pixmap tiles and copies the exposed ones
 * to the screen. RebuildTiles throws the tiles away and leaves empty slots; the setters,
 * FollowData and resizeEvent lead there. GetTileCount first compares KeyNow with the key stored at
 * the last rebuild, so tiles gone stale in another way are dropped before paintEvent or GetTile
 * uses them. GetTile fills an empty slot through PaintTile.
 */
#include "GroundTruith/Widgets/groundtruithwidget.h"

#include "DataHandler/colormap.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "GroundTruith/groundtruithbehaviorcollection.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// The left padding of a panel whose value axis needs no more room.
const int kLeastPadding = 40;
} // namespace

GroundTruithWidget::GroundTruithWidget(QWidget* parent)
    : QWidget(parent)
    , m_Plot(std::make_unique<LinePlot>(0))
{
    m_Plot->SetSize(float(height()), float(width()));
}

GroundTruithWidget::~GroundTruithWidget() = default;

void GroundTruithWidget::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    // A set without columns has no first attribute to draw.
    if (data && data->GetAttributeCount() > 0)
        m_Plot->SetDataSet(data);
    RebuildTiles();
}

void GroundTruithWidget::SetBehaviorCollection(GroundTruithBehaviorCollection* behaviors)
{
    m_Behaviors = behaviors;
    RebuildTiles();
}

void GroundTruithWidget::FollowData(int column, const DataChanges& changes)
{
    if (!m_DataSet || column < 0 || column >= m_DataSet->GetAttributeCount())
        return;
    const bool moved = column != m_Plot->GetAttributeID();
    if (!moved && !changes.Touches({column}))
        return;
    // The intervals are edited in place in the borrowed collection, so one change must be applied
    // only once; a second pass would map them again.
    if (m_Behaviors && changes.RowsChanged()) {
        for (const QString& name : m_Behaviors->GetBehaviorNames()) {
            const QList<GroundTruithBehavior*>* intervals = m_Behaviors->GetBehaviors(name);
            for (GroundTruithBehavior* interval : *intervals) {
                int first = interval->GetStart();
                int last = interval->GetEnd();
                // An interval whose rows all went covers none.
                if (!changes.MapRange(&first, &last))
                    first = last = 0;
                interval->SetStart(first);
                interval->SetEnd(last);
            }
        }
    }
    // The column is given when a plot is made, so a moved column gets a new plot; RebuildTiles
    // then hands it the data set.
    if (moved)
        m_Plot = std::make_unique<LinePlot>(column);
    RebuildTiles();
}

int GroundTruithWidget::GetTileCount()
{
    FollowSize();
    return int(m_Tiles.size());
}

bool GroundTruithWidget::IsTilePainted(int k)
{
    return k >= 0 && k < GetTileCount() && m_Tiles[size_t(k)];
}

// The pixmap stays owned by m_Tiles, so the pointer holds only until the next rebuild, which even
// GetTileCount can cause. The range check calls that method before the slot is indexed, because it
// may change the number of slots.
const QPixmap* GroundTruithWidget::GetTile(int k)
{
    if (k < 0 || k >= GetTileCount())
        return nullptr;
    std::unique_ptr<QPixmap>& tile = m_Tiles[size_t(k)];
    if (!tile) {
        tile = std::make_unique<QPixmap>(kTileWidth, contentsRect().height());
        PaintTile(k, *tile);
    }
    return tile.get();
}

// Includes the column and its axis range, so a new minimum or maximum alone makes the tiles stale.
// Without a valid column the range is not asked for.
PictureKey GroundTruithWidget::KeyNow() const
{
    const int column = m_Plot->GetAttributeID();
    if (!m_DataSet || column < 0 || column >= m_DataSet->GetAttributeCount())
        return PictureKey(m_DataSet, size());
    return PictureKey(m_DataSet, size(),
                      {double(column), m_DataSet->GetAxisMin(column), m_DataSet->GetAxisMax(column)});
}

void GroundTruithWidget::FollowSize()
{
    if (KeyNow() != m_TilesKey)
        RebuildTiles();
}

void GroundTruithWidget::RebuildTiles()
{
    m_Tiles.clear();
    // The rows, name and value range of now.
    if (m_DataSet && m_Plot->GetAttributeID() < m_DataSet->GetAttributeCount())
        m_Plot->SetDataSet(m_DataSet);
    m_TilesKey = KeyNow();
    LayOutPlot();
    const int contentsWidth = contentsRect().width();
    // Only slots are made here, null until GetTile paints them: a width of 25000 gives ceil(2.5) =
    // 3. An empty area gets none, so no pixmap without height is made.
    if (contentsWidth > 0 && contentsRect().height() > 0)
        m_Tiles.resize(size_t(std::ceil(double(contentsWidth) / double(kTileWidth))));
    update();
}

void GroundTruithWidget::LayOutPlot()
{
    // As the labelling strip below lays out its panel of the same column:
    // the value axis's numbers and name in the left padding, and the time
    // axis ending 5 pixels short of the right edge. The bands are drawn on
    // this axis, so they stand over the rows of the line, the last row
    // inside the widget, and over the same rows of the strip.
    const int padding = std::max(kLeastPadding, m_Plot->GetVerticalAxis()->RequiredPadding(fontMetrics()));
    m_Plot->SetLeftPadding(padding);
    m_Plot->SetRightPadding(padding);
    m_Plot->SetSize(float(height()), float(width()));
}

void GroundTruithWidget::PaintTile(int k, QPixmap& tile)
{
    QPainter painter(&tile);
    // A new QPixmap holds undefined pixels, so the white fill comes before the return for a
    // missing data set.
    painter.fillRect(0, 0, kTileWidth, height(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!m_DataSet || m_DataSet->GetAttributeCount() == 0)
        return;
    painter.setClipRect(0, 0, kTileWidth, height());
    painter.save();
    // Shifts the plot left so that its pixel kTileWidth * k lands on the tile's left edge: tile 2
    // shows pixels 20000 to 29999.
    painter.translate(-double(kTileWidth) * k, 0.0);
    m_Plot->Paint(painter, true);
    // Set after the plot is painted, so only the bands are translucent.
    painter.setOpacity(0.4);
    if (m_Behaviors) {
        TimeAxis* axis = m_Plot->GetTimeAxis();
        const float startX = float(axis->GetStartPoint().x());
        const QColor* colors = ColorMap::GetLabelColors();
        const int colorCount = ColorMap::GetLabelColorCount();
        const QStringList names = m_Behaviors->GetBehaviorNames();
        for (int i = 0; i < names.size(); ++i) {
            // The colour follows the name's position and starts over after colorCount names.
            const QColor color = colors[i % colorCount];
            const QList<GroundTruithBehavior*>* intervals = m_Behaviors->GetBehaviors(names.at(i));
            if (!intervals)
                continue;
            for (const GroundTruithBehavior* interval : *intervals) {
                // The axis's start is added to what IndexToPixel gives. A band runs from the start
                // row's position to the end row's, so an interval with equal ends has no width.
                const float x0 = axis->IndexToPixel(interval->GetStart()) + startX;
                const float x1 = axis->IndexToPixel(interval->GetEnd()) + startX;
                painter.fillRect(
                    QRect(TimeAxis::SafeTruncate(x0), 0, TimeAxis::SafeTruncate(double(x1) - double(x0)), height()),
                    color);
            }
        }
    }
    painter.restore();
}

void GroundTruithWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    for (int k = 0; k < GetTileCount(); ++k) {
        const QRect place(kTileWidth * k, 0, kTileWidth, height());
        // Tiles out of view are skipped before GetTile, which would paint them; an exposed area
        // from 9900 to 10100 needs tiles 0 and 1.
        if (!place.intersects(exposed))
            continue;
        if (const QPixmap* tile = GetTile(k))
            painter.drawPixmap(QRectF(double(kTileWidth) * k, 0.0, double(kTileWidth), double(height())), *tile,
                               QRectF(tile->rect()));
    }
}

void GroundTruithWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RebuildTiles();
}
