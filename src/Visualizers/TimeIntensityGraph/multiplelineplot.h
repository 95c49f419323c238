#ifndef MULTIPLELINEPLOT_H
#define MULTIPLELINEPLOT_H

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <list>

class AmplitudeLine;
class DataSet;
class QPainter;
class TimeAxis;
class VerticalAxis;

// Many row ranges of one attribute drawn over each other: every line is
// stretched over the full width of the plot on one shared value axis, so
// that the shapes of segments of different lengths can be compared.
//
// Lines are stored under a key (the segment they stand for) and are drawn
// and listed in the order they were added; adding under a key that is
// already used replaces that line in place.
class MultipleLinePlot
{
public:
    MultipleLinePlot();
    virtual ~MultipleLinePlot();

    MultipleLinePlot(const MultipleLinePlot&) = delete;
    MultipleLinePlot& operator=(const MultipleLinePlot&) = delete;

    // The rows [from, to) of an attribute; the shared value axis takes the
    // attribute's axis range of this data set.
    AmplitudeLine* AddLine(DataSet* data, void* key, int attributeID, int from, int to, QColor colour);
    // Every row of the attribute.
    AmplitudeLine* AddLine(DataSet* data, void* key, int attributeID, QColor colour);
    void Clear();
    AmplitudeLine* GetLine(void* key) const;
    int GetNumberOfLines() const { return int(m_Lines.size()); }
    // Keys in drawing order.
    QList<void*> GetKeys() const;

    void SetSize(float height, float width);
    // The least room left of the value axis; the axis stands further right
    // where its numbers need more (GetMargin).
    void SetLeftPadding(int padding) { m_LeftPadding = padding; }
    void SetRightPadding(int padding) { m_RightPadding = padding; }
    int GetLeftPadding() const { return m_LeftPadding; }
    // Where the value axis stands: the left padding, or the room its
    // numbers take where that is more (NumberMargin), as laid out last.
    int GetMargin() const { return m_Margin; }
    // The font the numbers are measured and painted in.
    void SetFont(const QFont& font) { m_Font = font; }
    QFont GetFont() const { return m_Font; }
    int GetRightPadding() const { return m_RightPadding; }
    float GetHeight() const { return m_Height; }
    float GetWidth() const { return m_Width; }
    VerticalAxis* GetVerticalAxis() const { return m_VerticalAxis; }

    void UpdateAxes();
    void Paint(QPainter& painter);

protected:
    struct Entry
    {
        void* key;
        AmplitudeLine* line;
        TimeAxis* axis;
    };
    using Entries = std::list<Entry>;

    AmplitudeLine* Store(void* key, AmplitudeLine* line, TimeAxis* axis);
    // Deletes the line stored under key; false when there is none.
    bool RemoveLine(void* key);
    void LayOut(const Entry& entry);
    void PaintPlot(QPainter& painter);
    // Places the value axis at the margin its numbers need; true when the
    // margin moved.
    bool FitMargin();
    static void Free(Entry& entry);

    Entries m_Lines;
    QHash<void*, Entries::iterator> m_Index;
    VerticalAxis* m_VerticalAxis;
    float m_Height = 0.0f;
    float m_Width = 0.0f;
    int m_LeftPadding = 40;
    int m_RightPadding = 10;
    int m_Margin = 40;
    QFont m_Font;
    // What the margin was last fitted to.
    struct FitInputs
    {
        double minimum = 0.0;
        double maximum = 0.0;
        float height = -1.0f;
        float width = -1.0f;
        int least = -1;
        QString font;
        bool operator==(const FitInputs& other) const
        {
            return minimum == other.minimum && maximum == other.maximum && height == other.height &&
                   width == other.width && least == other.least && font == other.font;
        }
    };
    FitInputs m_Fitted;
};

#endif // MULTIPLELINEPLOT_H
