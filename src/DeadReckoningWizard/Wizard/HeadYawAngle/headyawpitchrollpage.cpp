/*
 * Computes pitch and roll from three acceleration columns, draws them as two curves, and combines
 * them with the calibrated compass into a heading column. computePitchRoll has to succeed first:
 * it fills m_Pitch, m_Roll and m_Rows, which exportVerification and validatePage both check before
 * doing any work. The export runs the heading correction on copies of the compass columns and
 * writes tables between its stages. validatePage has the heading computed, stores it in the data
 * set, and only then passes the pitch and roll pointers to the shared collection.
 */
#include "headyawpitchrollpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/replaceimportedfile.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "Visualizers/GLVis/Widgets/busydialog.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFormLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// Callers rely on the position: exportVerification takes entry 2 * stage + k, with k = 0 for flat
// and 1 for side. Stage 2, side, gives entry 5, "three_rotatedvector_side.csv". Reordering the
// list would put samples under the wrong name.
QStringList HeadYawPitchRollPage::VerificationFileNames()
{
    return {QStringLiteral("one_hardiron_flat.csv"),        QStringLiteral("one_hardiron_side.csv"),
            QStringLiteral("two_normvector_flat.csv"),      QStringLiteral("two_normvector_side.csv"),
            QStringLiteral("three_rotatedvector_flat.csv"), QStringLiteral("three_rotatedvector_side.csv"),
            QStringLiteral("four_softiron_flat.csv"),       QStringLiteral("four_softiron_side.csv")};
}

HeadYawPitchRollPage::HeadYawPitchRollPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                           NavigationWidget* navigation, DataSet** dataSetField,
                                           HeadYawCollection** headYawField, QWidget* /*wizard*/)
    : HeadAnglePage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_HeadYawField(headYawField)
{
    setTitle(tr("Pitch Roll Calculation"));
    CreateLayout();
}

// Child widgets are deleted by the QWidget base destructor, which runs after this class's shared
// arrays are released, so the curves have to be dropped in this body.
HeadYawPitchRollPage::~HeadYawPitchRollPage()
{
    // The panels borrow the arrays.
    m_Plot->ClearPlot();
}

void HeadYawPitchRollPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    // Filled in by BuildPitchRollLayout and connected below, once the plot exists.
    QPushButton* compute = nullptr;
    QFormLayout* form = BuildPitchRollLayout(tr("Pitch & Roll Params"), m_AccBoxes, compute);
    auto* exportButton = new QPushButton(tr("Export Verification"), form->parentWidget());
    exportButton->setMaximumWidth(150);
    form->addRow(exportButton);
    layout->addWidget(form->parentWidget());
    m_Plot = new PlotAreaWidget();
    m_Plot->setMinimumHeight(200);
    MakeZoomedPlot(this, m_Plot, 380);
    layout->addWidget(m_ZoomWidget);
    layout->addWidget(m_ScrollArea);
    connect(compute, &QPushButton::clicked, this, &HeadYawPitchRollPage::computePitchRoll);
    connect(exportButton, &QPushButton::clicked, this, &HeadYawPitchRollPage::exportVerification);
}

void HeadYawPitchRollPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    SelectAccelerationColumns(m_AccBoxes);
    // The window starts at twice the sampling rate, counted in rows: a rate of 40 gives 80, which
    // is also the value without a data set.
    m_WindowBox->setValue(2 * (data ? data->GetSamplingRate() : 40));
    resizeLinePlot();
}

void HeadYawPitchRollPage::computePitchRoll()
{
    DataSet* data = GetDataSet();
    if (!data)
        return;
    int columns[3];
    for (int i = 0; i < 3; ++i) {
        // The column is looked up by position and text together. A negative result stops here,
        // before the earlier curves and arrays are touched, so a failed attempt keeps the last
        // good result.
        columns[i] = ColumnReference(data, m_AccBoxes[i]->currentIndex(), m_AccBoxes[i]->currentText()).Resolve(data);
        if (columns[i] < 0) {
            ErrorReporter::Show(this, tr("Error"), ColumnReference::ChooseText(tr("three acceleration columns")));
            return;
        }
    }
    // The plot is handed raw pointers, and assigning m_Pitch and m_Roll below can free the arrays
    // it is still drawing, so it is emptied first.
    m_Plot->ClearPlot();
    const int n = data->GetItemCount();
    const auto busy = BusyDialog::Show(this, n, tr("Pitch Roll Calculation"), tr("Computing pitch and roll..."));
    // Results go into fresh arrays, never into the current ones, because the collection may still
    // point at those from an earlier Next. At least one element is allocated even for zero rows.
    std::shared_ptr<double[]> pitch(new double[size_t(std::max(n, 1))]);
    std::shared_ptr<double[]> roll(new double[size_t(std::max(n, 1))]);
    DRDataProcessor::ComputePitchRoll(data->GetColumnData(columns[0]), data->GetColumnData(columns[1]),
                                      data->GetColumnData(columns[2]), n, m_WindowBox->value(), pitch.get(),
                                      roll.get());
    m_Pitch = pitch;
    m_Roll = roll;
    // The row count is kept with the arrays so that later steps can tell when the data set no
    // longer has the length that pitch and roll were computed for.
    m_Rows = n;
    m_Plot->AddPlot(m_Pitch.get(), n, tr("Pitch"));
    m_Plot->AddPlot(m_Roll.get(), n, tr("Roll"));
    resizeLinePlot();
}

bool HeadYawPitchRollPage::exportArray(double* corx, double* cory, double* corz, QString filename, int from, int to,
                                       QString* error)
{
    QString text;
    if (HeadYawMath::WriteVerificationTable(filename, corx, cory, corz, from, to, &text))
        return true;
    qDebug() << "Unable to open file" << filename << text;
    if (error)
        *error = text;
    return false;
}

void HeadYawPitchRollPage::exportVerification()
{
    DataSet* data = GetDataSet();
    HeadYawCollection* collection = m_HeadYawField ? *m_HeadYawField : nullptr;
    if (!m_Pitch || !data)
        return;
    const int n = data->GetItemCount();
    int ax = -1, ay = -1, az = -1;
    if (collection)
        collection->GetCompassAttributes(ax, ay, az);
    const int compass[3] = {ax, ay, az};
    // The stages below run over n rows of pitch and roll, so a different m_Rows would mean reading
    // past the arrays. Without a collection the three indices stay -1 and the export is refused as
    // well.
    bool columnsOk = collection && n == m_Rows;
    for (int c : compass)
        columnsOk = columnsOk && ColumnReference(data, c).IsValid(data);
    if (!columnsOk) {
        ErrorReporter::Show(this, tr("Error"),
                            tr("Error - Choose the compass columns on the heading calculation page and compute "
                               "pitch and roll before exporting."));
        return;
    }
    const QString folder = ModalSeam::GetExistingDirectory(this, tr("Export Directory"), QStringLiteral("/home"));
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    auto busy = BusyDialog::Show(this, n, tr("Export Verification"), tr("Writing the verification tables..."));
    // The stages change these vectors in place. Working on copies keeps the intermediate values
    // out of the data set.
    std::vector<double> x(data->GetColumnData(ax), data->GetColumnData(ax) + n);
    std::vector<double> y(data->GetColumnData(ay), data->GetColumnData(ay) + n);
    std::vector<double> z(data->GetColumnData(az), data->GetColumnData(az) + n);
    const HeadYawCalibration* calibration = collection->GetCalibration();
    const QStringList names = VerificationFileNames();
    QStringList failures;
    // Captures x, y and z by reference, so a call writes whatever the vectors hold at that moment.
    // It must therefore be called right after the stage it is named for and before the next one.
    auto writeStage = [&](int stage) {
        const bool set[2] = {calibration->IsFlatSet(), calibration->IsSideSet()};
        const int ranges[2][2] = {{calibration->GetFlatFrom(), calibration->GetFlatTo()},
                                  {calibration->GetSideFrom(), calibration->GetSideTo()}};
        for (int k = 0; k < 2; ++k) {
            int from = ranges[k][0], to = ranges[k][1];
            if (!set[k])
                continue;
            // A range with nothing left inside the n rows becomes [0, 0), so its table is still
            // written, without samples. A range that was never set is skipped above and gets no
            // table.
            if (!HeadYawMath::OrderAndClip(from, to, n))
                from = to = 0;
            QString error;
            const QString path = dir.filePath(names[2 * stage + k]);
            // A failed table does not stop the others; its path and reason are gathered for one
            // message at the end, unless ToldKept returns true for it.
            if (!exportArray(x.data(), y.data(), z.data(), path, from, to, &error)
                && !ReplaceImportedFile::ToldKept(this, tr("Export Verification")))
                failures << path + QStringLiteral(": ") + error;
        }
    };
    DRDataProcessor processor;
    // Nothing has been written yet at this point, so a failure here ends the export without
    // tables.
    if (!processor.CompassCorrection(data, collection, x.data(), y.data(), z.data(), m_Pitch.get(), m_Roll.get())) {
        busy.reset();
        ErrorReporter::Show(this, tr("Error"), tr("Error - ") + processor.GetErrorText());
        return;
    }
    writeStage(0);
    // The order matters, since each stage takes the previous one's output: unit vectors are made
    // from the corrected samples, and levelling then turns those unit vectors.
    DRDataProcessor::NormalizeVectors(x.data(), y.data(), z.data(), n);
    writeStage(1);
    DRDataProcessor::TiltCorrection(m_Pitch.get(), m_Roll.get(), x.data(), y.data(), z.data(), n, 0);
    writeStage(2);
    // When this stage fails, the tables of the first three stages remain, and the reason joins the
    // list of failures.
    if (processor.SoftIronCorrection(data, collection, x.data(), y.data(), z.data()))
        writeStage(3);
    else
        failures << processor.GetErrorText();
    busy.reset();
    if (!failures.isEmpty())
        ErrorReporter::Show(this, tr("Error writing file"), tr("Error writing file: ") + failures.join('\n'));
}

bool HeadYawPitchRollPage::validatePage()
{
    DataSet* data = GetDataSet();
    // Returning false keeps the wizard on this page. Comparing the rows also catches a data set
    // whose length changed after the computation.
    if (!m_Pitch || !data || m_Rows != data->GetItemCount()) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Pitch and roll must be computed before continuing."));
        return false;
    }
    HeadYawCollection* collection = m_HeadYawField ? *m_HeadYawField : nullptr;
    if (!collection) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Flat and side calibrations must be set before continuing."));
        return false;
    }
    auto busy = BusyDialog::Show(this, m_Rows, tr("Pitch Roll Calculation"), tr("Computing the heading..."));
    DRDataProcessor processor;
    // Heading returns a new array that is owned here, or null on failure with the reason in
    // GetErrorText.
    std::unique_ptr<double[]> heading(
        processor.Heading(m_Pitch.get(), m_Roll.get(), data, collection, collection->IsSoftIron()));
    if (!heading) {
        busy.reset();
        ErrorReporter::Show(this, tr("Error"), tr("Error - ") + processor.GetErrorText());
        return false;
    }
    std::vector<double> values(heading.get(), heading.get() + m_Rows);
    QString error;
    // The column is written before the pointers are lent, so if this fails the collection keeps
    // the pair it had.
    if (!DRColumnWriter::Replace(data, DRAttributeName(DR_HEAD_YAW_ANGLE), std::move(values), &error)) {
        busy.reset();
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    // The pair lent before stays alive until now.
    m_LentPitch = m_Pitch;
    m_LentRoll = m_Roll;
    // The collection receives plain pointers; m_LentPitch and m_LentRoll are what keep the arrays
    // alive behind them.
    collection->SetPitch(m_LentPitch.get());
    collection->SetRoll(m_LentRoll.get());
    return true;
}
