#ifndef SCANNEDAMPLITUDELINE_H
#define SCANNEDAMPLITUDELINE_H

#include "amplitudeline.h"

// A line drawn once into a cached picture (a segment in an overlay or a
// table sparkline). The extremes under each pixel column come from a plain
// scan of the line's own rows: a summary of the whole column, which the
// data set builds for the plain lines of long ranges, would cost more to
// build than the single drawing saves.
class ScannedAmplitudeLine : public AmplitudeLine
{
public:
    explicit ScannedAmplitudeLine(int attributeID)
        : AmplitudeLine(attributeID)
    {
        m_KeepsColumnSummary = false;
    }
};

#endif // SCANNEDAMPLITUDELINE_H
