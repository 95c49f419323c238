#ifndef PATHCORRECTIONDIALOG_H
#define PATHCORRECTIONDIALOG_H

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "DeadReckoningWizard/pathcorrection.h"

#include <QDialog>
#include <memory>
#include <vector>

class DataChanges;
class DataSet;
class PathVisualisationWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TrackPath;

// "Path Correction": a workbench that corrects a dead-reckoned track
// against GPS fixes read from a file, one fix per stride ("Frequency" x
// "Sampling Rate") data rows. It computes the dead-reckoned track (red, id
// 0) and the GPS track (blue, id 1), builds the corrected track (green, id
// 2) by distance and heading passes (PathCorrection), shows the three with
// alignment lines in a PathVisualisationWidget window of its own, reports
// their lengths, and exports any track as KML and all of them beside the
// data as comma-separated text.
//
// Every step is at least 1 and the start row lies inside the data; typed
// positions must be numbers within +-90 / +-180; a pass or export without
// the tracks it needs says which one is missing. The arrays a pass
// produces hold one entry per integrated row (n = rows - start index),
// padded to one per point for the track; no pass reads past the entries an
// array holds.
class PathCorrectionDialog : public QDialog
{
    Q_OBJECT
public:
    enum PathIDs { DRPath = 0, GPSPath = 1, CorPath = 2 };
    static constexpr int kLoopRounds = 10;

    PathCorrectionDialog(DataSet* dataSet, QWidget* parent = nullptr);
    ~PathCorrectionDialog() override;

    TrackPath* GetTrack(PathIDs id) const;
    // After the data set changed (heading and speed at `heading`, `speed`
    // now): the start rows stay on their rows, and the tracks built from
    // rows or values that no longer hold are built again (the dead-reckoned
    // one, the GPS one where the rows moved) or, for the corrected track,
    // which only its passes make, taken away with a note that says so.
    void FollowData(int heading, int speed, const DataChanges& changes);
    PathVisualisationWidget* GetView() const { return m_View.get(); }
    // Passes run since the dialog was made (tests count the loop's passes).
    int GetPassCount() const { return m_Passes; }

    // Form fields, for tests and for the caller that fills them in.
    QComboBox* m_Construction = nullptr;
    QComboBox* m_Speed = nullptr;
    QComboBox* m_Heading = nullptr;
    ExactSpinBox* m_HeadingOffset = nullptr;
    ExactSpinBox* m_SpeedCoefficient = nullptr;
    TypedSpinBox* m_StartIndex = nullptr;
    QLineEdit* m_StartLat = nullptr;
    QLineEdit* m_StartLong = nullptr;
    QLineEdit* m_GPSFile = nullptr;
    TypedSpinBox* m_DataStartIndex = nullptr;
    QLineEdit* m_GPSStartLat = nullptr;
    QLineEdit* m_GPSStartLong = nullptr;
    TypedSpinBox* m_Frequency = nullptr;
    TypedSpinBox* m_SamplingRate = nullptr;
    QLineEdit* m_GPSLength = nullptr;
    QLineEdit* m_DRLength = nullptr;
    QLineEdit* m_CorLength = nullptr;
    QLabel* m_PathNote = nullptr;
    ExactSpinBox* m_MinLat = nullptr;
    ExactSpinBox* m_MaxLat = nullptr;
    ExactSpinBox* m_MinLong = nullptr;
    ExactSpinBox* m_MaxLong = nullptr;
    QCheckBox* m_CustomAxis = nullptr;
    QCheckBox* m_AlignmentVis = nullptr;
    QCheckBox* m_LineVis = nullptr;
    QCheckBox* m_PointVis = nullptr;
    QCheckBox* m_DRVisible = nullptr;
    QCheckBox* m_GPSVisible = nullptr;
    QCheckBox* m_CorVisible = nullptr;
    QCheckBox* m_GPSDRAlign = nullptr;
    QCheckBox* m_DRCorAlign = nullptr;
    QCheckBox* m_GPSCorAlign = nullptr;
    TypedSpinBox* m_AlignmentSkip = nullptr;

public slots:
    void UpdatePathStatistics();
    void SetAlignsVisible();
    void SetPathsVisible();
    void generateDRPath();
    void generateGPSPath();
    void generateDifferencesPath();
    void repeatDifferencesPath();
    void repeatHeadingDifferencesPath();
    void generateHeadingDifferencesPath();
    void differencesPathLoop();
    void exportGPSPath();
    void exportDRPath();
    void exportCorPath();
    void exportPathKML(PathIDs pathID);
    void locateGPSFile();
    void newAxisBounds();
    void updateVisLayers();
    void exportPaths();

private:
    // The form's groups, each filled from the set-up the engine found.
    QWidget* CreateDRGroup(const PathCorrection::Setup& setup);
    QWidget* CreateGPSGroup(const PathCorrection::Setup& setup);
    QWidget* CreateCorrectionGroup();
    QWidget* CreateStatisticsGroup();
    QWidget* CreateVisualisationGroup();
    QWidget* CreateButtons();
    int Stride() const;
    int IntegratedRows() const; // n
    bool Need(PathIDs id);
    // The window's typed boxes read whole, else the first refusal is shown.
    bool TypedRefused();
    bool ReadStart(double* latitude, double* longitude);
    void Replace(PathIDs id, std::unique_ptr<TrackPath> track);
    void SyncBounds();
    // Writes four bounds into the Custom Axis boxes.
    void ShowBounds(double minLat, double maxLat, double minLong, double maxLong);
    // The view's bounds after the mouse zoomed, panned or reset it.
    void ShowViewBounds();
    // Integrates the corrected track from the given per-row arrays (n each)
    // and makes it the corrected track.
    bool IntegrateCorrected(const std::vector<double>& offsets, const std::vector<double>& steps);
    // A corrected track made of copies of the dead-reckoned points.
    void CopyDRTrack(const std::vector<double>& offsets, const std::vector<double>& steps);
    std::vector<double> CorrectedOffsets() const;
    std::vector<double> CorrectedSteps() const;
    // What the last computation of a track said of the rows or fix lines
    // it carried across (empty for none), shown under the lengths.
    void SetNote(PathIDs id, const QString& text);

    DataSet* m_DataSet = nullptr;
    std::unique_ptr<TrackPath> m_Tracks[3];
    std::unique_ptr<PathVisualisationWidget> m_View;
    int m_Passes = 0;
    QString m_Notes[3];
};

#endif // PATHCORRECTIONDIALOG_H
