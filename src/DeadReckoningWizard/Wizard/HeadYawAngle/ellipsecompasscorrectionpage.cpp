/*
 * Corrects compass readings with a bias and matrix that are fitted to the samples, typed in or
 * imported from a file. m_Matrix holds the current correction and m_FittedColumns tells where it
 * came from: the three columns it was fitted to, or -1 for one the user supplied. The plot and the
 * note follow the column boxes at once, while the fit waits until computeMatrix is called by a
 * button or by Next. Viewing, exporting and writing the corrected samples share CorrectedValues,
 * so they agree for the same matrix and columns.
 */
#include "ellipsecompasscorrectionpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/replaceimportedfile.h"
#include "Common/pickedfile.h"
#include "Common/safefilewriter.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/compassmatrixdialog.h"
#include "DeadReckoningWizard/compassmatrix.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "Visualizers/CalibrationPlots/scatterplotwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

EllipseCompassCorrectionPage::EllipseCompassCorrectionPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                           NavigationWidget* navigation, DataSet** dataSetField,
                                                           QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
{
    setTitle(tr("Compass Correction"));
    CreateLayout();
}

EllipseCompassCorrectionPage::~EllipseCompassCorrectionPage()
{
    // The scatter window has no parent, so nothing else deletes it with the page. If the user has
    // closed it already the pointer is null, and deleting null does nothing.
    delete m_ScatterWindow.data();
}

void EllipseCompassCorrectionPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* attributes = new QGroupBox(tr("Compass Attributes"), this);
    auto* form = new QFormLayout(attributes);
    const QStringList labels = {tr("Comp X:"), tr("Comp Y:"), tr("Comp Z:")};
    for (int i = 0; i < 3; ++i) {
        m_CompassBoxes[i] = new QComboBox(attributes);
        m_CompassBoxes[i]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_CompassBoxes[i]->setMaximumWidth(160);
        form->addRow(labels[i], m_CompassBoxes[i]);
        // The slot uses the plot, the scroll area and the note, which are created further down.
        // This works because the boxes are still empty and send no index change until they are
        // filled.
        connect(m_CompassBoxes[i], qOverload<int>(&QComboBox::currentIndexChanged), this,
                &EllipseCompassCorrectionPage::graphAttributeChanged);
    }
    layout->addWidget(attributes);

    auto* correction = new QGroupBox(tr("Compass Correction"), this);
    auto* correctionLayout = new QFormLayout(correction);
    m_ZoomWidget = new ZoomWidget(correction);
    m_ZoomWidget->setMaximumWidth(300);
    m_ZoomWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ZoomWidget->SetMinimum(1);
    m_ZoomWidget->SetMaximum(200);
    m_ZoomWidget->SetSingleStep(1);
    connect(m_ZoomWidget, &ZoomWidget::ValueChanged, this, &EllipseCompassCorrectionPage::resizeLinePlot);
    correctionLayout->addRow(m_ZoomWidget);
    m_ScrollArea = new QScrollArea(correction);
    m_ScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setMinimumHeight(380);
    m_Plot = new PlotAreaWidget();
    m_Plot->setMinimumHeight(200);
    // The scroll area takes ownership of the parentless plot.
    m_ScrollArea->setWidget(m_Plot);
    correctionLayout->addRow(m_ScrollArea);
    auto* buttons = new QHBoxLayout();
    auto* view = new QPushButton(tr("View Matrix"), correction);
    auto* exportButton = new QPushButton(tr("Export Matrix"), correction);
    auto* importButton = new QPushButton(tr("Import Matrix"), correction);
    auto* view3D = new QPushButton(tr("View 3-D"), correction);
    auto* exportRaw = new QPushButton(tr("Export Compass"), correction);
    auto* exportCorrected = new QPushButton(tr("Export Corrected"), correction);
    for (QPushButton* button : {view, exportButton, importButton}) {
        button->setMaximumWidth(140);
        buttons->addWidget(button);
    }
    correctionLayout->addRow(buttons);
    // The views and exports of the samples on a row of their own.
    auto* sampleButtons = new QHBoxLayout();
    for (QPushButton* button : {view3D, exportRaw, exportCorrected}) {
        button->setMaximumWidth(140);
        sampleButtons->addWidget(button);
    }
    correctionLayout->addRow(sampleButtons);
    // How many rows the fit left out for a missing compass sample.
    m_FitNote = new QLabel(correction);
    m_FitNote->setTextFormat(Qt::PlainText);
    m_FitNote->setWordWrap(true);
    // Hidden until a count of left-out rows is there to be told.
    m_FitNote->hide();
    correctionLayout->addRow(m_FitNote);
    layout->addWidget(correction);
    // The slot names mislead: importCompassMatrix opens the current correction for viewing and
    // editing, while importMatrixFile, behind "Import Matrix", reads a file.
    connect(view, &QPushButton::clicked, this, &EllipseCompassCorrectionPage::importCompassMatrix);
    connect(exportButton, &QPushButton::clicked, this, &EllipseCompassCorrectionPage::exportMatrixFile);
    connect(importButton, &QPushButton::clicked, this, &EllipseCompassCorrectionPage::importMatrixFile);
    connect(view3D, &QPushButton::clicked, this, &EllipseCompassCorrectionPage::showCorrectedCompass);
    connect(exportRaw, &QPushButton::clicked, this, &EllipseCompassCorrectionPage::exportCompassValues);
    connect(exportCorrected, &QPushButton::clicked, this, &EllipseCompassCorrectionPage::exportCompassPostValues);
}

void EllipseCompassCorrectionPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    const QStringList names = data ? *data->GetAttributeNames() : QStringList();
    const int ids[3] = {DR_COMP_X_COR, DR_COMP_Y_COR, DR_COMP_Z_COR};
    for (int i = 0; i < 3; ++i) {
        // Clearing, filling and selecting would each call graphAttributeChanged while the other
        // boxes still hold old or no entries. The signals are held back and the slot is called
        // once at the end.
        QSignalBlocker block(m_CompassBoxes[i]);
        m_CompassBoxes[i]->clear();
        m_CompassBoxes[i]->addItems(names);
        DRSelectAttribute(m_CompassBoxes[i], DRRunRecord::ColumnName(data, ids[i]));
    }
    // The plot needs the new data set before graphAttributeChanged adds columns to it by index.
    m_Plot->SetDataSet(data);
    graphAttributeChanged();
}

bool EllipseCompassCorrectionPage::ChosenColumns(std::array<int, 3>& columns) const
{
    DataSet* data = GetDataSet();
    for (int i = 0; i < 3; ++i) {
        // Filled one by one, so after a false return the array may be set only in part and must
        // not be used.
        columns[size_t(i)] =
            ColumnReference(data, m_CompassBoxes[i]->currentIndex(), m_CompassBoxes[i]->currentText()).Resolve(data);
        if (columns[size_t(i)] < 0)
            return false;
    }
    return true;
}

void EllipseCompassCorrectionPage::graphAttributeChanged()
{
    std::array<int, 3> columns;
    if (!ChosenColumns(columns)) {
        m_Plot->ClearPlot();
    } else {
        // The first column replaces the earlier plots and the other two are added to it, so this
        // call has to stay first.
        m_Plot->ClearAndAddPlot(columns[0]);
        m_Plot->AddPlot(columns[1]);
        m_Plot->AddPlot(columns[2]);
    }
    ShowMissingSamplesNote();
    resizeLinePlot();
}

void EllipseCompassCorrectionPage::ShowMissingSamplesNote()
{
    // A matrix the user typed or imported is no fit of these rows.
    std::array<int, 3> columns;
    // A negative first column marks a matrix of the user's. The test of m_Matrix is needed as
    // well, since before any fit the note should still tell what a fit would leave out.
    if ((m_Matrix && m_FittedColumns[0] < 0) || !ChosenColumns(columns)) {
        m_FitNote->hide();
        return;
    }
    // Told as the columns are chosen, not once Next has left the page: the
    // fit takes the rows that hold all three values (FitCompassEllipsoid).
    const DataSet* data = GetDataSet();
    const int rows = data->GetItemCount();
    const double* x = data->GetColumnData(columns[0]);
    const double* y = data->GetColumnData(columns[1]);
    const double* z = data->GetColumnData(columns[2]);
    int lacking = 0;
    for (int r = 0; r < rows; ++r)
        lacking += !(std::isfinite(x[r]) && std::isfinite(y[r]) && std::isfinite(z[r]));
    m_FitNote->setText(lacking == 0 ? QString() : FitNoteText(lacking, rows));
    m_FitNote->setVisible(lacking > 0);
}

QString EllipseCompassCorrectionPage::FitNoteText(int lacking, int rows)
{
    // Used both when columns are chosen and after a fit, so the note reads the same in either
    // case. The numbers follow the user's locale.
    return tr("The fit is of the rows that hold all three values: %1 of %2 rows lack a compass value and were left "
              "out.")
        .arg(QLocale().toString(lacking), QLocale().toString(rows));
}

void EllipseCompassCorrectionPage::resizeLinePlot()
{
    const float w = float(m_ScrollArea->width());
    const float h = float(m_ScrollArea->height());
    // The zoom stretches the width only: an area of 605 by 400 at zoom 2 gives 1200 by 380. The
    // size is set before RepaintCache so that the redrawing uses the new one.
    m_Plot->SetSize(int(float(m_ZoomWidget->GetValue()) * (w - 5.0f)), int(h - 20.0f));
    m_Plot->RepaintCache();
    m_Plot->update();
}

// Makes sure m_Matrix is set and fits the chosen columns, reusing what is there where it can. On
// true the matrix is not null; on false the user has been shown the reason.
bool EllipseCompassCorrectionPage::computeMatrix()
{
    std::array<int, 3> columns;
    const bool chosen = ChosenColumns(columns);
    const bool usersMatrix = m_FittedColumns[0] < 0;
    // A matrix of the user's is kept whatever columns are chosen, so it is never overwritten by a
    // fit. A fitted one counts only for its own columns: fitted to 4, 5, 6 and asked for 4, 5, 7,
    // it is computed again.
    if (m_Matrix && (usersMatrix || (chosen && columns == m_FittedColumns)))
        return true;
    if (!chosen) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Choose the three compass columns."));
        return false;
    }
    DataSet* data = GetDataSet();
    double matrix[9], offset[3];
    DRDataProcessor processor;
    const int rows = data->GetItemCount();
    const bool found = processor.EllipsoidFit(matrix, offset, data->GetColumnData(columns[0]),
                                              data->GetColumnData(columns[1]), data->GetColumnData(columns[2]), rows);
    // Read before the result is tested, because the error message and the note on success both
    // tell this count.
    const int leftOut = processor.GetLeftOutCount();
    const QString left = leftOut == 0 ? QString()
                                      : tr("%1 of %2 rows lack a compass value and were left out.")
                                            .arg(QLocale().toString(leftOut), QLocale().toString(rows));
    if (!found) {
        ErrorReporter::Show(this, tr("Error"),
                            tr("Error - No ellipsoid fits the compass samples of these columns (at least ten "
                               "samples spread in three dimensions are needed).")
                                + (left.isEmpty() ? QString() : QStringLiteral(" ") + left));
        return false;
    }
    m_FitNote->setText(leftOut == 0 ? QString() : FitNoteText(leftOut, rows));
    m_FitNote->setVisible(leftOut > 0);
    auto fitted = std::make_unique<CompassMatrix>();
    fitted->SetBias(offset);
    fitted->SetMatrix(matrix);
    // Matrix and columns change together and only after a successful fit. After a failed one the
    // old pair still belongs together, and the next call sees that the columns differ and tries
    // again.
    m_Matrix = std::move(fitted);
    m_FittedColumns = columns;
    return true;
}

void EllipseCompassCorrectionPage::importCompassMatrix()
{
    // With no usable matrix yet, this fits one first so that the dialog has values to show.
    if (!computeMatrix())
        return;
    CompassMatrixDialog dialog(this);
    // The button shows the page's correction to check or edit; nothing is
    // imported here.
    dialog.setWindowTitle(tr("Compass Correction"));
    dialog.SetCompassMatrix(m_Matrix->GetValues());
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    // The dialog hands over a new record, which m_Matrix now owns. Accepting makes it the user's
    // matrix even when no field was edited, so a later change of columns no longer starts a fit.
    m_Matrix.reset(dialog.GetCompassMatrix());
    m_FittedColumns = {{-1, -1, -1}};
    // The note describes a fit, which this matrix no longer is.
    m_FitNote->hide();
}

void EllipseCompassCorrectionPage::exportMatrixFile()
{
    if (!computeMatrix())
        return;
    const QString file = ModalSeam::GetSaveFileName(this, tr("Save"), QString(), tr("*.csv"));
    if (file.isEmpty())
        return;
    QString error;
    // The file error is shown only when the write failed and ToldKept returned false, so one
    // failure does not bring two messages.
    if (!CompassMatrixFile::Write(file, *m_Matrix, &error) && !ReplaceImportedFile::ToldKept(this, tr("Save")))
        ModalSeam::Information(this, tr("File Error"), SafeFileWriter::ErrorText(error));
}

void EllipseCompassCorrectionPage::importMatrixFile()
{
    const QString file = ModalSeam::GetOpenFileName(this, tr("Open File"), QString(), tr("*.csv"));
    if (file.isEmpty())
        return;
    QFile input(file);
    PickedFile::Check check;
    if (!PickedFile::Open(input, QIODevice::ReadOnly, &check)) {
        ModalSeam::Information(this, tr("File Error"), check.refusal);
        return;
    }
    // A matrix file is four short lines; anything far larger is not one.
    const QByteArray text = input.read(1 << 20);
    // Parsed into a local record, so a file that cannot be read as a matrix leaves the current
    // correction as it was.
    CompassMatrix imported;
    QString error;
    if (!CompassMatrixFile::Parse(text, imported, &error)) {
        ModalSeam::Information(this, tr("Error"), error);
        return;
    }
    m_Matrix = std::make_unique<CompassMatrix>(imported);
    // Marks the matrix as the user's, so computeMatrix keeps it for any choice of columns.
    m_FittedColumns = {{-1, -1, -1}};
    m_FitNote->hide();
}

bool EllipseCompassCorrectionPage::AskExportFile(std::array<int, 3>& columns, QString& file)
{
    // The columns are checked before the file dialog opens, so nobody picks a file name in vain.
    if (!ChosenColumns(columns)) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Choose the three compass columns."));
        return false;
    }
    file = ModalSeam::GetSaveFileName(this, tr("Export Compass"), QString(), tr("TXT (*.txt)"));
    // An empty name means the user cancelled; the callers then stop without a message.
    return !file.isEmpty();
}

void EllipseCompassCorrectionPage::exportCompassValues()
{
    std::array<int, 3> columns;
    QString file;
    if (!AskExportFile(columns, file))
        return;
    DataSet* data = GetDataSet();
    QString error;
    // Writes the chosen columns as they stand in the data set; no matrix is needed or applied.
    if (!CompassMatrixFile::WriteValues(file, data->GetColumnData(columns[0]), data->GetColumnData(columns[1]),
                                        data->GetColumnData(columns[2]), data->GetItemCount(), &error)
        && !ReplaceImportedFile::ToldKept(this, tr("Export Compass")))
        ErrorReporter::Show(this, tr("Error writing file"), tr("Error writing file: ") + error);
}

int EllipseCompassCorrectionPage::CorrectedValues(const std::array<int, 3>& columns, std::vector<double>& x,
                                                  std::vector<double>& y, std::vector<double>& z) const
{
    DataSet* data = GetDataSet();
    const int n = data->GetItemCount();
    // The caller must have a matrix and resolved columns, as neither is checked here. The row
    // count is returned for callers that pass the vectors on as bare pointers.
    m_Matrix->CorrectColumns(data->GetColumnData(columns[0]), data->GetColumnData(columns[1]),
                             data->GetColumnData(columns[2]), n, &x, &y, &z);
    return n;
}

void EllipseCompassCorrectionPage::exportCompassPostValues()
{
    // Starts no fit of its own: it works with the matrix that a fit, the dialog or an import has
    // set before.
    if (!m_Matrix)
        return;
    std::array<int, 3> columns;
    QString file;
    if (!AskExportFile(columns, file))
        return;
    std::vector<double> x, y, z;
    const int n = CorrectedValues(columns, x, y, z);
    QString error;
    if (!CompassMatrixFile::WriteValues(file, x.data(), y.data(), z.data(), n, &error)
        && !ReplaceImportedFile::ToldKept(this, tr("Export Compass")))
        ErrorReporter::Show(this, tr("Error writing file"), tr("Error writing file: ") + error);
}

void EllipseCompassCorrectionPage::showCorrectedCompass()
{
    if (!computeMatrix())
        return;
    std::array<int, 3> columns;
    // Not covered by computeMatrix, which accepts a matrix of the user's even when no valid
    // columns are chosen.
    if (!ChosenColumns(columns))
        return;
    std::vector<double> x, y, z;
    const int n = CorrectedValues(columns, x, y, z);
    // An open window is reused and gets the new points; after it was closed a new one is made.
    if (!m_ScatterWindow) {
        m_ScatterWindow = new ScatterPlotWidget(nullptr);
        // Closing destroys the window instead of hiding it, so m_ScatterWindow has to be tested
        // before each use.
        m_ScatterWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_ScatterWindow->setWindowTitle(tr("Corrected Compass"));
        m_ScatterWindow->resize(500, 500);
    }
    m_ScatterWindow->SetPoints(x.data(), y.data(), z.data(), n);
    m_ScatterWindow->show();
    m_ScatterWindow->raise();
}

bool EllipseCompassCorrectionPage::validatePage()
{
    if (!computeMatrix())
        return false;
    std::array<int, 3> columns;
    // Needed although computeMatrix succeeded, because a typed or imported matrix passes there
    // without a look at the columns.
    if (!ChosenColumns(columns)) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Choose the three compass columns."));
        return false;
    }
    std::vector<std::vector<double>> out(3);
    CorrectedValues(columns, out[0], out[1], out[2]);
    DataSet* data = GetDataSet();
    QString error;
    // The names must stay in the order X, Y, Z, matching out[0] to out[2]. All three columns go to
    // the writer in one call, with a single error to report.
    const QStringList names = {DRAttributeName(DR_COMP_X_ERROR_COR), DRAttributeName(DR_COMP_Y_ERROR_COR),
                               DRAttributeName(DR_COMP_Z_ERROR_COR)};
    if (!DRColumnWriter::Replace(data, names, std::move(out), &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}

void EllipseCompassCorrectionPage::showEvent(QShowEvent* event)
{
    BreltWizardPage::showEvent(event);
    // The layout may settle the scroll area's size only when the page is shown, so the plot is
    // fitted to it again here.
    resizeLinePlot();
}
