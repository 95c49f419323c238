#ifndef COLLECTIONAMPLITUDELINE_H
#define COLLECTIONAMPLITUDELINE_H

class CutCollection;
class DataSet;
class QPainter;
class TimeAxis;
class VerticalAxis;

// One attribute drawn over the segments of a cut collection laid end to
// end: the segments in the chosen state at full length, every other
// segment squeezed into a gap 20 samples wide. The owner translates the
// painter to the bottom-left corner of its plot rectangle (y grows upwards
// from 0 to -height).
class CollectionAmplitudeLine
{
public:
    static constexpr int kGapItems = 20;

    explicit CollectionAmplitudeLine(int attribute);
    ~CollectionAmplitudeLine();

    CollectionAmplitudeLine(const CollectionAmplitudeLine&) = delete;
    CollectionAmplitudeLine& operator=(const CollectionAmplitudeLine&) = delete;

    void SetDataSet(DataSet* data);
    void SetCutCollection(CutCollection* cuts);
    // 3 (the initial value) matches no state: every segment is squeezed.
    void SetSegmentState(int state);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetAttribute(int attribute) { m_Attribute = attribute; }
    // Both take the axis over and delete the one they replace.
    void SetTimeAxis(TimeAxis* axis);
    void SetVerticalAxis(VerticalAxis* axis);

    int GetAttribute() const { return m_Attribute; }
    int GetSegmentState() const { return m_SegmentState; }
    TimeAxis* GetTimeAxis() const { return m_TimeAxis; }
    VerticalAxis* GetVerticalAxis() const { return m_VerticalAxis; }

    void Paint(QPainter& painter);

private:
    int m_Attribute;
    int m_Width = 0;
    int m_Height = 0;
    DataSet* m_DataSet = nullptr;
    CutCollection* m_CutCollection = nullptr;
    int m_SegmentState = 3;
    VerticalAxis* m_VerticalAxis = nullptr;
    TimeAxis* m_TimeAxis = nullptr;
};

#endif // COLLECTIONAMPLITUDELINE_H
