#ifndef CUTSEGMENT_H
#define CUTSEGMENT_H

#include <QColor>
#include <QObject>

class CutCollection;
struct SegmentBlock;

// One row range [start, end) of the data set. The cut pair holds the
// boundaries as cut, moved or resized; the current pair is what views,
// wizards and exporters read. Only label merging moves the current pair away
// from the cut pair.
//
// A segment that lives in a CutCollection tells the collection when its
// state or boundaries change, so that the collection's state counts stay
// exact and its ordered look-ups notice boundaries moved from outside.
class CutSegment : public QObject
{
    Q_OBJECT
public:
    enum SEGMENT_STATE { LABELED = 0, UNLABELED = 1, RESULT = 2 };

    CutSegment(int start, int end);
    ~CutSegment() override;

    int GetStart() const { return m_Start; }
    int GetEnd() const { return m_End; }
    int GetCutStart() const { return m_CutStart; }
    int GetCutEnd() const { return m_CutEnd; }
    int GetLength() const { return m_End - m_Start; }

    SEGMENT_STATE GetState() const { return m_State; }
    void SetState(SEGMENT_STATE state);

    QColor GetColor() const { return m_Color; }
    void SetColor(const QColor& color) { m_Color = color; }

    // Current value only.
    void SetStart(int start);
    void SetEnd(int end);
    // Cut value and current value together.
    void MoveStart(int start);
    void MoveEnd(int end);

private:
    friend class CutCollection;
    friend class SegmentSequence;

    void BoundaryChanged();

    SEGMENT_STATE m_State = UNLABELED;
    int m_CutStart;
    int m_CutEnd;
    int m_Start;
    int m_End;
    QColor m_Color = QColor(Qt::black);

    // Bookkeeping of the collection that lists the segment (none when the
    // segment is not in a collection's list).
    CutCollection* m_Owner = nullptr;
    SegmentBlock* m_Block = nullptr;
    int m_Slot = -1;
};

#endif // CUTSEGMENT_H
