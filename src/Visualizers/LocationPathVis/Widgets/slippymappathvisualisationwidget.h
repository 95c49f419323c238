#ifndef SLIPPYMAPPATHVISUALISATIONWIDGET_H
#define SLIPPYMAPPATHVISUALISATIONWIDGET_H

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "Visualizers/LocationPathVis/Widgets/drtrackparameterform.h"

#include "Visualizers/LocationPathVis/Widgets/qglslippymapwidget.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class CutCollection;
class DataChanges;
class DataSet;
class QLineEdit;
class QPushButton;
class SlippyMapPathVis;
class TrackPath;
class ZoomWidget;

// "Path Visualisation": dead-reckons a track from a heading column (degrees)
// and a speed column of the data set with the parameters of its form and
// shows it in red on the map, with one time label per row ("<minutes>
// (mins)", counted at 40 rows per second). Each "Compute" replaces the
// track. The start position must be typed as numbers within +-90 (latitude)
// and +-180 (longitude); anything else is refused with a message.
class SlippyMapPathVisualisationWidget : public QMainWindow
{
    Q_OBJECT
public:
    SlippyMapPathVisualisationWidget(CutCollection* cuts, DataSet* dataSet, int headingAttr, int speedAttr,
                                     QWidget* parent = nullptr);
    ~SlippyMapPathVisualisationWidget() override;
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

    TrackPath* GetTrack() const { return m_Track.get(); }
    int GetHeadingAttribute() const { return m_HeadingAttr; }
    int GetSpeedAttribute() const { return m_SpeedAttr; }
    SlippyMapPathVis* GetMapView() const { return m_MapView; }
    ZoomWidget* GetZoomWidget() const { return m_Zoom; }
    QLineEdit* GetStartLatitudeField() const { return m_Form.startLatitude; }
    QLineEdit* GetStartLongitudeField() const { return m_Form.startLongitude; }
    TypedSpinBox* GetHeadingOffsetField() const { return m_Form.headingOffset; }
    TypedSpinBox* GetStartIndexField() const { return m_Form.startIndex; }
    ExactSpinBox* GetSpeedCoefficientField() const { return m_Form.speedCoefficient; }
    QPushButton* GetComputeButton() const { return m_Form.compute; }
    QPushButton* GetTiltedMapButton() const { return m_TiltedButton; }
    // The tilted GL view "Tilted Map" opened, null while none is open.
    QGLSlippyMap* GetTiltedMap() const { return m_TiltedMap.data(); }

public slots:
    void computePath();
    void resizeSlippyMap();
    // Zooms and centres the map on the whole track (see
    // SlippyMapPathVis::FitPaths); each "Compute" does so.
    void fitTrack();
    // Opens (or raises) the tilted GL view of the tiles around the map's
    // current centre and zoom.
    void showTiltedMap();

private:
    // computePath, zooming to the new track when `fit` is set.
    void BuildPath(bool fit);

    std::unique_ptr<TrackPath> m_Track;
    SlippyMapPathVis* m_MapView = nullptr;
    DRTrackParameterForm m_Form;
    ZoomWidget* m_Zoom = nullptr;
    QPushButton* m_TiltedButton = nullptr;
    QPointer<QGLSlippyMap> m_TiltedMap; // cleared when the view closes
    DataSet* m_DataSet = nullptr;
    int m_HeadingAttr = -1;
    int m_SpeedAttr = -1;
};

#endif // SLIPPYMAPPATHVISUALISATIONWIDGET_H
