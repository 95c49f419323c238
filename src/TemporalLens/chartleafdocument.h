#ifndef CHARTLEAFDOCUMENT_H
#define CHARTLEAFDOCUMENT_H

#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

// One stack of a chart-annotation file: where it stood in its parent, its
// size, its rows (absolute rows of the data set) and the stacks below it, in
// the parent's order. The root stack is one too: its rows are 0 and the row
// count, its children the first-level stacks.
struct ChartleafStack
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    int fromIndex = 0;
    int toIndex = 0;
    std::vector<ChartleafStack> children;
};

// The chart-annotation file (".clf") as a plain tree, without a scene: the
// scene writes its tree through Write and builds stacks only from a tree that
// Read or Parse handed over whole, so a refused file changes nothing.
//
// Reading takes any well-formed layout of the format: elements in any order
// inside a stack, with or without whitespace, unknown elements skipped, the
// `RootStack` at whatever depth (the stacks of several are joined in file
// order). The root's own values are not examined. Every other stack needs a
// whole-number `FromIndex` and `ToIndex` with 0 <= from <= to <= rows, inside
// its parent stack's rows; a stack without `ChildStacks` is a stack without
// children. Nesting deeper than kMaxDepth stacks or more than kMaxStacks
// stacks in all are refused, so that a file cannot exhaust the program.
// Failures leave the given tree as it was and set the error text:
// "Failed to load file" (cannot open), "Error parsing file" (malformed XML,
// or no `RootStack` at all; with the cause for a file that is no text), or
// a text naming the stack's rows and what is wrong with them.
class ChartleafDocument
{
public:
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxStacks = 10000;

    static bool Read(const QString& fileName, int rowCount, ChartleafStack& root, QString& error);
    static bool Parse(QIODevice* device, int rowCount, ChartleafStack& root, QString& error);
    static bool Parse(const QByteArray& bytes, int rowCount, ChartleafStack& root, QString& error);

    // Writes the tree in the file's layout (declaration, `Chartleaf`,
    // `RootStack`, indented elements, numbers as the format says) through
    // SafeFileWriter: an existing file is replaced only by a whole document.
    // A tree that reading would refuse for the root's row count (its
    // `toIndex`) is not written. "Unable to open file for writing: " and the
    // reason when the file cannot be created; the system's reason alone
    // ("No space left on device") when a write, the flush or the commit fails.
    static bool Write(const QString& fileName, const ChartleafStack& root, QString& error);

    // The checks of reading, on a tree: ranges, depth and stack count.
    static bool Check(const ChartleafStack& root, int rowCount, QString& error);
    // Stacks below the root, at every depth.
    static int CountStacks(const ChartleafStack& root);
};

#endif // CHARTLEAFDOCUMENT_H
