#ifndef REPLACEIMPORTEDFILE_H
#define REPLACEIMPORTEDFILE_H

#include <QString>

class QWidget;

// The widget side of the one gate before a write replaces the file a data
// set was read from (ReplaceGate, which every SafeFileWriter passes). The
// gate is engine code and cannot show a question; Install() gives it the
// question the program asks, "Replace the imported file?" through
// ModalSeam (No the button Enter presses), over the window in front. The
// program installs it at start-up, before any window writes; so do the
// tests' main, whose ModalSeam answers then answer it.
//
// After a write that the user stopped with No, the window that asked for
// the write says so as a choice, not as an error: ToldKept().
namespace ReplaceImportedFile {

void Install();

// True when the last write of this thread failed because the user kept
// the data's own file: the main window's status bar ("`writer` cancelled:
// nothing was written to x.") or, from another window, an information box
// titled `writer` then says that nothing was written. False otherwise (a
// failure to report as one).
bool ToldKept(QWidget* parent, const QString& writer);

} // namespace ReplaceImportedFile

#endif // REPLACEIMPORTEDFILE_H
