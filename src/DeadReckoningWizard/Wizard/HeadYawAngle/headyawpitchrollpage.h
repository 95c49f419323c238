#ifndef HEADYAWPITCHROLLPAGE_H
#define HEADYAWPITCHROLLPAGE_H

#include "DeadReckoningWizard/Wizard/headanglepage.h"

#include <memory>

class HeadYawCollection;
class PlotAreaWidget;

// Page 10, "Pitch Roll Calculation": pitch and roll of every row from three
// acceleration columns over a smoothing window, shown as two curves. "Export
// Verification" writes the compass samples of the calibration's flat and
// side ranges after each stage of the heading correction (hard iron, unit
// vectors, levelling, soft iron) as eight tables into a folder the user
// picks; cancelling the folder dialog writes nothing. Next lends pitch and
// roll to the wizard's HeadYawCollection and writes "Head_Yaw_Angle" with
// DRDataProcessor::Heading from the calibration of page 9.
//
// The page owns its pitch and roll. The pair lent to the collection stays
// alive until another pair is lent (a later "Compute" does not free it), so
// the collection never points at freed rows.
class HeadYawPitchRollPage : public HeadAnglePage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 10;

    // The eight tables, in the order they are written.
    static QStringList VerificationFileNames();

    HeadYawPitchRollPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                         DataSet** dataSetField, HeadYawCollection** headYawField, QWidget* wizard);
    ~HeadYawPitchRollPage() override;

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    QComboBox* GetAccBox(int axis) const { return m_AccBoxes[axis]; }
    PlotAreaWidget* GetPlot() const { return m_Plot; }
    const double* GetPitch() const { return m_Pitch.get(); }
    const double* GetRoll() const { return m_Roll.get(); }
    int GetComputedRows() const { return m_Rows; }

public slots:
    void computePitchRoll();
    void exportVerification();
    // Rows [from, to) of the three series as one table; false (and the text
    // in *error) when the file could not be written.
    bool exportArray(double* corx, double* cory, double* corz, QString filename, int from, int to,
                     QString* error = nullptr);

private:
    HeadYawCollection** m_HeadYawField;
    std::shared_ptr<double[]> m_Pitch;
    std::shared_ptr<double[]> m_Roll;
    std::shared_ptr<double[]> m_LentPitch;
    std::shared_ptr<double[]> m_LentRoll;
    int m_Rows = 0;
    QComboBox* m_AccBoxes[3] = {};
    PlotAreaWidget* m_Plot = nullptr;
};

#endif // HEADYAWPITCHROLLPAGE_H
