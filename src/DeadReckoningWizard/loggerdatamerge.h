#ifndef LOGGERDATAMERGE_H
#define LOGGERDATAMERGE_H

#include <QString>

class CutCollection;
class DataSet;

// Merges a second logger's data set into the main one, shifted by a signed
// number of rows: row j of the second set goes to the row that had index
// j + shift in the main set before the merge. The main set gains every
// column of the second set (in order, values 0.0 where the second set has
// no row), under its name or, where the main set holds that name already,
// named apart ("Acc_X_2"; a merge run again adds "Acc_X_3"), zero rows at its front when the shift is negative
// (-shift of them, empty time text) and zero rows at its end while it is
// shorter than the second set; second-set rows whose target lies past the
// main set's last row are dropped.
//
// Rows added at the front would leave every segment and label of the main
// window on other samples: with a cut collection, its segments move down
// with their rows and new unlabelled segments cover the added rows
// (CutCollection::InsertRows), so labels stay on the samples they marked.
//
// Within a wizard run the record of the data set (DRRunRecord) notes the
// rows and columns added, so that Cancel takes them out again.
//
// One pass over the second set and one per new column; the main set's own
// columns are shifted once, not row by row.
namespace LoggerDataMerge {

// The shift that lines the second selection's first row up with the first
// selection's first row: firstFrom - secondFrom. The selections may be
// dragged either way; their smaller ends are used.
int ShiftFromSelections(int firstFrom, int firstTo, int secondFrom, int secondTo);

// False (nothing changed, *error set) without both data sets or when the
// two are one. cuts may be null.
bool Merge(DataSet* main, const DataSet* second, int shift, CutCollection* cuts, QString* error);

} // namespace LoggerDataMerge

#endif // LOGGERDATAMERGE_H
