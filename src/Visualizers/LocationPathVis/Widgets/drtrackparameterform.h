#ifndef DRTRACKPARAMETERFORM_H
#define DRTRACKPARAMETERFORM_H

#include <memory>

class DataSet;
class ProgressReporter;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TrackPath;

// The dead-reckoning rows the map path and space time cube windows share:
// "Start Index:", "Heading Offset:", "Speed Coef:", "Start Latitude:",
// "Start Longitude:" and the "Compute" button (which the window connects).
struct DRTrackParameterForm
{
    QSpinBox* startIndex = nullptr;
    QSpinBox* headingOffset = nullptr;
    QDoubleSpinBox* speedCoefficient = nullptr;
    QLineEdit* startLatitude = nullptr;
    QLineEdit* startLongitude = nullptr;
    QPushButton* compute = nullptr;

    // Adds the rows to `form`, laid on `owner`.
    static DRTrackParameterForm AddRows(QFormLayout* form, QWidget* owner);

    // What the dead-reckoning wizard proposes for this data and speed
    // column: the speed coefficient (1 / the sampling rate for a speed in
    // metres per second) and the start position, the GPS fix at the start
    // index or the nearest before it (else the first after it), which
    // follows a new start index while the edits still show the proposal.
    // Nothing is proposed for a position without a GPS fix in the data.
    void Propose(const DataSet* data, int speedAttr);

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
