#ifndef DRTRACKPARAMETERFORM_H
#define DRTRACKPARAMETERFORM_H

#include "Common/Widgets/typedspinbox.h"
#include "Common/Widgets/exactspinbox.h"

#include <memory>

class DataChanges;
class DataSet;
class ProgressReporter;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class TrackPath;

// The dead-reckoning rows the map path and space time cube windows share:
// "Start Index:", "Heading Offset:", "Speed Coef:", "Start Latitude:",
// "Start Longitude:" and the "Compute" button (which the window connects).
struct DRTrackParameterForm
{
    TypedSpinBox* startIndex = nullptr;
    TypedSpinBox* headingOffset = nullptr;
    ExactSpinBox* speedCoefficient = nullptr;
    QLineEdit* startLatitude = nullptr;
    QLineEdit* startLongitude = nullptr;
    QPushButton* compute = nullptr;

    // Adds the rows to `form`, laid on `owner`.
    static DRTrackParameterForm AddRows(QFormLayout* form, QWidget* owner);

    // What the dead-reckoning wizard proposes for this data and speed
    // column: the speed coefficient (1 / the sampling rate for a speed in
    // metres per second), the start index of the wizard's run in the data
    // (DeadReckoningStrip::RunStartRow; 0 without one) within a range to
    // the last row, and the start position: at the run's start index the
    // one the run was given ("DR_Latitude", "DR_Longitude" there), else the
    // GPS fix at the start index or the nearest before it (else the first
    // after it). The position follows a new start index while the edits
    // still show the proposal; nothing is proposed where neither is there.
    void Propose(const DataSet* data, int speedAttr);

    // After rows were inserted or removed: "Start Index:" stays on its row
    // (the last row where its own went) and reaches the last row of now.
    void FollowRows(const DataSet* data, const DataChanges& changes);

    // The typed start position; a refused one is shown to the user over
    // `window` and gives false.
    bool ReadStart(QWidget* window, double* latitude, double* longitude) const;

    // The track of the form's values from that start; null after showing the
    // path builder's refusal over `window`.
    std::unique_ptr<TrackPath> BuildTrack(QWidget* window, DataSet* dataSet, int headingAttr, int speedAttr,
                                          double latitude, double longitude,
                                          ProgressReporter* progress = nullptr) const;
};

#endif // DRTRACKPARAMETERFORM_H
