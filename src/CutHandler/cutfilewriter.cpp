/*
 * Exports a segment collection as tab-separated text through an ExportSink that is opened, filled
 * and then committed for each file. WriteCutData makes one file per segment, a header and then its
 * data rows; WriteCutList puts boundaries and states into a single file. Both check their input
 * first, and a false return leaves the reason in m_Error.
 */
#include "cutfilewriter.h"

#include "Common/csvcell.h"
#include "DataHandler/dataset.h"
#include "FileHandler/exportsink.h"
#include "cutcollection.h"

#include <algorithm>
#include <vector>

CutFileWriter::CutFileWriter(const QString& path) : m_Path(path) {}

bool CutFileWriter::CheckInput(const CutCollection* cuts)
{
    // The list export shares this check, so it needs a data set too, although it reads only the
    // segments.
    if (!cuts || !m_DataSet) {
        m_Error = QStringLiteral("Label collection or data set is invalid");
        return false;
    }
    return true;
}

bool CutFileWriter::WriteCutData(CutCollection* cuts)
{
    if (!CheckInput(cuts))
        return false;
    const int attributes = m_DataSet->GetAttributeCount();
    const int rows = m_DataSet->GetItemCount();
    std::vector<const double*> columns;
    std::vector<int> lengths;
    for (int a = 0; a < attributes; ++a) {
        columns.push_back(m_DataSet->GetColumnData(a));
        lengths.push_back(m_DataSet->GetColumnLength(a));
    }
    for (int i = 0; i < cuts->GetSegmentCount(); ++i) {
        ExportSink out(m_Path + QStringLiteral("/cut%1.txt").arg(i));
        out.SetContent(
            ReplaceGate::OtherKind(QStringLiteral("the segment export"), QStringLiteral("the rows of one segment")));
        if (!out.Open()) {
            m_Error = out.GetError();
            return false;
        }
        out << "Time \t";
        for (int a = 0; a < attributes; ++a) {
            if (a > 0)
                out << '\t';
            out << ExportSink::NameCell(m_DataSet->GetAttributeName(a), QLatin1Char('\t'));
        }
        out << '\n';
        const CutSegment* segment = cuts->GetSegment(i);
        // The range is half-open and cut to the rows present: with 10 rows, a segment [-3, 12)
        // writes rows 0 to 9, and one wholly outside leaves just the header.
        const int to = std::min(rows, segment->GetEnd());
        for (int r = std::max(0, segment->GetStart()); r < to; ++r) {
            out << CsvCell::Text(m_DataSet->GetRowTime(r), QLatin1Char('\t')) << '\t';
            for (int a = 0; a < attributes; ++a) {
                if (a > 0)
                    out << '\t';
                // A column without data, or one that ends before this row, leaves an empty cell;
                // the tab is written all the same, so later values stay under their names.
                if (columns[static_cast<size_t>(a)] && r < lengths[static_cast<size_t>(a)])
                    out.AppendReal(columns[static_cast<size_t>(a)][r]);
            }
            out << '\n';
        }
        if (!out.Commit()) {
            m_Error = out.GetError();
            return false;
        }
    }
    return true;
}

bool CutFileWriter::WriteCutList(CutCollection* cuts)
{
    if (!CheckInput(cuts))
        return false;
    ExportSink out(m_Path);
    out.SetContent(
        ReplaceGate::OtherKind(QStringLiteral("the segment list export"), QStringLiteral("a list of the segments")));
    if (!out.Open()) {
        m_Error = out.GetError();
        return false;
    }
    for (int i = 0; i < cuts->GetSegmentCount(); ++i) {
        const CutSegment* segment = cuts->GetSegment(i);
        // Boundaries go out as stored, not clamped to the rows; a RESULT segment [5, 9) gives 5, 9
        // and 2.
        out << segment->GetStart() << '\t' << segment->GetEnd() << '\t' << static_cast<int>(segment->GetState())
            << '\n';
    }
    if (!out.Commit()) {
        m_Error = out.GetError();
        return false;
    }
    return true;
}
