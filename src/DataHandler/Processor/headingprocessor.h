#ifndef HEADINGPROCESSOR_H
#define HEADINGPROCESSOR_H

class DataSet;

// Compass heading of every row after the tag's tilt has been taken out.
class HeadingProcessor
{
public:
    // compIndexes: the compass X, Y and Z attributes. Each row's compass
    // vector is levelled by its pitch and roll (degrees) the way the
    // dead-reckoning engine levels it (DRDataProcessor::TiltCorrection, mode
    // 0), with the inclination angle taken off the pitch; the heading is
    // atan2(y', -x') in degrees plus the declination angle. A new array of
    // one value per row that the caller frees with delete[]; null for a
    // missing data set, an attribute outside the data set or a column that
    // is shorter than the rows.
    static double* GetHeadingsOrientationCorrected(DataSet* dataSet, int* compIndexes, int pitchIndex, int rollIndex,
                                                   int decAngle, int incAngle);
};

#endif // HEADINGPROCESSOR_H
