#include "drcolumnwriter.h"

#include "DataHandler/dataset.h"

#include <QObject>

namespace DRColumnWriter {

bool Replace(DataSet* data, const QStringList& names, std::vector<std::vector<double>>&& columns, QString* error)
{
    auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!data)
        return refuse(QObject::tr("Error - No data set is loaded."));
    if (names.size() != int(columns.size()))
        return refuse(QObject::tr("Error - Every new column needs a name."));
    for (int i = 0; i < names.size(); ++i) {
        if (names.indexOf(names[i]) != i)
            return refuse(QObject::tr("Error - Two new columns are named \"%1\".").arg(names[i]));
    }
    const size_t rows = size_t(data->GetItemCount());
    for (const std::vector<double>& column : columns) {
        if (column.size() != rows)
            return refuse(QObject::tr("Error - The data changed while the columns were computed."));
    }
    // Every check is done before anything is removed, so a refusal leaves
    // the data set as it was.
    // Every column of such a name: a set that already held two (read from a
    // file, or written before names were kept apart) holds one afterwards.
    for (const QString& name : names) {
        while (data->GetAttributeIndex(name) >= 0)
            data->RemoveAttribute(name);
    }
    for (int i = 0; i < names.size(); ++i) {
        if (!data->AddAttributeColumn(names[i], Other, std::move(columns[size_t(i)])))
            return refuse(QObject::tr("Error - The column \"%1\" could not be added.").arg(names[i]));
        // The other columns did not change: only the new one needs its range.
        data->ComputeMinMax(data->GetAttributeCount() - 1);
    }
    return true;
}

bool Replace(DataSet* data, const QString& name, std::vector<double>&& values, QString* error)
{
    std::vector<std::vector<double>> columns;
    columns.push_back(std::move(values));
    return Replace(data, QStringList{name}, std::move(columns), error);
}

bool Overwrite(DataSet* data, const QString& name, const double* values, int count, QString* error)
{
    auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!data)
        return refuse(QObject::tr("Error - No data set is loaded."));
    const int attribute = data->GetAttributeIndex(name);
    if (attribute < 0 || attribute >= data->GetAttributeCount())
        return refuse(QObject::tr("Error - The data set has no column \"%1\".").arg(name));
    if (!values || count != data->GetItemCount() || data->GetColumnLength(attribute) != count)
        return refuse(QObject::tr("Error - The data changed while the column \"%1\" was computed.").arg(name));
    // One copy into the column (row objects read through it), and the
    // range of that column only.
    if (!data->SetColumnValues(attribute, values, count))
        return refuse(QObject::tr("Error - The data changed while the column \"%1\" was computed.").arg(name));
    return true;
}

} // namespace DRColumnWriter
