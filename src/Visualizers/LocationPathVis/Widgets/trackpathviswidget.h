#ifndef TRACKPATHVISWIDGET_H
#define TRACKPATHVISWIDGET_H

#include <QHash>
#include <QWidget>
#include <memory>

class DataChanges;
class DataSet;
class LabelCollection;
class QCheckBox;
class SlippyMapPathVis;
class TrackPath;
class ZoomWidget;

// "Path Visualisation" of a recorded track: one point per data row from a
// latitude and a longitude column, drawn in black on the map, with the
// segments of the behaviour labels whose boxes are ticked marked along it.
// Rows whose values are not a position are left out of the line.
class TrackPathVisWidget : public QWidget
{
    Q_OBJECT
public:
    TrackPathVisWidget(LabelCollection* labels, DataSet* dataSet, int latitudeAttr, int longitudeAttr,
                       QWidget* parent = nullptr);
    ~TrackPathVisWidget() override;
    // The latitude and longitude columns at their indices now (the main
    // window's columns moved); a track already drawn came from these.
    void SetColumns(int latitudeAttr, int longitudeAttr)
    {
        m_LatitudeAttr = latitudeAttr;
        m_LongitudeAttr = longitudeAttr;
    }

    // After the data set changed: the track is read again where its
    // columns' values or the rows changed, and the labelled segments are
    // drawn where their rows are now.
    void FollowData(int latitudeAttr, int longitudeAttr, const DataChanges& changes);

    TrackPath* GetTrack() const { return m_Track.get(); }
    SlippyMapPathVis* GetMapView() const { return m_MapView; }
    ZoomWidget* GetZoomWidget() const { return m_Zoom; }
    // The label boxes in collection order.
    QList<QCheckBox*> GetCheckBoxes() const { return m_Order; }

public slots:
    void computePath();
    void resizeSlippyMap();
    void checkBoxStateChanged();
    // Zooms and centres the map on the whole track (see
    // SlippyMapPathVis::FitPaths); the window does so when it first shows.
    void fitTrack();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TrackPath> m_Track;
    SlippyMapPathVis* m_MapView = nullptr;
    ZoomWidget* m_Zoom = nullptr;
    DataSet* m_DataSet = nullptr;
    LabelCollection* m_Labels = nullptr;
    QHash<QCheckBox*, int> m_CheckBoxes;
    QList<QCheckBox*> m_Order;
    int m_LatitudeAttr = -1;
    int m_LongitudeAttr = -1;
    bool m_Fitted = false;
};

#endif // TRACKPATHVISWIDGET_H
