#ifndef PIPEXTRACTOR_H
#define PIPEXTRACTOR_H

#include "pipsegment.h"

#include <QString>
#include <vector>

class DataSet;
class ProgressReporter;

// Splits the series of one attribute recursively at its perceptually
// important points: each step splits the piece whose farthest candidate lies
// farthest away, until the stopping rule says enough. The choice (largest
// distance, the later piece on a tie) is the same as a scan of the list in
// row order, without the scan: the pieces wait in a heap, or, under the
// minimum distance rule, where the order of splits cannot change the result,
// are split depth first.
//
// Distances are measured on the series drawn as wide as it is high: the
// values are shifted and scaled so that their span counts as many units as
// the rows (ShapeScale), so neither the row count nor the size of the values
// decides where the cuts go. Distances, the minimum distance included, are
// in the attribute's own units. The extraction holds one scaled copy of the
// column while it runs.
class PIPExtractor
{
public:
    enum ParameterOptions { NumberPartitions = 0, MinimumDistance = 1, PartitionAndDistance = 2 };

    PIPExtractor() = default;

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    void SetDistanceMeasure(int measure) { m_Measure = measure; }
    // The pieces of the last extraction, in row order.
    const std::vector<PIPSegment>& GetSegments() const { return m_Segments; }

    // A reporter, when given, is asked about every million rows searched;
    // on a cancel the extraction stops with no pieces.
    void Extract(int attribute, int partitions, double minimumDistance, ParameterOptions stopRule,
                 const ProgressReporter* progress = nullptr);

    // The factor that turns the attribute's units into rows on the square
    // drawing: (rows - 1) / (largest - smallest finite value), or 1 when the
    // values have no finite span or there are fewer than two rows.
    static double ShapeScale(const double* values, int rows);

    static bool parameterConditionMeet(ParameterOptions option, double distance, int count, int partitions,
                                       double minimumDistance);
    static QString GetDistanceMeasureName(int measure);
    static QString GetParameterOptionName(int option);

private:
    DataSet* m_DataSet = nullptr;
    int m_Measure = 2;
    std::vector<PIPSegment> m_Segments;
};

#endif // PIPEXTRACTOR_H
