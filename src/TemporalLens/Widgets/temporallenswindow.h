#ifndef TEMPORALLENSWINDOW_H
#define TEMPORALLENSWINDOW_H

#include "Common/Widgets/typedspinbox.h"
#include "TemporalLens/studylabelcollection.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVector>

class ColumnFollower;
class ColumnWatch;
class DataChanges;
class DataSet;
class FocusAndContextWidget;
class LinearColorMapWidget;
class PlotAreaWidget;
class PlotZoomWidget;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QPushButton;
class QScrollArea;
class LabelledBinPlot;
class LensPlotWidget;
class LensRegionWidget;
class SignalLensPixelPlot;
class SignalLensPlot;
class SignalLensRiverPlot;
class SmoothSignalLensPlot;
class StackZoomVisualiser;
class TemporalRiverVisualiser;
class TimeIntensityPixelPlot;
class TimeIntensityRiverPlot;
class TimeIntensityTwoDPixelPlot;

// "Temporal Data Inspector": one attribute in every lens, pixel, river,
// stack-zoom, focus-and-context and zoom view at once, stacked in a scroll area and
// driven by one parameter form, with buttons that open the scene windows.
//
// The views get the data set once, at construction; SetDataSet only stores
// the pointer. The study-label collection stays empty, so the views' "Label
// Section" menus have no entries. Scene windows are the inspector's children
// (separate windows all the same) and go with it; the views and those windows
// are deleted before the labels they borrow.
class TemporalLensWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TemporalLensWindow(DataSet* data, QWidget* parent = nullptr);
    ~TemporalLensWindow() override;

    void SetDataSet(DataSet* data);
    DataSet* GetDataSet() const { return m_DataSet; }
    // Keeps "Data Attribute:" and the views on the chosen column when the
    // data set's columns move (the form lists the columns as they are
    // then), and every view on the data as it now is after a change of that
    // column, of the rows or of the ranges (FollowData); the window closes,
    // saying so, when the chosen column goes.
    void FollowColumns(ColumnWatch* watch);
    // Every view draws from the data set as it now is: the rows, the
    // chosen column's values and range; lenses, zoom levels and the picked
    // stretch move with their rows.
    void FollowData(const DataChanges& changes);
    int GetBinSize() const { return m_BinSize; }
    StudyLabelCollection* GetLabels() { return &m_Labels; }

    TypedSpinBox* GetBinSizeSpinBox() const { return m_BinSizeSpinBox; }
    TypedSpinBox* GetLensWidthSpinBox() const { return m_LensWidthSpinBox; }
    QCheckBox* GetCenterLensCheckBox() const { return m_CenterLensCheckBox; }
    QComboBox* GetAttributeCombo() const { return m_AttributeCombo; }
    QComboBox* GetIntensityCombo() const { return m_IntensityCombo; }
    QComboBox* GetAxisTypeCombo() const { return m_AxisTypeCombo; }
    QPushButton* GetClearFocusButton() const { return m_ClearFocusButton; }
    // "Stack Lens", "Chrono Lens", "Zoom Scene", "Bookmark Stack".
    QList<QPushButton*> GetSceneButtons() const { return m_SceneButtons; }

    SignalLensPlot* GetSignalLensPlot() const { return m_SignalLensPlot; }
    TimeIntensityTwoDPixelPlot* GetPixelPlot2D() const { return m_PixelPlot2D; }
    TimeIntensityRiverPlot* GetRiverPlot() const { return m_RiverPlot; }
    TimeIntensityPixelPlot* GetPixelPlot() const { return m_PixelPlot; }
    SignalLensPixelPlot* GetPixelLensPlot() const { return m_PixelLensPlot; }
    SignalLensRiverPlot* GetRiverLensPlot() const { return m_RiverLensPlot; }
    StackZoomVisualiser* GetStackZoom() const { return m_StackZoom; }
    SmoothSignalLensPlot* GetSmoothSignalLensPlot() const { return m_SmoothSignalLensPlot; }
    PlotAreaWidget* GetLineGraph() const { return m_LineGraph; }
    TemporalRiverVisualiser* GetTemporalRiver() const { return m_TemporalRiver; }
    FocusAndContextWidget* GetFocusContext() const { return m_FocusContext; }
    PlotZoomWidget* GetZoom() const { return m_Zoom; }
    QScrollArea* GetViewScrollArea() const { return m_ViewScrollArea; }
    // The scene windows opened so far that still exist, in the order opened.
    QList<QWidget*> GetOpenedWindows() const;

public slots:
    void SetBinSize(int size);
    void setAxisType();
    void openStackLens();
    void openChronoLens();
    void openZoomSceneWindow();
    void openStackBookmarkWindow();

private:
    using Slot = void (TemporalLensWindow::*)();
    void CreateForm();
    void CreateViews();
    void CreateSceneButtons(QFormLayout* rows);
    void ConnectForm();
    // A caption row (when given), then the view.
    void AddViewRow(const QString& caption, QWidget* view, int minimumHeight);
    void OpenSceneWindow(Slot slot);
    // Every view that follows "Data Attribute:" onto the attribute.
    void ShowAttribute(int attribute);
    // The form and the views after the columns moved (`now`: the chosen
    // column's index now).
    void ShowColumns(const QVector<int>& now);
    // The four lens plots, in the order the axis type reaches them.
    QList<LensPlotWidget*> LensPlots() const;
    // The pixel, 2-D pixel and river plots.
    QList<LabelledBinPlot*> BinnedPlots() const;
    // The two lens plots that also bin.
    QList<LensRegionWidget*> BinnedLensPlots() const;

    int m_BinSize = 1;
    DataSet* m_DataSet;

    TypedSpinBox* m_BinSizeSpinBox = nullptr;
    TypedSpinBox* m_LensWidthSpinBox = nullptr;
    QCheckBox* m_CenterLensCheckBox = nullptr;
    QComboBox* m_AttributeCombo = nullptr;
    QComboBox* m_IntensityCombo = nullptr;
    QComboBox* m_AxisTypeCombo = nullptr;
    QPushButton* m_ClearFocusButton = nullptr;
    LinearColorMapWidget* m_ColorScheme = nullptr;

    SignalLensPlot* m_SignalLensPlot = nullptr;
    TimeIntensityTwoDPixelPlot* m_PixelPlot2D = nullptr;
    TimeIntensityRiverPlot* m_RiverPlot = nullptr;
    TimeIntensityPixelPlot* m_PixelPlot = nullptr;
    SignalLensPixelPlot* m_PixelLensPlot = nullptr;
    SignalLensRiverPlot* m_RiverLensPlot = nullptr;
    StackZoomVisualiser* m_StackZoom = nullptr;
    SmoothSignalLensPlot* m_SmoothSignalLensPlot = nullptr;
    PlotAreaWidget* m_LineGraph = nullptr;
    TemporalRiverVisualiser* m_TemporalRiver = nullptr;
    FocusAndContextWidget* m_FocusContext = nullptr;
    PlotZoomWidget* m_Zoom = nullptr;
    ColumnFollower* m_Follower = nullptr;
    QPointer<ColumnWatch> m_Watch; // the scene windows follow their columns too

    StudyLabelCollection m_Labels;

    QScrollArea* m_ViewScrollArea = nullptr;
    QFormLayout* m_ViewRows = nullptr;
    QList<QPushButton*> m_SceneButtons;
    QList<QPointer<QWidget>> m_Windows;
};

#endif // TEMPORALLENSWINDOW_H
