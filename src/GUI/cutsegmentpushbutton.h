#ifndef CUTSEGMENTPUSHBUTTON_H
#define CUTSEGMENTPUSHBUTTON_H

#include <QPushButton>

class CutSegment;
class QSignalMapper;

// A push button that stands for one segment and names it when clicked, so
// that one slot can serve the buttons of many rows.
class CutSegmentPushButton : public QPushButton
{
    Q_OBJECT
public:
    // No parent: the layout that receives the button adopts it.
    CutSegmentPushButton(const QString& text, CutSegment* segment);

    CutSegment* GetCutSegment() const { return m_Segment; }
    // Replaces the stored pointer only; a click still names the segment
    // given at construction.
    void SetCutSegment(CutSegment* segment) { m_Segment = segment; }

signals:
    void triggered(QObject* cutSeg);

private:
    CutSegment* m_Segment;
    QSignalMapper* m_Mapper;
};

#endif // CUTSEGMENTPUSHBUTTON_H
