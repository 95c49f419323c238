#ifndef DRCOLUMNWRITER_H
#define DRCOLUMNWRITER_H

#include <QString>
#include <QStringList>
#include <vector>

class DataSet;

// How the dead-reckoning pages write their result columns: the columns of
// the same name (exact name, every one) go first, the new one is appended
// at the end (type Other) and its value range is computed (the other
// columns keep theirs). Running a step again therefore replaces its
// columns, which move to the end, and no two columns share a name.
namespace DRColumnWriter {

// Writes the columns in order; each holds one value per row. False, with
// the data set unchanged and *error set, when there is no data set, two
// names are equal or a column's length is not the row count.
bool Replace(DataSet* data, const QStringList& names, std::vector<std::vector<double>>&& columns, QString* error);
bool Replace(DataSet* data, const QString& name, std::vector<double>&& values, QString* error);

// Overwrites the values of the existing column of that name in place (it
// keeps its index), then recomputes that column's range. False, with the data set
// unchanged and *error set, when there is no such column or count is not
// the row count.
bool Overwrite(DataSet* data, const QString& name, const double* values, int count, QString* error);

} // namespace DRColumnWriter

#endif // DRCOLUMNWRITER_H
