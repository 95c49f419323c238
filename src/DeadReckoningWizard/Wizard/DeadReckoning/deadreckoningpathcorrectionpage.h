#ifndef DEADRECKONINGPATHCORRECTIONPAGE_H
#define DEADRECKONINGPATHCORRECTIONPAGE_H

#include "Common/Widgets/typedspinbox.h"
#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

#include <QPointer>
#include <QTableView>
#include <memory>

struct DeadReckoningParams;
class CorrectionValuesModel;
class GPSPathCorrector;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class SlippyMapPathVis;
class TrackPath;
class ZoomWidget;

// Page 19, "DR GPS Correction": the dead-reckoned track (red, layer 0), the
// GPS fixes (blue, layer 1) and the corrected track (layer 2) on the map.
// The correction passes are GPSPathCorrector's; this page builds the two
// input tracks from the chosen columns, runs the passes from its buttons
// and on Next writes the corrected columns. "View Correction Values" opens
// a table over the corrected track that follows every later pass.
// The passes start from the wizard's dead-reckoning parameters (heading
// column, speed coefficient, heading offset): without a computed DR path
// they refuse with a message.
class DeadReckoningPathCorrectionPage : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 19;

    DeadReckoningPathCorrectionPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                                    DataSet** dataSetField, DeadReckoningParams** paramsField, QWidget* wizard);
    ~DeadReckoningPathCorrectionPage() override;

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    QComboBox* GetDRLatitudeBox() const { return m_DRLatitude; }
    QComboBox* GetDRLongitudeBox() const { return m_DRLongitude; }
    QComboBox* GetGPSLatitudeBox() const { return m_GPSLatitude; }
    QComboBox* GetGPSLongitudeBox() const { return m_GPSLongitude; }
    TypedSpinBox* GetResolutionBox() const { return m_Resolution; }
    QPushButton* GetAdjustPathButton() const { return m_AdjustPath; }
    QCheckBox* GetVisibleBox(int layer) const { return m_Visible[layer]; }
    SlippyMapPathVis* GetMap() const { return m_Map; }
    TrackPath* GetDRTrack() const { return m_DRTrack.get(); }
    TrackPath* GetGPSTrack() const { return m_GPSTrack.get(); }
    TrackPath* GetCorrectedTrack() const;
    // The open correction values table, or null.
    QTableView* GetValuesView() const { return m_ValuesView; }
    // Under the correction buttons: the rows the last step carried across a
    // missing heading, empty when there were none.
    QLabel* GetCorrectionNote() const { return m_CorrectionNote; }

public slots:
    void SetPathsVisible();
    void computeGPSTrackPath();
    void computeDRTrackPath();
    void adjustDRTrackPath();
    void generateDifferencesPath();
    void repeatDifferencesPath();
    void generateHeadingDifferencesPath();
    void repeatHeadingDifferencesPath();
    void differencesPathLoop();
    void viewCorrectionValues();

private:
    // The corrector set up from the page's current choices; false (after a
    // message) when the parameters are not there.
    bool Prepare();
    void Report();
    void TrackReplaced(TrackPath* track);

    DeadReckoningParams** m_ParamsField;
    std::unique_ptr<TrackPath> m_DRTrack;
    std::unique_ptr<TrackPath> m_GPSTrack;
    std::unique_ptr<GPSPathCorrector> m_Corrector;
    QComboBox* m_DRLatitude = nullptr;
    QComboBox* m_DRLongitude = nullptr;
    QComboBox* m_GPSLatitude = nullptr;
    QComboBox* m_GPSLongitude = nullptr;
    TypedSpinBox* m_Resolution = nullptr;
    QPushButton* m_AdjustPath = nullptr;
    QCheckBox* m_Visible[3] = {};
    ZoomWidget* m_Zoom = nullptr;
    SlippyMapPathVis* m_Map = nullptr;
    QPointer<QTableView> m_ValuesView;
    QLabel* m_CorrectionNote = nullptr;
    CorrectionValuesModel* m_ValuesModel = nullptr;
};

#endif // DEADRECKONINGPATHCORRECTIONPAGE_H
