#include "gpsalignment.h"

#include "Common/hugepages.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/drcolumnwriter.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// The rows of a data set filed by the exact values of a few columns. Keys
// get ids in order of first appearance; the rows of each key are kept in
// ascending order (one block per key), so the first row of a key at or
// after a start row is a binary search.
class GpsClockIndex
{
public:
    GpsClockIndex(const std::vector<const double*>& columns, int rows)
        : m_Columns(columns)
    {
        m_RowKey.assign(size_t(rows), -1);
        Grow(1024);
        for (int r = 0; r < rows; ++r) {
            double key[5];
            if (!Read(r, key))
                continue;
            m_RowKey[size_t(r)] = Insert(key, r);
        }
        // Rows of each key, ascending, one block per key.
        m_Offsets.assign(m_KeyRow.size() + 1, 0);
        for (int id : m_RowKey) {
            if (id >= 0)
                ++m_Offsets[size_t(id) + 1];
        }
        for (size_t k = 1; k < m_Offsets.size(); ++k)
            m_Offsets[k] += m_Offsets[k - 1];
        m_Rows.resize(size_t(m_Offsets.back()));
        std::vector<int> fill(m_Offsets.begin(), m_Offsets.end() - 1);
        for (int r = 0; r < rows; ++r) {
            const int id = m_RowKey[size_t(r)];
            if (id >= 0)
                m_Rows[size_t(fill[size_t(id)]++)] = r;
        }
        std::vector<int>().swap(m_RowKey);
    }

    // The first row at or after start whose key equals the values; -1.
    int Find(const double* values, int start) const
    {
        double key[5];
        for (size_t c = 0; c < m_Columns.size(); ++c) {
            if (std::isnan(values[c]))
                return -1;
            key[c] = values[c] == 0.0 ? 0.0 : values[c];
        }
        const int id = Lookup(key);
        if (id < 0)
            return -1;
        const int* begin = m_Rows.data() + m_Offsets[size_t(id)];
        const int* end = m_Rows.data() + m_Offsets[size_t(id) + 1];
        const int* it = std::lower_bound(begin, end, start);
        return it == end ? -1 : *it;
    }

private:
    // False for a row holding a NaN key value (it equals nothing).
    bool Read(int row, double* key) const
    {
        for (size_t c = 0; c < m_Columns.size(); ++c) {
            const double v = m_Columns[c][row];
            if (std::isnan(v))
                return false;
            // -0.0 and 0.0 compare equal, so they must file alike.
            key[c] = v == 0.0 ? 0.0 : v;
        }
        return true;
    }

    uint64_t Hash(const double* key) const
    {
        uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (size_t c = 0; c < m_Columns.size(); ++c) {
            uint64_t bits = 0;
            std::memcpy(&bits, &key[c], sizeof(bits));
            h ^= bits + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
            h ^= h >> 31;
            h *= 0xbf58476d1ce4e5b9ULL;
        }
        return h ^ (h >> 29);
    }

    bool SameKey(int id, const double* key) const
    {
        const int row = m_KeyRow[size_t(id)];
        for (size_t c = 0; c < m_Columns.size(); ++c) {
            if (m_Columns[c][row] != key[c])
                return false;
        }
        return true;
    }

    int Lookup(const double* key) const
    {
        const size_t mask = m_Slots.size() - 1;
        for (size_t s = size_t(Hash(key)) & mask;; s = (s + 1) & mask) {
            const int id = m_Slots[s];
            if (id < 0)
                return -1;
            if (SameKey(id, key))
                return id;
        }
    }

    int Insert(const double* key, int row)
    {
        const size_t mask = m_Slots.size() - 1;
        size_t s = size_t(Hash(key)) & mask;
        for (;; s = (s + 1) & mask) {
            const int id = m_Slots[s];
            if (id < 0)
                break;
            if (SameKey(id, key))
                return id;
        }
        const int id = int(m_KeyRow.size());
        m_KeyRow.push_back(row);
        m_Slots[s] = id;
        if (m_KeyRow.size() * 2 > m_Slots.size())
            Grow(m_Slots.size() * 2);
        return id;
    }

    void Grow(size_t slotCount)
    {
        m_Slots.assign(slotCount, -1);
        const size_t mask = slotCount - 1;
        for (int id = 0; id < int(m_KeyRow.size()); ++id) {
            double key[5];
            Read(m_KeyRow[size_t(id)], key);
            size_t s = size_t(Hash(key)) & mask;
            while (m_Slots[s] >= 0)
                s = (s + 1) & mask;
            m_Slots[s] = id;
        }
    }

    std::vector<const double*> m_Columns;
    std::vector<int> m_Slots;   // key id per hash slot, -1 when empty
    std::vector<int> m_KeyRow;  // first row of each key
    std::vector<int> m_RowKey;  // key id per row while building
    std::vector<int> m_Offsets; // block of each key in m_Rows
    std::vector<int> m_Rows;
};

// The rows of a data set as runs in which the clock keys never decrease
// (compared column by column, in the order given: the day first when there
// is one). A logger clock is in order but for its wraps at midnight, so a
// week of rows is a handful of runs, and the first row at or after a start
// row with a given key is a forward search from the start in each run,
// galloping then halving, over a few runs at most. Rows with a NaN key
// value equal nothing and belong to no run.
class GpsClockRuns
{
public:
    GpsClockRuns(const std::vector<const double*>& columns, int rows, int maxRuns)
        : m_Columns(columns)
    {
        int begin = -1;
        for (int r = 0; r < rows; ++r) {
            if (HasNan(r)) {
                if (begin >= 0)
                    m_Runs.push_back({begin, r});
                begin = -1;
            } else if (begin < 0) {
                begin = r;
            } else if (CompareRows(r - 1, r) > 0) {
                m_Runs.push_back({begin, r});
                begin = r;
            }
            if (int(m_Runs.size()) > maxRuns) {
                m_Runs.clear();
                m_Usable = false;
                return;
            }
        }
        if (begin >= 0)
            m_Runs.push_back({begin, rows});
        m_Usable = int(m_Runs.size()) <= maxRuns;
    }

    // False when the rows fall into more runs than asked for.
    bool Usable() const { return m_Usable; }

    // The first row at or after start whose key equals the values (given in
    // the columns' order); -1.
    int Find(const double* key, int start) const
    {
        for (size_t c = 0; c < m_Columns.size(); ++c) {
            if (std::isnan(key[c]))
                return -1;
        }
        auto run =
            std::upper_bound(m_Runs.begin(), m_Runs.end(), start, [](int row, const Run& r) { return row < r.end; });
        for (; run != m_Runs.end(); ++run) {
            const int low = std::max(start, run->begin);
            if (CompareKey(run->end - 1, key) < 0 || CompareKey(low, key) > 0)
                continue; // the key lies outside this run's rows
            const int row = LowerBound(low, run->end, key);
            if (row < run->end && CompareKey(row, key) == 0)
                return row;
        }
        return -1;
    }

private:
    struct Run
    {
        int begin;
        int end;
    };

    bool HasNan(int row) const
    {
        for (const double* column : m_Columns) {
            if (std::isnan(column[row]))
                return true;
        }
        return false;
    }

    int CompareRows(int a, int b) const
    {
        for (const double* column : m_Columns) {
            if (column[a] < column[b])
                return -1;
            if (column[b] < column[a])
                return 1;
        }
        return 0;
    }

    int CompareKey(int row, const double* key) const
    {
        for (size_t c = 0; c < m_Columns.size(); ++c) {
            const double v = m_Columns[c][row];
            if (v < key[c])
                return -1;
            if (key[c] < v)
                return 1;
        }
        return 0;
    }

    // The first row in [low, end) whose key is not below the values; rows
    // near low are looked at first, as a merge would.
    int LowerBound(int low, int end, const double* key) const
    {
        int step = 1;
        int below = low - 1; // every row up to here is below the key
        int high = low;
        while (high < end && CompareKey(high, key) < 0) {
            below = high;
            high = std::min(end, high + step);
            step *= 2;
        }
        // The answer lies in (below, high].
        int first = below + 1;
        int count = high - first;
        while (count > 0) {
            const int half = count / 2;
            if (CompareKey(first + half, key) < 0) {
                first += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        return first;
    }

    std::vector<const double*> m_Columns;
    std::vector<Run> m_Runs;
    bool m_Usable = true;
};

// More runs than this and the hashed search takes over: an unmatched fix
// looks at every run after its start.
const int kMaxClockRuns = 1024;

// How a fix finds its row for one set of key columns: through the runs
// when the rows are in clock order, else through the hash index.
class GpsClockSearch
{
public:
    // columns: hour, minute, second, then millisecond and day when used
    // (hasDay: the last one is the day).
    GpsClockSearch(const std::vector<const double*>& columns, int rows, bool hasDay, bool indexed)
    {
        if (!indexed) {
            // The day goes first for the order, so a day's rows follow the
            // previous day's.
            m_Order.resize(columns.size());
            for (size_t c = 0; c < columns.size(); ++c)
                m_Order[c] = c;
            if (hasDay)
                std::rotate(m_Order.begin(), m_Order.end() - 1, m_Order.end());
            std::vector<const double*> ordered;
            for (size_t c : m_Order)
                ordered.push_back(columns[c]);
            m_Runs = std::make_unique<GpsClockRuns>(ordered, rows, kMaxClockRuns);
            if (m_Runs->Usable())
                return;
            m_Runs.reset();
        }
        m_Index = std::make_unique<GpsClockIndex>(columns, rows);
    }

    int Find(const double* key, int start) const
    {
        if (!m_Runs)
            return m_Index->Find(key, start);
        double ordered[5];
        for (size_t c = 0; c < m_Order.size(); ++c)
            ordered[c] = key[m_Order[c]];
        return m_Runs->Find(ordered, start);
    }

    bool Merged() const { return bool(m_Runs); }

private:
    std::vector<size_t> m_Order;
    std::unique_ptr<GpsClockRuns> m_Runs;
    std::unique_ptr<GpsClockIndex> m_Index;
};

bool GpsAlignColumnOk(const DataSet* data, int attribute)
{
    return attribute >= 0 && attribute < data->GetAttributeCount()
           && data->GetColumnLength(attribute) >= data->GetItemCount();
}

QString GpsAlignNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// "14:05:07" for a row's hour, minute and second columns.
QString GpsAlignClock(const DataSet* data, const GPSAlignment::Columns& c, int row)
{
    QStringList parts;
    for (int column : {c.hour, c.minute, c.second}) {
        const double v = data->GetValue(row, column);
        // Two digits for a clock's whole numbers; any other value as it is,
        // which shows a column that holds no clock for what it is.
        const bool digit = v >= 0.0 && v < 10.0 && v == std::floor(v);
        parts.append(digit ? QStringLiteral("0") + GpsAlignNumber(v) : GpsAlignNumber(v));
    }
    return parts.join(QLatin1Char(':'));
}

} // namespace

GPSAlignment::GPSAlignment(DataSet* main, const DataSet* gps)
    : m_Main(main)
    , m_GpsData(gps)
{
}

bool GPSAlignment::CheckColumns()
{
    m_ErrorText.clear();
    if (!m_Main || !m_GpsData) {
        m_ErrorText = QStringLiteral("Error - Both the logger data and the GPS data must be loaded.");
        return false;
    }
    const Columns& l = m_LoggerColumns;
    const Columns& g = m_GpsColumns;
    if (!GpsAlignColumnOk(m_Main, l.hour) || !GpsAlignColumnOk(m_Main, l.minute) || !GpsAlignColumnOk(m_Main, l.second)
        || !GpsAlignColumnOk(m_GpsData, g.hour) || !GpsAlignColumnOk(m_GpsData, g.minute)
        || !GpsAlignColumnOk(m_GpsData, g.second)) {
        m_ErrorText = QStringLiteral("Error - Choose the hour, minute and second columns of both data sets.");
        return false;
    }
    // An optional column that is chosen must exist.
    const bool msOk = (l.millisecond < 0 || GpsAlignColumnOk(m_Main, l.millisecond))
                      && (g.millisecond < 0 || GpsAlignColumnOk(m_GpsData, g.millisecond));
    const bool dayOk =
        (l.day < 0 || GpsAlignColumnOk(m_Main, l.day)) && (g.day < 0 || GpsAlignColumnOk(m_GpsData, g.day));
    if (!msOk || !dayOk) {
        m_ErrorText = QStringLiteral("Error - A chosen millisecond or day column is not a column of its data set.");
        return false;
    }
    return true;
}

bool GPSAlignment::Match(std::vector<int>* rows, ProgressReporter* progress)
{
    m_UnmatchedText.clear();
    m_Unmatched = 0;
    if (!CheckColumns())
        return false;
    const Columns& l = m_LoggerColumns;
    const Columns& g = m_GpsColumns;
    const bool useMs = l.millisecond >= 0 && g.millisecond >= 0;
    const bool useDay = l.day >= 0 && g.day >= 0;
    const int mainRows = m_Main->GetItemCount();
    const int fixes = m_GpsData->GetItemCount();

    std::vector<const double*> clock = {m_Main->GetColumnData(l.hour), m_Main->GetColumnData(l.minute),
                                        m_Main->GetColumnData(l.second)};
    if (mainRows == 0)
        clock.clear();
    std::vector<const double*> full = clock;
    if (!clock.empty() && useMs)
        full.push_back(m_Main->GetColumnData(l.millisecond));
    if (!clock.empty() && useDay)
        full.push_back(m_Main->GetColumnData(l.day));

    if (progress)
        progress->Start(QStringLiteral("Aligning GPS Path"), fixes);
    std::unique_ptr<GpsClockSearch> byClock;
    std::unique_ptr<GpsClockSearch> byFull;
    m_Merged = !clock.empty();
    if (!clock.empty()) {
        byClock = std::make_unique<GpsClockSearch>(clock, mainRows, false, m_Indexed);
        m_Merged = byClock->Merged();
        if (useMs || useDay) {
            byFull = std::make_unique<GpsClockSearch>(full, mainRows, useDay, m_Indexed);
            m_Merged = m_Merged && byFull->Merged();
        }
    }

    rows->assign(size_t(fixes), -1);
    const double* gh = m_GpsData->GetColumnData(g.hour);
    const double* gm = m_GpsData->GetColumnData(g.minute);
    const double* gs = m_GpsData->GetColumnData(g.second);
    const double* gms = useMs ? m_GpsData->GetColumnData(g.millisecond) : nullptr;
    const double* gday = useDay ? m_GpsData->GetColumnData(g.day) : nullptr;
    const int step = std::max(1, fixes / 100);
    int start = 0;
    for (int j = 0; j < fixes; ++j) {
        const int k = j + 1;
        if (progress && (j % step == 0 || k == fixes)) {
            progress->Start(QStringLiteral("Integrating gps fix %1 of %2").arg(k).arg(fixes), fixes);
            progress->Update(k);
        }
        double key[5] = {gh[j], gm[j], gs[j], 0.0, 0.0};
        int n = 3;
        if (useMs)
            key[n++] = gms[j];
        if (useDay)
            key[n++] = gday[j];
        int row = -1;
        if (byFull)
            row = byFull->Find(key, start);
        if (row < 0 && byClock)
            row = byClock->Find(key, start);
        if (row < 0) {
            ++m_Unmatched;
            m_UnmatchedText += QStringLiteral("Error aligning point ") + QString::number(k)
                               + QStringLiteral(" with (hour = ") + GpsAlignNumber(gh[j]) + QStringLiteral(", min = ")
                               + GpsAlignNumber(gm[j]) + QStringLiteral(", sec = ") + GpsAlignNumber(gs[j]);
            if (useMs)
                m_UnmatchedText += QStringLiteral(", msec = ") + GpsAlignNumber(gms[j]);
            m_UnmatchedText += QStringLiteral(") \n");
            continue;
        }
        (*rows)[size_t(j)] = row;
        start = row + 1;
    }
    if (progress)
        progress->Finish();
    return true;
}

QString GPSAlignment::NoFixOnARowText() const
{
    QString text = QStringLiteral("Error - No GPS fix falls on a row of the data: no logger row has the time of any "
                                  "fix");
    if (m_GpsData && m_Main && m_GpsData->GetItemCount() > 0 && m_Main->GetItemCount() > 0) {
        text += QStringLiteral(" (the first fix is at ") + GpsAlignClock(m_GpsData, m_GpsColumns, 0)
                + QStringLiteral(", the logger runs from ") + GpsAlignClock(m_Main, m_LoggerColumns, 0)
                + QStringLiteral(" to ") + GpsAlignClock(m_Main, m_LoggerColumns, m_Main->GetItemCount() - 1)
                + QLatin1Char(')');
    }
    return text
           + QStringLiteral(". Check the time columns chosen for both sides, and that the GPS clock and the "
                            "logger's keep the same time zone. The data set is left as it was.");
}

bool GPSAlignment::Align(ProgressReporter* progress)
{
    if (!Match(&m_MatchedRows, progress))
        return false;
    // Columns of zeros would take the place of an earlier import's fixes.
    if (std::all_of(m_MatchedRows.begin(), m_MatchedRows.end(), [](int row) { return row < 0; })) {
        m_ErrorText = NoFixOnARowText();
        return false;
    }
    const int oldCount = m_Main->GetAttributeCount();
    const int rows = m_Main->GetItemCount();
    const int gpsColumns = m_GpsData->GetAttributeCount();
    qDebug() << "oldAttrSize " << oldCount;
    qDebug() << "GPS Attributes " << gpsColumns;
    qDebug() << "New size: " << oldCount + gpsColumns;
    // The fixes' rows in row order (the search only ever moves forward, so
    // they already are): the columns are then written front to back in one
    // pass, block by block, each block of every column while it is in cache.
    std::vector<std::pair<int, int>> placed; // (row, fix)
    placed.reserve(m_MatchedRows.size());
    for (size_t j = 0; j < m_MatchedRows.size(); ++j) {
        if (m_MatchedRows[j] >= 0)
            placed.emplace_back(m_MatchedRows[j], int(j));
    }
    if (!std::is_sorted(placed.begin(), placed.end()))
        std::sort(placed.begin(), placed.end());
    std::vector<const double*> sources(size_t(gpsColumns), nullptr);
    std::vector<std::vector<double>> values(static_cast<size_t>(gpsColumns));
    for (int a = 0; a < gpsColumns; ++a) {
        const double* source = m_GpsData->GetColumnData(a);
        if (source && m_GpsData->GetColumnLength(a) >= m_GpsData->GetItemCount())
            sources[size_t(a)] = source;
        values[size_t(a)].reserve(size_t(rows));
        AdviseHugePages(values[size_t(a)].data(), size_t(rows) * sizeof(double));
    }
    const int kBlockRows = 1 << 14;
    size_t next = 0;
    for (int first = 0; first < rows; first += kBlockRows) {
        const int end = std::min(rows, first + kBlockRows);
        const size_t from = next;
        while (next < placed.size() && placed[next].first < end)
            ++next;
        for (int a = 0; a < gpsColumns; ++a) {
            std::vector<double>& column = values[size_t(a)];
            // A row between fixes has no fix: no value, never 0.0, which
            // every view, statistic and save would take for a position.
            column.resize(size_t(end), std::numeric_limits<double>::quiet_NaN());
            if (const double* source = sources[size_t(a)]) {
                // A fix's field of no value (empty, `NA`, a receiver's
                // "nan" for a row without a fix) stays no value: a 0.0
                // would be a position on the equator or the prime meridian
                // beside the other coordinate. The later pages take a row
                // of no value, like one of 0.0, for no fix.
                for (size_t p = from; p < next; ++p)
                    column[size_t(placed[p].first)] = source[placed[p].second];
            }
        }
    }
    // The fixes of an earlier import go: the start position and the
    // correction take the first column of a name, which would be theirs.
    QStringList names;
    for (int a = 0; a < gpsColumns; ++a)
        names.append(m_GpsData->GetAttributeName(a));
    // A correction fitted to the fixes replaced says nothing any more
    // (emptied in place).
    const DRFittedColumns correction = DRFittedColumns::Correction(
        DRFittedColumns::Fixes, {DRAttributeName(DR_GPS_LATITUDE), DRAttributeName(DR_GPS_LONGITUDE)});
    if (!DRColumnWriter::Replace(m_Main, names, std::move(values), &m_ErrorText, correction))
        return false;
    qDebug() << "old/ new sizes:" << oldCount << m_Main->GetAttributeCount();
    return true;
}
