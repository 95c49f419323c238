#include "drlongstep.h"

#include "Common/Widgets/progressdialogreporter.h"
#include "Common/backgroundwork.h"
#include "DataHandler/datareading.h"

#include <QCoreApplication>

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

} // namespace DRLongStep
