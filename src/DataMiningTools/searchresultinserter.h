#ifndef SEARCHRESULTINSERTER_H
#define SEARCHRESULTINSERTER_H

#include <QList>
#include <QPair>

class CutCollection;
class CutSegment;

// Puts the hits of a search into the cut collection as RESULT segments.
namespace SearchResultInserter {

// Inserts rows [start, end) as a RESULT segment. Inside an UNLABELED
// segment the hit is cut out at its two boundaries, so no empty segment is
// left where the hit meets the segment's own start or end; elsewhere it is
// the collection's range insert. Null for an empty or reversed range or one
// that no single segment holds.
CutSegment* InsertResult(CutCollection* cuts, int start, int end);

// Inserts each range (bounds swapped when reversed); returns how many made
// segments.
int InsertResults(CutCollection* cuts, const QList<QPair<int, int>>& ranges);

} // namespace SearchResultInserter

#endif // SEARCHRESULTINSERTER_H
