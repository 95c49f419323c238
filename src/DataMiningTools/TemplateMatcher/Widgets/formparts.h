#ifndef FORMPARTS_H
#define FORMPARTS_H

#include <QString>

class QFormLayout;
class QPushButton;
class QWidget;

// Pieces the pattern database windows share.

// A button that Return in a line edit does not press.
QPushButton* NewFormButton(const QString& text, const QString& objectName, QWidget* parent);
// A centred rich-text heading as the form's first row.
void AddFormHeading(QFormLayout* layout, const QString& html, QWidget* parent);
// Tells the user which stored rows the last reads left out, if any (one
// report for all of them).
void ShowSkippedPatternRows(QWidget* parent);
// Tells the user why a delete the database refused (another program holding
// the file, a read-only file) did not happen: "Error: The <what> could not
// be deleted: <reason>". The caller leaves its list as it is, since the rows
// are still there.
void ShowPatternDeleteFailure(QWidget* parent, const QString& what);
// Tells the user why the read just made failed (a file another program
// holds, say), and is true then: the caller shows no list of its result,
// since an empty list would read as "no templates".
bool ShowPatternReadFailure(QWidget* parent);

#endif // FORMPARTS_H
