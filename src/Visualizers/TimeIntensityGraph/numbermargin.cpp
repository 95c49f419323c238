#include "numbermargin.h"

#include <QFontMetrics>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace NumberMargin {

namespace {

// The numbers whose ink lies inside the room's rows.
QVector<int> InsideRows(const QStringList& texts, const QVector<double>& baselines, const QFontMetrics& metrics,
                        const NumberRoom& room)
{
    QVector<int> inside;
    const int count = std::min(texts.size(), baselines.size());
    for (int k = 0; k < count; ++k) {
        if (!std::isfinite(baselines[k]))
            continue;
        const QRect ink = metrics.tightBoundingRect(texts[k]);
        const double top = baselines[k] + ink.top();
        const double bottom = top + ink.height();
        if (top >= room.top && bottom <= room.bottom)
            inside.append(k);
    }
    return inside;
}

} // namespace

int NumberHeight(const QFontMetrics& metrics)
{
    // Numbers have no descenders: their glyphs are as high as capitals.
    return metrics.capHeight() + 4;
}

int NameRoom(const QFontMetrics& metrics)
{
    return kNameGap + metrics.height() + 1;
}

int MostFor(int width, int least)
{
    return std::max(least, width / 2);
}

QVector<int> Separated(const QVector<double>& heights, int numberHeight)
{
    // Bottom to top: a number is kept when it clears the last kept one; the
    // top one always is, and pushes out the kept ones it would overlap.
    QVector<int> shown;
    for (int k = 0; k < heights.size(); ++k) {
        const bool top = k == heights.size() - 1;
        if (top) {
            while (!shown.isEmpty() && heights[k] - heights[shown.last()] < numberHeight)
                shown.removeLast();
        } else if (!shown.isEmpty() && heights[k] - heights[shown.last()] < numberHeight) {
            continue;
        }
        shown.append(k);
    }
    return shown;
}

NumberLayout Fit(const QStringList& texts, const QVector<double>& baselines, const QFontMetrics& metrics,
                 const NumberRoom& room)
{
    NumberLayout layout;
    const QVector<int> inside = InsideRows(texts, baselines, metrics, room);
    // The margin holds every number inside the rows, also one a neighbour
    // pushes out, so that a panel keeps its room while its height changes.
    int widest = 0;
    for (int k : inside)
        widest = std::max(widest, metrics.horizontalAdvance(texts[k]));
    const int most = std::max(room.most, room.least);
    const int numbers = inside.isEmpty() ? 0 : kTickRoom + widest;
    const int named = numbers + NameRoom(metrics);
    layout.numbers = numbers;
    if (room.name && std::max(room.least, named) <= most) {
        layout.margin = std::max(room.least, named);
        layout.name = true;
    } else {
        layout.margin = std::min(most, std::max(room.least, numbers));
    }
    QVector<int> fitting;
    QVector<double> heights;
    for (int k : inside) {
        if (kTickRoom + metrics.horizontalAdvance(texts[k]) > layout.margin)
            continue;
        fitting.append(k);
        heights.append(-baselines[k]);
    }
    for (int k : Separated(heights, NumberHeight(metrics)))
        layout.shown.append(fitting[k]);
    return layout;
}

} // namespace NumberMargin
