#include "drcolumnwriter.h"

#include "Common/hugepages.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drrunrecord.h"

#include <QObject>

#include <algorithm>
#include <limits>

namespace DRColumnWriter {

namespace {

// The work that keeps one of the columns a write changes (for a new column:
// the column list), empty when the data set lets the whole write through.
// Asked before anything changes, so that a write is all or nothing.
QString KeptBy(const DataSet* data, const QStringList& names)
{
    for (const QString& name : names) {
        const int at = data->GetAttributeIndex(name);
        const QString work = data->GetReadingWork(at >= 0 ? at : DataSet::kColumnsOrRows);
        if (!work.isEmpty())
            return work;
    }
    return QString();
}

// Columns of `rows` values that hold no value (NaN), filled a block at a
// time with a look for a cancel between blocks. False when cancelled.
bool MakeEmptyColumns(size_t count, size_t rows, std::vector<std::vector<double>>* out, ProgressReporter& progress)
{
    constexpr size_t kBlock = size_t(1) << 18;
    const double none = std::numeric_limits<double>::quiet_NaN();
    out->assign(count, std::vector<double>());
    for (std::vector<double>& column : *out) {
        column.reserve(rows);
        AdviseHugePages(column.data(), column.capacity() * sizeof(double));
        for (size_t at = 0; at < rows; at += kBlock) {
            if (progress.Cancelled())
                return false;
            column.resize(std::min(rows, at + kBlock), none);
        }
    }
    return true;
}

class AtOnce : public ProgressReporter
{
public:
    void Start(const QString&, qint64) override {}
    void Update(qint64) override {}
    void Finish() override {}
};

// The work through `beside`, or at once without it; false when cancelled.
bool RunBeside(const Beside& beside, const std::function<void(ProgressReporter&)>& work)
{
    if (beside)
        return beside(work);
    AtOnce progress;
    work(progress);
    return true;
}

// As many arrays of no values as the write can empty: one for each column
// fitted to what it writes that the set holds (the run's question may
// leave some as they are).
bool MakeEmptyArrays(const DataSet* data, const DRRunRecord* record, const DRFittedColumns& fitted,
                     const QStringList& names, const Beside& beside, std::vector<std::vector<double>>* empty)
{
    size_t count = 0;
    for (const QString& standard : fitted.names) {
        const QString name = record ? record->NameOf(standard) : standard;
        if (data->GetAttributeIndex(name) >= 0 && !names.contains(standard) && !names.contains(name))
            ++count;
    }
    if (count == 0)
        return true;
    const size_t rows = size_t(data->GetItemCount());
    bool made = false;
    return RunBeside(beside, [&](ProgressReporter& progress) { made = MakeEmptyColumns(count, rows, empty, progress); })
           && made;
}

} // namespace

QString KeptText(const QString& work)
{
    return QObject::tr("Error - \"%1\" is still running and reads the data set: nothing was written. Cancel it in "
                       "its progress window, or wait until it ends, then try again.")
        .arg(work);
}

bool Replace(DataSet* data, const QStringList& names, std::vector<std::vector<double>>&& columns, QString* error,
             const DRFittedColumns& fitted, const std::vector<ValueRange>* ranges, const Beside& beside)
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
    // Within a run: the run's own names, and a question before a column the
    // run did not write is written over, which names every column its Yes
    // changes. Outside a run the fitted columns go with what they were
    // fitted to, wherever the set holds them.
    DRRunRecord* record = DRRunRecord::Of(data);
    // The arrays of the columns the write may empty, made first: a cancel
    // there leaves the data set and the run as they were, nothing asked.
    std::vector<std::vector<double>> empty;
    if (!MakeEmptyArrays(data, record, fitted, names, beside, &empty))
        return refuse(QString());
    if (data->GetItemCount() != int(rows))
        return refuse(QObject::tr("Error - The data changed while the columns were computed."));
    DRRunRecord::Plan plan;
    if (record) {
        plan = record->Claim(names, fitted);
    } else {
        plan.targets = names;
        for (const QString& name : fitted.names) {
            if (data->GetAttributeIndex(name) >= 0 && !names.contains(name) && !plan.emptied.contains(name))
                plan.emptied.append(name);
        }
    }
    const QStringList& targets = plan.targets;
    for (const QString& name : targets + plan.emptied) {
        const int at = data->GetAttributeIndex(name);
        if (at >= 0 && data->GetColumnLength(at) != int(rows))
            return refuse(QObject::tr("Error - The column \"%1\" does not hold a value in every row.").arg(name));
    }
    // Work that reads the set keeps its columns until it has returned.
    QString reading = KeptBy(data, targets + plan.emptied);
    for (const QString& name : targets) {
        if (!record && reading.isEmpty()
            && data->GetAttributeNames()->lastIndexOf(name) > data->GetAttributeIndex(name))
            reading = data->GetReadingWork();
    }
    if (!reading.isEmpty())
        return refuse(KeptText(reading));
    // Every check is done before anything changes, so a refusal leaves the
    // data set as it was.
    // A set that already held two columns of a name (read before names were
    // kept apart) keeps the first: the later ones go. Not within a run: a
    // run takes away no column it did not make.
    if (!record) {
        for (const QString& name : targets) {
            const int first = data->GetAttributeIndex(name);
            for (int at = data->GetAttributeNames()->lastIndexOf(name); at > first;
                 at = data->GetAttributeNames()->lastIndexOf(name))
                data->RemoveAttribute(at);
        }
    }
    if (record)
        record->BeginChange();
    if (ranges && ranges->size() != columns.size())
        ranges = nullptr;
    for (int i = 0; i < targets.size(); ++i) {
        std::vector<double>& values = columns[size_t(i)];
        const ValueRange* measured = ranges ? &(*ranges)[size_t(i)] : nullptr;
        // In place: every column keeps its index, and whatever shows one
        // of them keeps showing it.
        const int at = data->GetAttributeIndex(targets[i]);
        if (at >= 0) {
            // The new array goes in as it is; the old one comes back, with
            // its range as the set held it.
            ValueRange old;
            const bool held = data->HeldRange(at, &old);
            if (!data->SwapColumnValues(at, values, measured))
                return refuse(QObject::tr("Error - The column \"%1\" could not be written.").arg(targets[i]));
            if (record)
                record->WroteOver(at, std::move(values), held ? &old : nullptr);
            continue;
        }
        if (!data->AddAttributeColumn(targets[i], Other, std::move(values), measured))
            return refuse(QObject::tr("Error - The column \"%1\" could not be added.").arg(targets[i]));
        if (record)
            record->Added(targets[i]);
        // The other columns did not change: only the new one needs its range.
        if (!measured)
            data->ComputeMinMax(data->GetAttributeCount() - 1);
    }
    const ValueRange noRange; // a column without a value has no range
    for (int k = 0; k < plan.emptied.size() && size_t(k) < empty.size(); ++k) {
        const int at = data->GetAttributeIndex(plan.emptied[k]);
        std::vector<double>& none = empty[size_t(k)];
        ValueRange old;
        const bool held = at >= 0 && data->HeldRange(at, &old);
        if (at < 0 || !data->SwapColumnValues(at, none, &noRange))
            continue;
        if (record)
            record->WroteOver(at, std::move(none), held ? &old : nullptr);
    }
    if (record)
        record->EndChange();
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
    DRRunRecord* record = DRRunRecord::Of(data);
    const QString column = record ? record->NameOf(name) : name;
    const int attribute = data->GetAttributeIndex(column);
    if (attribute < 0 || attribute >= data->GetAttributeCount())
        return refuse(QObject::tr("Error - The data set has no column \"%1\".").arg(column));
    if (!values || count != data->GetItemCount() || data->GetColumnLength(attribute) != count)
        return refuse(QObject::tr("Error - The data changed while the column \"%1\" was computed.").arg(column));
    if (!record) {
        const QString reading = data->GetReadingWork(attribute);
        if (!reading.isEmpty())
            return refuse(KeptText(reading));
        // One copy into the column (row objects read through it), and the
        // range of that column only.
        if (!data->SetColumnValues(attribute, values, count))
            return refuse(QObject::tr("Error - The data changed while the column \"%1\" was computed.").arg(name));
        return true;
    }
    const QString target = record->Claim(QStringList{name}).targets.value(0);
    const QString reading = KeptBy(data, QStringList{target});
    if (!reading.isEmpty())
        return refuse(KeptText(reading));
    record->BeginChange();
    const int at = data->GetAttributeIndex(target);
    bool written = false;
    if (at >= 0) {
        std::vector<double> column(values, values + count);
        ValueRange old;
        const bool held = data->HeldRange(at, &old);
        written = data->SwapColumnValues(at, column);
        if (written)
            record->WroteOver(at, std::move(column), held ? &old : nullptr);
    } else if (data->AddAttributeColumn(target, Other, std::vector<double>(values, values + count))) {
        record->Added(target);
        data->ComputeMinMax(data->GetAttributeCount() - 1);
        written = true;
    }
    record->EndChange();
    if (!written)
        return refuse(QObject::tr("Error - The data changed while the column \"%1\" was computed.").arg(target));
    return true;
}

} // namespace DRColumnWriter
