#ifndef THRESHOLDEXTRACTORUI_H
#define THRESHOLDEXTRACTORUI_H

#include "DataMiningTools/thresholdextractor.h"

#include <QList>

class ThresholdParameterWidget;

// The extractor as the threshold wizard fills it, from its parameter rows.
// A subclass in the UI library, so that engine code, which sees only
// ThresholdExtractor, can neither compile nor link a call into a widget.
class ThresholdExtractorUi : public ThresholdExtractor
{
public:
    // The rows' tests, in their order (a null row is skipped).
    void SetParameters(const QList<ThresholdParameterWidget*>& parameters);
};

#endif // THRESHOLDEXTRACTORUI_H
