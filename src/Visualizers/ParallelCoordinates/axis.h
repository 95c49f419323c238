#ifndef AXIS_H
#define AXIS_H

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>

class CollectionAmplitudeLine;
class CutCollection;
class DataSet;
class QFontMetricsF;
class QOpenGLFunctions_2_0;
class QPainter;

// One axis of a parallel-coordinates view: maps an attribute value to where
// a polyline meets it and a pixel back to a value, draws itself, and keeps
// the value ranges brushed on it. Widget pixels, x right, y down; a rectangle
// (x, y, w, h) has its bottom edge at y + h.
class Axis
{
public:
    enum Type { Line = 0, Polar = 1, LineGraph = 2 };

    explicit Axis(int attributeID);
    virtual ~Axis();
    Axis(const Axis&) = delete;
    Axis& operator=(const Axis&) = delete;

    virtual void SetRect(const QRectF& rect);
    virtual int GetType() const = 0;
    virtual QString GetTypeName() const = 0;
    // Values are mapped in double: equal steps of a narrow range of large
    // values (a barometer at 1013.2501 hPa) lie equally far apart.
    virtual QPointF GetEntryPoint(double value) const = 0;
    virtual QPointF GetExitPoint(double value) const = 0;
    virtual double PixelToValue(const QPointF& point) const = 0;
    virtual int GetPreferredWidth() const = 0;
    // The lines and shapes of the axis in GL; its texts go over the GL
    // picture through PaintGLText.
    virtual void PaintGL(QOpenGLFunctions_2_0* gl) const = 0;
    virtual void PaintGLText(QPainter& painter) const = 0;
    virtual void Paint(QPainter& painter) = 0;
    virtual void PaintRanges(QPainter& painter) const = 0;

    // "Linear Axis", "Polar Axis", "Line Graph Axis"; empty for other ids.
    static QString TypeName(int type);

    // Refuses (false, nothing stored) a range that partly overlaps a stored
    // one; otherwise takes it over.
    bool AddRange(QPointF* range);
    void ClearRanges();
    QPointF* GetRange(int index) const { return m_Ranges.value(index); }
    int GetRangeCount() const { return m_Ranges.size(); }
    // Hands the ranges over (for a replacing axis); this axis keeps none.
    QList<QPointF*> TakeRanges();
    QRectF GetRect() const { return m_Rect; }
    float GetCentreX() const { return float(m_Rect.x() + m_Rect.width() / 2); }
    QColor GetColor() const { return m_Colour; }
    bool IsEnabled() const { return m_Enabled; }
    double GetMaximum() const { return m_Maximum; }
    double GetMinimum() const { return m_Minimum; }
    QString GetName() const { return m_Name; }
    int GetAttributeID() const { return m_AttributeID; }
    int GetAlignment() const { return m_Alignment; }
    void SetAttributeID(int id) { m_AttributeID = id; }
    void SetAlignment(int alignment) { m_Alignment = alignment; }
    void SetColor(const QColor& colour) { m_Colour = colour; }
    void SetEnabled(bool on) { m_Enabled = on; }
    void SetMaximum(double maximum) { m_Maximum = maximum; }
    void SetMinimum(double minimum) { m_Minimum = minimum; }
    // A column without any value (every sample missing) has no range: its
    // axis writes NoValuesText at its ends in place of numbers.
    void SetHasValues(bool values) { m_HasValues = values; }
    bool HasValues() const { return m_HasValues; }
    static QString NoValuesText();
    void SetName(const QString& name)
    {
        m_Name = name;
        m_ShownName = name;
        m_NameRow = 0;
    }
    // The name as drawn: where neighbouring names would run together the
    // collection moves every other one a line further out from the axis
    // (row 1) and shortens one that still would; otherwise, or alone, an
    // axis writes its whole name next to its ends.
    void SetShownName(const QString& text, int row)
    {
        m_ShownName = text;
        m_NameRow = row;
    }
    QString GetShownName() const { return m_ShownName; }
    int GetNameRow() const { return m_NameRow; }
    // The left x of a name this wide as this axis writes it with a painter
    // (Paint) or over the GL picture in a view this wide (PaintGLText); false
    // where that mode writes no name.
    virtual bool NameLeft(double textWidth, bool overGL, double viewWidth, double* left) const = 0;
    // The base lines of the name above and below the axis on a row (row 1 a
    // line further out than row 0), as Paint or PaintGLText writes them.
    virtual QPair<double, double> NameBaselines(const QFontMetricsF& metrics, bool overGL, int row) const;
    // The left x of a text centred on x and kept whole inside a view this
    // wide, as the names over the GL picture stand.
    static double CentredLeft(double centreX, double textWidth, double viewWidth);

    // Shared maths: the span (1 when 0), the height of a value, the x of a
    // line-shaped axis, a value with two decimals.
    double Span() const;
    double ValueHeight(double value) const;
    float AxisX() const;
    static QString Number(double value);
    static QString Rounded(double value);
    // The scale's two end texts, as Rounded (rounded) or Number gives them;
    // where that makes two different values read alike, or an end read
    // further than 1 % of the span from its value, each is written with the
    // fewest significant digits that tell them apart and read their values.
    static QPair<QString, QString> ScaleTexts(double minimum, double maximum, bool rounded);
    // The two end texts of this axis's scale (NoValuesText at both ends for
    // a column without values).
    QPair<QString, QString> GetScaleTexts() const;
    // Where the collection writes this axis's end numbers: on row 0 at the
    // ends, on row r that many lines further in along the axis, so that no
    // two neighbours' numbers meet (AxisCollection::PlaceNumbers).
    void SetNumberRow(int row) { m_NumberRow = row; }
    int GetNumberRow() const { return m_NumberRow; }
    // The rectangles of the end numbers (minimum, maximum) as PaintGLText
    // writes them with these metrics in a view this wide; empty where this
    // kind writes none.
    QVector<QRectF> NumberRects(const QFontMetricsF& metrics, double viewWidth) const;
    // The x where each pair of end numbers begins, right of a line or of
    // each side of a box, before a number is moved inside the view.
    virtual QVector<double> NumberAnchors() const { return {}; }

protected:
    double LinearPixelToValue(const QPointF& point) const;
    // The base line of the minimum's (at the bottom end) and the maximum's
    // (at the top end) number over the GL picture, on the number row.
    QPair<double, double> NumberBaselines(const QFontMetricsF& metrics) const;
    // How much further out each row of names stands.
    static double NameRowStep(const QFontMetricsF& metrics);

    QList<QPointF*> m_Ranges;
    int m_Alignment = 1;
    QRectF m_Rect;
    bool m_Enabled = true;
    int m_AttributeID;
    double m_Minimum = 0.0;
    double m_Maximum = 0.0;
    bool m_HasValues = true;
    int m_NumberRow = 0;
    QString m_Name;
    QString m_ShownName;
    int m_NameRow = 0;
    QColor m_Colour = Qt::black;
};

class LineAxis : public Axis
{
public:
    explicit LineAxis(int attributeID)
        : Axis(attributeID)
    {
    }
    int GetType() const override { return Line; }
    QString GetTypeName() const override { return TypeName(Line); }
    QPointF GetEntryPoint(double value) const override;
    QPointF GetExitPoint(double value) const override;
    double PixelToValue(const QPointF& point) const override;
    int GetPreferredWidth() const override { return 50; }
    bool NameLeft(double textWidth, bool overGL, double viewWidth, double* left) const override;
    QPair<double, double> NameBaselines(const QFontMetricsF& metrics, bool overGL, int row) const override;
    QVector<double> NumberAnchors() const override { return {double(AxisX()) + 0.2}; }
    void PaintGL(QOpenGLFunctions_2_0* gl) const override;
    void PaintGLText(QPainter& painter) const override;
    void Paint(QPainter& painter) override;
    void PaintRanges(QPainter& painter) const override;
};

class PolarAxis : public Axis
{
public:
    explicit PolarAxis(int attributeID)
        : Axis(attributeID)
    {
    }
    int GetType() const override { return Polar; }
    QString GetTypeName() const override { return TypeName(Polar); }
    QPointF GetEntryPoint(double value) const override;
    QPointF GetExitPoint(double value) const override;
    double PixelToValue(const QPointF&) const override { return 1.0; }
    int GetPreferredWidth() const override { return 200; }
    bool NameLeft(double textWidth, bool overGL, double viewWidth, double* left) const override;
    void PaintGL(QOpenGLFunctions_2_0* gl) const override;
    void PaintGLText(QPainter& painter) const override;
    void Paint(QPainter& painter) override;
    void PaintRanges(QPainter&) const override {}
    // The circle: centre (whole pixels) and radius.
    QPointF Centre() const;
    float Radius() const;
};

class LineGraphAxis : public Axis
{
public:
    explicit LineGraphAxis(int attributeID);
    ~LineGraphAxis() override;
    void SetRect(const QRectF& rect) override;
    int GetType() const override { return LineGraph; }
    QString GetTypeName() const override { return TypeName(LineGraph); }
    QPointF GetEntryPoint(double value) const override;
    QPointF GetExitPoint(double value) const override;
    double PixelToValue(const QPointF& point) const override;
    int GetPreferredWidth() const override { return 200; }
    bool NameLeft(double textWidth, bool overGL, double viewWidth, double* left) const override;
    QPair<double, double> NameBaselines(const QFontMetricsF& metrics, bool overGL, int row) const override;
    QVector<double> NumberAnchors() const override { return {m_Rect.x() + 0.2, m_Rect.x() + m_Rect.width() + 0.2}; }
    void PaintGL(QOpenGLFunctions_2_0* gl) const override;
    void PaintGLText(QPainter& painter) const override;
    void Paint(QPainter& painter) override;
    void PaintRanges(QPainter& painter) const override;
    void SetDataSet(DataSet* data);
    void SetCutCollection(CutCollection* cuts);
    void SetSegmentState(int state);
    CollectionAmplitudeLine* GetLineGraph() const { return m_Graph.get(); }

private:
    std::unique_ptr<CollectionAmplitudeLine> m_Graph;
};

#endif // AXIS_H
