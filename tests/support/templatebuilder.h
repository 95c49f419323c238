#ifndef TEMPLATEBUILDER_H
#define TEMPLATEBUILDER_H

#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <vector>

// The templates and template collections the matcher, search and pattern
// database tests build, made in one place. The caller owns what it gets
// (a collection owns the templates it was given).
namespace TemplateBuilder {

// A template of `attribute` holding a copy of `values` (no values: a
// template without data, as a failed cut leaves it). With `statistics` its
// mean and standard deviation are computed, as a matcher expects; without,
// they stay 0 until the database computes them on insert.
inline SignalTemplateDataObject* Make(const QString& attribute, const std::vector<double>& values,
                                      bool statistics = true)
{
    auto* signal = new SignalTemplateDataObject();
    if (!values.empty()) {
        auto* copy = new double[values.size()];
        std::copy(values.begin(), values.end(), copy);
        signal->SetData(copy, static_cast<int>(values.size()));
    }
    signal->SetAttributeName(attribute);
    if (statistics) {
        signal->ComputeMean();
        signal->ComputeStandardDeviation();
    }
    return signal;
}

// A collection at `factor` that takes over `templates`.
inline SignalTemplateCollectionDataObject* Collection(double factor,
                                                      std::initializer_list<SignalTemplateDataObject*> templates)
{
    auto* collection = new SignalTemplateCollectionDataObject();
    collection->SetFrequencyFactor(factor);
    for (SignalTemplateDataObject* signal : templates)
        collection->AddSignal(signal);
    return collection;
}

} // namespace TemplateBuilder

#endif // TEMPLATEBUILDER_H
