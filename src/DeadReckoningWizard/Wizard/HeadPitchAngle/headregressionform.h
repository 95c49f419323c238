#ifndef HEADREGRESSIONFORM_H
#define HEADREGRESSIONFORM_H

#include <QString>
#include <QStringList>
#include <QVector>

class DataSet;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

// What the head pitch and head yaw calibration pages share: the read-only
// table of the samples taken, the fields that show the fitted line, and the
// writing of the corrected column.
namespace HeadRegressionForm {

// Replaces the table's headers and rows with `headers` and `rows` (one
// string list per row, one string per column), read-only, columns sized to
// their contents.
void FillSampleTable(QTableWidget* table, const QStringList& headers, const QVector<QStringList>& rows);

// With a fit: the four statistics in fields 0..3 (in that order) and
// "Y = <slope>x + <intercept>" in field 4, all to six significant digits.
// Without one, all five fields are cleared.
void ShowFit(QLineEdit* const (&fields)[5], bool hasFit, const double (&statistics)[4], double slope, double intercept);

// The column chosen in `attributeBox` when it is still the data set's
// column of that name with a value in every row; -1 otherwise.
int ChosenColumn(DataSet* data, const QComboBox* attributeBox);

// Writes `column` * slope + intercept (passed through `wrap` when that is
// not null) as the column `outputName`, replacing an older one of that name.
// A refused write is shown over `page` and gives false.
bool WriteCorrected(QWidget* page, DataSet* data, int column, double slope, double intercept, double (*wrap)(double),
                    const QString& outputName);

} // namespace HeadRegressionForm

#endif // HEADREGRESSIONFORM_H
