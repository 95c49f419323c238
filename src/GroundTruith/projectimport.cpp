#include "projectimport.h"

#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelinstance.h"

#include <QFileInfo>
#include <QStringView>
#include <algorithm>
#include <climits>
#include <vector>

namespace {

// What a tree node of the records taken costs besides its value: three
// links and a colour, rounded to words.
constexpr qint64 kNodeBytes = 4 * qint64(sizeof(void*));

bool IsEmpty(const std::pair<int, int>& interval)
{
    return interval.first == interval.second;
}

// Whether a new interval shares rows with one taken before, as cutting the
// earlier one first would show: its segment (or the piece it leaves) could
// no longer hold the new one. An empty interval (start equals end) is a cut
// at a row: it sits on the start of a segment taken before but not on its
// end, where cutting leaves the segment itself holding the row.
bool Overlaps(const std::pair<int, int>& added, const std::pair<int, int>& taken)
{
    const bool addedEmpty = IsEmpty(added);
    const bool takenEmpty = IsEmpty(taken);
    if (addedEmpty && takenEmpty)
        return added.first == taken.first;
    if (addedEmpty)
        return taken.first < added.first && added.first <= taken.second;
    if (takenEmpty)
        return added.first < taken.first && taken.first < added.second;
    return added.first < taken.second && taken.first < added.second;
}

} // namespace

ProjectImport::ProjectImport(DataSet* data, CutCollection* cuts, LabelCollection* labels)
    : m_Data(data)
    , m_Cuts(cuts)
    , m_Labels(labels)
{
    // A name the data already has as a group (the reader folds case) adds
    // to that group, and a segment the group lists is not cut again.
    const int lastRow = data ? data->GetItemCount() - 1 : 0;
    for (int i = 0; labels && i < labels->GetBehaviorLabelCount(); ++i) {
        BehaviorLabel* label = labels->GetBehaviorLabel(i);
        const QString key = label->GetName().toLower();
        if (!m_LabelByName.contains(key))
            m_LabelByName.insert(key, label);
        for (int k = 0; k < label->GetLabelCount(); ++k) {
            const CutSegment* segment = label->GetLabel(k)->GetCutSegment();
            // A project written before the last row was marked brings a
            // segment that ends at the row count back ending a row short.
            if (segment) {
                m_Held.emplace(label, segment->GetStart(), segment->GetEnd());
                m_Held.emplace(label, segment->GetStart(), std::min(segment->GetEnd(), lastRow));
            }
        }
    }
}

bool ProjectImport::Read(const QString& path, ProgressReporter* progress)
{
    if (!m_Data || !m_Cuts || !m_Labels) {
        m_Error = QStringLiteral("No data set to match the times against.");
        return false;
    }
    m_FileName = QFileInfo(path).fileName();
    GroundTruithReader reader(path);
    reader.SetDataSet(m_Data);
    reader.SetProjectRecordsOnly(true);
    reader.SetProgress(progress);
    reader.SetMatchedSink([this](QStringView name, int start, int end) { Take(name, start, end); });
    const bool read = reader.ReadFile();
    m_ReaderDropped = reader.GetDropped();
    m_Matched = reader.GetMatchedCount();
    m_ReaderPeakBytes = reader.GetPeakWorkingBytes();
    if (read)
        return true;
    // What was taken before the read stopped goes: nothing of a file that
    // is not read whole is imported.
    m_Names.clear();
    m_NameIndex.clear();
    m_Existing.clear();
    m_Taken.clear();
    m_Crossing = m_InLabelled = m_AlreadyHeld = 0;
    switch (reader.GetOutcome()) {
    case GroundTruithReader::Outcome::NotProject: m_NotProject = reader.GetError(); return true;
    case GroundTruithReader::Outcome::Cancelled: m_Cancelled = true; return true;
    default: m_Error = reader.GetError(); return false;
    }
}

bool ProjectImport::IsProject() const
{
    return !m_Cancelled && m_NotProject.isEmpty() && ProjectRecordCount() > 0 && !IsForeign();
}

QString ProjectImport::GetRefusal() const
{
    if (IsProject() || m_Cancelled)
        return QString();
    const QString what = QStringLiteral("A project file holds one line per labelled segment: the label name and "
                                        "the times of its first and last row, separated by commas. Nothing was "
                                        "imported.");
    if (!m_NotProject.isEmpty())
        return QStringLiteral("\"%1\" is no project file. %2\n%3").arg(m_FileName, m_NotProject, what);
    if (ProjectRecordCount() == 0) {
        if (m_ReaderDropped.incomplete == 0)
            return QStringLiteral("\"%1\" is empty: it holds no line with a record.\n%2").arg(m_FileName, what);
        return QStringLiteral("\"%1\" is no project file: none of its %2 line(s) holds a name and two times.\n%3")
            .arg(m_FileName)
            .arg(m_ReaderDropped.incomplete)
            .arg(what);
    }
    return GetForeignText();
}

qint64 ProjectImport::ProjectRecordCount() const
{
    return m_Matched + m_ReaderDropped.Total() - m_ReaderDropped.incomplete;
}

void ProjectImport::Take(QStringView nameView, int start, int end)
{
    const QString name = nameView.toString();
    const Interval interval(start, end);
    const auto held = m_LabelByName.constFind(name);
    if (held != m_LabelByName.constEnd() && m_Held.count(std::make_tuple(held.value(), start, end)) > 0) {
        ++m_AlreadyHeld;
        return;
    }
    // Cutting inside a labelled segment or a result would take rows from
    // it, and one across a boundary cannot be cut.
    const CutSegment* host = Holding(start, end);
    if (!host) {
        ++m_Crossing;
        return;
    }
    if (host->GetState() != CutSegment::UNLABELED) {
        ++m_InLabelled;
        return;
    }
    const auto taken = Overlapping(interval);
    if (taken != m_Taken.end()) {
        if (taken->first.first <= start && end <= taken->first.second)
            ++m_InLabelled;
        else
            ++m_Crossing;
        return;
    }
    m_Taken.emplace(interval, Taken{NameIndex(name), m_Order++});
}

CutSegment* ProjectImport::Holding(int start, int end) const
{
    int i = 0;
    for (CutSegment* segment = m_Cuts->GetSegmentAt(start, &i); segment && segment->GetStart() <= start;
         segment = m_Cuts->GetSegment(++i))
        if (segment->GetEnd() >= end)
            return segment;
    return nullptr;
}

std::map<ProjectImport::Interval, ProjectImport::Taken>::const_iterator
ProjectImport::Overlapping(const Interval& interval) const
{
    // The intervals taken share no rows, so only the one before the new
    // start can reach into it; after that, every one starting inside it
    // overlaps it, but for an empty one on its first row.
    auto next = m_Taken.lower_bound(Interval(interval.first, INT_MIN));
    if (next != m_Taken.begin()) {
        const auto before = std::prev(next);
        if (Overlaps(interval, before->first))
            return before;
    }
    for (; next != m_Taken.end(); ++next) {
        const int start = next->first.first;
        if (start > interval.second || (start == interval.second && !IsEmpty(interval)))
            break;
        if (Overlaps(interval, next->first))
            return next;
    }
    return m_Taken.end();
}

int ProjectImport::NameIndex(const QString& name)
{
    const auto found = m_NameIndex.constFind(name);
    if (found != m_NameIndex.constEnd())
        return found.value();
    const int index = m_Names.size();
    m_Names.append(name);
    m_NameIndex.insert(name, index);
    m_Existing.append(m_LabelByName.value(name, nullptr));
    m_NameBytes += 2 * qint64(name.size() * sizeof(QChar)) + 3 * kNodeBytes;
    return index;
}

bool ProjectImport::IsForeign() const
{
    const qint64 dropped = m_ReaderDropped.Total();
    return dropped + m_Matched > kFewRecords && dropped > m_Matched;
}

QString ProjectImport::GetForeignText() const
{
    return QStringLiteral("Only %1 of the file's %2 records name rows of this data, so the file is no project of "
                          "this data; nothing was imported. Of the others, %3")
        .arg(m_Matched)
        .arg(m_Matched + m_ReaderDropped.Total())
        .arg(GroundTruithReader::DroppedReasonsText(m_ReaderDropped));
}

int ProjectImport::GetNewGroupCount() const
{
    return static_cast<int>(std::count(m_Existing.cbegin(), m_Existing.cend(), nullptr));
}

QList<QList<CutSegment*>> ProjectImport::Cut()
{
    std::vector<std::pair<Taken, Interval>> order;
    order.reserve(m_Taken.size());
    for (const auto& taken : m_Taken)
        order.emplace_back(taken.second, taken.first);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first.order < b.first.order; });

    QList<QList<CutSegment*>> segments;
    for (int n = 0; n < m_Names.size(); ++n)
        segments.append(QList<CutSegment*>());
    std::set<const CutSegment*> made;
    for (const auto& [taken, interval] : order) {
        // The check above was against the segments as they were; an empty
        // interval on the end of one cut here is caught only now.
        const CutSegment* host = Holding(interval.first, interval.second);
        if (!host || host->GetState() != CutSegment::UNLABELED || made.count(host) > 0) {
            ++m_InLabelled;
            continue;
        }
        CutSegment* segment = m_Cuts->InsertCut(interval.first, interval.second, CutSegment::UNLABELED);
        if (!segment) {
            ++m_Crossing;
            continue;
        }
        made.insert(segment);
        segments[taken.name].append(segment);
    }
    return segments;
}

QStringList ProjectImport::GetDroppedTexts() const
{
    QStringList texts;
    if (m_ReaderDropped.Total() > 0)
        texts << QStringLiteral("%1 of the file's records were not imported: %2")
                     .arg(m_ReaderDropped.Total())
                     .arg(GroundTruithReader::DroppedReasonsText(m_ReaderDropped));
    if (m_Crossing > 0)
        texts << QStringLiteral("%1 record(s) could not be cut: they reach across the boundary of a segment.")
                     .arg(m_Crossing);
    if (m_InLabelled > 0)
        texts << QStringLiteral("%1 record(s) left out: they lie in a segment that is labelled or a search result "
                                "already.")
                     .arg(m_InLabelled);
    return texts;
}

qint64 ProjectImport::HeldBytes() const
{
    return qint64(m_Taken.size()) * (qint64(sizeof(std::pair<const Interval, Taken>)) + kNodeBytes) + m_NameBytes;
}

qint64 ProjectImport::GetPeakWorkingBytes() const
{
    // The records taken only grow while the file is read, so what they hold
    // at the end is their most; the reader's batch comes on top.
    return m_ReaderPeakBytes + HeldBytes();
}
