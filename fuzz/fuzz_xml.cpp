// XML data file reader on arbitrary bytes: never a crash, never a hang, a data
// set only on success and an error text on failure, and never more values
// than the document has fields.
#include "DataHandler/dataset.h"
#include "FileHandler/filereader.h"
#include "fuzzfile.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = WriteScratchFile(data, size);
    FileReader reader(path);
    const bool ok = reader.ReadFile();
    std::unique_ptr<DataSet> set(reader.GetDataSet());
    if (ok != (set != nullptr))
        __builtin_trap();
    if (!ok && reader.GetErrorText().isEmpty())
        __builtin_trap();
    if (set) {
        const qint64 cells = qint64(set->GetItemCount()) * set->GetAttributeCount();
        // Each value needs a byte of the document (its text or its comma).
        if (cells > qint64(size) + set->GetItemCount())
            __builtin_trap();
        if (set->GetAttributeNames()->size() != set->GetAttributeCount()
            || set->GetAttributeTypes()->size() != set->GetAttributeCount())
            __builtin_trap();
        for (int a = 0; a < set->GetAttributeCount(); ++a) {
            if (set->GetItemCount() > 0 && set->GetColumnLength(a) != set->GetItemCount())
                __builtin_trap();
        }
    }
    return 0;
}
