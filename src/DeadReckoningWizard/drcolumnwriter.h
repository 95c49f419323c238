#ifndef DRCOLUMNWRITER_H
#define DRCOLUMNWRITER_H

#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drrunrecord.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ProgressReporter;

// How the dead-reckoning pages write their result columns. A column of the
// same name (exact name) is overwritten in place: it keeps its index, its
// type and the other columns keep theirs, so whatever shows a column by its
// place still shows the same one. A name the set does not hold yet is
// appended (type Other). Only the written columns get their value range
// computed anew. Running a step again therefore rewrites its columns where
// they are, and no two columns share a name.
//
// Within a run of the wizard (the data set has a DRRunRecord) that holds
// only for the run's own columns: a name resolves to the run's own column
// (DRRunRecord::NameOf), a column of the name that the run did not write is
// asked about first (written over, its values kept, or the run's own named
// apart), and every change is recorded so that Cancel takes it back.
namespace DRColumnWriter {

// Writes the columns in order; each holds one value per row. False, with
// the data set unchanged and *error set, when there is no data set, two
// names are equal or a column's length is not the row count.
//
// `fitted` names columns fitted to some of these (a correction of an
// earlier track): where the set holds them they are emptied in place (every
// value NaN, "no value"), so they say nothing any more and no column moves.
// Within a run only those of the run's plan (DRRunRecord::Claim): its own,
// and the ones its question named beside the columns the user let the run
// write over; every other column keeps its values.
//
// `ranges` (may be null), one per column: their ranges as measured
// (DataSet::MeasureRange) where the columns were made, so that the write
// passes over no values while the window waits.
//
// A column written over takes the new array as it is
// (DataSet::SwapColumnValues), and the run keeps the old one where it needs
// it; no values are copied. What an emptied column needs (a new array of no
// values) is made through `beside` where given, first (before a run's
// question): it runs the work beside the window (the wizard's DRLongStep)
// and gives false when the user cancelled it, and then Replace gives false
// with *error empty, nothing asked and the data set unchanged. Without it
// the work runs at once.
using Beside = std::function<bool(const std::function<void(ProgressReporter&)>& work)>;
bool Replace(DataSet* data, const QStringList& names, std::vector<std::vector<double>>&& columns, QString* error,
             const DRFittedColumns& fitted = DRFittedColumns(), const std::vector<ValueRange>* ranges = nullptr,
             const Beside& beside = Beside());
bool Replace(DataSet* data, const QString& name, std::vector<double>&& values, QString* error);

// Overwrites the values of the existing column of that name in place (it
// keeps its index), then recomputes that column's range. False, with the data set
// unchanged and *error set, when there is no such column or count is not
// the row count. Within a run the name resolves to the run's column; the
// run writes over a column it did not write only when the user agrees,
// and otherwise adds its own, named apart.
bool Overwrite(DataSet* data, const QString& name, const double* values, int count, QString* error);

// While work reads the data set (DataSet::BeginReading), every write above
// is refused before anything changes, with this text naming the work.
QString KeptText(const QString& work);

} // namespace DRColumnWriter

#endif // DRCOLUMNWRITER_H
