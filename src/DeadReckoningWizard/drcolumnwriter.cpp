#include "drcolumnwriter.h"

#include "DataHandler/dataset.h"

#include <QObject>

#include <limits>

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
    for (const QString& name : names) {
        const int at = data->GetAttributeIndex(name);
        if (at >= 0 && data->GetColumnLength(at) != int(rows))
            return refuse(QObject::tr("Error - The column \"%1\" does not hold a value in every row.").arg(name));
    }
    // Every check is done before anything changes, so a refusal leaves the
    // data set as it was.
    // A set that already held two columns of a name (read before names were
    // kept apart) keeps the first: the later ones go.
    for (const QString& name : names) {
        const int first = data->GetAttributeIndex(name);
        for (int at = data->GetAttributeNames()->lastIndexOf(name); at > first;
             at = data->GetAttributeNames()->lastIndexOf(name))
            data->RemoveAttribute(at);
    }
    for (int i = 0; i < names.size(); ++i) {
        std::vector<double>& values = columns[size_t(i)];
        // In place: every column keeps its index, and whatever shows one
        // of them keeps showing it.
        const int at = data->GetAttributeIndex(names[i]);
        if (at >= 0) {
            if (!data->SetColumnValues(at, values.data(), int(values.size())))
                return refuse(QObject::tr("Error - The column \"%1\" could not be written.").arg(names[i]));
            continue;
        }
        if (!data->AddAttributeColumn(names[i], Other, std::move(values)))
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

void Clear(DataSet* data, const QStringList& names)
{
    if (!data)
        return;
    const std::vector<double> none(size_t(data->GetItemCount()), std::numeric_limits<double>::quiet_NaN());
    for (const QString& name : names) {
        const int at = data->GetAttributeIndex(name);
        if (at >= 0)
            data->SetColumnValues(at, none.data(), int(none.size()));
    }
}

} // namespace DRColumnWriter
