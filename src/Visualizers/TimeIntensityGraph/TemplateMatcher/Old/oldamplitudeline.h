#ifndef OLDAMPLITUDELINE_H
#define OLDAMPLITUDELINE_H

#include <QColor>
#include <QList>
#include <QPointF>
#include <memory>

class DataSet;
class QPainter;
class TimeAxis;
class VerticalAxis;

// The line of the older overlay plots: a row range of a data set attribute,
// a raw array of doubles or a list of points, drawn on borrowed axes. A line
// with an invalid colour is coloured sample by sample by the value colour of
// its rows; a Qt::blue line takes its colour from scheme 3 ("Yellow To
// Black") at its colour value. Match lines carry the pattern row and the
// match position they stand for.
class OldAmplitudeLine
{
public:
    explicit OldAmplitudeLine(int attributeID);
    ~OldAmplitudeLine();

    OldAmplitudeLine(const OldAmplitudeLine&) = delete;
    OldAmplitudeLine& operator=(const OldAmplitudeLine&) = delete;

    int GetAttributeID() const { return m_AttributeID; }
    DataSet* GetDataSet() const { return m_DataSet; }
    int GetFrom() const { return m_From; }
    int GetTo() const { return m_To; }
    TimeAxis* GetTimeAxis() const { return m_TimeAxis; }
    VerticalAxis* GetVerticalAxis() const { return m_VerticalAxis; }
    int GetPatternID() const { return m_PatternID; }
    int GetMatchPosition() const { return m_MatchPosition; }
    float GetColorValue() const { return m_ColorValue; }
    float GetSecondValue() const { return m_SecondValue; }
    double GetAlpha() const { return m_Alpha; }
    double* GetData() const { return m_RawData; }
    int GetDataSize() const { return m_RawSize; }
    QList<QPointF*>* GetPoints() const { return m_Points; }

    void SetColor(const QColor& color) { m_Color = color; }
    void SetAlpha(double alpha) { m_Alpha = alpha; }
    void SetColorValue(float value) { m_ColorValue = value; }
    void SetSecondValue(float value) { m_SecondValue = value; }
    void SetPatternID(int id) { m_PatternID = id; }
    void SetMatchPosition(int position) { m_MatchPosition = position; }
    void SetDataSet(DataSet* data) { m_DataSet = data; }
    void SetData(double* data, int size);
    void SetPoints(QList<QPointF*>* points) { m_Points = points; }
    void SetTimeAxis(TimeAxis* axis) { m_TimeAxis = axis; }
    void SetVerticalAxis(VerticalAxis* axis) { m_VerticalAxis = axis; }
    // Stores the range; a set time axis then holds to - from items.
    void SetRange(int from, int to);
    // The range inside [0, row count] (all rows when either end is -1).
    void GetRange(int& from, int& to) const;

    // The effective colour: for Qt::blue the scheme-3 colour at the colour
    // value (0 when not above 0) with the line's alpha; any other colour as
    // stored (invalid for value colouring).
    QColor GetColor() const;
    QColor GetStoredColor() const { return m_Color; }

    // Draws the first source present: data set, raw data, points. Nothing
    // without both axes.
    void Paint(QPainter& painter);

private:
    void PaintDataSet(QPainter& painter);
    void PaintRawData(QPainter& painter);
    void PaintPoints(QPainter& painter);
    float X(int index) const;
    double Y(double value) const;

    class Geometry;

    int m_AttributeID;
    QList<QPointF*>* m_Points = nullptr;
    DataSet* m_DataSet = nullptr;
    double* m_RawData = nullptr;
    int m_RawSize = 0;
    double m_Alpha = 1.0;
    VerticalAxis* m_VerticalAxis = nullptr;
    TimeAxis* m_TimeAxis = nullptr;
    QColor m_Color; // invalid: colour by value
    int m_PatternID = -1;
    int m_MatchPosition = -1;
    int m_From = -1;
    int m_To = -1;
    float m_ColorValue = 0.0f;
    float m_SecondValue = 0.0f;
    // Built on first need: the per-pixel-column drawing of long ranges.
    std::unique_ptr<Geometry> m_Geometry;
};

#endif // OLDAMPLITUDELINE_H
