#ifndef ELLIPSECOMPASSCORRECTIONPAGE_H
#define ELLIPSECOMPASSCORRECTIONPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class CompassMatrix;
class PlotAreaWidget;
#include "Visualizers/CalibrationPlots/scatterplotwidget.h"
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class ZoomWidget;

// Page 6, "Compass Correction": an ellipsoid fitted to the chosen compass
// columns gives the hard-iron offset and the soft-iron matrix; every sample
// becomes normalise(A (c - B)), written on Next as "Comp_X_ErrorCor",
// "Comp_Y_ErrorCor", "Comp_Z_ErrorCor". The matrix can be viewed and edited
// ("View Matrix"), exported and imported as a four-line CSV file.
//
// A fitted matrix is fitted again when the chosen columns change; a matrix
// the user typed or imported is kept until the user replaces it.
class EllipseCompassCorrectionPage : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 6;

    EllipseCompassCorrectionPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                                 DataSet** dataSetField, QWidget* wizard);
    ~EllipseCompassCorrectionPage() override;

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    QComboBox* GetCompassBox(int axis) const { return m_CompassBoxes[axis]; }
    PlotAreaWidget* GetPlot() const { return m_Plot; }
    ScatterPlotWidget* GetScatterWindow() const { return m_ScatterWindow; }
    // Null until a matrix was fitted, typed or imported.
    const CompassMatrix* GetCompassMatrix() const { return m_Matrix.get(); }
    // Says how many rows the fit left out for a missing sample (hidden when
    // none, or for a matrix of the user's).
    // Under the plot from the moment the columns are chosen: how many rows
    // lack a compass value, which the fit leaves out.
    QLabel* GetFitNote() const { return m_FitNote; }
    static QString FitNoteText(int lacking, int rows);

public slots:
    void importCompassMatrix();
    void graphAttributeChanged();
    void resizeLinePlot();
    // Fits the matrix when there is none, or when the fitted one came from
    // other columns; false (with the message shown) when no ellipsoid fits.
    bool computeMatrix();
    void exportMatrixFile();
    void importMatrixFile();
    // The chosen compass columns, or the corrected unit vectors, as a text
    // file of tab-separated rows.
    void exportCompassValues();
    void exportCompassPostValues();
    // The corrected compass vectors as 3-D points in a window of their own.
    void showCorrectedCompass();

protected:
    // The plot follows its scroll area once the page is laid out.
    void showEvent(QShowEvent* event) override;

private:
    // The three chosen columns, or false when one is not a column any more.
    bool ChosenColumns(std::array<int, 3>& columns) const;
    void ShowMissingSamplesNote();
    // The chosen compass columns and the file an export writes; false (a
    // refusal shown, or the file dialog cancelled) when there is none.
    bool AskExportFile(std::array<int, 3>& columns, QString& file);
    // The chosen compass columns through the matrix, one value a row; the
    // row count.
    int CorrectedValues(const std::array<int, 3>& columns, std::vector<double>& x, std::vector<double>& y,
                        std::vector<double>& z) const;

    ZoomWidget* m_ZoomWidget = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
    QComboBox* m_CompassBoxes[3] = {};
    PlotAreaWidget* m_Plot = nullptr;
    QLabel* m_FitNote = nullptr;
    std::unique_ptr<CompassMatrix> m_Matrix;
    // The columns the matrix was fitted from; -1 for a matrix of the user's.
    std::array<int, 3> m_FittedColumns = {{-1, -1, -1}};
    QPointer<ScatterPlotWidget> m_ScatterWindow;
};

#endif // ELLIPSECOMPASSCORRECTIONPAGE_H
