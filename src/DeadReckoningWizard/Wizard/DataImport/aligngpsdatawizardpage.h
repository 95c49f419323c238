#ifndef ALIGNGPSDATAWIZARDPAGE_H
#define ALIGNGPSDATAWIZARDPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

#include <memory>

class QComboBox;
class QPushButton;
class SlippyMapPathVis;
class TrackPath;
class ZoomWidget;

// Page 24, "GPS Import Align": the user names the clock columns of the main
// (logger) data set and of the GPS data set (Day and Millisec optional),
// previews the GPS fixes on the map ("Compute Path") and on Next the fixes
// are written into the logger rows of the same clock time (GPSAlignment);
// fixes without a row are listed in a scrollable message.
class AlignGPSDataWizardPage : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 24;
    enum TimeBox { Hour = 0, Min, Sec, Millisec, Day };

    AlignGPSDataWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                           DataSet** dataSetField, DataSet** gpsDataSetField, QWidget* wizard);
    ~AlignGPSDataWizardPage() override;

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    QComboBox* GetLoggerBox(TimeBox box) const { return m_LoggerBoxes[box]; }
    QComboBox* GetGpsBox(TimeBox box) const { return m_GpsBoxes[box]; }
    QComboBox* GetLatitudeBox() const { return m_LatitudeBox; }
    QComboBox* GetLongitudeBox() const { return m_LongitudeBox; }
    QPushButton* GetComputeButton() const { return m_ComputeButton; }
    SlippyMapPathVis* GetMap() const { return m_Map; }
    TrackPath* GetPreviewTrack() const { return m_Track.get(); }

public slots:
    void computePath();

private:
    DataSet* GetGpsData() const { return m_GpsDataSetField ? *m_GpsDataSetField : nullptr; }

    DataSet** m_GpsDataSetField;
    QComboBox* m_LoggerBoxes[5] = {};
    QComboBox* m_GpsBoxes[5] = {};
    QComboBox* m_LatitudeBox = nullptr;
    QComboBox* m_LongitudeBox = nullptr;
    QPushButton* m_ComputeButton = nullptr;
    ZoomWidget* m_Zoom = nullptr;
    SlippyMapPathVis* m_Map = nullptr;
    std::unique_ptr<TrackPath> m_Track;
};

#endif // ALIGNGPSDATAWIZARDPAGE_H
