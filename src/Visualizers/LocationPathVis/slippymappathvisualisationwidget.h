#ifndef SLIPPYMAPPATHVISUALISATIONWIDGET_H
#define SLIPPYMAPPATHVISUALISATIONWIDGET_H

#include <QMainWindow>
#include <memory>

class CutCollection;
class DataSet;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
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

    TrackPath* GetTrack() const { return m_Track.get(); }
    SlippyMapPathVis* GetMapView() const { return m_MapView; }
    ZoomWidget* GetZoomWidget() const { return m_Zoom; }
    QLineEdit* GetStartLatitudeField() const { return m_StartLatitude; }
    QLineEdit* GetStartLongitudeField() const { return m_StartLongitude; }
    QSpinBox* GetHeadingOffsetField() const { return m_HeadingOffset; }
    QSpinBox* GetStartIndexField() const { return m_StartIndex; }
    QDoubleSpinBox* GetSpeedCoefficientField() const { return m_SpeedCoefficient; }
    QPushButton* GetComputeButton() const { return m_Compute; }

public slots:
    void computePath();
    void resizeSlippyMap();

private:
    std::unique_ptr<TrackPath> m_Track;
    SlippyMapPathVis* m_MapView = nullptr;
    QLineEdit* m_StartLatitude = nullptr;
    QLineEdit* m_StartLongitude = nullptr;
    QSpinBox* m_HeadingOffset = nullptr;
    QSpinBox* m_StartIndex = nullptr;
    QDoubleSpinBox* m_SpeedCoefficient = nullptr;
    ZoomWidget* m_Zoom = nullptr;
    QPushButton* m_Compute = nullptr;
    DataSet* m_DataSet = nullptr;
    int m_HeadingAttr = -1;
    int m_SpeedAttr = -1;
};

#endif // SLIPPYMAPPATHVISUALISATIONWIDGET_H
