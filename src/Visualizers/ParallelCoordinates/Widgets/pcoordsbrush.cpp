#include "Visualizers/ParallelCoordinates/Widgets/pcoordsbrush.h"

#include "Common/Widgets/progressdialogreporter.h"
#include "Visualizers/GLVis/Widgets/busydialog.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"

#include <QCoreApplication>
#include <QPointF>
#include <memory>

namespace {

// The dialog, also cancelled when the view asks for it.
class PCoordsBrushProgress : public ProgressDialogReporter
{
public:
    PCoordsBrushProgress(QWidget* parent, const bool* stop)
        : ProgressDialogReporter(parent, Options{QCoreApplication::translate("ParallelCoords", "Parallel Coordinates"),
                                                 QCoreApplication::translate("ParallelCoords", "Cancel")})
        , m_Stop(stop)
    {
    }
    bool Cancelled() const override { return (m_Stop && *m_Stop) || ProgressDialogReporter::Cancelled(); }

private:
    const bool* m_Stop;
};

} // namespace

namespace PCoordsBrush {

namespace {

int g_DialogRows = BusyDialog::kRows;

// The dialog over a large set, shown at once, as the lines may be built
// anew without reports.
std::unique_ptr<PCoordsBrushProgress> ShowProgress(QWidget* view, int rows, const bool* stop)
{
    std::unique_ptr<PCoordsBrushProgress> progress;
    if (rows >= g_DialogRows) {
        progress = std::make_unique<PCoordsBrushProgress>(view, stop);
        progress->Start(QCoreApplication::translate("ParallelCoords", "Drawing the rows..."), 0);
    }
    return progress;
}

} // namespace

int GetDialogRows()
{
    return g_DialogRows;
}

void SetDialogRows(int rows)
{
    g_DialogRows = rows;
}

bool Apply(QWidget* view, int rows, Axis* axis, QPointF* range, PCoordsLineCollection* lines, const bool* stop)
{
    // From before the dialog first lets the event loop run.
    const DataReading reading = lines->KeepAxisColumns();
    const std::unique_ptr<PCoordsBrushProgress> progress = ShowProgress(view, rows, stop);
    if (lines->UpdateSelection(progress.get()))
        return true;
    // The axis's other ranges, in their order, without the new one.
    const QList<QPointF*> ranges = axis->TakeRanges();
    for (QPointF* kept : ranges) {
        if (kept == range)
            delete kept;
        else
            axis->AddRange(kept);
    }
    return false;
}

bool Clear(QWidget* view, int rows, Axis* axis, PCoordsLineCollection* lines, const bool* stop)
{
    const QList<QPointF*> ranges = axis->TakeRanges();
    const DataReading reading = lines->KeepAxisColumns();
    const std::unique_ptr<PCoordsBrushProgress> progress = ShowProgress(view, rows, stop);
    if (lines->UpdateSelection(progress.get())) {
        qDeleteAll(ranges);
        return true;
    }
    for (QPointF* kept : ranges) {
        if (!axis->AddRange(kept))
            delete kept;
    }
    return false;
}

} // namespace PCoordsBrush
