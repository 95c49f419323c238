#ifndef LINEPLOTTABLEWIDGETITEM_H
#define LINEPLOTTABLEWIDGETITEM_H

#include <QColor>
#include <QObject>
#include <QTableWidgetItem>

class CutSegment;
class DataSet;

// A table cell whose decoration is the sparkline of one segment. The plot
// is rendered once into a pixmap and rendered again only when the
// attribute or the size changes.
class LinePlotTableWidgetItem : public QObject, public QTableWidgetItem
{
    Q_OBJECT
public:
    explicit LinePlotTableWidgetItem(CutSegment* segment);

    CutSegment* GetCutSegment() const { return m_Segment; }
    void SetPlot(DataSet* data, int attributeID, int from, int to, QColor colour);

    DataSet* GetDataSet() const { return m_DataSet; }
    int GetAttributeID() const { return m_AttributeID; }
    int GetFrom() const { return m_From; }
    int GetTo() const { return m_To; }
    int GetPlotWidth() const { return m_Width; }
    int GetPlotHeight() const { return m_Height; }

public slots:
    void SetAttributeID(int attributeID);
    void SetHeightWidth(int height, int width);

private:
    void Render();

    DataSet* m_DataSet = nullptr;
    int m_AttributeID = -1;
    int m_From = -1;
    int m_To = -1;
    int m_Width = 300;
    int m_Height = 100;
    QColor m_Colour = Qt::black;
    CutSegment* m_Segment;
};

#endif // LINEPLOTTABLEWIDGETITEM_H
