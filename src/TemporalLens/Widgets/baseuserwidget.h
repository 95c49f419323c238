#ifndef BASEUSERWIDGET_H
#define BASEUSERWIDGET_H

#include "Common/Widgets/typedspinbox.h"

#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <functional>

class ColumnWatch;
class DataChanges;
class DataSet;
class DualScaleChartWidget;
class LabelCollectionWidget;
class QCheckBox;
class QComboBox;
class QGraphicsScene;
class QGraphicsView;
class QHBoxLayout;
class QPainter;
class QPushButton;
class StudyLabelCollection;
class TimeAxis;

// The frame of every study window: the "Tools" tool bar ("View Stats",
// "Save SVG", "Show Multi-Chart", "Data Attribute:"), the optional "Bin
// Tools" and "Lens Tools" bars, the view in an inner main window and the
// study-label legend to its right. Subclasses host one view and implement the
// three tools with the helpers below, which carry the steps all windows
// share (dialogs, file writing, the statistics box, the chart window).
//
// The data set and the labels are borrowed from the launcher. Without a data
// set the frame shows empty controls and never reads it. Chart windows
// opened from the window are deleted with it at the latest.
class BaseUserWidget : public QMainWindow
{
    Q_OBJECT
public:
    BaseUserWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);
    ~BaseUserWidget() override;

    void CreateToolBar();
    void CreateBinToolBar();
    void CreateLensToolBar();
    void AddLabelCollectionWidget();
    // The study-label legend, once added.
    LabelCollectionWidget* GetLegend() const { return m_Legend; }

    DataSet* GetDataSet() const { return m_DataSet; }
    StudyLabelCollection* GetLabels() const { return m_Labels; }
    QPushButton* GetSaveButton() const { return m_SaveButton; }
    QPushButton* GetChartButton() const { return m_ChartButton; }
    QPushButton* GetStatsButton() const { return m_StatsButton; }
    QComboBox* GetAttributeCombo() const { return m_AttributeCombo; }
    QComboBox* GetAxisTypeCombo() const { return m_AxisTypeCombo; }
    TypedSpinBox* GetLensWidthSpinBox() const { return m_LensWidthSpinBox; }
    QCheckBox* GetCenterLensCheckBox() const { return m_CenterLensCheckBox; }
    QPushButton* GetClearFocusButton() const { return m_ClearFocusButton; }
    QComboBox* GetIntensityCombo() const { return m_IntensityCombo; }
    TypedSpinBox* GetBinSizeSpinBox() const { return m_BinSizeSpinBox; }
    QHBoxLayout* GetCentralLayout() const { return m_CentralLayout; }
    // The chart windows opened from this window that are still open.
    QList<DualScaleChartWidget*> GetCharts() const;
    // Puts the tool bars into as many rows as the width needs, so that none
    // hides its controls behind an extension button; the window is never
    // narrower than its widest tool bar.
    void ArrangeToolBars();
    // Keeps the view on the column "Data Attribute:" chose when the data
    // set's columns move: the box lists the columns as they are then and
    // announces the column's new place as a choice, which the view follows.
    // After every change of that column's values, of the rows, the ranges or
    // the columns, the view follows the data as it now is (FollowData). The
    // window closes, saying so, when the column goes.
    virtual void FollowColumns(ColumnWatch* watch);
    // The view draws from the data set as it now is: its rows, the values
    // and range of its column, the stretches it shows moved with their rows
    // (nothing in the frame itself).
    virtual void FollowData(const DataChanges& changes);

public slots:
    virtual void saveSVG() = 0;
    virtual void showStats() = 0;
    virtual void showMultiChart() = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // "Data Attribute:" lists the data set's columns as they are now, the
    // given one chosen (without announcing it).
    void ListColumns(int chosen);

    // The number of rows, 0 without a data set.
    int ItemCount() const;
    // The layout every window shares: a plain central widget holding the
    // inner main window, whose central widget is the view.
    void PlaceView(QWidget* view);
    // PlaceView for a scene window: the window takes the scene over and
    // shows it in a view of its own (returned).
    QGraphicsView* PlaceSceneView(QGraphicsScene* scene);

    // Asks for the file and the size (false when either was cancelled); the
    // size proposed is the given one when valid, else the view's.
    bool AskExport(const QString& startDirectory, QString* fileName, QSize* size);
    // Writes the drawing, declared w by h with the view box given; a failure
    // is reported.
    bool WriteExport(const QString& fileName, const QSize& size, const QRect& viewBox,
                     const std::function<void(QPainter&)>& paint);
    // "Save SVG" of a scene window: the scene's items fill the drawing by
    // the aspect rule given; setCacheEnabled(false) before the drawing is
    // made, so the graphs paint lines rather than their pictures, and
    // (true) after it, whatever the outcome.
    void ExportScene(QGraphicsScene* scene, const std::function<void(bool)>& setCacheEnabled,
                     Qt::AspectRatioMode aspect);

    // "Data Size: " and the window's own lines in the "Visualisation Info"
    // box.
    void ShowStatistics(const QStringList& lines);
    // "Vis Width: " and "Items Per Pixel: " of a view over the whole set.
    QStringList WidthStatistics(double width) const;
    static QString Real(double value);
    static float ItemsPerPixel(int items, double width);
    // Width of a plot's time axis (end x less start x), 0 without an axis.
    static double AxisWidth(const TimeAxis* axis);

    // A new chart window over the data set's rows and the given visible
    // width, shown; series points are (data index, pixel).
    DualScaleChartWidget* OpenChart(int visWidth);
    // OpenChart with the series every window starts with: one gray area from
    // (0, 0) to (item count, visible width).
    DualScaleChartWidget* OpenWholeDataChart(int visWidth);
    static void AddChartSeries(DualScaleChartWidget* chart, const QColor& color,
                               const QList<QPair<int, double>>& points);

    DataSet* m_DataSet;
    QPushButton* m_SaveButton = nullptr;
    QPushButton* m_ChartButton = nullptr;
    QPushButton* m_StatsButton = nullptr;
    QComboBox* m_AttributeCombo = nullptr;
    QComboBox* m_AxisTypeCombo = nullptr;
    TypedSpinBox* m_LensWidthSpinBox = nullptr;
    QCheckBox* m_CenterLensCheckBox = nullptr;
    QPushButton* m_ClearFocusButton = nullptr;
    QComboBox* m_IntensityCombo = nullptr;
    TypedSpinBox* m_BinSizeSpinBox = nullptr;
    QHBoxLayout* m_CentralLayout = nullptr;
    LabelCollectionWidget* m_Legend = nullptr;
    StudyLabelCollection* m_Labels;

private:
    QList<QPointer<DualScaleChartWidget>> m_Charts;
    QPointer<QWidget> m_PlacedView;
};

#endif // BASEUSERWIDGET_H
