#ifndef DELIMITEDFILEREADERDIALOG_H
#define DELIMITEDFILEREADERDIALOG_H

#include "FileHandler/delimitedfilereader.h"

class QWidget;

// The reader as the import pages run it: under a window-modal "Loading file"
// progress dialog over the parent, with a Cancel button. A subclass in the
// UI library, so that engine code, which sees only DelimitedFileReader,
// cannot make a reader that shows a dialog.
class DelimitedFileReaderDialog : public DelimitedFileReader
{
public:
    DelimitedFileReaderDialog(QWidget* parent, const QString& fileName);
};

#endif // DELIMITEDFILEREADERDIALOG_H
