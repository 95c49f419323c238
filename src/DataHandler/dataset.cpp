/*
 * Stores a table by columns: one array of doubles per attribute, the time texts beside them, and
 * row objects made on demand as handles into the arrays. A change to columns or rows typically
 * asks Refused, deals with the column checkpoint, alters the storage, raises m_Revision and then
 * records itself for the observers through Announce. Summaries are rebuilt once the revision has
 * moved on, and ranges marked stale are measured again in TakeChanges. A checkpoint lets added,
 * removed or overwritten columns be put back; inserting or removing rows ends it.
 */
#include "dataset.h"

#include "Common/hugepages.h"
#include "Common/replacegate.h"
#include "Common/workinprogress.h"
#include "minmaxpyramid.h"

#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>
#include <omp.h>

// The summaries of one revision, by attribute. Each remembers the array it
// was built on as well, so that a change that forgot to count as a revision
// still cannot hand out a summary of other values.
struct DataSet::ColumnSummaries
{
    // The address and length identify the array a summary was built on; they are compared with the
    // column's present ones before the summary is handed out.
    struct Entry
    {
        std::shared_ptr<const MinMaxPyramid> summary;
        const double* column = nullptr;
        int length = 0;
    };
    // Held through lookup and build in GetColumnSummary, so threads that ask for the same column
    // at once share one build.
    std::mutex mutex;
    quint64 revision = 0;
    std::vector<Entry> entries;
    quint64 builds = 0;
};

// What owns the row objects: the pages that find them, the objects the set
// made (built in place, a page's worth at a time) and the rows handed over
// with AddItem/InsertItem. The mutex serialises GetItem's slow part.
struct DataSet::RowObjects
{
    // The rows of a block are built by placement new in raw memory, so a plain delete[] would not
    // fit. The count rises with each row built, and destroying just that many keeps the cleanup
    // right if building stops partway.
    struct BlockDeleter
    {
        size_t count = 0;
        void operator()(DataItem* rows) const
        {
            for (size_t i = 0; i < count; ++i)
                rows[i].~DataItem();
            ::operator delete(static_cast<void*>(rows));
        }
    };
    using Block = std::unique_ptr<DataItem, BlockDeleter>;

    std::mutex mutex;
    std::vector<std::unique_ptr<RowPage>> pages;
    std::vector<Block> blocks;
    // Rows a caller made with new; each is its own allocation, so they cannot join a block.
    std::vector<std::unique_ptr<DataItem>> adopted;
    size_t made = 0;
};

// What a checkpoint needs to put the attributes back. Every attribute of
// the checkpoint is either still in the set (found through `origin`) or
// held in `kept`; an overwritten one is in the set with new values and its
// old ones in `kept`.
struct DataSet::ColumnCheckpoint
{
    quint64 id = 0;
    quint64 contentRevision = 0;
    QStringList names;
    QList<AttributeType> types;
    bool hadTypes = false;
    std::vector<double> minValues;
    std::vector<double> maxValues;
    QHash<int, QPair<double, double>> axisRanges;
    QHash<int, bool> baselines;
    // Per attribute now: its index at the checkpoint, -1 for one added since.
    std::vector<int> origin;
    // Per attribute of the checkpoint: its values once removed or overwritten.
    std::vector<std::vector<double>> kept;
    // Needed beside kept, because an empty vector does not tell "nothing kept" from the kept
    // column of a set without rows.
    std::vector<bool> isKept;
};

DataSet::RowPage::RowPage()
{
    // Before C++20 a default-constructed std::atomic holds no defined value, and a null slot is
    // what marks a row without an object.
    for (std::atomic<DataItem*>& slot : items)
        slot.store(nullptr, std::memory_order_relaxed);
}

DataSet::DataSet()
    : m_Names(new QStringList())
    , m_RowObjects(std::make_unique<RowObjects>())
    , m_Summaries(std::make_unique<ColumnSummaries>())
{
}

// Takes ownership of both lists, which the destructor deletes. Null names become an empty list,
// while null types stay null and mean that no types are recorded.
DataSet::DataSet(int attributeCount, QStringList* names, QList<AttributeType>* types)
    : m_AttributeCount(attributeCount)
    , m_Names(names ? names : new QStringList())
    , m_Types(types)
    , m_RowObjects(std::make_unique<RowObjects>())
    , m_Summaries(std::make_unique<ColumnSummaries>())
{
}

DataSet::~DataSet()
{
    // Comes first, because the gate holds a function that reads this set's counts.
    ReplaceGate::Unregister(this);
    // Moved out before the loop, so that an observer calling RemoveObserver from DataSetDeleted
    // does not disturb the walk.
    const std::vector<Watcher> observers = std::move(m_Observers);
    m_Observers.clear();
    for (const Watcher& watcher : observers)
        watcher.observer->DataSetDeleted(this);
    delete m_Names;
    delete m_Types;
}

// An empty path withdraws the registration. The registered function captures this and asks for the
// counts when called, so it reports the set as it is then, not as it was at registration.
void DataSet::SetSource(const SourceRecord& record)
{
    if (record.path.isEmpty()) {
        ReplaceGate::Unregister(this);
        return;
    }
    ReplaceGate::Register(this, record, [this] { return ReplaceGate::DataFacts{GetItemCount(), GetAttributeCount()}; });
}

SourceRecord DataSet::GetSource() const
{
    SourceRecord record;
    ReplaceGate::RecordOf(this, &record);
    return record;
}

void DataSet::EnsurePages(int rows)
{
    // Rounds up to whole pages: a full page of rows needs one slot, one row more needs two.
    const size_t needed = (static_cast<size_t>(std::max(rows, 0)) + kPageRows - 1) >> kPageShift;
    if (needed <= m_PageCapacity)
        return;
    // Grows by half at least, so that appending row by row seldom copies the table; a capacity of
    // 4 becomes 7 when 5 slots are needed.
    const size_t capacity = std::max(needed, m_PageCapacity + m_PageCapacity / 2 + 1);
    // Atomics can be neither copied nor moved, so the pointers are carried over one by one. The
    // pages themselves stay where they are, but the table is replaced, so no other thread may look
    // up a row meanwhile.
    std::unique_ptr<std::atomic<RowPage*>[]> pages(new std::atomic<RowPage*>[capacity]);
    for (size_t p = 0; p < capacity; ++p)
        pages[p].store(p < m_PageCapacity ? m_Pages[p].load(std::memory_order_relaxed) : nullptr,
                       std::memory_order_relaxed);
    m_Pages = std::move(pages);
    m_PageCapacity = capacity;
}

// Provides the page slots before the count rises, since row lookups index m_Pages without a bounds
// check. Columns and time texts are left to the caller.
void DataSet::AddRows(int count)
{
    EnsurePages(m_RowCount + count);
    m_RowCount += count;
}

// Makes the objects of a whole page at once and returns the one for index, which must be a row of
// the set. Objects that already exist in the page are kept, so a pointer handed out earlier stays
// the row's object.
DataItem* DataSet::MakeItems(int index) const
{
    RowObjects& rows = *m_RowObjects;
    std::lock_guard<std::mutex> lock(rows.mutex);
    const size_t p = static_cast<size_t>(index) >> kPageShift;
    RowPage* page = m_Pages[p].load(std::memory_order_acquire);
    if (!page) {
        rows.pages.push_back(std::make_unique<RowPage>());
        page = rows.pages.back().get();
    }
    // Every row of the page that has no object yet gets one now: whoever
    // asks for one row usually goes on to its neighbours.
    const int first = static_cast<int>(p << kPageShift);
    // The last page may be partly filled; rows past m_RowCount get no object until they exist.
    const int end = std::min(m_RowCount, first + kPageRows);
    size_t missing = 0;
    for (int r = first; r < end; ++r)
        missing += page->items[r - first].load(std::memory_order_relaxed) == nullptr;
    if (missing > 0) {
        void* raw = ::operator new(missing * sizeof(DataItem));
        // Owns the raw memory from here on, with a count of zero, so leaving early frees the
        // memory without destroying rows that were never built.
        RowObjects::Block block(static_cast<DataItem*>(raw), RowObjects::BlockDeleter());
        for (int r = first; r < end; ++r) {
            std::atomic<DataItem*>& slot = page->items[r - first];
            if (slot.load(std::memory_order_relaxed))
                continue;
            size_t& built = block.get_deleter().count;
            DataItem* item = new (block.get() + built) DataItem(DataItem::RowTag(), const_cast<DataSet*>(this), r);
            ++built;
            // The release order makes the finished object visible to a thread that loads the
            // pointer with acquire order.
            slot.store(item, std::memory_order_release);
        }
        rows.made += missing;
        rows.blocks.push_back(std::move(block));
    }
    // Stored after the slots are filled, so a thread that finds the page through this pointer also
    // finds its objects.
    m_Pages[p].store(page, std::memory_order_release);
    return page->items[index - first].load(std::memory_order_relaxed);
}

// Counts the objects built in blocks and those handed over. Removing rows does not lower the
// number, because the set goes on owning their objects.
int DataSet::GetItemObjectCount() const
{
    std::lock_guard<std::mutex> lock(m_RowObjects->mutex);
    return static_cast<int>(m_RowObjects->made + m_RowObjects->adopted.size());
}

// Points the row's slot at the item and tells the item its row; both must agree, or the item would
// read another row. The page table must already cover the row, while a missing page is made here.
void DataSet::PlaceItem(int row, DataItem* item)
{
    const size_t p = static_cast<size_t>(row) >> kPageShift;
    RowPage* page = m_Pages[p].load(std::memory_order_relaxed);
    if (!page) {
        m_RowObjects->pages.push_back(std::make_unique<RowPage>());
        page = m_RowObjects->pages.back().get();
        m_Pages[p].store(page, std::memory_order_release);
    }
    item->m_Row = row;
    page->items[row & (kPageRows - 1)].store(item, std::memory_order_release);
}

// Makes room for count rows at index in the page table, the time texts and the row objects. The
// caller has widened the columns already. With five rows, index 2 and count 3, the objects of rows
// 4, 3 and 2 move to 7, 6 and 5.
void DataSet::ShiftRows(int index, int count)
{
    const int oldCount = m_RowCount;
    AddRows(count);
    m_Times.InsertRows(index, count);
    if (oldCount == 0)
        return;
    // From the last row up, so that no object is overwritten before it moved.
    const size_t firstPage = static_cast<size_t>(index) >> kPageShift;
    // The test is p + 1 > firstPage because p is unsigned: after page 0 it wraps to its largest
    // value, p + 1 becomes 0 and the loop ends.
    for (size_t p = (static_cast<size_t>(oldCount) - 1) >> kPageShift; p + 1 > firstPage; --p) {
        RowPage* page = m_Pages[p].load(std::memory_order_relaxed);
        if (!page)
            continue;
        const int first = static_cast<int>(p << kPageShift);
        for (int r = std::min(oldCount, first + kPageRows) - 1; r >= std::max(first, index); --r) {
            std::atomic<DataItem*>& slot = page->items[r - first];
            DataItem* item = slot.load(std::memory_order_relaxed);
            if (!item)
                continue;
            slot.store(nullptr, std::memory_order_relaxed);
            PlaceItem(r + count, item);
        }
    }
}

void DataSet::Attach(DataItem* item)
{
    // Move a detached row's own values into the columns at its position.
    const int row = item->m_Row;
    // The item gives up its own storage here; with m_Set set, its methods read the columns from
    // now on.
    std::unique_ptr<DataItem::Detached> detached = std::move(item->m_Detached);
    item->m_Set = this;
    const std::vector<double>& values = detached->values;
    for (size_t c = 0; c < values.size(); ++c) {
        // A value beyond the existing columns opens a new one, and the rows above get zeros: a
        // first value for it in row 2 gives 0, 0, value.
        if (c == m_Columns.size())
            m_Columns.emplace_back();
        std::vector<double>& column = m_Columns[c];
        if (column.size() < static_cast<size_t>(row))
            column.resize(static_cast<size_t>(row), 0.0);
        if (column.size() == static_cast<size_t>(row))
            column.push_back(values[c]);
        else
            column.insert(column.begin() + row, values[c]);
    }
    if (!detached->time.isEmpty())
        m_Times.Set(row, detached->time);
}

// Takes ownership, even when a reading refuses the change: the item is then deleted, and the
// caller's pointer must not be used again. A null item, or one that already belongs to a set, is
// left untouched.
void DataSet::AddItem(DataItem* item)
{
    if (!item || item->m_Set)
        return;
    if (Refused()) {
        delete item;
        return;
    }
    DropCheckpoint();
    const int row = m_RowCount;
    AddRows(1);
    PlaceItem(row, item);
    // From here on the set deletes the item. Its address does not change, so pointers to it stay
    // usable.
    m_RowObjects->adopted.emplace_back(item);
    Attach(item);
    ++m_Revision;
    NoteRows(row, 1, true);
}

// Returns false in two ways that differ in ownership: a null or attached item or a bad index
// leaves the item with the caller, whereas a refusal by a reading deletes it.
bool DataSet::InsertItem(int index, DataItem* item)
{
    if (!item || item->m_Set || index < 0 || index > GetItemCount())
        return false;
    if (Refused()) {
        delete item;
        return false;
    }
    if (index == GetItemCount()) {
        AddItem(item);
        return true;
    }
    DropCheckpoint();
    // Make room in every column first, then fill the row.
    for (std::vector<double>& column : m_Columns) {
        if (column.size() >= static_cast<size_t>(index))
            column.insert(column.begin() + index, 0.0);
    }
    ShiftRows(index, 1);
    PlaceItem(index, item);
    m_RowObjects->adopted.emplace_back(item);
    // Kept as a local to the end of the function, because its values are read again below to mark
    // the ranges.
    std::unique_ptr<DataItem::Detached> detached = std::move(item->m_Detached);
    item->m_Set = this;
    for (size_t c = 0; c < detached->values.size(); ++c) {
        if (c == m_Columns.size()) {
            // The new column starts with zeros for the rows above; rows below index have no value
            // in it yet.
            m_Columns.emplace_back(static_cast<size_t>(index), 0.0);
            m_Columns.back().push_back(detached->values[c]);
        } else {
            m_Columns[c][static_cast<size_t>(index)] = detached->values[c];
        }
    }
    if (!detached->time.isEmpty())
        m_Times.Set(index, detached->time);
    ++m_Revision;
    NoteRows(index, 1, true);
    // The row's values may lie outside the columns' ranges.
    for (size_t c = 0; c < detached->values.size(); ++c)
        m_StaleRanges.push_back(static_cast<int>(c));
    return true;
}

// Inserts rows of zeros without time texts of their own or row objects; objects are made when
// someone asks for the rows. Columns that end before index are left as they are.
bool DataSet::InsertItems(int index, int count)
{
    if (count <= 0 || index < 0 || index > GetItemCount() || Refused())
        return false;
    DropCheckpoint();
    for (std::vector<double>& column : m_Columns) {
        if (column.size() >= static_cast<size_t>(index))
            column.insert(column.begin() + index, static_cast<size_t>(count), 0.0);
    }
    ShiftRows(index, count);
    ++m_Revision;
    // The zeros now belong to every column's range.
    for (size_t a = 0; a < m_Columns.size() && a < m_MinValues.size() && a < m_MaxValues.size(); ++a) {
        // A column ranging from 5 to 9 now ranges from 0 to 9. Widening suffices, since no value
        // was taken away, and saves a scan of the column.
        if (m_Columns[a].size() > static_cast<size_t>(index) && m_MinValues[a] <= m_MaxValues[a]) {
            m_MinValues[a] = std::min(m_MinValues[a], decltype(m_MinValues)::value_type(0));
            m_MaxValues[a] = std::max(m_MaxValues[a], decltype(m_MaxValues)::value_type(0));
        }
    }
    NoteRows(index, count, true);
    return true;
}

// Removes count rows from index on. Objects of removed rows are turned back into detached rows
// that the set still owns, so pointers to them stay valid while the set lives.
bool DataSet::RemoveItems(int index, int count)
{
    // Comparing index with m_RowCount - count avoids the sum index + count, which could overflow
    // for a huge count.
    if (count <= 0 || index < 0 || index > m_RowCount - count || Refused())
        return false;
    DropCheckpoint();
    const int end = index + count;
    // Whoever holds the object of a removed row keeps what it read there.
    for (int r = index; r < end; ++r) {
        RowPage* page = m_Pages[static_cast<size_t>(r) >> kPageShift].load(std::memory_order_relaxed);
        if (!page) {
            // No object was ever made in this page. Setting r to the page's last row lets the
            // loop's increment step to the next page.
            r = ((r >> kPageShift) + 1) * kPageRows - 1;
            continue;
        }
        std::atomic<DataItem*>& slot = page->items[r & (kPageRows - 1)];
        DataItem* item = slot.load(std::memory_order_relaxed);
        if (!item)
            continue;
        auto detached = std::make_unique<DataItem::Detached>();
        detached->time = m_Times.Get(r);
        for (const std::vector<double>& column : m_Columns) {
            // A row's values end at the first column too short to reach it, the same rule as in
            // GetValueCount.
            if (column.size() <= static_cast<size_t>(r))
                break;
            detached->values.push_back(column[static_cast<size_t>(r)]);
        }
        // The copy is handed over before m_Set is cleared, because a detached item reads
        // m_Detached without testing it.
        item->m_Detached = std::move(detached);
        item->m_Set = nullptr;
        item->m_Row = -1;
        slot.store(nullptr, std::memory_order_relaxed);
    }
    // From the first row down, so that no object is overwritten before it moved.
    const size_t lastPage = (static_cast<size_t>(m_RowCount) - 1) >> kPageShift;
    // Rows above the removed ones keep their numbers, so the walk starts at the page of the first
    // row after the gap.
    for (size_t p = static_cast<size_t>(end) >> kPageShift; p <= lastPage; ++p) {
        RowPage* page = m_Pages[p].load(std::memory_order_relaxed);
        if (!page)
            continue;
        const int first = static_cast<int>(p << kPageShift);
        for (int r = std::max(first, end); r < std::min(m_RowCount, first + kPageRows); ++r) {
            std::atomic<DataItem*>& slot = page->items[r - first];
            DataItem* item = slot.load(std::memory_order_relaxed);
            if (!item)
                continue;
            slot.store(nullptr, std::memory_order_relaxed);
            PlaceItem(r - count, item);
        }
    }
    for (std::vector<double>& column : m_Columns) {
        if (column.size() > static_cast<size_t>(index))
            column.erase(column.begin() + index, column.begin() + std::min(column.size(), static_cast<size_t>(end)));
    }
    // Time texts move together with the columns; otherwise each later row would show the time of
    // another one.
    m_Times.RemoveRows(index, count);
    m_RowCount -= count;
    ++m_Revision;
    // The removed rows may have held a column's extremes.
    for (int a = 0; a < m_AttributeCount; ++a) {
        if (std::find(m_StaleRanges.begin(), m_StaleRanges.end(), a) == m_StaleRanges.end())
            m_StaleRanges.push_back(a);
    }
    NoteRows(index, count, false);
    return true;
}

// The row number is stored in the item, so no search is needed; an item that is null, detached or
// of another set gives -1.
int DataSet::GetItemIndex(const DataItem* item) const
{
    if (!item || item->m_Set != this)
        return -1;
    return item->m_Row;
}

// Scans from startIndex for the first row whose three values, plus the fourth and fifth where useD
// and useE ask for them, are exactly equal. A NaN equals nothing and so never matches. Null means
// that no row fits.
DataItem* DataSet::FindItem(int attrA, int attrB, int attrC, int attrD, int attrE, double valA, double valB,
                            double valC, double valD, bool useD, double valE, bool useE, int startIndex) const
{
    if (startIndex < 0)
        startIndex = 0;
    const int rows = GetItemCount();
    for (int i = startIndex; i < rows; ++i) {
        if (GetValue(i, attrA) != valA || GetValue(i, attrB) != valB || GetValue(i, attrC) != valC)
            continue;
        if (useD && GetValue(i, attrD) != valD)
            continue;
        if (useE && GetValue(i, attrE) != valE)
            continue;
        return GetItem(i);
    }
    return nullptr;
}

int DataSet::GetItemIndexByTime(const QString& time) const
{
    // A negative answer becomes row 0, so the result alone does not tell a missing time from the
    // first row.
    return std::max(0, m_Times.Find(time, m_RowCount));
}

// Adds the name and type but no values; the rows or AddAttributeColumn supply those afterwards. A
// checkpoint survives, with the new attribute marked -1 so that a restore drops it.
bool DataSet::AddAttribute(const QString& name, AttributeType type)
{
    if (Refused())
        return false;
    if (m_Checkpoint)
        m_Checkpoint->origin.push_back(-1);
    m_Names->append(name);
    if (!m_Types)
        m_Types = new QList<AttributeType>();
    m_Types->append(type);
    ++m_AttributeCount;
    ++m_Revision;
    NoteColumns();
    return true;
}

namespace {

// A per-column setting (axis range, baseline) keyed by column index after
// the column at `removed` went: its own entry goes, later ones move down
// with their columns.
template <typename Value>
QHash<int, Value> WithoutColumn(const QHash<int, Value>& byColumn, int removed)
{
    // Built afresh, because renumbering keys in place could overwrite a neighbour's entry.
    // Removing column 2 turns the keys 1, 2, 4 into 1, 3.
    QHash<int, Value> moved;
    for (auto it = byColumn.constBegin(); it != byColumn.constEnd(); ++it) {
        if (it.key() != removed)
            moved.insert(it.key() > removed ? it.key() - 1 : it.key(), it.value());
    }
    return moved;
}

} // namespace

// Removes the column along with what is kept per attribute: name, type, range, axis range,
// baseline and stale mark. They are all matched by index, so leaving one out would attach it to
// the neighbouring column.
bool DataSet::RemoveAttribute(int attribute)
{
    if (Refused())
        return false;
    if (m_Checkpoint && attribute >= 0 && static_cast<size_t>(attribute) < m_Checkpoint->origin.size()) {
        ColumnCheckpoint& checkpoint = *m_Checkpoint;
        const int origin = checkpoint.origin[static_cast<size_t>(attribute)];
        // Values kept by an earlier overwrite are the checkpoint's own and must not be replaced by
        // the present ones. Otherwise the array is moved rather than copied, and the emptied
        // column is erased below.
        if (origin >= 0 && !checkpoint.isKept[static_cast<size_t>(origin)]
            && static_cast<size_t>(attribute) < m_Columns.size()) {
            checkpoint.kept[static_cast<size_t>(origin)] = std::move(m_Columns[static_cast<size_t>(attribute)]);
            checkpoint.isKept[static_cast<size_t>(origin)] = true;
        }
        // Later attributes move down by one, and origin is indexed by the attributes as they stand
        // now.
        checkpoint.origin.erase(checkpoint.origin.begin() + attribute);
    }
    if (attribute >= 0 && attribute < m_Names->size()) {
        m_Names->removeAt(attribute);
        // The type list is kept aligned with the names.
        if (m_Types && attribute < m_Types->size())
            m_Types->removeAt(attribute);
    }
    // Removing a value from every row is removing the column.
    if (attribute >= 0 && static_cast<size_t>(attribute) < m_Columns.size())
        m_Columns.erase(m_Columns.begin() + attribute);
    m_AttributeCount = m_Names->size();
    if (attribute >= 0 && static_cast<size_t>(attribute) < m_MaxValues.size()) {
        m_MaxValues.erase(m_MaxValues.begin() + attribute);
        m_MinValues.erase(m_MinValues.begin() + attribute);
    }
    if (attribute >= 0) {
        m_AxisRanges = WithoutColumn(m_AxisRanges, attribute);
        m_Baselines = WithoutColumn(m_Baselines, attribute);
    }
    ++m_Revision;
    if (attribute >= 0) {
        std::vector<int> stale;
        for (int c : m_StaleRanges) {
            // Marks on columns 1 and 3 become a single mark on 2 when column 1 goes.
            if (c != attribute)
                stale.push_back(c > attribute ? c - 1 : c);
        }
        m_StaleRanges = std::move(stale);
        // Comes before the lock below: an observer may ask for a summary from its callback, and
        // that locks the same mutex, which is not recursive.
        Announce([attribute](DataChanges& changes) { changes.RemoveColumn(attribute); });
    }
    // A removed column's summary goes with it now, not at the next request.
    std::lock_guard<std::mutex> lock(m_Summaries->mutex);
    // Whoever still holds a summary keeps it alive through its shared pointer.
    m_Summaries->entries.clear();
    return true;
}

bool DataSet::RemoveAttribute(const QString& name)
{
    const int index = GetAttributeIndex(name);
    return index >= 0 && RemoveAttribute(index);
}

// Gives the first attribute of that type; -1 covers both a set without a type list and a type not
// found.
int DataSet::GetAttributeIndexByType(AttributeType type) const
{
    if (!m_Types)
        return -1;
    return m_Types->indexOf(type);
}

// Takes ownership of the list and deletes it on refusal. m_AttributeCount is not adjusted to it,
// and observers are told that the whole set was replaced.
bool DataSet::SetAttributeNames(QStringList* names)
{
    // Passing the list already held must return here, since the code below would delete it and
    // keep the dangling pointer.
    if (names == m_Names)
        return true;
    if (Refused()) {
        delete names;
        return false;
    }
    DropCheckpoint();
    delete m_Names;
    m_Names = names ? names : new QStringList();
    ++m_Revision;
    Announce([](DataChanges& changes) { changes.SetReplaced(); });
    return true;
}

// Owns or deletes the list as SetAttributeNames does. Null is accepted and leaves the set without
// types.
bool DataSet::SetAttributeTypes(QList<AttributeType>* types)
{
    if (types == m_Types)
        return true;
    if (Refused()) {
        delete types;
        return false;
    }
    DropCheckpoint();
    delete m_Types;
    m_Types = types;
    NoteColumns();
    return true;
}

namespace {

// The finite range of a column, in double precision as the values are
// held (a barometer's 1013.2501 and 1013.2502 stay apart), kept within
// the range that a set without values reports; false when the column
// holds no finite value.
void ScanRange(const double* v, size_t n, double* lo, double* hi)
{
    // Non-finite values are ignored so that one bad sample cannot wreck
    // every axis and colour scale of the column.
    for (size_t i = 0; i < n; ++i) {
        const double x = v[i];
        if (!std::isfinite(x))
            continue;
        if (x < *lo)
            *lo = x;
        if (x > *hi)
            *hi = x;
    }
}

// Columns from this length on are scanned in pieces on several threads (a
// column a step wrote over a week of rows is ranged while the window waits).
const size_t kParallelRangeValues = size_t(1) << 20;

// Writes low and high when at least one finite value exists and leaves them alone otherwise, so
// callers fill in their "no range" values first.
bool ColumnRange(const double* v, size_t n, double* low, double* high)
{
    const double largest = DataSet::kNoRange;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    const int pieces = n >= kParallelRangeValues ? std::max(1, omp_get_max_threads()) : 1;
    if (pieces == 1) {
        ScanRange(v, n, &lo, &hi);
    } else {
        // Joined in the pieces' order, each keeping its first extreme, so
        // that the range is the one scan's to the bit (-0 beside 0 too).
        std::vector<double> los(size_t(pieces), lo);
        std::vector<double> his(size_t(pieces), hi);
        // Rounded up so that the pieces cover all values: 1048576 values in 3 pieces give a step
        // of 349526 and a last piece of 349524.
        const size_t step = (n + size_t(pieces) - 1) / size_t(pieces);
#pragma omp parallel for schedule(static) num_threads(pieces)
        // Each piece writes its own entries of los and his, so the threads need no lock. The min
        // with n leaves a piece empty when the earlier ones already reach the end.
        for (int p = 0; p < pieces; ++p) {
            const size_t from = std::min(n, size_t(p) * step);
            ScanRange(v + from, std::min(n, from + step) - from, &los[size_t(p)], &his[size_t(p)]);
        }
        for (int p = 0; p < pieces; ++p) {
            if (los[size_t(p)] < lo)
                lo = los[size_t(p)];
            if (his[size_t(p)] > hi)
                hi = his[size_t(p)];
        }
    }
    // The infinities are still crossed, so nothing finite was seen.
    if (lo > hi)
        return false;
    *low = std::max(std::min(lo, largest), -largest);
    *high = std::max(std::min(hi, largest), -largest);
    return true;
}

} // namespace

// Measures every attribute anew. One without a column or without a finite value keeps the crossed
// pair kNoRange and -kNoRange, a minimum above its maximum; a column shorter than the row count is
// measured over the rows it has.
void DataSet::ComputeMinMax()
{
    const size_t count = m_AttributeCount > 0 ? static_cast<size_t>(m_AttributeCount) : 0;
    const double largest = kNoRange;
    m_MaxValues.assign(count, -largest);
    m_MinValues.assign(count, largest);
    const size_t rows = static_cast<size_t>(m_RowCount);
    for (size_t a = 0; a < count && a < m_Columns.size(); ++a) {
        const std::vector<double>& column = m_Columns[a];
        ColumnRange(column.data(), std::min(rows, column.size()), &m_MinValues[a], &m_MaxValues[a]);
    }
}

// Measures one attribute and leaves it to StoreRange to fit the result in, which may end in a
// measurement of the whole set when the range lists are out of step.
void DataSet::ComputeMinMax(int attribute)
{
    if (attribute < 0 || attribute >= m_AttributeCount)
        return;
    const size_t a = static_cast<size_t>(attribute);
    ValueRange range;
    if (a < m_Columns.size()) {
        const std::vector<double>& column = m_Columns[a];
        range = MeasureRange(column.data(), std::min(static_cast<size_t>(m_RowCount), column.size()));
    }
    StoreRange(attribute, range);
}

// Works on its arguments alone, so a caller can measure values before handing them to
// SetColumnValues, SwapColumnValues or AddAttributeColumn as `measured` and spare the scan there.
ValueRange DataSet::MeasureRange(const double* values, size_t count)
{
    ValueRange range;
    if (values)
        ColumnRange(values, count, &range.minimum, &range.maximum);
    return range;
}

// Gives the stored range when it can be relied on. False, with range untouched, means that the
// lists do not match the attributes or that this attribute waits to be measured again.
bool DataSet::HeldRange(int attribute, ValueRange* range) const
{
    const size_t count = static_cast<size_t>(std::max(m_AttributeCount, 0));
    if (attribute < 0 || attribute >= m_AttributeCount || m_MinValues.size() != count || m_MaxValues.size() != count
        || std::find(m_StaleRanges.begin(), m_StaleRanges.end(), attribute) != m_StaleRanges.end())
        return false;
    range->minimum = m_MinValues[static_cast<size_t>(attribute)];
    range->maximum = m_MaxValues[static_cast<size_t>(attribute)];
    return true;
}

// Stores a range for an attribute that must exist. With four attributes and three ranges, the
// range of attribute 3 is appended; with two ranges, all four are measured instead.
void DataSet::StoreRange(int attribute, const ValueRange& range)
{
    const size_t count = static_cast<size_t>(m_AttributeCount);
    const size_t a = static_cast<size_t>(attribute);
    const double largest = kNoRange;
    // Only the range of a column just appended may be missing; anything else
    // means the ranges are stale as a whole.
    if (m_MaxValues.size() + 1 == count && m_MinValues.size() + 1 == count && a + 1 == count) {
        m_MaxValues.push_back(-largest);
        m_MinValues.push_back(largest);
    } else if (m_MaxValues.size() != count || m_MinValues.size() != count) {
        // The scan covers this attribute too, so the range passed in is not needed.
        ComputeMinMax();
        return;
    }
    m_MinValues[a] = range.minimum;
    m_MaxValues[a] = range.maximum;
}

// Without a stored range the answer is -kNoRange, and GetMinValue gives kNoRange: the crossed pair
// that also stands for a column without finite values.
double DataSet::GetMaxValue(int attribute) const
{
    if (attribute < 0 || static_cast<size_t>(attribute) >= m_MaxValues.size())
        return -kNoRange;
    return m_MaxValues[static_cast<size_t>(attribute)];
}

double DataSet::GetMinValue(int attribute) const
{
    if (attribute < 0 || static_cast<size_t>(attribute) >= m_MinValues.size())
        return kNoRange;
    return m_MinValues[static_cast<size_t>(attribute)];
}

// A range set by the user goes before the measured one; the pair holds the minimum first and the
// maximum second.
double DataSet::GetAxisMax(int attribute) const
{
    auto it = m_AxisRanges.constFind(attribute);
    if (it != m_AxisRanges.constEnd())
        return it->second;
    return GetMaxValue(attribute);
}

double DataSet::GetAxisMin(int attribute) const
{
    auto it = m_AxisRanges.constFind(attribute);
    if (it != m_AxisRanges.constEnd())
        return it->first;
    return GetMinValue(attribute);
}

// The pointer leads into the column's own storage, and adding or removing rows can move that. An
// empty column gives null, as does an index without a column.
const double* DataSet::GetColumnData(int attribute) const
{
    if (attribute < 0 || static_cast<size_t>(attribute) >= m_Columns.size())
        return nullptr;
    const std::vector<double>& column = m_Columns[static_cast<size_t>(attribute)];
    return column.empty() ? nullptr : column.data();
}

// May differ from the row count while rows are being filled, so readers of GetColumnData must go
// by this length.
int DataSet::GetColumnLength(int attribute) const
{
    if (attribute < 0 || static_cast<size_t>(attribute) >= m_Columns.size())
        return 0;
    return static_cast<int>(m_Columns[static_cast<size_t>(attribute)].size());
}

// Returns the cached min/max summary of a column or builds it on first request. The shared pointer
// stays usable after the cache has dropped its entry, but it then describes the values of the
// earlier revision.
std::shared_ptr<const MinMaxPyramid> DataSet::GetColumnSummary(int attribute) const
{
    const double* column = GetColumnData(attribute);
    const int length = GetColumnLength(attribute);
    if (!column)
        return nullptr;
    ColumnSummaries& cache = *m_Summaries;
    std::lock_guard<std::mutex> lock(cache.mutex);
    // One revision covers the whole set, so a change to one column drops the summaries of all of
    // them.
    if (cache.revision != m_Revision) {
        cache.entries.clear();
        cache.revision = m_Revision;
    }
    if (cache.entries.size() <= static_cast<size_t>(attribute))
        cache.entries.resize(static_cast<size_t>(attribute) + 1);
    ColumnSummaries::Entry& entry = cache.entries[static_cast<size_t>(attribute)];
    if (!entry.summary || entry.column != column || entry.length != length) {
        auto summary = std::make_shared<MinMaxPyramid>();
        summary->Build(column, length);
        entry.summary = std::move(summary);
        entry.column = column;
        entry.length = length;
        ++cache.builds;
    }
    return entry.summary;
}

quint64 DataSet::GetColumnSummaryBuilds() const
{
    std::lock_guard<std::mutex> lock(m_Summaries->mutex);
    return m_Summaries->builds;
}

// Prepares storage without adding rows. The largest request is remembered, so that columns opened
// later by AppendRow reserve the same room; smaller requests do not shrink it.
void DataSet::Reserve(int rows)
{
    if (rows <= 0)
        return;
    EnsurePages(rows);
    m_ReservedRows = std::max(m_ReservedRows, static_cast<size_t>(rows));
    for (std::vector<double>& column : m_Columns)
        column.reserve(static_cast<size_t>(rows));
}

// Appends one row of count values, of which values must hold that many; count must not be
// negative. Columns past count get nothing and stay short until a later row supplies a value.
bool DataSet::AppendRow(const double* values, int count)
{
    if (Refused())
        return false;
    DropCheckpoint();
    const size_t row = static_cast<size_t>(m_RowCount);
    for (size_t c = 0; c < static_cast<size_t>(count); ++c) {
        if (c == m_Columns.size()) {
            m_Columns.emplace_back();
            m_Columns.back().reserve(std::max(m_ReservedRows, row + 1));
        }
        std::vector<double>& column = m_Columns[c];
        // Fills the gap left by shorter rows: a column of length 1 that gets a value in row 3
        // grows to 3 with zeros, and the value lands at index 3.
        if (column.size() < row)
            column.resize(row, 0.0);
        column.push_back(values[c]);
    }
    AddRows(1);
    ++m_Revision;
    NoteRows(static_cast<int>(row), 1, true);
    return true;
}

// Takes whole columns into an empty set without copying them. Names, types and the attribute count
// are not touched, and the ranges still have to be measured. Each refusal leaves the caller's
// columns as they were.
void DataSet::AdoptColumns(std::vector<std::vector<double>>&& columns)
{
    if (Refused())
        return;
    DropCheckpoint();
    if (m_RowCount != 0 || !m_Columns.empty()) {
        qWarning() << "columns can only be handed to an empty data set";
        return;
    }
    const size_t rows = columns.empty() ? 0 : columns.front().size();
    for (const std::vector<double>& column : columns) {
        if (column.size() != rows) {
            qWarning() << "columns of unequal length refused";
            return;
        }
    }
    // Row numbers are ints, so the cast below must not lose anything.
    if (rows > static_cast<size_t>(std::numeric_limits<int>::max() - 1)) {
        qWarning() << "more rows than a set can hold refused";
        return;
    }
    m_Columns = std::move(columns);
    AddRows(static_cast<int>(rows));
    ++m_Revision;
    Announce([](DataChanges& changes) { changes.SetReplaced(); });
}

// Adds an attribute together with its values, one per row. The checks come before the first
// change, so after a false the set is as it was and the caller still has the values, which are
// moved at the very end.
bool DataSet::AddAttributeColumn(const QString& name, AttributeType type, std::vector<double>&& values,
                                 const ValueRange* measured)
{
    const size_t rows = static_cast<size_t>(m_RowCount);
    if (values.size() != rows)
        return false;
    // The new column goes to index m_AttributeCount only when every earlier
    // attribute holds its full column; otherwise its values would end up
    // under another attribute's name.
    if (m_Columns.size() != static_cast<size_t>(m_AttributeCount))
        return false;
    for (const std::vector<double>& column : m_Columns) {
        if (column.size() != rows)
            return false;
    }
    if (!AddAttribute(name, type))
        return false;
    m_Columns.push_back(std::move(values));
    // AddAttribute already raised the revision, but before the values were in place; data cached
    // in between must not pass for the finished column.
    ++m_Revision;
    // Without a measured range the new column has none until ComputeMinMax is called for it.
    if (measured)
        StoreRange(m_AttributeCount - 1, *measured);
    return true;
}

// Overwrites a whole column in place. It needs an existing column that is full and one value per
// row, and returns false with nothing changed otherwise.
bool DataSet::SetColumnValues(int attribute, const double* values, int count, const ValueRange* measured)
{
    if (attribute < 0 || attribute >= m_AttributeCount || static_cast<size_t>(attribute) >= m_Columns.size() || !values
        || count != m_RowCount)
        return false;
    std::vector<double>& column = m_Columns[static_cast<size_t>(attribute)];
    if (column.size() != static_cast<size_t>(count) || Refused(attribute))
        return false;
    // Stays -1 without a checkpoint and for a column added since, whose old values a restore does
    // not need.
    const int origin = m_Checkpoint && static_cast<size_t>(attribute) < m_Checkpoint->origin.size()
                           ? m_Checkpoint->origin[static_cast<size_t>(attribute)]
                           : -1;
    if (origin >= 0 && !m_Checkpoint->isKept[static_cast<size_t>(origin)]) {
        // A copy of the checkpoint's values: the column keeps its array, which
        // readers may hold across a change of values.
        m_Checkpoint->kept[static_cast<size_t>(origin)] = column;
        m_Checkpoint->isKept[static_cast<size_t>(origin)] = true;
    }
    std::copy(values, values + count, column.begin());
    ColumnRewritten(attribute, measured);
    return true;
}

// The common end of a rewrite: new revision, new range, then the announcement, so an observer that
// looks at once finds the range that fits the values. A measured range must be that of the values
// just written.
void DataSet::ColumnRewritten(int attribute, const ValueRange* measured)
{
    ++m_Revision;
    if (measured)
        StoreRange(attribute, *measured);
    else
        ComputeMinMax(attribute);
    Announce([attribute](DataChanges& changes) { changes.AddValues(attribute); });
}

// Exchanges a column's array with the caller's, which avoids copying when no checkpoint is
// concerned. After true, values holds the old contents; after false it is unchanged.
bool DataSet::SwapColumnValues(int attribute, std::vector<double>& values, const ValueRange* measured)
{
    const int count = static_cast<int>(values.size());
    if (attribute < 0 || attribute >= m_AttributeCount || static_cast<size_t>(attribute) >= m_Columns.size()
        || values.size() != static_cast<size_t>(m_RowCount))
        return false;
    std::vector<double>& column = m_Columns[static_cast<size_t>(attribute)];
    if (column.size() != values.size() || Refused(attribute))
        return false;
    // Asks for the origin and not for isKept: a column the checkpoint knows keeps its array even
    // when its first values are already kept.
    if (m_Checkpoint && static_cast<size_t>(attribute) < m_Checkpoint->origin.size()
        && m_Checkpoint->origin[static_cast<size_t>(attribute)] >= 0) {
        // A checkpoint keeps the column's array: its copy, as SetColumnValues
        // makes it.
        std::vector<double> old = column;
        if (!SetColumnValues(attribute, values.data(), count, measured))
            return false;
        // Gives the caller the old contents, as the plain swap below does.
        values.swap(old);
        return true;
    }
    column.swap(values);
    ColumnRewritten(attribute, measured);
    return true;
}

// Changes the number alone; names, types and columns are brought into line by other calls.
void DataSet::SetAttributeCount(int count)
{
    if (count == m_AttributeCount || Refused())
        return;
    DropCheckpoint();
    m_AttributeCount = count;
    NoteColumns();
}

// Starts a record from which the columns can be put back, and returns its id, or 0 when none was
// started. Values are not copied here: they are kept when a column is first removed or
// overwritten, so an unused checkpoint costs little.
quint64 DataSet::BeginColumnCheckpoint()
{
    // One checkpoint at a time, and just for a set whose names, count and full columns agree,
    // since origin and kept are indexed by attribute.
    if (m_Checkpoint || m_Names->size() != m_AttributeCount
        || m_Columns.size() != static_cast<size_t>(m_AttributeCount))
        return 0;
    for (const std::vector<double>& column : m_Columns) {
        if (column.size() != static_cast<size_t>(m_RowCount))
            return 0;
    }
    auto checkpoint = std::make_unique<ColumnCheckpoint>();
    checkpoint->id = ++m_CheckpointsBegun;
    checkpoint->contentRevision = GetContentRevision();
    checkpoint->names = *m_Names;
    checkpoint->hadTypes = m_Types != nullptr;
    if (m_Types)
        checkpoint->types = *m_Types;
    checkpoint->minValues = m_MinValues;
    checkpoint->maxValues = m_MaxValues;
    checkpoint->axisRanges = m_AxisRanges;
    checkpoint->baselines = m_Baselines;
    const size_t count = static_cast<size_t>(m_AttributeCount);
    checkpoint->origin.resize(count);
    // Each attribute starts as its own origin. With A, B, C this is 0, 1, 2; removing B leaves 0,
    // 2, and adding D makes it 0, 2, -1.
    for (size_t a = 0; a < count; ++a)
        checkpoint->origin[a] = static_cast<int>(a);
    checkpoint->kept.resize(count);
    checkpoint->isKept.assign(count, false);
    m_Checkpoint = std::move(checkpoint);
    return m_Checkpoint->id;
}

// Turns false once a row change has dropped the checkpoint, so a holder of the id can ask before
// it offers to restore.
bool DataSet::HasColumnCheckpoint(quint64 id) const
{
    return id != 0 && m_Checkpoint && m_Checkpoint->id == id;
}

// Puts the columns back as they were when the checkpoint began. False means that the id no longer
// stands or that a reading refuses; in the second case the checkpoint remains for a later try.
bool DataSet::RestoreColumnCheckpoint(quint64 id)
{
    if (!HasColumnCheckpoint(id) || Refused())
        return false;
    // Taken out of the member first: a restore uses up the checkpoint, even when nothing had
    // changed, and a second call with the same id fails.
    std::unique_ptr<ColumnCheckpoint> checkpoint = std::move(m_Checkpoint);
    const size_t count = static_cast<size_t>(checkpoint->names.size());
    // Nothing removed, overwritten or added: caches stay valid.
    bool changed = checkpoint->origin.size() != count;
    for (size_t a = 0; a < count && !changed; ++a)
        changed = checkpoint->isKept[a] || checkpoint->origin[a] != static_cast<int>(a);
    if (!changed)
        return true;
    std::vector<std::vector<double>> columns(count);
    // Columns still holding their first values return to their old index. With A, C, D now and
    // origin 0, 2, -1, A goes to 0, C to 2, and D is dropped.
    for (size_t a = 0; a < checkpoint->origin.size() && a < m_Columns.size(); ++a) {
        const int origin = checkpoint->origin[a];
        if (origin >= 0 && !checkpoint->isKept[static_cast<size_t>(origin)])
            columns[static_cast<size_t>(origin)] = std::move(m_Columns[a]);
    }
    for (size_t a = 0; a < count; ++a) {
        // Fills the remaining places, such as the removed B at index 1, and gives overwritten
        // columns their earlier values.
        if (checkpoint->isKept[a])
            columns[a] = std::move(checkpoint->kept[a]);
    }
    m_Columns = std::move(columns);
    *m_Names = checkpoint->names;
    // A set without a type list must end without one again, because AddAttribute makes a list when
    // it finds none.
    if (checkpoint->hadTypes) {
        if (!m_Types)
            m_Types = new QList<AttributeType>();
        *m_Types = checkpoint->types;
    } else {
        delete m_Types;
        m_Types = nullptr;
    }
    m_AttributeCount = static_cast<int>(count);
    m_MinValues = std::move(checkpoint->minValues);
    m_MaxValues = std::move(checkpoint->maxValues);
    m_AxisRanges = checkpoint->axisRanges;
    m_Baselines = checkpoint->baselines;
    ++m_Revision;
    // Notes that the data of this new revision is the data of contentRevision, the value
    // GetContentRevision gave when the checkpoint began.
    m_RestoredRevision = m_Revision;
    m_RestoredContent = checkpoint->contentRevision;
    {
        std::lock_guard<std::mutex> lock(m_Summaries->mutex);
        m_Summaries->entries.clear();
    }
    m_StaleRanges.clear();
    const int restored = m_AttributeCount;
    // Reported under the restored numbering: columns moved, values may differ in each of them, and
    // the axis ranges came back too.
    Announce([restored](DataChanges& changes) {
        changes.AddColumnsChanged();
        changes.AddAllValues(restored);
        changes.SetAxisRangesChanged();
    });
    return true;
}

// Gives up the way back and keeps the columns as they are. The id test stops a late call from
// ending a newer checkpoint.
void DataSet::EndColumnCheckpoint(quint64 id)
{
    if (HasColumnCheckpoint(id))
        m_Checkpoint.reset();
}

// Called before changes that a checkpoint cannot undo: its kept columns have the old number of
// rows and would no longer fit.
void DataSet::DropCheckpoint()
{
    m_Checkpoint.reset();
}

// Time texts are no columns, so m_Revision stays as it is and cached summaries remain valid.
void DataSet::SetRowNumberTimes()
{
    if (RefusedTimes())
        return;
    m_Times.NumberRows(m_RowCount);
    Announce([](DataChanges& changes) { changes.SetTimesChanged(); });
}

// A row outside the set or a refusal leaves the text as it was, without a result to tell the
// caller.
void DataSet::SetRowTime(int row, const QString& time)
{
    if (row >= 0 && row < m_RowCount && !RefusedTimes()) {
        m_Times.Set(row, time);
        Announce([](DataChanges& changes) { changes.SetTimesChanged(); });
    }
}

// A row's values are the leading columns long enough to reach it. Column lengths 5, 5, 3 give row
// 2 three values and row 3 two.
int DataSet::GetValueCount(int row) const
{
    size_t c = 0;
    while (c < m_Columns.size() && m_Columns[c].size() > static_cast<size_t>(row))
        ++c;
    return static_cast<int>(c);
}

// Appends a value to one row: it goes into the first column that does not reach the row yet, so a
// row fills from left to right.
void DataSet::AddRowValue(int row, double value)
{
    if (Refused())
        return;
    DropCheckpoint();
    const size_t c = static_cast<size_t>(GetValueCount(row));
    if (c == m_Columns.size()) {
        m_Columns.emplace_back();
        m_Columns.back().reserve(static_cast<size_t>(m_RowCount));
    }
    std::vector<double>& column = m_Columns[c];
    // A row that gets a value before the rows above it did leaves zeros there.
    if (column.size() < static_cast<size_t>(row))
        column.resize(static_cast<size_t>(row), 0.0);
    // GetValueCount stopped at a column no longer than row, so after the padding the value lands
    // exactly at row.
    column.push_back(value);
    ++m_Revision;
    NoteColumns();
}

// Drops one value of a row by moving the row's later values one column to the left, then shortens
// the last column it used. Removing index 1 from 4, 5, 6 leaves 4, 6.
void DataSet::RemoveRowValue(int row, int index)
{
    if (Refused())
        return;
    DropCheckpoint();
    const int count = GetValueCount(row);
    if (index < 0 || index >= count)
        return;
    for (int c = index; c + 1 < count; ++c)
        m_Columns[static_cast<size_t>(c)][static_cast<size_t>(row)] =
            m_Columns[static_cast<size_t>(c + 1)][static_cast<size_t>(row)];
    std::vector<double>& last = m_Columns[static_cast<size_t>(count - 1)];
    // The row is the last one of that column, so its cell can really go. A column emptied this way
    // is removed if it is the rightmost, since taking out another would renumber its neighbours.
    if (last.size() == static_cast<size_t>(row) + 1) {
        last.pop_back();
        if (last.empty() && static_cast<size_t>(count) == m_Columns.size())
            m_Columns.pop_back();
    } else {
        // Column storage cannot shorten one row in the middle of a column;
        // whole attributes are removed with DataSet::RemoveAttribute.
        qWarning() << "single value removed from row" << row << "inside the set: last value zeroed";
        last[static_cast<size_t>(row)] = 0.0;
    }
    ++m_Revision;
    NoteColumns();
}

// Equal settings return early, which spares the observers a needless redraw. The values do not
// change, so the revision stays.
void DataSet::SetAxisRanges(const QHash<int, QPair<double, double>>& ranges)
{
    if (ranges == m_AxisRanges)
        return;
    m_AxisRanges = ranges;
    Announce([](DataChanges& changes) { changes.SetAxisRangesChanged(); });
}

// Reported through the axis range flag, which stands for both kinds of setting.
void DataSet::SetBaselines(const QHash<int, bool>& baselines)
{
    if (baselines == m_Baselines)
        return;
    m_Baselines = baselines;
    Announce([](DataChanges& changes) { changes.SetAxisRangesChanged(); });
}

// Registers an observer once; a second entry would have it told twice. Its record starts empty, so
// earlier changes are not reported. The set does not own it: it must call RemoveObserver before it
// goes.
void DataSet::AddObserver(DataSetObserver* observer)
{
    if (!observer)
        return;
    for (const Watcher& watcher : m_Observers) {
        if (watcher.observer == observer)
            return;
    }
    m_Observers.push_back({observer, DataChanges()});
}

void DataSet::RemoveObserver(DataSetObserver* observer)
{
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(),
                                     [observer](const Watcher& watcher) { return watcher.observer == observer; }),
                      m_Observers.end());
}

// Hands an observer its collected changes and starts a new record. Ranges marked stale are
// measured first, once for all the writes since the last call, so the observer reads ranges that
// match the values. An unregistered observer gets an empty record.
DataChanges DataSet::TakeChanges(DataSetObserver* observer)
{
    if (!m_StaleRanges.empty()) {
        std::sort(m_StaleRanges.begin(), m_StaleRanges.end());
        m_StaleRanges.erase(std::unique(m_StaleRanges.begin(), m_StaleRanges.end()), m_StaleRanges.end());
        const std::vector<int> stale = std::move(m_StaleRanges);
        // A moved-from vector is valid but unspecified, so it is cleared before new marks are
        // added.
        m_StaleRanges.clear();
        // Ranges never computed stay so; the first ComputeMinMax makes them.
        if (m_MinValues.size() == static_cast<size_t>(m_AttributeCount)) {
            for (int attribute : stale)
                ComputeMinMax(attribute);
        }
    }
    for (Watcher& watcher : m_Observers) {
        if (watcher.observer == observer) {
            DataChanges changes = std::move(watcher.pending);
            // An empty record is what makes the next change call DataSetChanged again.
            watcher.pending = DataChanges();
            return changes;
        }
    }
    return DataChanges();
}

// Applies one change to the record of each observer. The callback runs inside this walk over
// m_Observers, so it must not add or remove observers.
template <typename Record>
void DataSet::Announce(Record record)
{
    for (Watcher& watcher : m_Observers) {
        // Tells an observer when its record goes from empty to filled: two columns rewritten
        // before it calls TakeChanges give one call, not two.
        const bool wasEmpty = watcher.pending.IsEmpty();
        record(watcher.pending);
        if (wasEmpty && !watcher.pending.IsEmpty())
            watcher.observer->DataSetChanged(this);
    }
}

// Marks the range instead of measuring it, because single cells are written through here and a
// scan of the column for each would be costly. TakeChanges measures it later.
void DataSet::NoteValues(int attribute)
{
    if (std::find(m_StaleRanges.begin(), m_StaleRanges.end(), attribute) == m_StaleRanges.end())
        m_StaleRanges.push_back(attribute);
    Announce([attribute](DataChanges& changes) { changes.AddValues(attribute); });
}

void DataSet::NoteAllValues()
{
    // Starts over, so that no attribute is listed twice.
    m_StaleRanges.clear();
    for (int a = 0; a < m_AttributeCount; ++a)
        m_StaleRanges.push_back(a);
    const int count = m_AttributeCount;
    Announce([count](DataChanges& changes) { changes.AddAllValues(count); });
}

void DataSet::NoteRows(int first, int count, bool inserted)
{
    Announce([first, count, inserted](DataChanges& changes) { changes.AddRows(first, count, inserted); });
}

void DataSet::NoteColumns()
{
    Announce([](DataChanges& changes) { changes.AddColumnsChanged(); });
}

// Registers work that reads the set and returns the id that EndReading needs. Readings may
// overlap, each with its own id. An empty column list keeps the whole set.
quint64 DataSet::BeginReading(const QString& work, const std::vector<int>& columns)
{
    Reading reading;
    reading.id = ++m_LastReading;
    reading.work = work;
    reading.columns = columns;
    // A reading of columns that names none would keep the whole set.
    if (!columns.empty())
        reading.columns.erase(
            std::remove_if(reading.columns.begin(), reading.columns.end(), [](int attribute) { return attribute < 0; }),
            reading.columns.end());
    // The largest int matches no real column, so the values stay open to change while changes of
    // the columns or rows as a whole are still refused.
    if (!columns.empty() && reading.columns.empty())
        reading.columns.push_back(std::numeric_limits<int>::max());
    m_Readings.push_back(std::move(reading));
    // Follows the list's size after each change of the list, so that it tells whether readings
    // stand without a walk through them.
    m_ReadingCount.store(static_cast<int>(m_Readings.size()), std::memory_order_release);
    return m_LastReading;
}

void DataSet::AddToReading(quint64 id, int attribute)
{
    for (Reading& reading : m_Readings) {
        // An empty list already keeps the whole set; adding a column to it would narrow the
        // reading to that column.
        if (reading.id == id && !reading.columns.empty() && attribute >= 0)
            reading.columns.push_back(attribute);
    }
}

// An id that is not in the list changes nothing.
void DataSet::EndReading(quint64 id)
{
    m_Readings.erase(
        std::remove_if(m_Readings.begin(), m_Readings.end(), [id](const Reading& reading) { return reading.id == id; }),
        m_Readings.end());
    m_ReadingCount.store(static_cast<int>(m_Readings.size()), std::memory_order_release);
}

QString DataSet::WorkName(const QString& work)
{
    if (!work.isEmpty())
        return work;
    // Work that did not name itself runs under its progress window.
    const QString running = WorkInProgress::Instance().GetRunning();
    return running.isEmpty() ? QStringLiteral("Work on the data") : running;
}

// Names the latest work that keeps the attribute, or gives an empty text when none does. For
// kColumnsOrRows any reading counts, since a change of the layout would disturb each of them.
QString DataSet::GetReadingWork(int attribute) const
{
    if (!IsBeingRead())
        return QString();
    // The latest first: the work the user started last.
    for (auto it = m_Readings.rbegin(); it != m_Readings.rend(); ++it) {
        if (attribute == kColumnsOrRows || it->columns.empty()
            || std::find(it->columns.begin(), it->columns.end(), attribute) != it->columns.end())
            return WorkName(it->work);
    }
    return QString();
}

// The test made before a change. True means that the caller must leave the data alone; the name of
// the work is then kept in m_RefusedBy.
bool DataSet::Refused(int attribute)
{
    if (!IsBeingRead())
        return false;
    const QString work = GetReadingWork(attribute);
    // WorkName puts a general text in place of a missing name, so an empty text here can only mean
    // that no reading keeps the attribute.
    if (work.isEmpty())
        return false;
    m_RefusedBy = work;
    qDebug() << "change refused while" << work << "reads the data set";
    return true;
}

// The counterpart of Refused for time texts: a reading of named columns does not stop them from
// changing.
bool DataSet::RefusedTimes()
{
    if (!IsBeingRead())
        return false;
    // Only a reading of the whole set reads the time texts (a save).
    for (auto it = m_Readings.rbegin(); it != m_Readings.rend(); ++it) {
        if (it->columns.empty()) {
            m_RefusedBy = WorkName(it->work);
            return true;
        }
    }
    return false;
}
