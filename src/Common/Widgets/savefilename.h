#ifndef SAVEFILENAME_H
#define SAVEFILENAME_H

#include <QString>

class QWidget;

// A name typed into a save dialog without the suffix its filter names gets
// it, so that the file is found again where that kind of file is looked for
// (a drawing named "zoom" is no "zoom.svg" to a viewer, a chart-annotation
// file without ".clf" is not listed by "Load", a project without ".fcr" not
// by "Import Project"). A name that ends in another suffix gets it too: a
// date ("seal.2024.03") or a version ("run.v2") is no suffix of a kind the
// program looks for. The dialog asked about replacing the name as typed,
// not this one: a file already there under the new name is replaced only if
// the user says so (a question titled as the save). Returns the name to
// write, or an empty name when the user keeps the file there. A name that
// ends in the suffix, in any case, is kept as typed.
namespace SaveFileName {

QString WithSuffix(QWidget* parent, const QString& title, const QString& name, const QString& suffix);

} // namespace SaveFileName

#endif // SAVEFILENAME_H
