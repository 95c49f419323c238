// The earlier way of building a bundled set, kept to check and time the
// present one against (SetReferenceMode): every row placed anew at every
// build and brush.
#include "pcoordslinecollection.h"

#include "DataHandler/dataset.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollectionwork.h"

#include <omp.h>

void PCoordsLineCollection::BuildPlacingRows(LineSet* set, const PlacedAxes& placed) const
{
    const int rows = m_DataSet->GetItemCount();
    const std::vector<std::pair<int, int>>& ranges = set->ranges;
    // With ranges brushed, which rows pass: one pass over the rows, then
    // each pair of axes counts the passing and the other rows apart.
    const bool selecting = !m_Selection.empty();
    std::vector<quint8> pass;
    if (selecting) {
        pass.assign(size_t(rows), 0);
        qint64 passed = 0;
        for (const auto& range : ranges) {
#pragma omp parallel for schedule(static) reduction(+ : passed)
            for (int row = range.first; row < range.second; ++row) {
                const bool in = RowSelected(row);
                pass[size_t(row)] = in ? 1 : 0;
                passed += in ? 1 : 0;
            }
        }
        set->fullRows = passed;
    }
    for (size_t k = 0; k + 1 < placed.axes.size(); ++k) {
        const PCoordsSlots left(placed.axes[k]);
        const PCoordsSlots right(placed.axes[k + 1]);
        const size_t cells = size_t(left.count) * size_t(right.count);
        std::vector<quint32> counts(cells, 0);
        std::vector<quint32> faint(selecting ? cells : 0, 0);
        const double* a = placed.placements[k].column;
        const double* b = placed.placements[k + 1].column;
        for (const auto& range : ranges) {
#pragma omp parallel
            {
                // Passing rows in the first half, the others in the second.
                std::vector<quint32> local(selecting ? 2 * cells : cells, 0);
#pragma omp for schedule(static)
                for (int row = range.first; row < range.second; ++row) {
                    const int s1 = left.Slot(a[row]);
                    const int s2 = right.Slot(b[row]);
                    if (s1 >= 0 && s2 >= 0) {
                        const size_t cell = size_t(s1) * size_t(right.count) + size_t(s2);
                        ++local[selecting && !pass[size_t(row)] ? cells + cell : cell];
                    }
                }
#pragma omp critical
                {
                    for (size_t c = 0; c < cells; ++c)
                        counts[c] += local[c];
                    if (selecting)
                        for (size_t c = 0; c < cells; ++c)
                            faint[c] += local[cells + c];
                }
            }
        }
        PCoordsAddPairBundles(set, placed.axes[k], placed.axes[k + 1], &counts, &faint);
    }
}
