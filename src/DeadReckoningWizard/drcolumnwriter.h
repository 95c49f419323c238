#ifndef DRCOLUMNWRITER_H
#define DRCOLUMNWRITER_H

#include <QString>
#include <QStringList>
#include <vector>

class DataSet;

// How the dead-reckoning pages write their result columns. A column of the
// same name (exact name) is overwritten in place: it keeps its index, its
// type and the other columns keep theirs, so whatever shows a column by its
// place still shows the same one. A name the set does not hold yet is
// appended (type Other). Only the written columns get their value range
// computed anew. Running a step again therefore rewrites its columns where
// they are, and no two columns share a name.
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

// Empties the columns of these names that the set holds (every value NaN,
// "no value"), in place: results that belonged to something just replaced
// (a correction of an earlier track) say nothing any more, and no column
// moves. Names the set does not hold are skipped.
void Clear(DataSet* data, const QStringList& names);

} // namespace DRColumnWriter

#endif // DRCOLUMNWRITER_H
