#pragma once

// Internal to the delimiter decision (delimiterdetector*.cpp); nothing else
// includes it. It holds what the decision's parts share: the readings of the
// sample under one delimiter (Reading, SplitLines, the kinds of fields), the
// sample itself and the rules that judge, name and decide over them, so each
// rule is written once. No part of it is an interface: DelimiterDetector
// (delimiterdetector.h) is, and this may change with it at any time.

#include "delimitedfilereader.h"
#include "delimiterdetector.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>
#include <vector>

namespace DetectorParts {

const int kTab = 0;
const int kComma = 1;
const int kSpace = 3;

// What a field is, to tell data lines from titles and headers: a number as
// the reader reads it, digits that read as no number (a date, a clock time,
// a number with a unit or a mark the reader does not know: data all the
// same), or text (letters, and no number in front).
enum class Kind { kEmpty, kNumber, kDigits, kText };

// The sample as one cut splits it: its lines' fields, which lines hold
// something, and which of those hold nothing but missing samples. Lines
// [0, head) are the file's first lines (titles, names and the first data);
// the rest were taken through the file and at its end.
struct SplitLines
{
    QVector<QStringList> fields;
    QVector<int> nonBlank;
    QVector<bool> markers;
    int head = 0;
    // Per line, whether it is the line after the one before it in the file
    // (Sample::follows); empty where all are.
    QVector<bool> follows;
    bool Follows(int i) const { return i > 0 && (follows.isEmpty() || (i < follows.size() && follows.at(i))); }
};

// The lines as one delimiter reads them.
struct Reading
{
    int id = 0;
    bool runs = true;      // at the space: a run of blanks is one separator
    bool commas = false;   // commas read in numbers
    bool trailing = false; // a delimiter ends every data line and makes no field
    int startRow = 0;
    int headerLine = -1;
    int fields = 0; // the data lines' field count
    int dataLines = 0;
    int full = 0;           // data lines of the field count
    int mismatches = 0;     // data lines that do not fit the columns
    int told = 0;           // data lines of fewer fields, or of more with no digit past the columns
    int leftOut = 0;        // lines below the start that are no data lines (a footer, a second names line)
    bool conflict = false;  // the numbers need both decimal marks
    int named = 0;          // columns the header names cleanly
    bool rowNames = false;  // the header is one short: the first column holds row names
    int unnamed = 0;        // leading columns the header does not name (row names, a date split from its time)
    bool endsEmpty = false; // every data line kept ends with the delimiter
    int numericColumns = 0;
    int numbers = 0;
    // Every data line fits the columns (of the data's field count, or
    // fewer fields of their columns' kinds, or more with no digit past
    // them), each column in one convention (numbers, or no number at all:
    // dates, times, text), and no field left whole that is only numbers
    // between another delimiter ("19 -16").
    bool fits = false;
    QVector<QStringList> data;                      // the data lines, at most `fields` fields each
    QVector<bool> numeric;                          // per column: every field that is not empty a number
    QVector<Kind> kinds;                            // per column: what its data fields are (kEmpty where all are empty)
    QVector<bool> emptyColumn;                      // per column: empty on every data line
    QStringList names;                              // the names line's names, from column `unnamed` on
    std::vector<DelimitedFileReader::Place> places; // aligned columns' places (ColumnPlaces)
    bool namesUnfit = false;                        // a line of names above the data that does not fit its columns
    // The names line set the field count: data lines of fewer fields (a
    // logger writing only the fields it has) are rows under its columns.
    bool namesSet = false;
    int namesAt = -1; // that names line
    // Marks of a table printed in blocks of columns in the data lines:
    // a line of other names inside them, row names that start again.
    QString blocksMark;
    // The first data lines start with row names counting up from 0 or 1
    // under a names line one short (R's print()): later names lines are
    // the blocks of one table, not another table.
    bool countedRowNames = false;
    // The sample's names lines below the data (LaterBlocks), in its order:
    // those that continue the table (their blocks' lines left out of this
    // reading's columns), and the one of another table (-1: none), from
    // which on no line is the table's; whether the sample ends in a block
    // of another order than the table's.
    QVector<int> laterNames;
    int tableEnd = -1;
    bool endsInOtherBlock = false;
};

// The first lines of a file (up to kSampleLines, at most kSampleBytes; a
// line cut off by that limit is left out unless it is the only one), how
// its text is written, and what its first bytes show before any delimiter
// is tried. Empty lines when the file cannot be read.
struct Sample
{
    QStringList lines;
    int head = 0; // lines [0, head) are the file's first; the rest were taken through it and at its end
    // Per line, whether it is the line after the one before it in the file
    // (false where the sample goes on at another place).
    QVector<bool> follows;
    // How its bytes become text past the start: the codec (empty for
    // UTF-8) and the bytes of a byte order mark.
    QByteArray codec;
    int markLength = 0;
    // The line of the file each of the first lines starts on, where a text
    // in quotes holds line breaks (Records), and whether one did.
    QVector<int> firstLines;
    bool quotedLineBreaks = false;
    DelimitedFileReader::Encoding encoding = DelimitedFileReader::Encoding::kUtf8;
    DelimitedFileReader::LineEnds lineEnds = DelimitedFileReader::LineEnds::kLineFeed;
    QString encodingName = QStringLiteral("UTF-8");
    DelimitedLayout::Fault fault = DelimitedLayout::Fault::kNone;
    QString faultDetail;
};

// Judging a reading of the sample (delimiterdetectorreadings.cpp).
QString Content(const QString& field);
bool IsNumber(const QString& field, bool decimalCommas, unsigned* evidence = nullptr);
bool CommasBetweenNumbers(const QString& field);
Kind KindOf(const QString& field, bool commas);
bool IsQuoted(const QString& field);
QString PluralName(int id);
bool IsBlank(const QString& line);
bool MarkerLine(const QString& line);
bool HoldsDigit(const QStringList& fields, int from);
QVector<Kind> ColumnKinds(const SplitLines& split, const QVector<int>& lines, int fields, bool commas);
bool OverData(const QVector<Kind>& kinds, int j);
bool WordOverData(const QStringList& fields, const QVector<Kind>& kinds, bool commas);
bool Misfit(const QStringList& fields, const QVector<Kind>& kinds, int count, bool commas);
bool OnlyWords(const QStringList& fields, bool commas);
Reading Evaluate(const QStringList& lines, int head, int id, int forcedStart, const QVector<bool>& follows = {});
bool Cuttable(int id);
QVector<Reading> EvaluateAll(const QStringList& lines, int head, const QVector<bool>& follows = {});
QStringList FollowingOf(const QStringList& lines, int i, const QVector<bool>& follows = {});
bool WordsLine(const QStringList& fields, bool commas);
std::vector<DelimitedFileReader::Place> DataPlaces(const QStringList& lines, const QVector<int>& data,
                                                   const QString& names, bool commas);
QStringList NamesAtPlaces(const QString& line, std::vector<DelimitedFileReader::Place>* places);
QString CutCauseAmong(const QVector<Reading>& readings, int id);
int BestReading(const QVector<Reading>& readings);

// Naming the columns (delimiterdetectornames.cpp).
QStringList NamesOf(const QStringList& fields);
QStringList Joined(const QStringList& fields, const QVector<Kind>& kinds, int count, bool commas, int id);
int NamesSettingCount(const SplitLines& split, int fields, bool commas, int id, bool runs, int* count);
int FindStart(const SplitLines& split, Reading* r, const QVector<Kind>& kinds, int forcedStart);
void NameColumns(const SplitLines& split, int namesLine, Reading* r);
QStringList LayoutNames(const Reading& r);

// Taking the sample from the file (delimiterdetectorsample.cpp).
qint64 LineStart(const QString& path, qint64 line, const Sample& sample);
Sample ReadSample(const QString& path, int delimiter, qint64 limit = -1, qint64 from = 0);

} // namespace DetectorParts
