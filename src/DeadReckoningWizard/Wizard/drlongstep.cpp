#include "drlongstep.h"

#include "Common/Widgets/progressdialogreporter.h"
#include "Common/backgroundwork.h"
#include "Common/hugepages.h"
#include "DataHandler/datareading.h"

#include <QCoreApplication>

#include <algorithm>

namespace DRLongStep {

bool Run(QWidget* over, int rows, DataSet* data, const std::vector<int>& columns, const QString& title,
         const QString& label, const Work& work)
{
    if (rows < kBesideRows) {
        BackgroundWork::Run(nullptr, work);
        return true;
    }
    // Kept from before the dialog first lets the event loop run until the
    // work has returned and the dialog has gone.
    const DataReading reading(data, title, columns);
    ProgressDialogReporter progress(over, {title, QCoreApplication::translate("DRLongStep", "Cancel")});
    progress.Start(label, 0);
    BackgroundWork::Run(&progress, work);
    const bool cancelled = progress.Cancelled();
    progress.Finish();
    return !cancelled;
}

DRColumnWriter::Beside Beside(QWidget* over, int rows, DataSet* data, const QString& title, const QString& label)
{
    return [over, rows, data, title, label](const std::function<void(ProgressReporter&)>& work) {
        return Run(over, rows, data, {}, title, label, work);
    };
}

bool Copy(const double* from, size_t count, std::vector<double>* to, ProgressReporter& relay)
{
    // About a millisecond a block, once its pages are in.
    constexpr size_t kBlock = size_t(1) << 18;
    std::vector<double>().swap(*to);
    to->reserve(count);
    AdviseHugePages(to->data(), to->capacity() * sizeof(double));
    for (size_t at = 0; at < count; at += kBlock) {
        if (relay.Cancelled()) {
            std::vector<double>().swap(*to);
            return false;
        }
        to->insert(to->end(), from + at, from + std::min(count, at + kBlock));
    }
    return true;
}

} // namespace DRLongStep
