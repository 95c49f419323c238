#ifndef AXISCOLLECTION_H
#define AXISCOLLECTION_H

#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QVector>
#include <vector>

class Axis;
class CutCollection;
class DataSet;
class QFontMetricsF;
class QOpenGLFunctions_2_0;
class QPainter;

// The axes of one parallel-coordinates view: one per attribute, in attribute
// order in the list, shown in a display order the user changes, laid out side
// by side by their preferred widths. Positions are display positions (0 =
// leftmost); slots check them and ignore positions that name no axis.
class AxisCollection : public QObject
{
    Q_OBJECT
public:
    AxisCollection();
    ~AxisCollection() override;

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    // Stores the area (its y on the axes' bottom line and a negative
    // height), then lays out.
    void SetRect(const QRectF& area);
    QRectF GetRect() const { return m_Area; }
    void GenerateAxes();
    Axis* GetAxisAtPosition(int position) const;
    // After the data set's columns moved: `now[i]` is where the column of
    // the i-th axis made by GenerateAxes is now (-1: went, the axis stays
    // as it is). Each axis reads its column there and takes the column's
    // range (none for a column without values); true when any axis changed
    // (the lines must be generated again).
    bool FollowColumns(const QVector<int>& now);
    int GetAxisCount() const { return m_Axes.size(); }
    // The axis whose rectangle spans the drag, edges included (x <= fromX
    // and toX <= x + w), at the first such display position.
    Axis* AxisSpanning(float fromX, float toX, int* position) const;
    Axis* AxisAt(float x, int* position) const;
    int GetPosition(int axisIndex) const;
    void Layout();
    void PaintGL(QOpenGLFunctions_2_0* gl) const;
    void PaintGLText(QPainter& painter) const;
    void Paint(QPainter& painter) const;
    // Gives each enabled axis the name it shows and its row, so that no two
    // names run together in a view of this size: where any two neighbours
    // would (a space apart at least), every other name stands a line further
    // out if the view has room for that line above and below the axes, and
    // a name that still reaches the next one on its row is shortened with an
    // ellipsis in its middle. The paint operations call it with their
    // painter's font and device.
    void PlaceNames(const QFontMetricsF& metrics, bool overGL, const QSizeF& view) const;
    // Gives each enabled axis the row its end numbers stand on, so that no
    // two axes' numbers meet (a space apart at least) in a view of this
    // size: the fewest rows, each a line further in from the ends, taken by
    // the axes in turn (with two rows every other axis writes its numbers a
    // line in). PaintGLText calls it with its painter's font and device.
    void PlaceNumbers(const QFontMetricsF& metrics, const QSizeF& view) const;
    void PaintRanges(QPainter& painter) const;

public slots:
    void ChangeAxisType(int axisType, int axisID);
    void SwapAxes(int id1, int id2);
    void MoveAxisLeft(int id);
    void MoveAxisRight(int id);
    void SetEnableAxis(int id, bool on);

private:
    // The column's axis range (its override, else its data range), or none
    // for a column without values (Axis::SetHasValues).
    void TakeRange(Axis* axis, int column) const;

    QRectF m_Area;
    std::vector<int> m_Order; // empty until GenerateAxes
    QList<Axis*> m_Axes;
    DataSet* m_DataSet = nullptr;
    CutCollection* m_CutCollection = nullptr;
};

#endif // AXISCOLLECTION_H
