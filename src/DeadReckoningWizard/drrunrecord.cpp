/*
 * Journals what a run writes to a data set and replays the journal backwards to undo it. A writer
 * first asks Claim where its columns go, makes its change between BeginChange and EndChange, and
 * reports it through WroteOver, Added or RowsAdded. The set of own column names ties these
 * together: it decides whether Claim has to ask, whether old values are kept and which fitted
 * columns may be emptied. Two revision numbers of the data set show whether somebody else changed
 * it in between. Lookups by data set go through one static list of live records.
 */
#include "drrunrecord.h"

#include "CutHandler/cutcollection.h"
#include "DataHandler/columnnames.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"

#include <QCoreApplication>
#include <QList>

namespace {

// Live records, the one activated last at the end. The GUI thread is the
// only one that writes columns.
QList<DRRunRecord*>& LiveRecords()
{
    static QList<DRRunRecord*> records;
    return records;
}

QString RecordText(const char* text)
{
    return QCoreApplication::translate("DRRunRecord", text);
}

} // namespace

DRRunRecord::DRRunRecord(DataSet* data, CutCollection* cuts)
    : m_Data(data)
    , m_Cuts(cuts)
{
    // The content revision is what a complete take-back restores; the plain revision is the mark
    // BeginChange compares with to notice changes made outside the run.
    if (m_Data) {
        m_StartContent = m_Data->GetContentRevision();
        m_Seen = m_Data->GetRevision();
    }
    LiveRecords().append(this);
}

// Leaving the list here keeps Of from handing out a pointer to a destroyed record.
DRRunRecord::~DRRunRecord()
{
    LiveRecords().removeAll(this);
}

void DRRunRecord::Activate()
{
    LiveRecords().removeAll(this);
    LiveRecords().append(this);
}

// Searches from the end of the list, where Activate puts a record. A null data set is answered
// first, since a record made without a data set would otherwise match it.
DRRunRecord* DRRunRecord::Of(const DataSet* data)
{
    if (!data)
        return nullptr;
    const QList<DRRunRecord*>& records = LiveRecords();
    for (int i = records.size() - 1; i >= 0; --i) {
        if (records[i]->m_Data == data)
            return records[i];
    }
    return nullptr;
}

QString DRRunRecord::ColumnName(const DataSet* data, const QString& standard)
{
    const DRRunRecord* record = Of(data);
    return record ? record->NameOf(standard) : standard;
}

QString DRRunRecord::ColumnName(const DataSet* data, int id)
{
    return ColumnName(data, DRAttributeName(id));
}

int DRRunRecord::ColumnIndex(const DataSet* data, int id)
{
    return data ? data->GetAttributeIndex(ColumnName(data, id)) : -1;
}

DRFittedColumns DRFittedColumns::Correction(Kind kind, const QStringList& to)
{
    DRFittedColumns fitted;
    fitted.kind = kind;
    fitted.names = QStringList{DRAttributeName(DR_CORRECTED_LATITUDE), DRAttributeName(DR_CORRECTED_LONGITUDE),
                               DRAttributeName(DR_HEADING_OFFSET), DRAttributeName(DR_SPEED_COEFFICENT)};
    fitted.to = to;
    return fitted;
}

// Works in three steps: map each name to its column and collect those the run may not write yet,
// sort the fitted columns into own and foreign, then ask if anything was collected. The data set
// is not touched; consents and apart names are remembered for later claims.
DRRunRecord::Plan DRRunRecord::Claim(const QStringList& names, const DRFittedColumns& fitted)
{
    Plan plan;
    QStringList taken;
    QList<int> takenAt;
    bool fittedGo = false; // a column taken is one the fitted columns were fitted to
    for (int i = 0; i < names.size(); ++i) {
        const QString name = NameOf(names[i]);
        plan.targets.append(name);
        const bool present = m_Data && m_Data->GetAttributeIndex(name) >= 0;
        // A column of the run's that went is the run's no more: a column
        // of that name made since is someone else's.
        if (!present)
            m_Own.remove(name);
        if (present && !m_Own.contains(name) && !m_Consented.contains(name)) {
            taken.append(name);
            takenAt.append(i);
            // The comparison uses the standard name, not the mapped one, because fitted.to lists
            // standard names.
            if (fitted.to.contains(names[i]))
                fittedGo = true;
        }
    }
    // The run's own fitted columns go whatever the answer; one it did not
    // write goes only with what it was fitted to, and only when asked.
    QStringList besideTaken;
    for (const QString& standard : fitted.names) {
        const QString name = NameOf(standard);
        // Skips a fitted column that is absent, that this step writes itself, or that is already
        // listed, so no column is both written and emptied.
        if (!m_Data || m_Data->GetAttributeIndex(name) < 0 || plan.targets.contains(name) || plan.emptied.contains(name)
            || besideTaken.contains(name))
            continue;
        if (m_Own.contains(name))
            plan.emptied.append(name);
        else if (fittedGo)
            besideTaken.append(name);
    }
    if (taken.isEmpty())
        return plan;
    // A column in taken was found present, so the data set is not null here. The targets count as
    // used too, and each new name is added in turn, so an apart name cannot collide with a column
    // this step is about to make.
    QStringList used = m_Data->GetAttributeNames() ? *m_Data->GetAttributeNames() : QStringList();
    used += plan.targets;
    Question question;
    question.taken = taken;
    for (const QString& name : qAsConst(taken)) {
        const QString own = ColumnNames::Apart(name, used);
        used.append(own);
        question.apart.append(own);
    }
    question.emptied = plan.emptied + besideTaken;
    if (!question.emptied.isEmpty())
        question.fittedTo = fitted.kind;
    const Answer answer = m_Asker ? m_Asker(question) : Answer::Apart;
    // With the consent stored, later claims on these columns do not ask again. They are still not
    // the run's own, so WroteOver keeps their old values at the first write.
    if (answer == Answer::Replace) {
        for (const QString& name : qAsConst(taken))
            m_Consented.insert(name);
        plan.emptied = question.emptied;
        return plan;
    }
    // takenAt leads from the k-th taken column back to its place in names: if only names[2] was
    // taken, targets[2] gets apart[0]. The stored mapping makes NameOf give the new name from now
    // on. plan.emptied still holds just the run's own fitted columns.
    for (int k = 0; k < taken.size(); ++k) {
        m_Names.insert(names[takenAt[k]], question.apart[k]);
        plan.targets[takenAt[k]] = question.apart[k];
    }
    return plan;
}

// Must come before the run's own write: a revision other than the one last seen then means a
// change from outside. The flag stays set once raised.
void DRRunRecord::BeginChange()
{
    if (m_Data && m_Data->GetRevision() != m_Seen)
        m_Foreign = true;
}

void DRRunRecord::EndChange()
{
    if (m_Data)
        m_Seen = m_Data->GetRevision();
}

// The entry holds the column's name rather than its index, since indexes can shift as columns come
// and go. For a column already the run's own it returns before the move, so the first values kept
// remain the ones to put back.
void DRRunRecord::WroteOver(int attribute, std::vector<double>&& old, const ValueRange* range)
{
    if (!m_Data || attribute < 0 || attribute >= m_Data->GetAttributeCount())
        return;
    const QString name = m_Data->GetAttributeName(attribute);
    if (m_Own.contains(name))
        return;
    Entry entry;
    entry.kind = Entry::KeptValues;
    entry.name = name;
    entry.values = std::move(old);
    if (range) {
        entry.range = *range;
        entry.ranged = true;
    }
    m_Journal.push_back(std::move(entry));
    m_Own.insert(name);
}

void DRRunRecord::Added(const QString& name, int merge)
{
    Entry entry;
    entry.kind = Entry::AddedColumn;
    entry.name = name;
    entry.merge = merge;
    m_Journal.push_back(std::move(entry));
    m_Own.insert(name);
}

int DRRunRecord::RowsAdded(int front, int back, int rowsBefore)
{
    Entry entry;
    entry.kind = Entry::AddedRows;
    entry.front = front;
    entry.back = back;
    entry.rowsBefore = rowsBefore;
    m_Journal.push_back(std::move(entry));
    return int(m_Journal.size()) - 1;
}

// The answer is cached per entry because the columns of a merge and its rows must share one fate,
// and so that the note is given once. TakeBack sizes the cache before the first call.
bool DRRunRecord::RowsCanGo(size_t index, QStringList* notes)
{
    if (m_RowsFate[index] >= 0)
        return m_RowsFate[index] == 1;
    const Entry& rows = m_Journal[index];
    QString why;
    // A merge of 5 rows in front and 10 at the end of 100 expects 115 rows here. Later merges are
    // undone earlier, so one whose rows stayed makes this test fail for the merges before it.
    if (m_Data->GetItemCount() != rows.rowsBefore + rows.front + rows.back)
        why = RecordText("the data set's rows changed since");
    else if (m_Cuts && !m_Cuts->CanRemoveRows(rows.front, rows.rowsBefore))
        why = RecordText("segments on them were labelled or taken as results since");
    m_RowsFate[index] = why.isEmpty() ? 1 : 0;
    if (!why.isEmpty() && notes)
        notes->append(RecordText("The %1 rows that \"VL Import\" added (%2 in front, %3 at the end) stay, with the "
                                 "columns it added: %4.")
                          .arg(rows.front + rows.back)
                          .arg(rows.front)
                          .arg(rows.back)
                          .arg(why));
    return m_RowsFate[index] == 1;
}

QString DRRunRecord::KeptBy() const
{
    return m_Data && !m_Journal.empty() ? m_Data->GetReadingWork() : QString();
}

bool DRRunRecord::TakeBack(QStringList* notes)
{
    QStringList said;
    if (!m_Data || m_Journal.empty()) {
        m_Journal.clear();
        return true;
    }
    // All or nothing: a take-back that stopped half way would leave columns
    // of the run beside values it put back.
    const QString reading = KeptBy();
    if (!reading.isEmpty()) {
        if (notes)
            *notes = QStringList{RecordText("Nothing was taken back: \"%1\" is still running and reads the data "
                                            "set.")
                                     .arg(reading)};
        return false;
    }
    // Compares revisions before the first undo step, as the steps below change the data set
    // themselves.
    BeginChange();
    m_RowsFate.assign(m_Journal.size(), -1);
    // Backwards order matters for lengths: values kept after a merge have the merged row count and
    // go back before those rows are removed, values kept before it go back afterwards.
    for (size_t k = m_Journal.size(); k-- > 0;) {
        Entry& entry = m_Journal[k];
        switch (entry.kind) {
        case Entry::AddedColumn: {
            if (entry.merge >= 0 && !RowsCanGo(size_t(entry.merge), &said))
                break;
            const int at = m_Data->GetAttributeIndex(entry.name);
            // A column that is already gone needs no undoing, so it leaves no note.
            if (at >= 0)
                m_Data->RemoveAttribute(at);
            break;
        }
        case Entry::KeptValues: {
            const int at = m_Data->GetAttributeIndex(entry.name);
            if (at < 0) {
                said.append(RecordText("The earlier values of \"%1\" cannot be put back: the column is no longer "
                                       "in the data set.")
                                .arg(entry.name));
                break;
            }
            // Both the column and the data set must have as many rows as the kept array, or the
            // values would land on other rows.
            if (m_Data->GetColumnLength(at) != int(entry.values.size())
                || m_Data->GetItemCount() != int(entry.values.size())) {
                said.append(RecordText("The earlier values of \"%1\" were not put back: its rows are not the ones "
                                       "it had.")
                                .arg(entry.name));
                break;
            }
            // The kept array goes back as it is; the run's values go with
            // the entry.
            m_Data->SwapColumnValues(at, entry.values, entry.ranged ? &entry.range : nullptr);
            break;
        }
        case Entry::AddedRows: {
            if (!RowsCanGo(k, &said))
                break;
            // The segments first, so that whoever hears of the rows finds
            // segments over the rows that are left.
            if (m_Cuts)
                m_Cuts->RemoveRows(entry.front, entry.rowsBefore);
            // With 115 rows, 10 of them at the end and 5 in front, rows 105 to 114 go first and
            // then rows 0 to 4, which leaves the original 100.
            if (entry.back > 0)
                m_Data->RemoveItems(m_Data->GetItemCount() - entry.back, entry.back);
            if (entry.front > 0)
                m_Data->RemoveItems(0, entry.front);
            m_Data->ComputeMinMax();
            break;
        }
        }
    }
    // Nothing but the run changed the set and all of it went: the set holds
    // what it held when the run began.
    if (said.isEmpty() && !m_Foreign)
        m_Data->RestoreContentRevision(m_StartContent);
    // Forgetting names and consents as well makes the next claim start from the standard names and
    // ask afresh.
    m_Journal.clear();
    m_RowsFate.clear();
    m_Names.clear();
    m_Own.clear();
    m_Consented.clear();
    // Takes the revision the undo steps led to as seen, so they do not count as a foreign change
    // later.
    EndChange();
    if (notes)
        *notes = said;
    return said.isEmpty();
}
