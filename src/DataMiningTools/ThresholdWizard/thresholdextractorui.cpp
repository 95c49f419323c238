// The widget-facing call of ThresholdExtractor: tests taken from the
// parameter rows.
#include "DataMiningTools/ThresholdWizard/thresholdextractorui.h"

#include "DataMiningTools/ThresholdWizard/thresholdparameterwidget.h"

void ThresholdExtractorUi::SetParameters(const QList<ThresholdParameterWidget*>& parameters)
{
    std::vector<ThresholdTest> tests;
    for (const ThresholdParameterWidget* parameter : parameters) {
        if (parameter)
            tests.push_back(parameter->GetTest());
    }
    SetTests(tests);
}
