// Project (and ground-truth) file reader on arbitrary bytes against a small
// data set whose rows are timed 1, 2, ...: never a crash or a hang, a
// collection only on success, and every interval on rows of the data set.
#include "DataHandler/dataset.h"
#include "GroundTruith/groundtruithbehavior.h"
#include "GroundTruith/groundtruithbehaviorcollection.h"
#include "GroundTruith/groundtruithreader.h"
#include "fuzzfile.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DataSet* rows = [] {
        auto* set = new DataSet(1, new QStringList({QStringLiteral("v")}), new QList<AttributeType>({Other}));
        std::vector<std::vector<double>> columns(1, std::vector<double>(64));
        for (int i = 0; i < 64; ++i)
            columns[0][static_cast<size_t>(i)] = i;
        set->AdoptColumns(std::move(columns));
        set->SetRowNumberTimes();
        return set;
    }();
    const QString path = WriteScratchFile(data, size);
    GroundTruithReader reader(path);
    reader.SetDataSet(rows);
    const bool ok = reader.ReadFile();
    std::unique_ptr<GroundTruithBehaviorCollection> behaviors(reader.GetBehaviorCollection());
    if (ok != (behaviors != nullptr))
        __builtin_trap();
    if (behaviors) {
        for (const QString& name : behaviors->GetBehaviorNames()) {
            const QList<GroundTruithBehavior*>* list = behaviors->GetBehaviors(name);
            if (!list)
                __builtin_trap();
            for (const GroundTruithBehavior* b : *list) {
                if (b->GetStart() < 0 || b->GetEnd() < 0 || b->GetStart() > rows->GetItemCount()
                    || b->GetEnd() > rows->GetItemCount())
                    __builtin_trap();
            }
        }
    }
    return 0;
}
