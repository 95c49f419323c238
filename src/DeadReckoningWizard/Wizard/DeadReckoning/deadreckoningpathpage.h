#ifndef DEADRECKONINGPATHPAGE_H
#define DEADRECKONINGPATHPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"
#include "DeadReckoningWizard/deadreckoningparams.h"

#include <QList>
#include <QPointer>
#include <memory>

class DeadReckoningParamsForm;
class HeadYawCollection;
class QDialog;
class QPushButton;
class SlippyMapPathVis;
class TrackPath;
class ZoomWidget;

// Page 18, "Dead Reckoning": the speed and heading columns and the other
// parameters of a run (DeadReckoningParamsForm); "Compute" integrates the
// Cartesian track (with progress and cancel; a cancelled run keeps the
// previous track) and shows it on the map as path 0; "Adjust Sensor
// Alignment" opens the heading dialogs that apply; "KML Export" writes the
// track through KmlTrackWriter. Next writes "DR_Latitude" and
// "DR_Longitude" (DRTrackColumns) and records the run's parameters in the
// shared DeadReckoningParams (valid = true). Next is refused without a
// track, and when the start index or the data's rows changed since the
// track was computed.
class DeadReckoningPathPage : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 18;

    DeadReckoningPathPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                          DataSet** dataSetField, DeadReckoningParams** paramsField,
                          HeadYawCollection** headYawCollectionField, QWidget* wizard);
    ~DeadReckoningPathPage() override;

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    DeadReckoningParamsForm* GetForm() const { return m_Form; }
    QPushButton* GetComputeButton() const { return m_ComputeButton; }
    QPushButton* GetAdjustButton() const { return m_AdjustButton; }
    QPushButton* GetKmlButton() const { return m_KmlButton; }
    SlippyMapPathVis* GetMapView() const { return m_Map; }
    ZoomWidget* GetZoomWidget() const { return m_Zoom; }
    // The current track (null before the first "Compute").
    TrackPath* GetTrack() const { return m_Track.get(); }
    // The heading dialogs opened by "Adjust Sensor Alignment" that are still
    // open; the page closes them when it goes.
    QList<QDialog*> GetOpenDialogs() const;

public slots:
    void adjustCallibration();
    void computePath();
    void exportToKML();

private:
    DeadReckoningParams** m_ParamsField;
    HeadYawCollection** m_HeadYawField;
    DeadReckoningParamsForm* m_Form = nullptr;
    QPushButton* m_ComputeButton = nullptr;
    QPushButton* m_AdjustButton = nullptr;
    QPushButton* m_KmlButton = nullptr;
    ZoomWidget* m_Zoom = nullptr;
    SlippyMapPathVis* m_Map = nullptr;
    std::unique_ptr<TrackPath> m_Track;
    // What the current track was computed from.
    DeadReckoningParams m_TrackParams;
    int m_TrackRows = 0;
    const DataSet* m_TrackData = nullptr;
    QList<QPointer<QDialog>> m_Dialogs;
};

#endif // DEADRECKONINGPATHPAGE_H
