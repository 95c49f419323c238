#ifndef DELIMITEDFILEREADER_H
#define DELIMITEDFILEREADER_H

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

class DataSet;
class ProgressReporter;
class QFile;
struct DelimitedLayout;

// Reads a delimited text file of numeric columns into a new DataSet, one row
// per non-blank line, telling a ProgressReporter how far it got.
//
// The file: no header (the first start-row lines are skipped whatever they
// hold); lines end with "\n" or "\r\n"; a line that is blank after trimming is
// skipped but still counted, unless it holds a tab delimiter: a line of empty
// cells keeps its row, as it does between semicolons, so that no later
// sample moves to another row; every other line is split at each delimiter,
// empty fields kept, except between blanks (the space delimiter), where a
// run of spaces and tabs is one separator and blanks at a line's start or
// end make no field (aligned columns: R's print(), printf widths, numpy's
// savetxt, fixed-width loggers), and except that where the file's data
// lines end with the delimiter (SetTrailingDelimiter) it ends the line; a
// field that starts with a quote runs to its closing
// quote before a delimiter or the line end, and its text is what the quotes
// hold (a doubled quote is one); fields before the start column are dropped;
// each field reads as written (TextNumber::ReadWritten: as QString::toDouble
// reads it, else with a decimal comma or with grouped thousands, "1.000,28",
// "1,000.28", "1 000,28"; a field with digits that is no
// number reads as 0, any other field that is no number, an empty one, a
// "nan" and an overflow as no value, NaN: a missing sample). A file keeps to one
// decimal mark and groups with the other one where a field shows it
// ("1.000,28", "1.000.000") or where the other one is its decimal mark
// ("-1,5" makes "1.000" a thousand), wherever in the file that is: then
// "1.234" is 1234 throughout (TextNumber::FileGroups, the rule the
// import's proposal shares). A file whose fields need both decimal marks is
// refused at the line where the second shows (MixedDecimalsText), and one
// where "1.234" and "1,234" stand with no sure decimal mark, which fits two
// readings, at the end (TwoReadingsText). The
// number of fields is the layout's (SetFieldCount: decided over the file's
// first lines as a whole), else the first accepted line's. A line with fewer
// fields keeps its row, its last columns missing samples (GetShortLines), or
// between aligned columns each field in the column under whose place it
// stands, the others empty fields (SetColumnPlaces); a
// line with more keeps its row where the fields past the last column hold no
// digit, or where a column of text takes them (an unquoted text holding the
// delimiter, "turned, then dived", when the fields after it then fit their
// columns) (GetLongLines); any other keeps its row with a warning naming its
// line (the first ten, then how many more), its columns after the first
// column of text missing samples (those past the last column left out
// where there is none).
// A number of fields past kMaxColumns is refused before
// any column is made (a file of one enormous line would otherwise become
// millions of one-row columns), and a later line stops being split once it
// has more fields than the columns.
//
// The reporter's Cancelled() is asked at every progress step; a cancelled
// read returns false with CancelledText() and hands over nothing.
//
// The file is parsed as bytes (UTF-8, or Windows-1252 where SetEncoding says
// so; a file with a UTF-16 or UTF-32 byte order mark is decoded first, and
// lines may end in a carriage return alone where SetLineEnds says so), a
// block of whole lines at a time, each block
// cut at line ends into pieces that the cores parse at once while the next
// block is read; the pieces are then appended to the columns in file order,
// so rows, warnings and their line numbers are those of a line-by-line read.
// The columns are sized from the first block's lines per byte (no pass over
// the file to count its lines) and make the set without row objects, so
// that a week of 40 Hz samples loads at disk speed and costs its 8 bytes per
// value.
class DelimitedFileReader
{
public:
    // Reads without showing progress (tools, tests, fuzzing), or with the
    // reporter given to SetProgressReporter. DelimitedFileReaderDialog (UI
    // library) reads under a progress dialog.
    explicit DelimitedFileReader(const QString& fileName);
    ~DelimitedFileReader();

    DelimitedFileReader(const DelimitedFileReader&) = delete;
    DelimitedFileReader& operator=(const DelimitedFileReader&) = delete;

    // How the bytes of a file without a byte order mark are text: UTF-8
    // (the default) or Windows-1252, as spreadsheets on Windows write it
    // (`Temp\xB0C`), or UTF-16/UTF-32 of either byte order, as some
    // programs write it without a mark (PickedFile::WideTextCodec tells
    // it). A byte order mark decides for itself.
    enum class Encoding { kUtf8, kWindows1252, kUtf16LE, kUtf16BE, kUtf32LE, kUtf32BE };
    // The codec name of a UTF-16/UTF-32 encoding ("UTF-16LE", ...), null
    // for the others; and the encoding of such a name (kUtf8 for another).
    static const char* WideCodecOf(Encoding encoding);
    static Encoding WideEncodingOf(const char* codec);
    // What ends a line: a line feed (the default; a carriage return before
    // it is dropped, as are all others, as a text-mode read drops them), or
    // also a carriage return alone, as old Macintosh programs write.
    enum class LineEnds { kLineFeed, kCarriageReturn };
    // What a byte order mark at the start of a file says: the codec of its
    // text ("UTF-16LE", ... ; null for UTF-8 or no mark) and how many bytes
    // the mark takes (0 without one). The reader and the import's proposal
    // both read a file's start by this.
    struct ByteOrderMark
    {
        const char* codec = nullptr;
        int length = 0;
    };
    static ByteOrderMark ByteOrderMarkOf(const char* head, qint64 size);
    void SetEncoding(Encoding encoding);
    void SetLineEnds(LineEnds ends);
    // Everything the import's proposal decided (DelimiterDetector::Propose):
    // delimiter, start row, whether commas are read, encoding, line ends. The
    // one way every import page sets a reader up.
    void SetLayout(const DelimitedLayout& layout);

    void SetDelimiter(const QString& delimiter);
    // The number of fields of a data line, as the import's proposal decided
    // it over the file's first lines; 0 (the default): the first line read.
    void SetFieldCount(int fields);
    // Whether a delimiter at the end of a line ends it (every data line of
    // the file ends so), making no field.
    void SetTrailingDelimiter(bool ends);
    // At the space, whether a run of spaces and tabs is one separator and
    // blanks at a line's ends make none (the default; aligned columns), or
    // each space separates and two in a row hold an empty field (as pandas
    // and R write a gap between single spaces).
    void SetBlankRuns(bool runs);
    // Where a field stands in its line: its first character and one past its
    // last, counted in characters (not bytes) from the line's start.
    struct Place
    {
        int begin = 0;
        int end = 0;
    };
    // Columns aligned with blanks (the space with SetBlankRuns): each
    // column's place in the lines, as the import's proposal found it. A line
    // with fewer fields than the columns has each field read in the column
    // under whose place it stands (PlaceFields), the columns between them
    // empty fields, missing samples: a blank at a column's place is never
    // the next column's value moved left. Empty (the default), or with a
    // start column: the fields fill the columns from the first.
    void SetColumnPlaces(std::vector<Place> places);
    // Whether a field with a comma may read as a number (decimal comma,
    // grouped thousands; the default); off for a file whose commas stand
    // between numbers (DelimiterDetector::DecimalCommasApply).
    void SetDecimalCommas(bool read);
    void SetStartRow(int row);
    void SetStartColumn(int column);
    int GetStartColumn() const { return m_StartColumn; }
    // Threads that parse at once; 0 (the default) uses every core OpenMP
    // offers. The result is the same for any count.
    void SetThreadCount(int threads);
    // Text read per block; 0 (the default) picks a few megabytes per thread.
    // Tests set a few bytes, so that block and piece borders fall inside
    // any small file.
    void SetBlockBytes(int bytes);
    // Whether a field of plain digits (a sign, a decimal point, an exponent)
    // is read straight from the text in one pass (the default), or like every
    // other field the whole way (TextNumber::ReadWritten). Both read every
    // field alike; tests compare them.
    void SetPlainNumbers(bool plain);
    // Borrowed; null shows nothing. Replaces the dialog of a
    // DelimitedFileReaderDialog.
    void SetProgressReporter(ProgressReporter* progress);

    // True when the whole file was read. A failed read hands over no data set.
    bool Read();
    // The set of the last successful Read, or null. The caller takes it over.
    DataSet* GetDataSet();
    std::unique_ptr<DataSet> TakeDataSet();
    QString GetErrorText() const { return m_ErrorText; }
    QStringList GetWarnings() const { return m_Warnings; }
    // True when the last Read stopped because the reporter was cancelled.
    bool WasCancelled() const { return m_Cancelled; }
    // After a successful Read, for each column whether at least one of its
    // kept fields read as a number (a column of words holds no value, one of dates zeros).
    const std::vector<bool>& GetColumnsWithNumbers() const { return m_ColumnHasNumber; }
    // After a successful Read, for each column the kept fields that hold a
    // digit but read as no number (they read as 0; "01.03.2026", "12:00:00"),
    // and the file line of the first (0 when there is none).
    struct DigitFields
    {
        qint64 count = 0;
        qint64 firstLine = 0;
    };
    const std::vector<DigitFields>& GetDigitFieldsWithoutNumber() const { return m_DigitFields; }
    // After a successful Read, for each column the kept fields that are
    // empty or blank (missing samples, no value), and the file line of the
    // first.
    const std::vector<DigitFields>& GetEmptyFields() const { return m_EmptyFields; }
    // After a successful Read, for each column the kept fields that are
    // missing samples, held as no value (NaN): a field without a digit
    // that reads as no number ("NA", "N/A", "#N/A", "-", "null", "ERR", any
    // other word), a "nan", and a number too large for a double ("1e400").
    const std::vector<DigitFields>& GetMissingFields() const { return m_MissingFields; }
    // After a successful Read, the rows of lines with fewer fields than the
    // columns (their last columns hold no value), and of lines with more
    // whose fields past the last column hold no digit (those fields left
    // out): how many, and the file line of the first.
    const DigitFields& GetShortLines() const { return m_ShortLines; }
    const DigitFields& GetLongLines() const { return m_LongLines; }
    // Of the lines with more fields, those whose column of text took the
    // extra fields (an unquoted text holding the delimiter,
    // LineSplitter::JoinText); GetLongLines counts them too.
    const DigitFields& GetJoinedLines() const { return m_JoinedLines; }
    // The others: no digit past the last column (a delimiter ending some
    // lines, a word), those fields left out.
    const DigitFields& GetPaddedLines() const { return m_PaddedLines; }
    // After a successful Read, the lines that are no data lines of the
    // file, left out (only where the layout named the columns of text,
    // SetLayout): a line with a word in a column of numbers or of dates and
    // times that has another number of fields or reads no number (a footer,
    // a comment or a total after the data, a second names line). How many,
    // the first, and the numbers of the first ten.
    const DigitFields& GetLeftOutLines() const { return m_LeftOut; }
    const std::vector<qint64>& GetLeftOutLineNumbers() const { return m_LeftOutLines; }
    // After a successful Read, the lines of fewer fields than the columns
    // that held a number in a column the layout found to hold none (dates,
    // times, text: a lone "999" among dated lines): kept as rows, those
    // numbers left out. How many, and the first.
    const DigitFields& GetStrayNumberLines() const { return m_StrayNumbers; }
    // After a successful Read, the lines cut short and glued to the next
    // record (GluedRecordStart): each kept as a row with the fields before
    // the cut, the next record read as its own row. How many, the first.
    const DigitFields& GetGluedLines() const { return m_GluedLines; }
    // After a successful Read, the lines that hold more fields than the
    // columns with digits past the last column that no column of text
    // places: each kept as a row, its fields past the last column left
    // out. How many lines, and the first.
    const DigitFields& GetMismatchLines() const { return m_MismatchLines; }
    // A line the layout did not foresee, as a read met it: a longer line
    // with digits past the last column, a line left out as no data line (a
    // names line other than the first, a comment, a total), or a kept line
    // with a word in a column of numbers or of dates and times. The reader
    // decides nothing from them; they go back to the decision, which is
    // taken again over its sample and these lines (DelimitedImport::Read).
    // The first kMaxUnforeseenLines of each kind, in file order.
    enum class Unforeseen { kLonger, kLeftOut, kOtherKind };
    struct UnforeseenLine
    {
        qint64 line = 0;
        Unforeseen kind = Unforeseen::kLonger;
        QString text;
    };
    static constexpr int kMaxUnforeseenLines = 16;
    const std::vector<UnforeseenLine>& GetUnforeseenLines() const { return m_Unforeseen; }
    QString GetFileName() const { return m_FileName; }
    // After a successful Read, the lines that name the columns again in
    // another order (DelimitedLayout::reorders), below which each field was
    // read under its own name; and the line of another table's names
    // (DelimitedLayout::tableEnd) where the data ended, 0 where none.
    const std::vector<qint64>& GetReorderLines() const { return m_ReorderLines; }
    // For each of those lines, the block of lines it heads: 0 for the first
    // names line's order again, k for the layout's reorders[k - 1] (the
    // layout the read ended with, GetLayout).
    const std::vector<int>& GetReorderBlocks() const { return m_ReorderBlocks; }
    qint64 GetTableEndLine() const { return m_TableEnd; }
    // After a successful Read, the separator lines (a rule of dashes
    // between sessions), left out as no rows (GetLeftOutLines counts them
    // too): how many, and the first.
    const DigitFields& GetSeparatorLines() const { return m_SeparatorLines; }
    // After a successful Read, the lines of fewer fields written with
    // another delimiter (a ";" line in a comma file), read at it where that
    // gives the columns' fields: kept as rows. How many, and the first.
    const DigitFields& GetOtherDelimiterLines() const { return m_OtherDelimiterLines; }
    // The layout the read ended with (SetLayout's, with the names lines it
    // met that the proposal's sample did not hold taken in, and the columns
    // they added: DelimiterDetector::TakeNamesLine); null without one.
    const DelimitedLayout* GetLayout() const { return m_Layout.get(); }
    // After a successful Read, whether the file grew while it was read and
    // its last line, which had no line end when the read began, was left
    // out as still being written.
    bool LeftOutUnfinishedLine() const { return m_UnfinishedLine; }

    // For every non-blank line after the start row, its field at the given
    // index, unconverted (empty for a line without that field). A new list,
    // owned by the caller; empty when the file cannot be read.
    QStringList* ReadColumn(int column);

    // The most fields a data line may hold.
    static constexpr int kMaxColumns = 10000;
    // The most lines a text in quotes may span (a line break in a quoted
    // field): a quote left open longer opens no such text, so a stray quote
    // never swallows the file.
    static constexpr int kMaxRecordLines = 64;
    // The error texts of a first line past kMaxColumns, of a cancelled read
    // and of a file whose values do not fit in memory.
    static QString TooManyColumnsText();
    // The opening of a refusal of a file whose data lines hold another
    // table's lines (DelimiterDetector: a table printed in blocks).
    static QString MismatchesText();
    static QString CancelledText();
    static QString OutOfMemoryText();
    // The error text of a file whose numbers use a decimal point on one
    // line and a decimal comma on another ("2.5" and "2,5"): no reading
    // fits both.
    static QString MixedDecimalsText(qint64 pointLine, qint64 commaLine);
    // The error text of a file whose numbers fit two readings: a field such
    // as "1.234" and one such as "1,234" (the texts and lines given), each a
    // decimal or a thousand, and no field with a sure decimal mark.
    static QString TwoReadingsText(const QString& pointField, qint64 pointLine, const QString& commaField,
                                   qint64 commaLine);

    // The fields of one line as a read cuts it (SetDelimiter, SetTrailingDelimiter,
    // SetBlankRuns), each as written, its quotes kept: the one count of fields
    // that the reader and the import's proposal share.
    static QStringList FieldTexts(const QString& line, const QString& delimiter, bool trailing, bool blankRuns);
    // Whether a line is a comment, no row wherever it stands below the
    // names ("# 3 rows written" under numpy's savetxt, "# resync"): it
    // starts with "#" (blanks before it aside) followed by a blank, the
    // line's end or a text that is no spreadsheet error cell ("#N/A",
    // "#DIV/0!" stand for missing samples in a data line, as does a lone
    // "#" before the delimiter). The reader and the import's proposal
    // share it.
    static bool CommentLine(const char* begin, const char* end, char delimiter);
    static bool CommentLine(const QString& line, const QString& delimiter);
    // Whether a line is a rule of dashes or the like ("----------",
    // "==========") as a logger or a report prints between sessions, no row
    // wherever it stands below the names: it holds no letter, no digit and
    // nothing but blanks besides its marks (-, =, _, *, ~, +), a run of at
    // least three of them. (A marker of a missing sample between delimiters,
    // "----,12", is a field of a row.) The reader and the import's proposal
    // share it.
    static bool SeparatorLine(const char* begin, const char* end);
    static bool SeparatorLine(const QString& line);
    // Where a field holds the cut end of one record glued to the start of
    // the next, as a logger that lost power mid-line writes it
    // ("-0.12024-05-01 10:02:23.575" after "2024-05-01 10:02:23.550,0.01"):
    // the field reads as no number (with a decimal comma where
    // `decimalCommas`: the file's commas are read); the next record's first
    // field is written as the line's first field (`first`), digit for digit, and is
    // of its kind (a number, or digits that read as no number: a date, a
    // time); what stands before it is the start of a number. The next
    // record's start within [begin, end), or null.
    static const char* GluedRecordStart(const char* firstBegin, const char* firstEnd, const char* begin,
                                        const char* end, bool decimalCommas = false);
    // The places of the same fields (FieldTexts), one per field.
    static std::vector<Place> FieldPlaces(const QString& line, const QString& delimiter, bool trailing, bool blankRuns);
    // The column of each of a line's `count` fields under the columns'
    // places (sorted, apart) into `at`: the column whose place holds most
    // of the field, else the nearest. False where two fields fall in one
    // column or out of their order (the line then fills the columns from
    // the first). The one rule of the reader and the import's proposal.
    static bool PlaceFields(const Place* fields, int count, const std::vector<Place>& columns, int* at);
    // A line of columns aligned with blanks read at the columns' places:
    // each of its fields (cut at blanks) stands in the column whose place
    // holds most of it, else in the nearest; fields in one column are one
    // text (a text with a blank, "walk fast"); a field over two columns or
    // more that is numbers with decimals touching at a sign, as fixed widths
    // print a value that fills its width ("12.500-100.000"), is cut into
    // them. Into `texts` the text of each column, [first, second), null for
    // none; false where the fields fall out of the columns' order. The one
    // rule of the reader and the import's proposal.
    using Span = std::pair<const char*, const char*>;
    static bool ColumnTexts(const char* begin, const char* end, const std::vector<Place>& columns,
                            std::vector<Span>* texts);
    // The same for a line of text: each column's text (empty for none), or
    // an empty list where the fields fall out of the columns' order.
    static QStringList ColumnTexts(const QString& line, const std::vector<Place>& columns);
    // The places of a line's fields between blanks, numbers touching at a
    // sign each on its own (as ColumnTexts cuts them).
    static std::vector<Place> AlignedPlaces(const QString& line);

    static QString GetDelimiterName(int id);
    static QString GetDelimiter(int id);

private:
    // Opens the file for a read, never waiting on a pipe or device; on a
    // refusal the error text names the cause.
    bool OpenFile(QFile& file);

    class BlockSource;
    struct RecordSpan;
    struct BlockColumns;
    struct FieldSpan;
    class LineSplitter;
    // ColumnTexts with the read's own splitter of blanks and room for a
    // line's fields, kept from line to line.
    static bool ColumnTexts(const LineSplitter& splitter, const char* begin, const char* end,
                            const std::vector<Place>& columns, std::vector<Span>* texts,
                            std::vector<FieldSpan>* scratch);
    struct Piece;
    struct PieceSet;
    struct TextCursor;
    // The first line of a field with each TextNumber evidence bit, or 0.
    struct Evidence
    {
        qint64 pointDecimal = 0;
        qint64 commaDecimal = 0;
        qint64 pointGroups = 0;
        qint64 commaGroups = 0;
        qint64 lonePoint = 0;
        qint64 loneComma = 0;
        // The first "1.234" and "1,234" read as decimals, as written.
        std::string lonePointText;
        std::string loneCommaText;
        // Lines of the bits, for those not noted yet, offset by base.
        void Note(unsigned bits, qint64 line);
        void Take(const Evidence& piece, qint64 base);
        // The evidence bits noted so far.
        unsigned Bits() const;
        // The grouping marks the file is known to use (TextNumber::FileGroups).
        unsigned Groups() const;
    };

    // The steps of a read: the first line with fields (false after Fail or
    // Cancel), then block by block its rows into the columns.
    bool ReadOpenFile(QFile* file);
    bool FindFirstRow(TextCursor& text, const LineSplitter& splitter, int* fields);
    // firstLines: the lines of the block in hand.
    bool ReadRows(TextCursor& text, LineSplitter& splitter, int threads, size_t blockBytes, qint64 fileSize,
                  qint64 firstLines, std::vector<std::vector<double>>& columns, std::vector<unsigned char>& hasNumber);
    // The text [from, to) of a block cut into at most pieces.size() pieces at
    // record ends; their count.
    // The block's text starts at base; its records that span lines are
    // spans.
    static int CutPieces(const char* from, const char* to, size_t minPiece, const char* base,
                         const std::vector<RecordSpan>& spans, std::vector<Piece>& pieces);
    // One round of the read, its tasks taken by the threads as they come
    // free: the next block read into the spare one (when readNext), the
    // block parsed in the round before (when given) appended to the columns
    // a column per task, and the pieces of this block (when given) parsed.
    // Whether a next block was read.
    static bool RunRound(TextCursor& text, bool readNext, const LineSplitter& splitter, int threads, unsigned groups,
                         bool pointsKnown, PieceSet* parsing, const PieceSet* parsed,
                         std::vector<std::vector<double>>& columns, std::vector<unsigned char>& hasNumber,
                         bool* readOutOfMemory);
    // The columns being filled: their values, whether each read a number,
    // and the rows appended so far.
    struct Columns
    {
        std::vector<std::vector<double>>& values;
        std::vector<unsigned char>& hasNumber;
        qint64 rows = 0;
    };
    // The pieces' warnings and line counts in file order (false after Fail);
    // a piece that starts in another block than it was parsed from, or that
    // ends at a names line the layout did not know (which the decision
    // then takes), is parsed again first.
    bool TakeWarnings(PieceSet& set, LineSplitter& splitter, int threads, Columns& columns, qint64* lineNumber,
                      qint64* blockRows);
    // Pieces [from, count) of a set parsed again, the first from the block
    // in force, the rest from the block it ends in.
    void Reparse(PieceSet& set, int from, const LineSplitter& splitter, int threads);
    // The names line a piece ended at taken into the layout; the splitter
    // and the columns follow it.
    void TakePending(const Piece& piece, LineSplitter& splitter, Columns& columns);
    // The blocks of the layout's lines for a table of `fields` columns, and
    // the names lines known by their text, set on the splitter.
    void SetBlocks(LineSplitter& splitter, int fields) const;
    // After the last row: false (after Fail) for a file whose "1.234" or
    // "1,234" read as a decimal the other lines do not allow; sets
    // m_RereadGroups where a field showed later that they group thousands.
    bool SettleDecimals();
    // Column j's part of every piece of a parsed block, appended in order.
    static void AppendColumn(const PieceSet& parsed, int j, std::vector<double>& column, unsigned char* hasNumber);
    // Ends a failed read: its error text, nothing handed over.
    bool Fail(const QString& text);
    // False once the reader was asked to stop.
    bool StartProgress(const QString& label, qint64 maximum);
    bool UpdateProgress(qint64 value);
    void EndProgress();
    // Ends a cancelled read: its error text, nothing handed over.
    bool Cancel();

    // Its progress dialog is the reader's own reporter.
    friend class DelimitedFileReaderDialog;

    QString m_ErrorText;
    QStringList m_Warnings;
    QString m_FileName;
    QString m_Delimiter;
    bool m_DecimalCommas = true;
    Encoding m_Encoding = Encoding::kUtf8;
    LineEnds m_LineEnds = LineEnds::kLineFeed;
    int m_StartRow = 0;
    int m_StartColumn = 0;
    int m_FieldCount = 0;
    bool m_TrailingDelimiter = false;
    bool m_BlankRuns = true;
    bool m_PlainNumbers = true;
    std::vector<Place> m_ColumnPlaces; // aligned columns' places; empty: none decided
    int m_ThreadCount = 0;
    int m_BlockBytes = 0;
    int m_ProgressShift = 0; // progress in bytes >> this, so that it fits an int
    bool m_Cancelled = false;
    Evidence m_Evidence;
    // The grouping marks a read starts from: those a first pass found only
    // after it had read "1.234" as a decimal, for the second.
    unsigned m_PresetGroups = 0;
    unsigned m_RereadGroups = 0;
    std::vector<bool> m_ColumnHasNumber;
    std::vector<DigitFields> m_DigitFields;
    std::vector<DigitFields> m_EmptyFields;
    std::vector<DigitFields> m_MissingFields;
    DigitFields m_ShortLines;
    bool m_UnfinishedLine = false;
    int m_FooterLines = 0; // DelimitedLayout::footerLines
    DigitFields m_LongLines;
    DigitFields m_JoinedLines;
    DigitFields m_PaddedLines;
    DigitFields m_LeftOut;
    std::vector<qint64> m_LeftOutLines;
    DigitFields m_StrayNumbers;
    DigitFields m_GluedLines;
    qint64 m_Mismatches = 0; // long lines whose fields no column places
    DigitFields m_MismatchLines;
    std::vector<UnforeseenLine> m_Unforeseen;
    // The layout a read follows (SetLayout; null: none), and the block of
    // lines in force as the pieces are taken: the names line above them.
    std::unique_ptr<DelimitedLayout> m_Layout;
    std::unique_ptr<DelimitedLayout> m_SetLayout;
    int m_Block = 0;
    std::vector<qint64> m_ReorderLines;
    std::vector<int> m_ReorderBlocks;
    qint64 m_TableEnd = 0;
    DigitFields m_SeparatorLines;
    DigitFields m_OtherDelimiterLines;
    std::unique_ptr<DataSet> m_DataSet;
    std::unique_ptr<ProgressReporter> m_OwnProgress;
    ProgressReporter* m_Progress = nullptr;
};

#endif // DELIMITEDFILEREADER_H
