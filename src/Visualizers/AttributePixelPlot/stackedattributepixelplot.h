#ifndef STACKEDATTRIBUTEPIXELPLOT_H
#define STACKEDATTRIBUTEPIXELPLOT_H

#include <QList>

class AttributePixelPlot;
class DataSet;
class QPainter;

// Pixel strips of several attributes stacked from the top, each taking an
// equal share of the height.
class StackedAttributePixelPlot
{
public:
    StackedAttributePixelPlot() = default;
    virtual ~StackedAttributePixelPlot();
    StackedAttributePixelPlot(const StackedAttributePixelPlot&) = delete;
    StackedAttributePixelPlot& operator=(const StackedAttributePixelPlot&) = delete;

    void AddAttribute(int attributeID);
    void RemoveAttribute(int attributeID);
    // Leaves the painter moved down by the whole height.
    virtual void Paint(QPainter& painter);
    void SetRange(int from, int to);
    void SetDataSet(DataSet* data);
    void SetBinCount(int count);
    void SetSize(float height, float width);
    const QList<AttributePixelPlot*>& GetPlots() const { return m_Plots; }

private:
    QList<AttributePixelPlot*> m_Plots;
    DataSet* m_DataSet = nullptr;
    int m_BinCount = 100;
    float m_Height = 0.0f;
    float m_Width = 0.0f;
    int m_From = 0;
    int m_To = 0;
};

#endif // STACKEDATTRIBUTEPIXELPLOT_H
