#ifndef SPACETIMECUBEWIDGET_H
#define SPACETIMECUBEWIDGET_H

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "Visualizers/LocationPathVis/Widgets/drtrackparameterform.h"

#include <QMainWindow>
#include <memory>

class CutCollection;
class DataChanges;
class DataSet;
class ProgressReporter;
class QLineEdit;
class QPushButton;
class TrackPath;
class TrackPathSpaceTimeCubeGL;
class ZoomWidget;

// "Space Time Cube": the dead-reckoning form of the map path window and the
// cube's controls. The cube itself is a window of its own; this window owns
// it and the track it shows, and closes it when it closes.
class SpaceTimeCubeWidget : public QMainWindow
{
    Q_OBJECT
public:
    SpaceTimeCubeWidget(CutCollection* cuts, DataSet* dataSet, int headingAttr, int speedAttr);
    ~SpaceTimeCubeWidget() override;
    // The heading and speed columns at their indices now (the main window's
    // columns moved); a track already drawn was built from these columns.
    void SetColumns(int headingAttr, int speedAttr)
    {
        m_HeadingAttr = headingAttr;
        m_SpeedAttr = speedAttr;
    }
    // After the data set changed: the form's start row stays on its row,
    // and a track built from rows or values that no longer hold is built
    // again from the data as it now is.
    void FollowData(int headingAttr, int speedAttr, const DataChanges& changes);
    int GetHeadingAttribute() const { return m_HeadingAttr; }
    int GetSpeedAttribute() const { return m_SpeedAttr; }

    TrackPath* GetTrack() const { return m_Track.get(); }
    TrackPathSpaceTimeCubeGL* GetCubeView() const { return m_CubeView; }
    ZoomWidget* GetZoomWidget() const { return m_Zoom; }
    QLineEdit* GetStartLatitudeField() const { return m_Form.startLatitude; }
    QLineEdit* GetStartLongitudeField() const { return m_Form.startLongitude; }
    TypedSpinBox* GetHeadingOffsetField() const { return m_Form.headingOffset; }
    TypedSpinBox* GetStartIndexField() const { return m_Form.startIndex; }
    ExactSpinBox* GetSpeedCoefficientField() const { return m_Form.speedCoefficient; }
    QPushButton* GetButton(const QString& text) const;

    // The labels "<minutes> (mins)" of rows startIndex .. rows - 1 at 40 rows
    // a second; rows of one minute share one string.
    static QStringList* MakeTimeLabels(int startIndex, int rows, ProgressReporter* progress = nullptr);
    // From this many rows on, Compute shows a progress dialog.
    static constexpr int kCubeProgressRowCount = 1000000;

public slots:
    void computePath();
    void resizeSlippyMap();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<TrackPath> m_Track;
    TrackPathSpaceTimeCubeGL* m_CubeView = nullptr;
    DRTrackParameterForm m_Form;
    ZoomWidget* m_Zoom = nullptr;
    DataSet* m_DataSet = nullptr;
    int m_HeadingAttr = -1;
    int m_SpeedAttr = -1;
};

#endif // SPACETIMECUBEWIDGET_H
