#ifndef SEARCHMATCHESPANEL_H
#define SEARCHMATCHESPANEL_H

#include <QList>
#include <QPair>

class BooleanMapViz;
class DataSet;
class PlotAreaWidget;
class ProgressDialogReporter;
class QComboBox;
class QFormLayout;
class QLabel;
class QWidget;

// The lower half the threshold and rule search pages share: a "Data
// Attribute: " chooser over a line plot of that column and a map of the
// matched runs.
struct SearchMatchesPanel
{
    QComboBox* attributeBox = nullptr;
    PlotAreaWidget* plot = nullptr;
    BooleanMapViz* map = nullptr;
};

// Fills `form` (laid on `owner`) with the chooser, plot and map over `data`
// (which may be null: then all stay empty).
SearchMatchesPanel AddSearchMatchesPanel(QFormLayout* form, QWidget* owner, DataSet* data);

// The end of an extraction: shows the runs on the map and their count on
// `resultLabel`, under the "Updating GUI" step of `progress`, then closes it.
void ShowSearchMatches(ProgressDialogReporter& progress, const SearchMatchesPanel& panel, QLabel* resultLabel,
                       const QList<QPair<int, int>>& matches, DataSet* data);

#endif // SEARCHMATCHESPANEL_H
