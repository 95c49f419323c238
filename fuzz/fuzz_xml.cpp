// XML data file reader on arbitrary bytes: never a crash, never a hang, a data
// set only on success and an error text on failure, and a set whose names,
// types and columns agree. (Internal entities may expand a short document,
// within the stream reader's expansion limit, so the values are not bounded
// by the document's bytes.)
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
