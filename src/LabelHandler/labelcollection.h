#ifndef LABELCOLLECTION_H
#define LABELCOLLECTION_H

#include <QList>
#include <QString>
#include <memory>

class BehaviorLabel;
class CutSegment;

// All behaviour labels of the open data set, in the order they were added;
// a label's position is its label index in the aligned data export.
//
// The labels still listed when the collection is destroyed are deleted with
// it (the collection lives exactly as long as its data set). A label taken
// out with RemoveBehaviorLabel is not deleted: whoever removed it owns it.
class LabelCollection
{
public:
    LabelCollection();
    ~LabelCollection();

    LabelCollection(const LabelCollection&) = delete;
    LabelCollection& operator=(const LabelCollection&) = delete;

    // Names are not checked for uniqueness; lookups use the label's own name.
    void AddBehaviorLabel(const QString& name, BehaviorLabel* label);
    int GetBehaviorLabelCount() const { return m_Labels->size(); }
    BehaviorLabel* GetBehaviorLabel(int i) const { return m_Labels->at(i); }
    // First label whose name equals the text exactly (case-sensitive).
    BehaviorLabel* FindBehaviorLabel(const QString& name) const;
    void RemoveBehaviorLabel(BehaviorLabel* label);
    // The first label holding the segment drops it, with its CutRemoved signal.
    void RemoveLabel(CutSegment* cut);

    // What held a segment that ReleaseSegment let go.
    enum class Holder { None, Label, Results };
    // "This segment leaves where it is listed" (it left the cut collection,
    // or it moves to another label): a LABELED segment leaves its label
    // (RemoveLabel: UNLABELED, and that label's views hear CutRemoved) and
    // gives Label; a RESULT is left as it is and gives Results, since the
    // results panel that lists it is a view which the caller tells to drop
    // it; anything else gives None.
    Holder ReleaseSegment(CutSegment* segment);

private:
    std::unique_ptr<QList<BehaviorLabel*>> m_Labels;
};

#endif // LABELCOLLECTION_H
