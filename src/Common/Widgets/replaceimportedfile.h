#ifndef REPLACEIMPORTEDFILE_H
#define REPLACEIMPORTEDFILE_H

#include <QString>
#include <QStringList>

class DataSet;
class QWidget;

// The one question before a writer replaces the file the data set was read
// from (DataSet::GetSourceFile). The file dialog asks only whether to
// replace a file; over the imported file the user is told what of it the
// writer will not hold, and No (the button Enter presses) leaves it as it
// was. Every writer that is given the data set asks it: Save Data File, the
// label exports, a label tab's export, the project, the statistics export.
//
// What the file holds beyond a save of the set is the set's own list
// (DataSet::GetSourceNotWritten: columns and lines the import left out,
// fields that read as no number, its delimiter); a writer that does not
// write the data as Save Data File does adds what it leaves out in front.
// A writer that would write the file back as it was (Save Data File over a
// file of nothing but its columns) asks nothing.
namespace ReplaceImportedFile {

// The one of `targets` that is the file `data` was read from (the same file
// on disk, however spelt), or empty.
QString SourceAmong(const DataSet* data, const QStringList& targets);

// The question's text for the file `fileName`: what `writer` will not write
// of it.
QString QuestionText(const QString& fileName, const QString& writer, const QStringList& notWritten);

// Asks when one of `targets` is the imported file and there is anything it
// would lose: `lost` (what the writer leaves out of the data itself) and the
// set's own list. True to go on: none of the targets is that file, nothing
// is lost, or the user said Yes. On No the status of `parent` is left to
// the caller, who names the target that was kept (the return of SourceAmong).
bool Confirm(QWidget* parent, const DataSet* data, const QStringList& targets, const QString& writer,
             const QStringList& lost = QStringList());

// What a writer that writes no values of the data leaves out of it (a
// label summary, a project): "its data (3 rows of 2 columns)".
QString DataText(const DataSet* data);

// After a writer replaced the imported file: what the file holds now is
// the writer's. `whole` (Save Data File): it holds the set as it is, so a
// later save loses nothing of it; otherwise it holds no longer the data the
// set came from, and no later writer asks about it.
void Replaced(DataSet* data, const QStringList& targets, bool whole);

} // namespace ReplaceImportedFile

#endif // REPLACEIMPORTEDFILE_H
