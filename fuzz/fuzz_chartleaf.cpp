// Chart-annotation file reader on arbitrary bytes, for a data set of 1000
// rows: never a crash or a hang; a refused file leaves the tree as it was and
// says why; an accepted tree has every stack inside the data and inside its
// parent, within the depth and count caps, and written out it reads back
// with the same shape and rows.
#include "TemporalLens/chartleafdocument.h"
#include "fuzzfile.h"

namespace {

const int kRows = 1000;

bool SameRows(const ChartleafStack& a, const ChartleafStack& b)
{
    if (a.fromIndex != b.fromIndex || a.toIndex != b.toIndex || a.children.size() != b.children.size())
        return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!SameRows(a.children[i], b.children[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    ChartleafStack tree;
    tree.fromIndex = -7; // a sentinel a refusal must leave alone
    QString error;
    const bool ok = ChartleafDocument::Parse(bytes, kRows, tree, error);
    if (!ok) {
        if (error.isEmpty() || tree.fromIndex != -7 || !tree.children.empty())
            __builtin_trap();
        return 0;
    }
    QString problem;
    if (!ChartleafDocument::Check(tree, kRows, problem)
        || ChartleafDocument::CountStacks(tree) > ChartleafDocument::kMaxStacks)
        __builtin_trap();

    // What the reader accepts, the writer writes and the reader takes again.
    tree.fromIndex = 0;
    tree.toIndex = kRows;
    const QString path = WriteScratchFile(nullptr, 0);
    if (!ChartleafDocument::Write(path, tree, error))
        __builtin_trap();
    ChartleafStack again;
    if (!ChartleafDocument::Read(path, kRows, again, error) || !SameRows(tree, again))
        __builtin_trap();
    return 0;
}
