#include "delimitedfilereader.h"

#include "Common/hugepages.h"
#include "Common/pickedfile.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "delimiterdetector.h"
#include "textnumber.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextStream>
#include <QtDebug>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <omp.h>
#include <string>
#include <utility>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include "delimitedfilereaderfields.h"
#include "delimitedfilereaderparts.h"
#include "delimitedfilereaderpieces.h"
#include "delimitedfilereaderrecords.h"

namespace {

const char* const kMismatchPrefix = "Attribute mis-match at line ";
const int kMaxMismatches = 10;
const qint64 kEventInterval = 50; // ms between two rounds of event processing
// Text per thread and block: large enough that a block's start and end cost
// little, small enough that one core gets through a block within about
// twice the event interval.
const size_t kBlockPerThread = size_t(4) << 20;
const size_t kMaxBlock = size_t(64) << 20;
// Pieces per thread and block, so that a thread that drew short lines finds
// more work, and the smallest piece worth a thread. Eight rather than four:
// the round waits for its last piece, longer where another program holds
// that piece's core, and on four busy cores a read took 4-11 % less.
const int kPiecesPerThread = 8;
const size_t kMinPiece = size_t(64) << 10;
// Values of a block worth appending to the columns on several threads.
const qint64 kParallelValues = qint64(1) << 16;

} // namespace

DelimitedFileReader::DelimitedFileReader(const QString& fileName)
    : m_FileName(fileName)
    , m_Delimiter(QStringLiteral("\t"))
{
}

// A dialog the reader made itself goes with it (the reporter closes it).
DelimitedFileReader::~DelimitedFileReader() = default;

void DelimitedFileReader::SetProgressReporter(ProgressReporter* progress)
{
    m_OwnProgress.reset();
    m_Progress = progress;
}

void DelimitedFileReader::SetDelimiter(const QString& delimiter)
{
    m_Delimiter = delimiter;
}

void DelimitedFileReader::SetDecimalCommas(bool read)
{
    m_DecimalCommas = read;
}

void DelimitedFileReader::SetEncoding(Encoding encoding)
{
    m_Encoding = encoding;
}

bool DelimitedFileReader::OpenFile(QFile& file)
{
    PickedFile::Check check;
    if (PickedFile::Open(file, QIODevice::ReadOnly | QIODevice::Unbuffered, &check))
        return true;
    m_ErrorText = check.kind == PickedFile::Kind::kMissing
                      ? QStringLiteral("File does not exist or is no longer present")
                      : QStringLiteral("Can't open file: ") + check.refusal;
    return false;
}

void DelimitedFileReader::SetLineEnds(LineEnds ends)
{
    m_LineEnds = ends;
}

void DelimitedFileReader::SetLayout(const DelimitedLayout& layout)
{
    SetDelimiter(GetDelimiter(layout.delimiter));
    SetStartRow(layout.startRow);
    SetDecimalCommas(layout.decimalCommas);
    SetEncoding(layout.encoding);
    SetLineEnds(layout.lineEnds);
    SetFieldCount(layout.fields);
    SetTrailingDelimiter(layout.trailingDelimiter);
    SetBlankRuns(layout.blankRuns);
    SetColumnPlaces(layout.places);
    m_SetLayout = std::make_unique<DelimitedLayout>(layout);
    m_FooterLines = layout.footerLines;
}

void DelimitedFileReader::SetBlocks(LineSplitter& splitter, int fields) const
{
    // A plain read (no layout, one that found no columns, or a start
    // column): one block of the first line's fields, nothing decided of its
    // columns.
    const DelimitedLayout* layout =
        m_StartColumn == 0 && m_Layout && !m_Layout->textColumns.isEmpty() ? m_Layout.get() : nullptr;
    splitter.SetLayout(layout);
    std::vector<BlockColumns> blocks;
    BlockColumns first;
    first.fields = layout && layout->headerFields > 0 ? std::min(layout->headerFields, fields) : fields;
    if (splitter.Blanks() && m_StartColumn == 0 && int(m_ColumnPlaces.size()) == first.fields)
        first.places = m_ColumnPlaces;
    auto kinds = [&](BlockColumns& block) {
        if (!layout)
            return;
        for (int k = 0; k < block.fields; ++k) {
            const int j = block.Column(k);
            block.text.push_back(j < layout->textColumns.size() && layout->textColumns.at(j));
            block.noNumber.push_back(j < layout->noNumberColumns.size() && layout->noNumberColumns.at(j));
        }
        block.Finish();
    };
    kinds(first);
    blocks.push_back(first);
    std::vector<std::pair<std::string, int>> known;
    if (layout) {
        if (!layout->headerText.isEmpty())
            known.emplace_back(layout->headerText.toUtf8().toStdString(), 0);
        for (const DelimitedLayout::NamesOrder& later : layout->reorders) {
            BlockColumns block;
            block.fields = int(later.order.size());
            for (const int j : later.order)
                block.columns.push_back(j >= 0 && j < fields ? j : 0);
            block.places = splitter.Blanks() ? later.places : std::vector<Place>();
            if (block.places.empty() && splitter.Blanks() && size_t(later.order.size()) == first.places.size())
                block.places = first.places;
            kinds(block);
            known.emplace_back(later.line.toUtf8().toStdString(), int(blocks.size()));
            blocks.push_back(block);
        }
        if (!layout->tableEnd.isEmpty())
            known.emplace_back(layout->tableEnd.toUtf8().toStdString(), LineSplitter::kTableEnd);
    }
    splitter.SetBlocks(std::move(blocks));
    splitter.SetKnownLines(std::move(known));
}

void DelimitedFileReader::SetColumnPlaces(std::vector<Place> places)
{
    m_ColumnPlaces = std::move(places);
}

void DelimitedFileReader::SetBlankRuns(bool runs)
{
    m_BlankRuns = runs;
}

void DelimitedFileReader::SetFieldCount(int fields)
{
    m_FieldCount = qMax(0, fields);
}

void DelimitedFileReader::SetTrailingDelimiter(bool ends)
{
    m_TrailingDelimiter = ends;
}

void DelimitedFileReader::SetStartRow(int row)
{
    m_StartRow = row;
}

void DelimitedFileReader::SetStartColumn(int column)
{
    m_StartColumn = column;
}

DataSet* DelimitedFileReader::GetDataSet()
{
    return m_DataSet.release();
}

std::unique_ptr<DataSet> DelimitedFileReader::TakeDataSet()
{
    return std::move(m_DataSet);
}

QString DelimitedFileReader::TooManyColumnsText()
{
    return QStringLiteral("The first data line holds more than %1 columns, more than can be loaded. Check the "
                          "delimiter, and that every line of the file ends with a line break.")
        .arg(kMaxColumns);
}

QString DelimitedFileReader::MismatchesText()
{
    return QStringLiteral("A large number of attriubte mis-matches have been found. Please check the data is in the "
                          "correct format with the same number of columns are present on each row.");
}

QString DelimitedFileReader::CancelledText()
{
    return QStringLiteral("Reading the file was cancelled.");
}

void DelimitedFileReader::SetThreadCount(int threads)
{
    m_ThreadCount = qMax(0, threads);
}

void DelimitedFileReader::SetPlainNumbers(bool plain)
{
    m_PlainNumbers = plain;
}

void DelimitedFileReader::SetBlockBytes(int bytes)
{
    m_BlockBytes = qMax(0, bytes);
}

bool DelimitedFileReader::StartProgress(const QString& label, qint64 maximum)
{
    if (!m_Progress)
        return true;
    m_Progress->Start(label, maximum);
    return !m_Progress->Cancelled();
}

bool DelimitedFileReader::UpdateProgress(qint64 value)
{
    if (!m_Progress)
        return true;
    m_Progress->Update(value);
    return !m_Progress->Cancelled();
}

void DelimitedFileReader::EndProgress()
{
    if (m_Progress)
        m_Progress->Finish();
}

bool DelimitedFileReader::Cancel()
{
    m_ErrorText = CancelledText();
    m_Cancelled = true;
    m_Warnings.clear();
    EndProgress();
    return false;
}

bool DelimitedFileReader::Fail(const QString& text)
{
    m_ErrorText = text;
    EndProgress();
    return false;
}

bool DelimitedFileReader::Read()
{
    m_Cancelled = false;
    m_ErrorText.clear();
    m_Warnings.clear();
    m_DataSet.reset();
    m_PresetGroups = 0;
    // A second pass where the first read "1.234" as a decimal before a
    // later field showed that the file groups thousands with points.
    for (;;) {
        m_DataSet.reset();
        m_ColumnHasNumber.clear();
        m_DigitFields.clear();
        m_EmptyFields.clear();
        m_MissingFields.clear();
        m_ShortLines = DigitFields();
        m_LongLines = DigitFields();
        m_JoinedLines = DigitFields();
        m_PaddedLines = DigitFields();
        m_LeftOut = DigitFields();
        m_LeftOutLines.clear();
        m_StrayNumbers = DigitFields();
        m_GluedLines = DigitFields();
        m_Mismatches = 0;
        m_MismatchLines = DigitFields();
        m_Unforeseen.clear();
        m_Layout = m_SetLayout ? std::make_unique<DelimitedLayout>(*m_SetLayout) : nullptr;
        m_Block = 0;
        m_ReorderLines.clear();
        m_ReorderBlocks.clear();
        m_TableEnd = 0;
        m_SeparatorLines = DigitFields();
        m_OtherDelimiterLines = DigitFields();
        m_UnfinishedLine = false;
        m_Evidence = Evidence();
        m_RereadGroups = 0;
        QFile file(m_FileName);
        if (!OpenFile(file))
            return false;
        try {
            const bool read = ReadOpenFile(&file);
            if (!m_RereadGroups || m_PresetGroups) {
                if (read && m_Mismatches > kMaxMismatches)
                    m_Warnings.append(
                        QStringLiteral("Attribute mis-match at %1 more lines").arg(m_Mismatches - kMaxMismatches));
                return read;
            }
        } catch (const std::bad_alloc&) {
            m_Warnings.clear();
            return Fail(OutOfMemoryText());
        }
        m_PresetGroups = m_RereadGroups;
        m_Warnings.clear();
        m_ErrorText.clear();
    }
}

QString DelimitedFileReader::OutOfMemoryText()
{
    return QStringLiteral("The file holds more data than fits in memory.");
}

// The text of a read as the steps of ReadOpenFile share it: the block in
// hand and the one read ahead, what of the block in hand is not parsed yet,
// the number of lines before that, and the clock of event processing.
struct DelimitedFileReader::TextCursor
{
    explicit TextCursor(BlockSource& blockSource)
        : source(blockSource)
    {
    }

    // The next line of the text (false at its end), from the next block
    // when this one is used up.
    bool NextLine(const char** begin, const char** end)
    {
        if (from == to) {
            if (!source.Read(block))
                return false;
            from = block->begin();
            to = block->end();
        }
        *begin = from;
        *end = LineEnd(from, to, &from);
        return true;
    }

    BlockSource& source;
    BlockSource::Block blocks[2];
    BlockSource::Block* block = &blocks[0];
    BlockSource::Block* spare = &blocks[1];
    const char* from = nullptr;
    const char* to = nullptr;
    qint64 lineNumber = 0; // lines before from
    QElapsedTimer clock;
};

namespace {

// Sizes the columns for the lines the rest of the file likely holds, at the
// lines per byte of what was read so far, with a little to spare; reserved
// memory that no row fills is never touched. Should the file hold more, they
// grow once more by the same rule. rowsKnown rows, and the text not yet
// parsed (a block read ahead and the rest of the file, of which `consumed`
// bytes gave `handedOut` bytes of text) at linesPerText lines per
// textPerLines bytes.
void ReserveColumns(std::vector<std::vector<double>>& columns, qint64 fileSize, qint64 consumed, qint64 handedOut,
                    qint64 rowsKnown, qint64 textReadAhead, qint64 linesPerText, qint64 textPerLines)
{
    const double textPerFileByte = consumed > 0 ? double(handedOut) / double(consumed) : 1.0;
    const double textAhead = double(textReadAhead) + double(qMax<qint64>(0, fileSize - consumed)) * textPerFileByte;
    const double ahead = textPerLines > 0 ? textAhead * double(linesPerText) / double(textPerLines) : 0.0;
    const double wanted = double(rowsKnown) + ahead * 1.02 + 1024.0;
    const size_t capacity = static_cast<size_t>(std::min(wanted, double(INT_MAX - 1)));
    for (std::vector<double>& column : columns) {
        if (column.capacity() >= capacity)
            continue;
        column.reserve(capacity);
        AdviseHugePages(column.data(), column.capacity() * sizeof(double));
    }
}

} // namespace

bool DelimitedFileReader::ReadOpenFile(QFile* file)
{
    const int threads = m_ThreadCount > 0 ? m_ThreadCount : qMax(1, omp_get_max_threads());
    const size_t blockBytes = m_BlockBytes > 0 ? static_cast<size_t>(m_BlockBytes)
                                               : std::min(kMaxBlock, kBlockPerThread * static_cast<size_t>(threads));
    BlockSource source(file, blockBytes, m_Encoding, m_LineEnds);
    if (!source.Open()) {
        m_ErrorText = QStringLiteral("Can't open file");
        return false;
    }
    const qint64 fileSize = file->size();
    m_ProgressShift = 0;
    while ((fileSize >> m_ProgressShift) > INT_MAX)
        ++m_ProgressShift;
    TextCursor text(source);
    text.clock.start();
    if (!StartProgress(QStringLiteral("Initalizing File Reader"), 0))
        return Cancel();

    LineSplitter splitter(m_Delimiter, m_StartColumn, m_DecimalCommas, m_TrailingDelimiter, m_BlankRuns);
    // A text in quotes may hold line breaks anywhere in the file: records
    // are found as the blocks are read, so that one pass reads them whole.
    splitter.SetRecords(true);
    splitter.SetPlainNumbers(m_PlainNumbers);
    source.SetRecords(&splitter, m_StartRow);
    source.SetFooterLines(m_StartColumn == 0 ? m_FooterLines : 0);
    int fields = 0;
    if (!FindFirstRow(text, splitter, &fields))
        return false;
    if (!StartProgress(QStringLiteral("Reading file"), fileSize >> m_ProgressShift))
        return Cancel();

    SetBlocks(splitter, fields);
    std::vector<std::vector<double>> columns(static_cast<size_t>(fields));
    std::vector<unsigned char> hasNumber(static_cast<size_t>(fields), 0);
    m_DigitFields.assign(static_cast<size_t>(fields), DigitFields());
    m_EmptyFields.assign(static_cast<size_t>(fields), DigitFields());
    m_MissingFields.assign(static_cast<size_t>(fields), DigitFields());
    if (fields > 0) {
        const qint64 lines = CountLines(text.from, text.to);
        ReserveColumns(columns, fileSize, source.Consumed(), source.HandedOut(), lines, 0, lines, text.to - text.from);
        if (!ReadRows(text, splitter, threads, blockBytes, fileSize, lines, columns, hasNumber))
            return false;
    }
    if (source.Failed())
        return Fail(QStringLiteral("Can't read file"));
    m_UnfinishedLine = source.LeftOutUnfinishedLine();
    // The total or footer lines the file ends with, left out before the
    // pieces saw them: told by their numbers after the last line read.
    for (const qint64 place : source.Footers()) {
        const qint64 line = text.lineNumber + place;
        ++m_LeftOut.count;
        if (!m_LeftOut.firstLine)
            m_LeftOut.firstLine = line;
        if (m_LeftOutLines.size() < size_t(kMaxLeftOutLines))
            m_LeftOutLines.push_back(line);
    }
    if (!SettleDecimals() || m_RereadGroups)
        return false;

    text.blocks[0].buffer = TextBuffer();
    text.blocks[1].buffer = TextBuffer();
#ifdef __GLIBC__
    // The pieces' buffers were allocated by the worker threads, in their own
    // heaps, which keep freed memory; give it back, so that the set is all
    // the read leaves behind.
    malloc_trim(0);
#endif
    m_ColumnHasNumber.assign(hasNumber.begin(), hasNumber.end());
    auto data = std::make_unique<DataSet>();
    data->AdoptColumns(std::move(columns));
    data->SetAttributeCount(int(m_ColumnHasNumber.size()));
    m_DataSet = std::move(data);
    EndProgress();
    return true;
}

bool DelimitedFileReader::FindFirstRow(TextCursor& text, const LineSplitter& splitter, int* fields)
{
    // Skip the start rows and then the lines that hold nothing, up to the
    // first line with fields: it fixes the number of fields unless the
    // file's layout gave it.
    if (m_FieldCount > kMaxColumns)
        return Fail(TooManyColumnsText());
    const char* begin = nullptr;
    const char* end = nullptr;
    for (int i = 0; i < m_StartRow && text.NextLine(&begin, &end); ++i)
        ++text.lineNumber;
    std::vector<double> row(static_cast<size_t>(kMaxColumns) + 1);
    while (text.NextLine(&begin, &end)) {
        if (splitter.Records()) {
            // The next line starts after the record, as the blocks are cut.
            end = splitter.RecordEnd(begin, text.to, true, &text.from);
        }
        const int count = splitter.Split(begin, end, kMaxColumns, row.data(), nullptr);
        if (count > kMaxColumns && m_FieldCount == 0)
            return Fail(TooManyColumnsText());
        if (count > 0) {
            *fields = m_FieldCount > 0 ? m_FieldCount : count;
            text.from = begin; // read again with the lines after it
            break;
        }
        if ((++text.lineNumber & 1023) == 0 && text.clock.elapsed() >= kEventInterval) {
            if (!UpdateProgress(0))
                return Cancel();
            text.clock.restart();
        }
    }
    if (text.source.Failed())
        return Fail(QStringLiteral("Can't read file"));
    return true;
}

bool DelimitedFileReader::ReadRows(TextCursor& text, LineSplitter& splitter, int threads, size_t blockBytes,
                                   qint64 fileSize, qint64 firstLines, std::vector<std::vector<double>>& columns,
                                   std::vector<unsigned char>& hasNumber)
{
    const int maxPieces = threads * kPiecesPerThread;
    const size_t minPiece = qMax<size_t>(1, qMin(kMinPiece, blockBytes / static_cast<size_t>(maxPieces)));
    // A block is appended in the round after its parse, beside the next
    // block's pieces: no thread waits between a parse and its append for a
    // thread that another program holds back, and the appends fill the
    // time in which the threads would otherwise wait for the last piece.
    PieceSet sets[2];
    for (PieceSet& set : sets)
        set.pieces.resize(static_cast<size_t>(maxPieces));
    PieceSet* parsing = &sets[0];
    const PieceSet* parsed = nullptr;
    qint64 rows = 0; // rows of the blocks parsed so far, appended or not
    qint64 textDone = 0;
    // Room for the values of the block of most lines so far (a row a line
    // at most), and an eighth more for a block of shorter lines.
    size_t roomWanted = static_cast<size_t>(firstLines) * columns.size();
    for (;;) {
        const size_t textSize = static_cast<size_t>(text.to - text.from);
        parsing->count =
            CutPieces(text.from, text.to, minPiece, text.block->begin(), text.block->spans, parsing->pieces);
        parsing->room.Reserve(roomWanted + roomWanted / 8);
        // Each piece is parsed from the block of lines in force where the
        // last block ended, and looks at the lines of the block after its
        // own to tell what a line of words is.
        const bool lastBlock = text.source.AtEnd();
        for (int i = 0; i < parsing->count; ++i) {
            Piece& piece = parsing->pieces[static_cast<size_t>(i)];
            piece.startBlock = m_Block;
            piece.blockEnd = text.to;
            piece.blockAtEnd = lastBlock;
        }
        bool readOutOfMemory = false;
        // What the blocks before this one showed of the file's marks; a
        // piece learns the rest from its own lines.
        parsing->groups = m_PresetGroups | m_Evidence.Groups();
        parsing->pointsKnown = !splitter.ReadsCommas() || m_Evidence.pointDecimal != 0;
        bool more = RunRound(text, true, splitter, threads, parsing->groups, parsing->pointsKnown, parsing, parsed,
                             columns, hasNumber, &readOutOfMemory);
        roomWanted = std::max(roomWanted, parsing->room.Asked());
        parsing->rows = 0;
        Columns table{columns, hasNumber, rows};
        if (!TakeWarnings(*parsing, splitter, threads, table, &text.lineNumber, &parsing->rows))
            return false;
        // Another table starts: its lines are not read.
        more = more && !m_TableEnd;
        if (readOutOfMemory) {
            m_Warnings.clear();
            return Fail(OutOfMemoryText());
        }
        if (rows + parsing->rows > INT_MAX - 1)
            return Fail(QStringLiteral("The file holds more rows than can be loaded."));
        textDone += static_cast<qint64>(textSize);
        rows += parsing->rows;
        // Room for this block before the next round appends it.
        if (static_cast<size_t>(rows) > columns.front().capacity())
            ReserveColumns(columns, fileSize, text.source.Consumed(), text.source.HandedOut(), rows,
                           more ? static_cast<qint64>(text.spare->size) : 0, rows, textDone);
        parsed = parsing;
        parsing = parsing == &sets[0] ? &sets[1] : &sets[0];

        if (text.clock.elapsed() >= kEventInterval) {
            if (!UpdateProgress(text.source.Consumed() >> m_ProgressShift))
                return Cancel();
            text.clock.restart();
        }
        if (!more) {
            RunRound(text, false, splitter, threads, 0, true, nullptr, parsed, columns, hasNumber, &readOutOfMemory);
            return true;
        }
        std::swap(text.block, text.spare);
        text.from = text.block->begin();
        text.to = text.block->end();
    }
}

bool DelimitedFileReader::RunRound(TextCursor& text, bool readNext, const LineSplitter& splitter, int threads,
                                   unsigned groups, bool pointsKnown, PieceSet* parsing, const PieceSet* parsed,
                                   std::vector<std::vector<double>>& columns, std::vector<unsigned char>& hasNumber,
                                   bool* readOutOfMemory)
{
    const int fields = static_cast<int>(columns.size());
    const int appends = parsed ? fields : 0;
    const int parses = parsing ? parsing->count : 0;
    const int tasks = appends + parses;
    // Threads are worth waking for two pieces or for a large append.
    const bool parallel =
        threads > 1 && tasks > 1 && (parses > 1 || (parsed && parsed->rows * fields >= kParallelValues));
    bool more = false;
#pragma omp parallel num_threads(threads) if (parallel)
    {
        if (readNext) {
#pragma omp single nowait
            {
                try {
                    more = text.source.Read(text.spare);
                } catch (const std::bad_alloc&) {
                    *readOutOfMemory = true;
                }
            }
        }
        // The appends first: they are the larger tasks, and the pieces'
        // smaller ones then even out the threads' ends.
#pragma omp for schedule(dynamic, 1)
        for (int t = 0; t < tasks; ++t) {
            if (t < appends) {
                AppendColumn(*parsed, t, columns[static_cast<size_t>(t)], &hasNumber[static_cast<size_t>(t)]);
                continue;
            }
            Piece& piece = parsing->pieces[static_cast<size_t>(t - appends)];
            try {
                piece.Parse(splitter, fields, groups, pointsKnown, parsing->room);
            } catch (const std::bad_alloc&) {
                piece.outOfMemory = true;
            }
        }
    }
    return more;
}

bool DelimitedFileReader::TakeWarnings(PieceSet& set, LineSplitter& splitter, int threads, Columns& columns,
                                       qint64* lineNumber, qint64* blockRows)
{
    // In file order: warnings with their line numbers (the first
    // kMaxMismatches lines, then how many more), then the rows. A file
    // whose numbers need both decimal marks is refused at the line where
    // the second shows.
    for (int i = 0; i < set.count; ++i) {
        Piece& piece = set.pieces[static_cast<size_t>(i)];
        // Past the names line of another table nothing is the data's.
        if (m_TableEnd) {
            piece.rows = 0;
            continue;
        }
        // The block the piece starts in is the one the pieces before it
        // ended in; a names line the decision had not taken is taken now,
        // and the piece and those after it parsed again under it.
        if (piece.startBlock != m_Block)
            Reparse(set, i, splitter, threads);
        while (piece.pendingLine && !piece.outOfMemory && m_Layout) {
            TakePending(piece, splitter, columns);
            Reparse(set, i, splitter, threads);
        }
        for (const Piece::Switch& change : piece.switches) {
            m_ReorderLines.push_back(*lineNumber + change.line);
            m_ReorderBlocks.push_back(change.block);
        }
        m_Block = piece.endBlock;
        if (piece.tableEnd)
            m_TableEnd = *lineNumber + piece.tableEnd;
        m_Evidence.Take(piece.evidence, *lineNumber);
        const qint64 pointLine = m_Evidence.pointDecimal;
        const qint64 commaLine = m_Evidence.commaDecimal;
        const qint64 mixed = pointLine && commaLine ? qMax(pointLine, commaLine) : 0;
        for (qint64 line : piece.mismatches) {
            if (mixed && mixed < *lineNumber + line)
                break;
            if (++m_Mismatches <= kMaxMismatches)
                m_Warnings.append(QLatin1String(kMismatchPrefix) + QString::number(*lineNumber + line));
            Piece::Note(m_MismatchLines, *lineNumber + line);
        }
        if (mixed) {
            m_Warnings.clear();
            return Fail(MixedDecimalsText(pointLine, commaLine));
        }
        if (piece.outOfMemory) {
            m_Warnings.clear();
            return Fail(OutOfMemoryText());
        }
        auto add = [&](std::vector<DigitFields>& counts, const std::vector<DigitFields>& parts) {
            for (size_t j = 0; j < counts.size() && j < parts.size(); ++j) {
                counts[j].count += parts[j].count;
                if (parts[j].firstLine && !counts[j].firstLine)
                    counts[j].firstLine = *lineNumber + parts[j].firstLine;
            }
        };
        add(m_DigitFields, piece.digitFields);
        add(m_EmptyFields, piece.emptyFields);
        add(m_MissingFields, piece.missingFields);
        auto addLines = [&](DigitFields& lines, const DigitFields& part) {
            lines.count += part.count;
            if (part.firstLine && !lines.firstLine)
                lines.firstLine = *lineNumber + part.firstLine;
        };
        addLines(m_ShortLines, piece.shortLines);
        addLines(m_LongLines, piece.longLines);
        addLines(m_JoinedLines, piece.joinedLines);
        addLines(m_PaddedLines, piece.paddedLines);
        addLines(m_LeftOut, piece.leftOut);
        addLines(m_StrayNumbers, piece.strayNumbers);
        addLines(m_GluedLines, piece.gluedLines);
        addLines(m_SeparatorLines, piece.separatorLines);
        addLines(m_OtherDelimiterLines, piece.otherDelimiterLines);
        for (qint64 line : piece.leftOutLines) {
            if (m_LeftOutLines.size() < size_t(kMaxLeftOutLines))
                m_LeftOutLines.push_back(*lineNumber + line);
        }
        for (const UnforeseenLine& met : piece.unforeseen) {
            const auto ofKind = std::count_if(m_Unforeseen.begin(), m_Unforeseen.end(),
                                              [&](const UnforeseenLine& held) { return held.kind == met.kind; });
            if (ofKind < kMaxUnforeseenLines)
                m_Unforeseen.push_back(UnforeseenLine{*lineNumber + met.line, met.kind, met.text});
        }
        *lineNumber += piece.lines;
        *blockRows += piece.rows;
    }
    return true;
}

void DelimitedFileReader::Reparse(PieceSet& set, int from, const LineSplitter& splitter, int threads)
{
    const int fields = int(m_DigitFields.size());
    auto parse = [&](Piece& piece, int block) {
        piece.startBlock = block;
        try {
            piece.Parse(splitter, fields, set.groups, set.pointsKnown, set.room, true);
        } catch (const std::bad_alloc&) {
            piece.outOfMemory = true;
        }
    };
    Piece& first = set.pieces[static_cast<size_t>(from)];
    parse(first, m_Block);
    // The rest likely start in the block the first ends in.
    const int block = first.endBlock;
    const int rest = set.count - from - 1;
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1) if (threads > 1 && rest > 1)
    for (int i = from + 1; i < set.count; ++i)
        parse(set.pieces[static_cast<size_t>(i)], block);
}

void DelimitedFileReader::TakePending(const Piece& piece, LineSplitter& splitter, Columns& columns)
{
    if (!m_Layout)
        return;
    const int before = m_Layout->fields;
    DelimiterDetector::TakeNamesLine(m_Layout.get(), piece.pendingText, piece.pendingFollowing);
    // Columns the names line added are no value on the rows before it.
    const int fields = std::max(before, m_Layout->fields);
    for (int j = int(columns.values.size()); j < fields; ++j) {
        std::vector<double> column;
        column.reserve(columns.values.front().capacity());
        AdviseHugePages(column.data(), column.capacity() * sizeof(double));
        column.assign(static_cast<size_t>(columns.rows), std::numeric_limits<double>::quiet_NaN());
        columns.values.push_back(std::move(column));
        columns.hasNumber.push_back(0);
        m_DigitFields.emplace_back();
        m_EmptyFields.emplace_back();
        m_MissingFields.emplace_back();
    }
    SetBlocks(splitter, fields);
}

void DelimitedFileReader::AppendColumn(const PieceSet& parsed, int j, std::vector<double>& column,
                                       unsigned char* hasNumber)
{
    // The columns were reserved for the block: no allocation here.
    for (int i = 0; i < parsed.count; ++i) {
        const Piece& piece = parsed.pieces[static_cast<size_t>(i)];
        if (j >= piece.fields) {
            // A column a names line below the piece's rows added.
            column.insert(column.end(), static_cast<size_t>(piece.rows), std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        const double* values = piece.values + static_cast<size_t>(j) * piece.capacity;
        column.insert(column.end(), values, values + piece.rows);
        *hasNumber |= piece.hasNumber[static_cast<size_t>(j)];
    }
}

QStringList* DelimitedFileReader::ReadColumn(int column)
{
    auto* values = new QStringList();
    m_ErrorText.clear();
    QFile file(m_FileName);
    if (!OpenFile(file))
        return values;
    BlockSource source(&file, kBlockPerThread, m_Encoding, m_LineEnds);
    if (!source.Open()) {
        m_ErrorText = QStringLiteral("Can't open file");
        return values;
    }
    const LineSplitter splitter(m_Delimiter, 0, false, m_TrailingDelimiter, m_BlankRuns);
    BlockSource::Block block;
    qint64 lineNumber = 0;
    while (source.Read(&block)) {
        const char* next = block.begin();
        while (next != block.end()) {
            const char* begin = next;
            const char* end = LineEnd(begin, block.end(), &next);
            if (++lineNumber <= m_StartRow)
                continue;
            while (end != begin && end[-1] == '\r')
                --end;
            if (splitter.Blank(begin, end))
                continue;
            end = splitter.FieldsEnd(begin, end);
            const char* p = splitter.SkipBlanks(begin, end);
            const char* fieldEnd = splitter.FindDelimiter(p, end);
            bool present = column >= 0;
            for (int k = 0; present && k < column; ++k) {
                p = splitter.NextField(fieldEnd, end);
                if (fieldEnd == end || splitter.DelimiterLength() == 0 || (p == end && splitter.Blanks())) {
                    present = false;
                    break;
                }
                fieldEnd = splitter.FindDelimiter(p, end);
            }
            values->append(present ? FieldText(p, fieldEnd) : QString());
        }
    }
    if (source.Failed())
        m_ErrorText = QStringLiteral("Can't read file");
    return values;
}
