#ifndef ATTRIBUTEPIXELPLOT_H
#define ATTRIBUTEPIXELPLOT_H

class DataSet;
class QPainter;

// One attribute of a row range as a strip of cells: the range is divided
// into bins, each bin's mean painted in the rainbow colour of its place
// between the attribute's minimum and maximum, the name at the left. The
// mean is of the values present; a bin of nothing but missing samples is
// painted in the colour of no value (ColorMap::NoValueColor).
class AttributePixelPlot
{
public:
    explicit AttributePixelPlot(int attributeID)
        : m_AttributeID(attributeID)
    {
    }
    virtual ~AttributePixelPlot() = default;

    // A bin without rows (a range shorter than the bin count) is left
    // unpainted: it has no mean.
    virtual void Paint(QPainter& painter);
    int GetAttributeID() const { return m_AttributeID; }
    void SetAttributeID(int id) { m_AttributeID = id; }
    void SetRange(int from, int to);
    void SetDataSet(DataSet* data) { m_DataSet = data; }
    // At least 1.
    void SetBinCount(int count);
    int GetBinCount() const { return m_BinCount; }
    void SetSize(float height, float width);
    float GetHeight() const { return m_Height; }

private:
    DataSet* m_DataSet = nullptr;
    int m_BinCount = 20;
    int m_AttributeID;
    float m_Height = 0.0f;
    float m_Width = 0.0f;
    int m_From = 0;
    int m_To = 0;
};

#endif // ATTRIBUTEPIXELPLOT_H
