/*
 * Recomputes the head yaw column for a typed compass offset and undoes the calibration change when
 * a later step refuses. The checks come first, then the calibration is changed, then the heading
 * is computed into its own buffer, and the data set is written last. That order means a single
 * copy of the calibration is enough to roll back.
 */
#include "DeadReckoningWizard/headingoffset.h"

#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drrunrecord.h"

#include <QCoreApplication>
#include <memory>

namespace {

// Looks the text up in the dialog's translation context, as a free function has no tr() of its
// own. Moving a string to another context would lose its translation.
QString OffsetText(const char* text)
{
    return QCoreApplication::translate("HeadingOffsetDialog", text);
}

} // namespace

bool HeadingOffset::Adjust(HeadYawCollection* collection, DataSet* data, double x, double y, double z, Result* result,
                           QString* error)
{
    const auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QString column = DRAttributeName(DR_HEAD_YAW_ANGLE);
    if (!data || !collection || !collection->GetCalibration())
        return refuse(OffsetText("Error - No head yaw calibration to adjust."));
    if (!collection->GetPitch() || !collection->GetRoll())
        return refuse(OffsetText("Error - The head yaw calibration holds no pitch and roll."));
    if (DRRunRecord::ColumnIndex(data, DR_HEAD_YAW_ANGLE) < 0)
        return refuse(
            OffsetText("Error - The data set has no column \"%1\".").arg(DRRunRecord::ColumnName(data, column)));
    int compass[3] = {-1, -1, -1};
    collection->GetCompassAttributes(compass[0], compass[1], compass[2]);
    for (int a : compass) {
        if (!ColumnReference(data, a).IsValid(data))
            return refuse(OffsetText("Error - The compass columns of the head yaw calibration "
                                     "are not columns of the data set."));
    }

    // The heading may derive and store an offset and extremes of its own:
    // a refusal puts the whole calibration back, not only the offset.
    HeadYawCalibration* calibration = collection->GetCalibration();
    // A copy by value, taken before SetOffset; both failure paths below assign it back.
    const HeadYawCalibration before = *calibration;
    calibration->SetOffset(x, y, z);
    const int n = data->GetItemCount();
    DRDataProcessor processor;
    // The returned array is owned here and freed on every path out. Null means the processor
    // refused, with the reason in GetErrorText.
    std::unique_ptr<double[]> heading(
        processor.Heading(collection->GetPitch(), collection->GetRoll(), data, collection, collection->IsSoftIron()));
    if (!heading) {
        *calibration = before;
        return refuse(OffsetText("Error - %1").arg(processor.GetErrorText()));
    }
    QString written;
    // The last step that can fail: past this point only the caller's result is filled.
    if (!DRColumnWriter::Overwrite(data, column, heading.get(), n, &written)) {
        *calibration = before;
        return refuse(written);
    }

    if (result) {
        // Read back after Heading, which may have replaced the typed offset. Typing 0, 12, 5 makes
        // it derive its own, so used can differ from the typed values, while the samples below
        // still shift by 0, 12 and 5.
        calibration->GetOffset(result->used[0], result->used[1], result->used[2]);
        const double typed[3] = {x, y, z};
        std::vector<double>* out[3] = {&result->x, &result->y, &result->z};
        for (int k = 0; k < 3; ++k) {
            const double* values = data->GetColumnData(compass[k]);
            out[k]->resize(size_t(n));
            for (int i = 0; i < n; ++i)
                (*out[k])[size_t(i)] = values[i] - typed[k];
        }
    }
    return true;
}
