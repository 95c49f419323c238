#include "loggerdatamerge.h"

#include "CutHandler/cutcollection.h"
#include "DataHandler/columnnames.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drrunrecord.h"

#include <algorithm>
#include <vector>

namespace LoggerDataMerge {

int ShiftFromSelections(int firstFrom, int firstTo, int secondFrom, int secondTo)
{
    return std::min(firstFrom, firstTo) - std::min(secondFrom, secondTo);
}

bool Merge(DataSet* main, const DataSet* second, int shift, CutCollection* cuts, QString* error)
{
    if (!main || !second || main == second) {
        if (error)
            *error = QStringLiteral("Error - Both the main and the second logger data must be loaded.");
        return false;
    }
    // Rows and columns come in: not while work reads the set.
    const QString reading = main->GetReadingWork();
    if (!reading.isEmpty()) {
        if (error)
            *error = DRColumnWriter::KeptText(reading);
        return false;
    }
    const int oldRows = main->GetItemCount();
    const int secondRows = second->GetItemCount();
    const int front = shift < 0 ? -shift : 0;
    // Within a wizard run, the rows and columns are recorded for Cancel.
    DRRunRecord* record = DRRunRecord::Of(main);
    if (record)
        record->BeginChange();
    if (front > 0)
        main->InsertItems(0, front);
    const int attributes = main->GetAttributeCount();
    if (main->GetItemCount() < secondRows) {
        const std::vector<double> zeros(size_t(std::max(1, attributes)), 0.0);
        main->Reserve(secondRows);
        while (main->GetItemCount() < secondRows)
            main->AppendRow(zeros.data(), attributes);
    }
    const int rows = main->GetItemCount();
    const int merge = record && rows != oldRows ? record->RowsAdded(front, rows - oldRows - front, oldRows) : -1;
    // Second-set row j lands on row j + offset of the grown set.
    const int offset = shift < 0 ? 0 : shift;
    const int copyFrom = 0;
    const int copyTo = std::max(0, std::min(secondRows, rows - offset));
    for (int a = 0; a < second->GetAttributeCount(); ++a) {
        std::vector<double> values(size_t(rows), 0.0);
        const double* source = second->GetColumnLength(a) >= secondRows ? second->GetColumnData(a) : nullptr;
        if (source) {
            for (int j = copyFrom; j < copyTo; ++j)
                values[size_t(j + offset)] = source[j];
        }
        // The second logger's channels carry the names of the main one's
        // ("Acc_X" beside "Acc_X"): named apart, the raw columns of both stay
        // and each name finds its own.
        const QString name = ColumnNames::Apart(second->GetAttributeName(a), *main->GetAttributeNames());
        if (main->AddAttributeColumn(name, Other, std::move(values)) && record)
            record->Added(name, merge);
    }
    main->ComputeMinMax();
    if (cuts && (front > 0 || rows != oldRows))
        cuts->InsertRows(front, rows);
    if (record)
        record->EndChange();
    return true;
}

} // namespace LoggerDataMerge
