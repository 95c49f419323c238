#ifndef HEADYAWHEADINGCALCULATIONPAGE_H
#define HEADYAWHEADINGCALCULATIONPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

#include <QList>
#include <QPair>

class HeadYawCollection;
class MultiSelectionPlotAreaWidget;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class ZoomWidget;

// Page 9, "Heading Calculation": the first of the three heading pages (9,
// 10, 11) that compute "Head_Yaw_Angle" from the compass with a hard-iron
// (and optional soft-iron) correction calibrated by turning the tag lying
// flat and lying on its side. The user picks the compass columns, marks the
// flat and side rotations on a plot of them ("Single Callibration"), or
// enters compass extremes in the advanced dialog. "Multi Callibration"
// collects several flat and side stretches and writes a table of their
// compass extremes with the mean pitch and roll of each.
//
// Every entry starts the wizard's HeadYawCollection afresh (every setting
// back to its initial value; the object itself is reset in place so the
// windows that borrow it stay valid). Marked ranges are stored ordered and
// clipped to the rows. The two exports ask for their file.
class HeadYawHeadingCalculationPage : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 9;

    HeadYawHeadingCalculationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                                  DataSet** dataSetField, HeadYawCollection** headYawField, QWidget* wizard);
    ~HeadYawHeadingCalculationPage() override;

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    QComboBox* GetCompassBox(int axis) const { return m_CompassBoxes[axis]; }
    QCheckBox* GetSoftIronBox() const { return m_SoftIronBox; }
    QTabWidget* GetTabs() const { return m_Tabs; }
    MultiSelectionPlotAreaWidget* GetSinglePlot() const { return m_SinglePlot; }
    MultiSelectionPlotAreaWidget* GetMultiPlot() const { return m_MultiPlot; }
    // 0 flat from, 1 flat to, 2 side from, 3 side to.
    QLineEdit* GetRangeField(int index) const { return m_RangeFields[index]; }
    QLineEdit* GetFlatLocations() const { return m_FlatLocations; }
    QLineEdit* GetSideLocations() const { return m_SideLocations; }
    const QList<QPair<int, int>>& GetFlatStretches() const { return m_FlatStretches; }
    const QList<QPair<int, int>>& GetSideStretches() const { return m_SideStretches; }

public slots:
    void graphAttributeChanged();
    void resizeLinePlot();
    void setSideRotation();
    void setFlatRotation();
    void exportCal();
    void advancedOptions();
    void addSideRotation();
    void addFlatRotation();
    void computeMultiCallibration();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    HeadYawCollection* Collection() const { return m_HeadYawField ? *m_HeadYawField : nullptr; }
    // The three chosen compass columns, checked against the data.
    bool ChosenColumns(int columns[3]) const;
    // The plot's dragged range, ordered and clipped to the rows.
    bool TakeSelection(MultiSelectionPlotAreaWidget* plot, int& from, int& to);
    QWidget* CreateSingleTab();
    QWidget* CreateMultiTab();

    HeadYawCollection** m_HeadYawField;
    QList<QPair<int, int>> m_FlatStretches;
    QList<QPair<int, int>> m_SideStretches;
    QComboBox* m_CompassBoxes[3] = {};
    QCheckBox* m_SoftIronBox = nullptr;
    QTabWidget* m_Tabs = nullptr;
    ZoomWidget* m_SingleZoom = nullptr;
    ZoomWidget* m_MultiZoom = nullptr;
    QScrollArea* m_SingleScroll = nullptr;
    QScrollArea* m_MultiScroll = nullptr;
    MultiSelectionPlotAreaWidget* m_SinglePlot = nullptr;
    MultiSelectionPlotAreaWidget* m_MultiPlot = nullptr;
    QLineEdit* m_RangeFields[4] = {};
    QLineEdit* m_FlatLocations = nullptr;
    QLineEdit* m_SideLocations = nullptr;
};

#endif // HEADYAWHEADINGCALCULATIONPAGE_H
