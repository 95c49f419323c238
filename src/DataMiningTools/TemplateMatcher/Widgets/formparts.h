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

#endif // FORMPARTS_H
