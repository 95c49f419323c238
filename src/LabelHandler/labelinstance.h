#ifndef LABELINSTANCE_H
#define LABELINSTANCE_H

class BehaviorLabel;
class CutSegment;

// One labelled occurrence: a segment of the open CutCollection (borrowed).
// The behaviour label that lists an instance last owns it and frees it.
class LabelInstance
{
public:
    LabelInstance() = default;

    CutSegment* GetCutSegment() const { return m_Segment; }
    void SetCutSegment(CutSegment* segment) { m_Segment = segment; }

private:
    friend class BehaviorLabel;

    CutSegment* m_Segment = nullptr;
    BehaviorLabel* m_Owner = nullptr;
};

#endif // LABELINSTANCE_H
