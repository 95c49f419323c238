#ifndef NUMBERMARGIN_H
#define NUMBERMARGIN_H

#include <QRectF>
#include <QStringList>
#include <QVector>
#include <climits>
#include <limits>

class QFontMetrics;

// Where a plot lets the numbers of its value axis go: the margin left of the
// axis line may grow from the plot's own (least) up to most, and a number's
// ink must lie between the pixel rows top and bottom. The defaults bound
// nothing.
struct NumberRoom
{
    int least = 0;
    int most = INT_MAX;
    double top = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    // The axis prints its name, rotated, left of the numbers.
    bool name = false;

    // The room of an axis whose numbers must stay inside bounds (a null
    // rectangle bounds nothing), its margin between least and most.
    static NumberRoom Within(int least, int most, const QRectF& bounds, bool name)
    {
        NumberRoom room;
        room.least = least;
        room.most = most;
        if (!bounds.isNull()) {
            room.top = bounds.top();
            room.bottom = bounds.bottom();
        }
        room.name = name;
        return room;
    }
};

// What fits: the margin left of the axis line, the numbers printed (indices
// into the texts, bottom to top) and whether the name fits beside them.
struct NumberLayout
{
    int margin = 0;
    // Of the margin, the room the tick mark and the widest number take.
    int numbers = 0;
    QVector<int> shown;
    bool name = false;
};

// The one rule for a plot's number margin. The margin is taken from the
// widest number the plot prints (plus the tick mark and, room permitting,
// the name), as wide as the room allows; a number is printed only where it
// fits whole: inside the rows of the room, clear of the number below it,
// and within the margin. A plot too small for any number prints none, never
// part of one. Widget-free: texts, base lines and font metrics in, the
// layout out; one width measure per text.
namespace NumberMargin {

// Tick mark length plus the gap before its number.
constexpr int kTickRoom = 8;
// Gap between the widest number and the rotated name.
constexpr int kNameGap = 4;

// texts: the tick numbers bottom to top (VerticalAxis::TickNumbers);
// baselines: the y of each number's base line; a base line that is not
// finite prints nothing.
NumberLayout Fit(const QStringList& texts, const QVector<double>& baselines, const QFontMetrics& metrics,
                 const NumberRoom& room);
// The most a plot of this width gives up for its numbers (half of it,
// never less than its own margin): the rest stays for the line.
int MostFor(int width, int least);
// Which of the numbers at these heights (bottom to top) are drawn: each
// kept one clears the one below it by numberHeight; the top one is always
// kept.
QVector<int> Separated(const QVector<double>& heights, int numberHeight);
// The height one number takes with the gap to the next.
int NumberHeight(const QFontMetrics& metrics);
// Room the rotated name takes beside the numbers, with its gap.
int NameRoom(const QFontMetrics& metrics);

} // namespace NumberMargin

#endif // NUMBERMARGIN_H
