#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"

#include "DataHandler/datachanges.h"
#include "DataHandler/rowstretch.h"
#include "Visualizers/TimeIntensityGraph/cuttablelineplot.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/pixmapcache.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QDebug>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {
// Painted tiles further than this from the visible window are dropped in
// paint-visible-only mode, so that scrolling across a strip zoomed to many
// thousands of pixels does not keep every tile it passed; a dropped tile is
// painted again when it comes back into view.
const int kKeptTilesAround = 8;
} // namespace

PlotAreaWidget::PlotAreaWidget(QWidget* parent)
    : QWidget(parent)
{
}

PlotAreaWidget::~PlotAreaWidget()
{
    ClearPlot();
    DeleteTiles();
}

int PlotAreaWidget::MinimumPanelHeight() const
{
    // Two padding bands around the axis, and on it room for four numbers
    // one above another: the minimum, the maximum and one or two between.
    const int padding = 9;
    return 2 * padding + 4 * VerticalAxis::NumberHeight(fontMetrics());
}

int PlotAreaWidget::MinimumHeightForPanels(int count) const
{
    if (count <= 0)
        return 0;
    // The inverse of PanelHeight.
    return count * MinimumPanelHeight() + 5 * count + 5;
}

bool PlotAreaWidget::FitAxisPadding()
{
    const QFontMetrics metrics = fontMetrics();
    int padding = m_LeftPadding;
    for (const LinePlot* panel : qAsConst(m_Plots)) {
        if (panel->GetShowVerticalAxis())
            padding = std::max(padding, panel->GetVerticalAxis()->RequiredPadding(metrics));
    }
    bool changed = padding != m_AxisPadding;
    m_AxisPadding = padding;
    // A panel's time axis ends its right padding (and 5) short of its left
    // padding plus its width; the panels are as wide as the widget, so the
    // right padding also takes the left one, and the last row stays on the
    // widget instead of lying past its right edge.
    const int right = m_RightPadding + padding;
    for (LinePlot* panel : qAsConst(m_Plots)) {
        if (panel->GetLeftPadding() != padding || panel->GetRightPadding() != right) {
            panel->SetLeftPadding(padding);
            panel->SetRightPadding(right);
            panel->UpdateAxes();
            changed = true;
        }
    }
    return changed;
}

int PlotAreaWidget::PanelHeight(int count) const
{
    if (count <= 0)
        return 0;
    return std::max(0, (height() - 1 - 5 * count - 4) / count);
}

float PlotAreaWidget::GetPlotHeight() const
{
    return float(PanelHeight(m_Plots.size()));
}

LinePlot* PlotAreaWidget::CreatePlot(int attributeID)
{
    if (m_PlotType == 1)
        return new CuttableLinePlot(attributeID, m_CutCollection);
    return new LinePlot(attributeID);
}

void PlotAreaWidget::AddPlot(int attributeID)
{
    LinePlot* plot = CreatePlot(attributeID);
    plot->SetDataSet(m_DataSet);
    plot->SetLeftPadding(m_LeftPadding);
    plot->SetRightPadding(m_RightPadding);
    m_Plots.append(plot);
    for (LinePlot* panel : qAsConst(m_Plots)) {
        panel->SetSize(float(height()), float(width()));
        if (m_From != -1 && m_To != -1)
            panel->SetDataRange(m_From, m_To);
    }
    const int ph = PanelHeight(m_Plots.size());
    for (LinePlot* panel : qAsConst(m_Plots))
        panel->SetHeight(float(ph));
    SetSize(width(), height());
    PaintCache(m_Tiles);
    update();
}

void PlotAreaWidget::AddPlot(double* data, int size, QString name)
{
    qDebug() << "void PlotAreaWidget::AddPlot(double *data, int size, QString name)";
    auto* plot = new LinePlot(-1);
    plot->SetData(data, size, name);
    plot->SetLeftPadding(m_LeftPadding);
    // Raw panels are laid out and cached like data-set panels, so that the
    // pages that show arrays this way see them at once.
    plot->SetRightPadding(m_RightPadding);
    m_Plots.append(plot);
    for (LinePlot* panel : qAsConst(m_Plots)) {
        panel->SetSize(float(height()), float(width()));
        if (m_From != -1 && m_To != -1)
            panel->SetDataRange(m_From, m_To);
    }
    const int ph = PanelHeight(m_Plots.size());
    for (LinePlot* panel : qAsConst(m_Plots))
        panel->SetHeight(float(ph));
    qDebug() << "Fin void PlotAreaWidget::AddPlot(double *data, int size, QString name)";
    SetSize(width(), height());
    PaintCache(m_Tiles);
    update();
}

void PlotAreaWidget::RemovePlot(int attributeID)
{
    for (int i = m_Plots.size() - 1; i >= 0; --i) {
        if (m_Plots[i]->GetAttributeID() == attributeID)
            delete m_Plots.takeAt(i);
    }
    const int ph = PanelHeight(m_Plots.size());
    for (LinePlot* panel : qAsConst(m_Plots))
        panel->SetHeight(float(ph));
    SetSize(width(), height());
    PaintCache(m_Tiles);
    update();
}

QList<int> PlotAreaWidget::FollowColumns(const QVector<int>& now)
{
    QList<int> gone;
    for (int i = m_Plots.size() - 1; i >= 0; --i) {
        LinePlot* panel = m_Plots[i];
        const int before = panel->GetAttributeID();
        if (before < 0)
            continue;
        const int after = now.value(before, -1);
        if (after < 0) {
            gone.prepend(before);
            delete m_Plots.takeAt(i);
        } else if (after != before) {
            panel->SetAttributeID(after);
        }
    }
    if (gone.isEmpty())
        return gone;
    const int ph = PanelHeight(m_Plots.size());
    for (LinePlot* panel : qAsConst(m_Plots))
        panel->SetHeight(float(ph));
    SetSize(width(), height());
    PaintCache(m_Tiles);
    update();
    return gone;
}

bool PlotAreaWidget::FollowData(const DataChanges& changes)
{
    if (!m_DataSet || changes.IsEmpty())
        return false;
    QVector<int> shown;
    for (const LinePlot* panel : qAsConst(m_Plots)) {
        if (panel->GetAttributeID() >= 0)
            shown.append(panel->GetAttributeID());
    }
    if (shown.isEmpty() || !changes.Touches(shown))
        return false;
    // A range of rows shown (a segment's neighbourhood) stays on its rows;
    // one that lost all of them shows every row.
    bool lostRange = false;
    if (m_From != -1 && m_To != -1 && (changes.RowsChanged() || changes.Replaced())) {
        RowStretch rows(m_From, m_To);
        lostRange = !rows.Follow(changes);
        m_From = lostRange ? -1 : rows.GetFrom();
        m_To = lostRange ? -1 : rows.GetTo(m_DataSet);
    }
    for (LinePlot* panel : qAsConst(m_Plots)) {
        if (panel->GetAttributeID() < 0)
            continue;
        if (lostRange)
            panel->SetDataRange(-1, -1);
        if (changes.RowsChanged() || changes.Replaced())
            panel->SetDataSet(m_DataSet); // row count, name and range of now
        else
            panel->SetAttributeID(panel->GetAttributeID()); // name and range of now
        if (m_From != -1 && m_To != -1)
            panel->SetDataRange(m_From, m_To);
    }
    // The tiles show the old values on the old axes; numbers of another
    // width may also need another left padding.
    SetSize(width(), height());
    PaintCache(m_Tiles);
    update();
    return true;
}

void PlotAreaWidget::TogglePlot(int attributeID)
{
    if (HasPlot(attributeID))
        RemovePlot(attributeID);
    else
        AddPlot(attributeID);
}

void PlotAreaWidget::PlotDataRange(int fromIndex, int toIndex)
{
    m_From = fromIndex;
    m_To = toIndex;
    for (LinePlot* panel : qAsConst(m_Plots))
        panel->SetDataRange(fromIndex, toIndex);
    SetSize(width(), height());
    PaintCache(m_Tiles);
    update();
}

void PlotAreaWidget::ClearAndAddPlot(int attributeID)
{
    ClearPlot();
    AddPlot(attributeID);
}

void PlotAreaWidget::ClearPlotRange()
{
    m_From = -1;
    m_To = -1;
    for (LinePlot* panel : qAsConst(m_Plots))
        panel->SetDataRange(-1, -1);
}

void PlotAreaWidget::RepaintCache()
{
    PaintCache(m_Tiles);
    update();
}

TimeAxis* PlotAreaWidget::GetTimeAxis()
{
    if (m_Plots.isEmpty())
        return nullptr;
    return m_Plots.first()->GetTimeAxis();
}

void PlotAreaWidget::ClearPlot()
{
    while (!m_Plots.isEmpty())
        delete m_Plots.takeLast();
}

void PlotAreaWidget::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    ClearPlot();
    PaintCache(m_Tiles);
    update();
}

void PlotAreaWidget::SetRightPadding(int padding)
{
    m_RightPadding = padding;
    // The tiles hold the old layout.
    SetSize(width(), height());
    PaintCache(m_Tiles);
    update();
}

void PlotAreaWidget::SetLeftPadding(int padding)
{
    m_LeftPadding = padding;
    // The tiles hold the old layout.
    SetSize(width(), height());
    PaintCache(m_Tiles);
    update();
}

void PlotAreaWidget::SetVisibleRange(int fromPixel, int toPixel)
{
    if (fromPixel == -1 || toPixel == -1) {
        m_VisibleStart = fromPixel;
        m_VisibleEnd = toPixel;
    } else {
        m_VisibleStart = fromPixel - kVisibleMargin;
        m_VisibleEnd = toPixel + kVisibleMargin;
    }
    PaintCache(m_Tiles);
    update();
}

bool PlotAreaWidget::HasPlot(int attributeID) const
{
    for (const LinePlot* panel : m_Plots) {
        if (panel->GetAttributeID() == attributeID)
            return true;
    }
    return false;
}

bool PlotAreaWidget::GetDataRange(int& from, int& to) const
{
    from = m_From;
    to = m_To;
    return m_From != -1 && m_To != -1 && m_From != m_To;
}

void PlotAreaWidget::DeleteTiles()
{
    qDeleteAll(m_Tiles);
    m_Tiles.clear();
}

void PlotAreaWidget::SetSize(int width, int height)
{
    resize(width, height);
    // The panels take the new size now, also while the widget is hidden
    // (a hidden widget hears of its resize only when shown).
    const int ph = PanelHeight(m_Plots.size());
    for (LinePlot* panel : qAsConst(m_Plots)) {
        panel->SetSize(float(this->height()), float(this->width()));
        panel->SetHeight(float(ph));
    }
    FitAxisPadding();
    DeleteTiles();
    const QRect contents = contentsRect();
    if (contents.width() <= 0 || contents.height() <= 0) {
        m_Background = QPixmap();
        return;
    }
    const int count = int(std::ceil(float(contents.width()) / float(kTileWidth)));
    m_Background = QPixmap(kTileWidth, contents.height());
    {
        QPainter painter(&m_Background);
        painter.fillRect(0, 0, kTileWidth, this->height(), Qt::white);
        painter.setPen(QPen(Qt::black));
        painter.setOpacity(0.1);
        const int ph = PanelHeight(m_Plots.size());
        for (int k = 0; k < m_Plots.size(); ++k) {
            const int top = int(k * ph + 5);
            const int bottom = int((k + 1) * ph - 7);
            for (int x = 0; x <= kTileWidth && top <= bottom; x += 10)
                painter.drawLine(x, top, x, bottom);
            for (int y = top; y <= bottom; y += 10)
                painter.drawLine(0, y, kTileWidth, y);
        }
        painter.setOpacity(1.0);
    }
    for (int i = 0; i < count; ++i)
        m_Tiles.append(nullptr);
    auto* first = new PixmapCache(kTileWidth, contents.height());
    *static_cast<QPixmap*>(first) = m_Background.copy();
    {
        // The grid does not show left of the axes.
        QPainter painter(first);
        painter.fillRect(0, 0, m_AxisPadding, contents.height(), Qt::white);
    }
    m_Tiles[0] = first;
}

void PlotAreaWidget::TileWindow(int tileCount, int& first, int& last) const
{
    if (!m_PaintVisibleOnly) {
        first = 0;
        last = tileCount;
        return;
    }
    const float tile = float(kTileWidth);
    first = int(std::floor(std::max(0.0f, (float(m_VisibleStart) - 10.0f + tile) / tile - 1.0f)));
    last = int(std::ceil(std::min(float(tileCount), (float(m_VisibleEnd) + 10.0f + tile) / tile + 1.0f)));
    first = std::max(0, std::min(first, tileCount));
    last = std::max(first, std::min(last, tileCount));
}

void PlotAreaWidget::PaintCache(QList<PixmapCache*>& tiles)
{
    if (tiles.isEmpty() || m_Plots.isEmpty() || m_Background.isNull())
        return;
    int first = 0;
    int last = 0;
    TileWindow(tiles.size(), first, last);
    const int ph = PanelHeight(m_Plots.size());
    for (int i = first; i < last; ++i) {
        const int x0 = kTileWidth * i;
        if (!tiles[i]) {
            auto* tile = new PixmapCache(kTileWidth, m_Background.height());
            *static_cast<QPixmap*>(tile) = m_Background.copy();
            tiles[i] = tile;
        }
        PixmapCache* tile = tiles[i];
        if (tile->IsPainted())
            continue;
        if (m_PaintVisibleOnly && !(x0 + kTileWidth > m_VisibleStart - kTileWidth && x0 < m_VisibleEnd + kTileWidth))
            continue;
        QPainter painter(tile);
        // The widget's font, which the axis room was measured in.
        painter.setFont(font());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setClipRect(0, 0, kTileWidth, height());
        painter.translate(-x0, 0);
        for (int k = 0; k < m_Plots.size(); ++k) {
            LinePlot* panel = m_Plots[k];
            if (k > 0)
                painter.translate(0, 5);
            TimeAxis* axis = panel->GetTimeAxis();
            const int a = axis->PixelToIndex(float(x0));
            const int b = axis->PixelToIndex(float(x0 + kTileWidth));
            if (m_PaintVisibleOnly)
                panel->Paint(painter, a, b, false);
            else
                panel->Paint(painter, true);
            painter.translate(0, ph);
        }
        tile->SetPainted(true);
    }
    if (m_PaintVisibleOnly) {
        for (int i = 0; i < tiles.size(); ++i) {
            if (tiles[i] && (i < first - kKeptTilesAround || i >= last + kKeptTilesAround)) {
                delete tiles[i];
                tiles[i] = nullptr;
            }
        }
    }
}

void PlotAreaWidget::paintEvent(QPaintEvent* event)
{
    if (m_Tiles.isEmpty())
        return;
    QPainter painter(this);
    int first = 0;
    int last = 0;
    TileWindow(m_Tiles.size(), first, last);
    const QRect exposed = event->rect();
    for (int i = first; i < last; ++i) {
        const int x0 = kTileWidth * i;
        const QRect area(x0, 0, kTileWidth, height());
        if (!area.intersects(exposed))
            continue;
        if (m_Tiles[i])
            painter.drawPixmap(area, *m_Tiles[i]);
        else
            painter.fillRect(QRect(x0, 0, kTileWidth, height()), Qt::white);
    }
}

void PlotAreaWidget::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    m_VisibleStart = -1;
    m_VisibleEnd = -1;
    const int ph = PanelHeight(m_Plots.size());
    for (LinePlot* panel : qAsConst(m_Plots)) {
        panel->SetSize(float(height()), float(width()));
        panel->SetHeight(float(ph));
    }
    SetSize(width(), height());
    // A strip that paints only what is in view learns the new view from its
    // owner right after a resize; painting the old pixel range now would be
    // work thrown away.
    if (!m_PaintVisibleOnly)
        PaintCache(m_Tiles);
    update();
}

void PlotAreaWidget::PaintWidget(QPainter& painter)
{
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.save();
    const int ph = PanelHeight(m_Plots.size());
    for (LinePlot* panel : qAsConst(m_Plots)) {
        painter.translate(0, 5);
        panel->Paint(painter, true);
        painter.translate(0, ph);
    }
    painter.restore();
}
