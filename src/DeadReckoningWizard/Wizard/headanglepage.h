#ifndef HEADANGLEPAGE_H
#define HEADANGLEPAGE_H

#include "Common/Widgets/typedspinbox.h"
#include "DeadReckoningWizard/Wizard/breltwizardpage.h"
#include "DeadReckoningWizard/headpitchcalibration.h"

#include <QString>
#include <QStringList>

class HeadAngleSample;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QComboBox;
class QScrollArea;
class QTableWidget;
class SpotGraphWidget;
class WindowLinePlot;
class ZoomWidget;

// The base of the head-pitch and head-yaw pages, which come in pairs of one
// shape: a calibration page (a column, a mean window over a zoomable plot,
// "Add Sample" and the table of samples), a verification page (the fitted
// line's figures, a scatter of the samples, Next writes the corrected
// column) and a pitch and roll page (three acceleration columns, a smoothing
// window, "Compute", a zoomable plot of the two curves). Each page keeps its
// own class, title, texts and engine; this class builds the shared widgets
// (which the page owns through Qt's parent chain) and shows the shared
// refusals. The widgets a page does not build stay null.
class HeadAnglePage : public BreltWizardPage
{
    Q_OBJECT
public:
    using BreltWizardPage::BreltWizardPage;

    QComboBox* GetAttributeBox() const { return m_AttributeBox; }
    TypedSpinBox* GetWindowBox() const { return m_WindowBox; }
    QTableWidget* GetTable() const { return m_Table; }
    QPushButton* GetAddButton() const { return m_AddButton; }
    // Verification pages: the scatter, and whether the samples gave a line.
    SpotGraphWidget* GetGraph() const { return m_Graph; }
    bool HasFit() const { return m_HasFit; }

public slots:
    // The plot gets the zoom times the scroll area's width (less 5) and the
    // area's height (less 20); nothing happens on a page without a plot.
    void resizeLinePlot();

protected:
    // The plot follows its scroll area once the page is laid out.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Fills `box` with the data set's column names (none without a data set)
    // and selects the column named for `id`, else the column `fallback`,
    // else the first one.
    void SelectColumn(QComboBox* box, int id, const QString& fallback = QString()) const;

    // The zoom control (1 to 200 times the area's width, at most 300 pixels
    // wide) and the scroll area (expanding, at least `minimumAreaHeight`
    // high) that holds `plot`; the caller lays both out.
    void MakeZoomedPlot(QWidget* parent, QWidget* plot, int minimumAreaHeight);

    // Calibration pages: the "Callibration Selection" box with the column
    // (labelled `attributeLabel`), the "Mean Window Size:" (1 to 2000, 100 at
    // first), the zoomed `plot` and "Add Sample", then the "Results" table.
    // The window drives the plot's window. Returns the box's form, for rows
    // of the page's own.
    QFormLayout* BuildSamplingLayout(const QString& attributeLabel, WindowLinePlot* plot);
    // The engines' mean of a column over marked rows (HeadPitchCalibration::
    // MeanOver, HeadYawMath::HeadingMeanOver).
    using WindowMean = bool (*)(const DataSet*, int, int&, int&, double&, QString*, std::int64_t*);
    // The rows [from, to) under the plot's window and the mean `mean` of the
    // values present of the chosen column there, when that is still the
    // data set's column of its name; a window without any value shows the
    // engine's reason, any other failure "Error - Invalid selection on
    // graph..", and gives false.
    // *missing (when given) counts the missing samples left out.
    bool TakeWindowMean(WindowLinePlot* plot, WindowMean meanOver, int& from, int& to, double& mean,
                        std::int64_t* missing = nullptr);
    // The sample's row in the results table: represented angle, mean angle,
    // `adjusted` when given (6 significant digits) and "<from> to <to>",
    // followed by "(n missing samples left out)" where the stretch held any.
    static QStringList SampleCells(const HeadAngleSample& sample, const double* adjusted = nullptr);

    // Verification pages: the "Regression Results" box with the column box
    // ("Heading Attribute:"), the five read-only figures (`fields[k]` labelled
    // `labels[k]`, laid out in the order `order` gives) and the scatter of
    // the samples, titled "Mean Angle" / "Reference Angle".
    void BuildRegressionLayout(const int (&order)[5], const QString (&labels)[5]);
    // Shows the fit (m_Fit, m_HasFit) with its four `statistics` in the
    // fields 0 to 3 and the line in field 4, and the samples' scatter with
    // the line.
    void ShowRegression(const double (&statistics)[4]);
    // Next of a verification page: refuses without a line (showing
    // m_FitError) or without a chosen column (showing `chooseText`), else
    // writes the chosen column through the line (and `wrap`) as `outputName`.
    bool WriteCorrectedColumn(const QString& chooseText, double (*wrap)(double), const QString& outputName);

    // Pitch and roll pages: the parameter box titled `title` with "Acc X:"
    // .. "Acc Z:" (`boxes`), the "Smoothing Window" (10 to 1000) and
    // "Compute" (`compute`). Returns the box's form.
    QFormLayout* BuildPitchRollLayout(const QString& title, QComboBox* (&boxes)[3], QPushButton*& compute);
    // Selects the corrected acceleration columns in the three boxes.
    void SelectAccelerationColumns(QComboBox* const (&boxes)[3]) const;

    QComboBox* m_AttributeBox = nullptr;
    TypedSpinBox* m_WindowBox = nullptr;
    ZoomWidget* m_ZoomWidget = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
    QWidget* m_PlotWidget = nullptr;
    QPushButton* m_AddButton = nullptr;
    QTableWidget* m_Table = nullptr;
    HeadPitchCalibration::Regression m_Fit;
    bool m_HasFit = false;
    QString m_FitError;
    QLineEdit* m_Fields[5] = {};
    SpotGraphWidget* m_Graph = nullptr;

private:
    // Gives the plot its size and repaints it.
    void SizePlot(int width, int height);
};

#endif // HEADANGLEPAGE_H
