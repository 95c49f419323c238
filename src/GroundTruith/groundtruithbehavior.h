#ifndef GROUNDTRUITHBEHAVIOR_H
#define GROUNDTRUITHBEHAVIOR_H

// One interval of a ground-truth behaviour: the 0-based rows whose time
// texts matched the start and end fields.
class GroundTruithBehavior
{
public:
    GroundTruithBehavior() = default;
    GroundTruithBehavior(int start, int end) : m_Start(start), m_End(end) {}

    int GetStart() const { return m_Start; }
    int GetEnd() const { return m_End; }
    void SetStart(int start) { m_Start = start; }
    void SetEnd(int end) { m_End = end; }

private:
    int m_Start = 0;
    int m_End = 0;
};

#endif // GROUNDTRUITHBEHAVIOR_H
