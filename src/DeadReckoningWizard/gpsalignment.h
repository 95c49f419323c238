#ifndef GPSALIGNMENT_H
#define GPSALIGNMENT_H

#include <QString>
#include <vector>

class DataSet;
class ProgressReporter;

// Puts the fixes of a GPS data set on the rows of the main (logger) data
// set by exact clock time. Every GPS column goes into the main set, with no
// value (NaN, a missing sample) on every row but the fixes' own, and no
// value where a fix holds none (a coordinate empty, `NA` or `nan`: never a
// position at 0, so a fix with one is no fix, Geodesy::IsFix). Views,
// statistics, saves, the start position, the correction and KML all read
// the rows between fixes as gaps, never as a position at 0 N 0 E: in place of the main set's column of its
// name (the fixes of an earlier import; DRColumnWriter::Replace, which
// within a wizard run asks first), where there is one, else appended; and
// the columns of a GPS correction fitted to the fixes replaced are emptied
// in place ("Corrected_Latitude", "Corrected_Longitude", "Heading Offset",
// "Speed Coefficent"; within a run only the run's own and those the
// question about the fixes' positions named). Each fix's
// values go into the first main row at or
// after the row after the previous match whose hour, minute and second
// columns equal the fix's exactly (and its millisecond and day columns
// when both sides name one; a fix without such a row is then matched by
// hour, minute and second alone). Fixes are taken in file order, so a fix
// whose time lies before the previous match is not found; every fix
// without a row is listed in the error text and its values go nowhere.
// When no fix at all finds a row (a GPS clock hours apart from the
// logger's, time columns chosen wrongly) Align refuses and changes nothing:
// columns of zeros would put the fixes of an earlier import out of reach.
//
// The search is not a scan per fix. A logger clock runs forward but for its
// wraps at midnight: one pass over the main rows cuts them into runs in
// which the clock never goes back (day, hour, minute, second, millisecond,
// as far as they are used), and the fixes, taken in order, are merged
// into those runs: each searches forward from the row after the previous
// match, galloping then halving, in the few runs that can hold its time.
// Where the clock jumps back more than a thousand times the rows are
// filed instead under their clock key, and each fix finds its row by a
// hash look-up and a binary search in the rows of its key. Both give the
// row a scan would give.
class GPSAlignment
{
public:
    // Column indices; -1 for a millisecond or day column that is not used.
    struct Columns
    {
        int hour = -1;
        int minute = -1;
        int second = -1;
        int millisecond = -1;
        int day = -1;
    };

    GPSAlignment(DataSet* main, const DataSet* gps);

    void SetLoggerColumns(const Columns& columns) { m_LoggerColumns = columns; }
    void SetGpsColumns(const Columns& columns) { m_GpsColumns = columns; }

    // The main row a fix would be written to, for every fix in file order
    // (-1 when none), without changing anything. False (with GetErrorText)
    // when a data set is missing or the hour, minute or second column is
    // not a column of its data set.
    bool Match(std::vector<int>* rows, ProgressReporter* progress = nullptr);
    // Match, then the columns are written (in place of those of their
    // names, the others appended) and the fixes with them. The unmatched fixes are listed in
    // GetUnmatchedText (empty when all were found); GetMatchedRows gives
    // the rows as Match does. False, with GetErrorText and the main set
    // unchanged, also when two GPS columns share a name, and when no fix
    // finds a row (NoFixOnARowText).
    bool Align(ProgressReporter* progress = nullptr);

    // On, the hashed search is used whatever the order of the clock (the
    // two searches give the same rows; tests compare them). Off by default.
    void SetIndexedSearch(bool on) { m_Indexed = on; }
    // Whether the last Match merged the fixes into runs of the clock.
    bool WasMerged() const { return m_Merged; }

    QString GetErrorText() const { return m_ErrorText; }
    QString GetUnmatchedText() const { return m_UnmatchedText; }
    const std::vector<int>& GetMatchedRows() const { return m_MatchedRows; }
    int GetUnmatchedCount() const { return m_Unmatched; }

    // The refusal of fixes of which none finds a logger row, with the
    // times of the first fix and of the logger's first and last rows.
    QString NoFixOnARowText() const;

private:
    bool CheckColumns();

    DataSet* m_Main;
    const DataSet* m_GpsData;
    Columns m_LoggerColumns;
    Columns m_GpsColumns;
    std::vector<int> m_MatchedRows;
    int m_Unmatched = 0;
    bool m_Indexed = false;
    bool m_Merged = false;
    QString m_ErrorText;
    QString m_UnmatchedText;
};

#endif // GPSALIGNMENT_H
