#ifndef BEHAVIORLABEL_H
#define BEHAVIORLABEL_H

#include "labelinstance.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

class CutSegment;

// A behaviour class (a "group" in the user interface): a name, a colour and
// the segments labelled with it, in the order they were added. Views of the
// label keep themselves current through its three signals.
//
// The rules of labelling live here, not in the widgets that trigger them:
// LabelSegment(s) gives a segment the LABELED state and the label's colour
// and lists it; RemoveLabel (the label drops a segment) and UnlabelSegment
// (a view of the label rejected it) leave it UNLABELED.
//
// The label owns the instances handed to it: an instance that is removed is
// only unlinked (a view may still hold it) and is freed with the label,
// unless another label listed it since, which then owns it.
class BehaviorLabel : public QObject
{
    Q_OBJECT
public:
    BehaviorLabel();
    ~BehaviorLabel() override;

    QString GetName() const { return m_Name; }
    void SetName(const QString& name) { m_Name = name; }
    QColor GetColor() const { return m_Color; }
    // Segments already listed keep their colour.
    void SetColor(const QColor& color) { m_Color = color; }

    int GetLabelCount() const { return m_Instances->size(); }
    LabelInstance* GetLabel(int i) const { return m_Instances->at(i); }

    // "Put this segment into this label": LABELED, in the label's colour,
    // listed as a new instance that the label owns. Views hear CutAdded;
    // LabelSegments lists several and says so once, with CutsAdded (also
    // for an empty list); LabelSegmentSilent emits nothing. Null segments
    // are skipped.
    void LabelSegment(CutSegment* segment);
    void LabelSegmentSilent(CutSegment* segment);
    void LabelSegments(const QList<CutSegment*>& segments);
    // A segment rejected in one of the label's own views: UNLABELED and
    // unlinked without a signal (the view that rejected it already dropped
    // it). False when the label did not list it; the state changes anyway.
    bool UnlabelSegment(CutSegment* segment);

    void AddLabel(LabelInstance* instance);
    void AddLabelSilent(LabelInstance* instance);
    void AddLabels(QList<LabelInstance*> instances);
    bool Contains(CutSegment* cut) const;
    // Takes the first instance of the segment off the label: the segment is
    // UNLABELED, and CutRemoved is emitted while the label still lists it.
    bool RemoveLabel(CutSegment* cut);
    bool RemoveLabelSilent(CutSegment* cut);
    bool RemoveLabelInstance(LabelInstance* instance);

signals:
    void CutRemoved(CutSegment* cut);
    void CutAdded(CutSegment* cut);
    void CutsAdded(QList<CutSegment*> segments);

private:
    void Append(LabelInstance* instance);
    void UnlinkAt(int i);
    int FindSegment(CutSegment* cut) const;

    std::unique_ptr<QList<LabelInstance*>> m_Instances;
    QString m_Name;
    QColor m_Color;
    // How many listed instances point at each segment, so that Contains
    // does not scan the list (the label collection asks every label).
    QHash<const CutSegment*, int> m_SegmentUses;
    QSet<LabelInstance*> m_Owned;
};

#endif // BEHAVIORLABEL_H
