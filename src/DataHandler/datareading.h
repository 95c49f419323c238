#ifndef DATAREADING_H
#define DATAREADING_H

#include <QString>
#include <vector>

class DataSet;

// Long work's declaration of what it reads, for as long as it lives: while
// a DataReading stands, its data set refuses every change of its columns or
// rows and every rewrite of the columns it keeps (DataSet::BeginReading),
// whoever asks. Take it before the first value is read and before the event
// loop first runs (a progress dialog's first Start), and let it go once the
// work has returned: the refused caller tells the user which work runs.
//
// A null data set makes an empty reading (nothing is kept). Move-only; the
// data set must outlive the reading (the owner does not replace the set
// while work runs). Cheap: a small record in the set, no copy of its values.
class DataReading
{
public:
    DataReading() = default;
    // No columns: the whole set. `work` is the name the user knows the work
    // by; empty gives the title of the progress window that runs.
    DataReading(DataSet* data, const QString& work, const std::vector<int>& columns = {});
    ~DataReading();
    DataReading(DataReading&& other) noexcept;
    DataReading& operator=(DataReading&& other) noexcept;
    DataReading(const DataReading&) = delete;
    DataReading& operator=(const DataReading&) = delete;

    // Keeps one more column (of a reading begun with columns).
    void Add(int attribute);
    // Lets go before the end of the scope.
    void End();
    bool IsActive() const { return m_Data && m_Id != 0; }

private:
    DataSet* m_Data = nullptr;
    quint64 m_Id = 0;
};

#endif // DATAREADING_H
