#ifndef DRLONGSTEP_H
#define DRLONGSTEP_H

#include "DeadReckoningWizard/drcolumnwriter.h"

#include <QString>
#include <functional>
#include <vector>

class DataSet;
class ProgressReporter;
class QWidget;

// How a page of the dead-reckoning wizard runs a step that passes over the
// rows (an alignment, VeDBA, a heading, a path's columns): as long work, on
// a thread of its own (BackgroundWork) under a window-modal progress dialog
// over the page, with Cancel, so that the wizard and the main window stay
// answered at a week of 40 Hz data. While it runs the data set keeps the
// columns the step reads (DataReading), and the main window offers nothing
// that would replace them (the dialog's WorkInProgress hold).
//
// The work computes only: it must not touch widgets or change the data set.
// The page writes its result after Run has returned (and with it the
// reading), on the GUI thread, through DRColumnWriter as before. Run gives
// false when the user cancelled: the page then writes nothing and keeps
// what it had. A work that asks relay.Cancelled() stops early; one that
// cannot is let finish and its result dropped. A step over fewer than
// kBesideRows rows runs at once, on the calling thread, without a dialog
// (it is over before a dialog could be painted).
namespace DRLongStep {

using Work = std::function<void(ProgressReporter& relay)>;

constexpr int kBesideRows = 100000;

// `rows` is how many rows the step passes over; `data` (may be null: the
// step reads none of it) keeps `columns` while it runs; `title` names the
// work to the user (the dialog's title, and the work a refused change
// names); `label` is the dialog's text.
bool Run(QWidget* over, int rows, DataSet* data, const std::vector<int>& columns, const QString& title,
         const QString& label, const Work& work);

// The runner a writer makes what it needs with (DRColumnWriter::Beside):
// each work through Run with these arguments, the whole data set kept.
DRColumnWriter::Beside Beside(QWidget* over, int rows, DataSet* data, const QString& title, const QString& label);

// Inside a work: `count` values copied into `to` (its old content goes) a
// block at a time, each page first touched by its values, asking `relay`
// for a cancel between blocks (a week of rows is 190 MB). False when
// cancelled (`to` then empty).
bool Copy(const double* from, size_t count, std::vector<double>* to, ProgressReporter& relay);

} // namespace DRLongStep

#endif // DRLONGSTEP_H
