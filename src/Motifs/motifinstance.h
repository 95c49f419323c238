#ifndef MOTIFINSTANCE_H
#define MOTIFINSTANCE_H

#include <QList>
#include <QObject>
#include <QPair>

// One motif: a length value and the ordered list of its occurrences, each a
// range (start row, end row) of attribute 0 of the data set. The list keeps
// insertion order and may hold equal ranges; two ranges are equal when both
// ends are. Markers are rows that the merge minimisation notes and the motif
// finder draws as vertical lines in the motif's row plot.
//
// A motif is made by the motif finder, by the minimisation steps and by the
// tile splits; tiles, the scene and the similar-motif search only borrow it.
// Index arguments are not checked where the operation says "no range check".
class MotifInstance : public QObject
{
    Q_OBJECT
public:
    using Range = QPair<int, int>;

    explicit MotifInstance(QObject* parent = nullptr);

    // Appends the range.
    void AddInstance(int start, int end);
    // The range at that position; no range check.
    Range GetInstance(int index) const { return m_Instances.at(index); }
    int GetInstanceCount() const { return m_Instances.size(); }
    // Removes every range equal to it.
    void RemoveInstance(const Range& range);
    // Removes the range at that position when the index is valid.
    void RemoveInstanceAt(int index);
    // Replaces the range at that position; no range check.
    void SetInstance(int index, int start, int end);
    // end - start of that range; no range check.
    int GetInstanceLength(int index) const;
    const QList<Range>& GetInstances() const { return m_Instances; }
    void SetInstances(const QList<Range>& ranges) { m_Instances = ranges; }
    void ClearInstances() { m_Instances.clear(); }

    int GetLength() const { return m_Length; }
    void SetLength(int length) { m_Length = length; }

    // start = max(start - rows, minimum) for every range; the maximum is not used.
    void MoveStarts(int minimum, int maximum, int rows);
    // end = min(end - rows, maximum) for every range; the minimum is not used.
    void MoveEnds(int minimum, int maximum, int rows);
    // start = max(start - rows, minimum), end = min(end + rows, maximum).
    void Expand(int minimum, int maximum, int rows);

    void AddMarker(int row) { m_Markers.append(row); }
    void AddMarkers(const QList<int>& rows) { m_Markers.append(rows); }
    QList<int> GetMarkers() const { return m_Markers; }

private:
    int m_Length = 0;
    QList<Range> m_Instances;
    QList<int> m_Markers;
};

#endif // MOTIFINSTANCE_H
