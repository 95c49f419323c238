#ifndef HEADINGOFFSET_H
#define HEADINGOFFSET_H

#include <QString>
#include <vector>

class DataSet;
class HeadYawCollection;

// "Adjust Offset" of the head yaw offset dialog as one transaction over the
// head yaw calibration and the data set: the typed hard-iron offset is
// stored in the calibration, "Head_Yaw_Angle" is recomputed with
// DRDataProcessor::Heading over the collection's pitch and roll and
// overwritten in place (the column keeps its index), and the compass
// samples shifted by the typed offset are handed back for the scatter view.
//
// The heading takes the stored offset only when all three values are
// non-zero; otherwise it derives one (and the extremes it came from) and
// stores that: Result::used says which offset the heading used.
//
// Either all of it happens or nothing does: a refusal (no calibration, no
// pitch and roll, no "Head_Yaw_Angle" column, compass columns that are not
// the data set's, a heading the processor refuses, a column the writer
// refuses) leaves the calibration and the data set exactly as they were and
// sets *error to the "Error - ..." text to show. Costs one heading pass over
// the rows and three columns of rows doubles for the samples.
namespace HeadingOffset {

struct Result
{
    double used[3] = {0.0, 0.0, 0.0}; // the offset the heading was computed with, now stored
    std::vector<double> x;            // compass samples minus the typed offset, one per row
    std::vector<double> y;
    std::vector<double> z;
};

bool Adjust(HeadYawCollection* collection, DataSet* data, double x, double y, double z, Result* result, QString* error);

} // namespace HeadingOffset

#endif // HEADINGOFFSET_H
