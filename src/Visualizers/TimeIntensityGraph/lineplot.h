#ifndef LINEPLOT_H
#define LINEPLOT_H

#include <QString>

class AmplitudeLine;
class DataSet;
class QFontMetrics;
class QPainter;
class TimeAxis;
class VerticalAxis;

// One plot panel: a time axis, a value axis and the line of one attribute
// of a data set (or of a plain array), laid out in the panel's rectangle
// and painted into whatever painter the owner hands it.
class LinePlot
{
public:
    explicit LinePlot(int attributeID);
    virtual ~LinePlot();

    LinePlot(const LinePlot&) = delete;
    LinePlot& operator=(const LinePlot&) = delete;

    // Paints the rows [from, to) stretched over the whole time axis.
    virtual void Paint(QPainter& painter, int from, int to, bool grid);
    virtual void Paint(QPainter& painter, bool grid);

    void SetDataSet(DataSet* data);
    void SetData(double* data, int size, QString name);
    void SetAttributeID(int attributeID);
    void SetDataRange(int from, int to);
    void ResetAxisRange();
    void SetSize(float height, float width);
    void SetHeight(float height);
    void SetWidth(float width);
    void SetLeftPadding(int padding) { m_LeftPadding = padding; }
    void SetRightPadding(int padding) { m_RightPadding = padding; }
    void SetShowVerticalAxis(bool show) { m_ShowVerticalAxis = show; }
    // For a panel painted on its own, with no neighbours to line up with:
    // the left padding becomes least, or the room the value axis's numbers
    // take in these metrics where that is more (NumberMargin), and the
    // numbers stay inside the panel's size.
    void FitLeftPadding(const QFontMetrics& metrics, int least);
    // The panel takes the axis over (and deletes the one it replaces).
    void SetTimeAxis(TimeAxis* axis);
    void SetAxisType(int type);
    void UpdateAxes();
    void PaintGrid(QPainter& painter);

    TimeAxis* GetTimeAxis() const { return m_TimeAxis; }
    VerticalAxis* GetVerticalAxis() const { return m_VerticalAxis; }
    AmplitudeLine* GetAmplitudeLine() const { return m_Line; }
    int GetLeftPadding() const { return m_LeftPadding; }
    int GetRightPadding() const { return m_RightPadding; }
    int GetAttributeID() const { return m_AttributeID; }
    int GetAxisType() const { return m_AxisType; }
    DataSet* GetDataSet() const { return m_DataSet; }
    float GetHeight() const { return m_Height; }
    float GetWidth() const { return m_Width; }
    bool GetShowVerticalAxis() const { return m_ShowVerticalAxis; }
    int GetFrom() const { return m_From; }
    int GetTo() const { return m_To; }

protected:
    // Subclasses that draw another kind of line install it here (the panel
    // deletes the line it replaces).
    void ReplaceAmplitudeLine(AmplitudeLine* line);

    bool m_ShowVerticalAxis = true;
    double* m_RawData = nullptr;
    DataSet* m_DataSet = nullptr;
    int m_AttributeID;
    float m_Height = 0.0f;
    float m_Width = 0.0f;
    VerticalAxis* m_VerticalAxis;
    TimeAxis* m_TimeAxis;
    int m_AxisType = 0;
    AmplitudeLine* m_Line;
    int m_From = -1;
    int m_To = -1;
    int m_LeftPadding = 40;
    // Above the value axis and below the time axis.
    int m_TopPadding = 9;
    int m_RightPadding = -5;
};

#endif // LINEPLOT_H
