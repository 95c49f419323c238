/*
 * Fills the sample table and the line fields of a regression page and writes the corrected column.
 * The functions keep no state: a page passes in its widgets and fit, gets the column from
 * ChosenColumn and hands that to WriteCorrected.
 */
#include "headregressionform.h"

#include "Common/Widgets/errorreporter.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drcolumnwriter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>

#include <vector>

namespace HeadRegressionForm {

void FillSampleTable(QTableWidget* table, const QStringList& headers, const QVector<QStringList>& rows)
{
    const int columns = headers.size();
    table->setColumnCount(columns);
    table->setHorizontalHeaderLabels(headers);
    table->setRowCount(rows.size());
    for (int k = 0; k < rows.size(); ++k) {
        // A row with fewer strings than headers sets no item in its last cells; surplus strings
        // are dropped.
        for (int c = 0; c < columns && c < rows[k].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[k][c]);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // The table owns the item from here on.
            table->setItem(k, c, item);
        }
    }
    table->resizeColumnsToContents();
}

void ShowFit(QLineEdit* const (&fields)[5], bool hasFit, const double (&statistics)[4], double slope, double intercept)
{
    if (!hasFit) {
        for (QLineEdit* field : fields)
            field->clear();
        return;
    }
    for (int i = 0; i < 4; ++i)
        fields[i]->setText(QString::number(statistics[i], 'g', 6));
    // A negative intercept keeps its own sign after the plus: slope 1.5 and intercept -2 read "Y =
    // 1.5x + -2".
    fields[4]->setText(
        QStringLiteral("Y = %1x + %2").arg(QString::number(slope, 'g', 6), QString::number(intercept, 'g', 6)));
}

int ChosenColumn(DataSet* data, const QComboBox* attributeBox)
{
    return ColumnReference(data, attributeBox->currentIndex(), attributeBox->currentText()).Resolve(data);
}

bool WriteCorrected(QWidget* page, DataSet* data, int column, double slope, double intercept, double (*wrap)(double),
                    const QString& outputName)
{
    // Neither data nor column is checked here, so the caller must rule out a null data set and a
    // column of -1 first.
    const int n = data->GetItemCount();
    const double* in = data->GetColumnData(column);
    std::vector<double> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double corrected = in[i] * slope + intercept;
        // Wrapping comes after the line, which can push an angle out of its range. Slope 1.1 and
        // intercept -2 turn 10 into 9.
        values[size_t(i)] = wrap ? wrap(corrected) : corrected;
    }
    QString error;
    if (!DRColumnWriter::Replace(data, outputName, std::move(values), &error)) {
        ErrorReporter::Show(page, QCoreApplication::translate("HeadRegressionForm", "Error"), error);
        return false;
    }
    return true;
}

} // namespace HeadRegressionForm
