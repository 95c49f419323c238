/*
 * Turns a heading and a speed column into a drawable track. Build lets DRPathBuilder fill one
 * vector of positions, moves it into a new TrackPath, then has MakeTimeLabels make the matching
 * labels. Both stages share one progress reporter, so a cancel in either ends in null with
 * *cancelled set, while a refusal fills *error instead.
 */
#include "drtrackbuilder.h"

#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/latlongpoint.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drpathbuilder.h"

#include <QColor>
#include <QList>

namespace DRTrackBuilder {

QStringList* MakeTimeLabels(int startIndex, int rows, ProgressReporter* progress)
{
    auto* labels = new QStringList();
    if (startIndex >= rows)
        return labels;
    labels->reserve(rows - startIndex);
    int minute = -1;
    QString text;
    if (progress)
        progress->Start(QStringLiteral("Labelling the track"), rows - startIndex);
    for (int row = startIndex; row < rows; ++row) {
        // First true at offset 65535, so a shorter run of rows never polls for a cancel here;
        // Build asks again afterwards.
        if (progress && ((row - startIndex) & 0xFFFF) == 0xFFFF) {
            progress->Update(row - startIndex);
            if (progress->Cancelled())
                break; // the caller drops the labels
        }
        // Counted from row 0, not from startIndex: a track starting at row 4800 opens with "2
        // (mins)".
        const int m = row / 40 / 60;
        // The text is built only when the minute changes; the appended copies share its data,
        // which keeps millions of labels cheap.
        if (m != minute) {
            minute = m;
            text = QString::number(m) + QStringLiteral(" (mins)");
        }
        labels->append(text);
    }
    if (progress)
        progress->Finish();
    return labels;
}

std::unique_ptr<TrackPath> Build(DataSet* dataSet, int headingAttr, int speedAttr, double latitude, double longitude,
                                 int headingOffset, double speedCoefficient, int startIndex, QString* error,
                                 ProgressReporter* progress, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    const int rows = dataSet ? dataSet->GetItemCount() : 0;
    std::vector<LatLongPoint> points;
    DRPathBuilder builder(dataSet, headingAttr, speedAttr);
    builder.SetProgressReporter(progress);
    // One array of positions, not one object per row.
    if (!builder.ComputePathPoints(&points, DRPathBuilder::Cartesian, LatLongPoint{latitude, longitude}, headingOffset,
                                   speedCoefficient, startIndex, rows, false, 0.0)) {
        // A cancel leaves *error untouched, so callers can tell it from a refusal.
        if (builder.WasCancelled()) {
            if (cancelled)
                *cancelled = true;
        } else if (error) {
            *error = builder.GetErrorText();
        }
        return nullptr;
    }

    auto track = std::make_unique<TrackPath>();
    track->SetWidth(1);
    track->SetPointArray(std::move(points));
    if (startIndex < rows)
        track->SetTimeLabels(MakeTimeLabels(startIndex, rows, progress));
    if (progress && progress->Cancelled()) {
        if (cancelled)
            *cancelled = true;
        return nullptr; // cancelled while labelling: the track goes with its labels
    }
    track->SetColor(Qt::red);
    return track;
}

} // namespace DRTrackBuilder
