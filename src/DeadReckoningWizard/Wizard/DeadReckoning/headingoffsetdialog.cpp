#include "headingoffsetdialog.h"

#include "Common/errorreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DataHandler/headyawcollection.h"
#include "Visualizers/CalibrationPlots/scatterplotwidget.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

HeadingOffsetDialog::HeadingOffsetDialog(HeadYawCollection* collection, DataSet* dataSet, QWidget* parent)
    : QDialog(parent)
    , m_Collection(collection)
    , m_DataSet(dataSet)
{
    setWindowTitle(tr("Head Yaw Offset"));
    auto* layout = new QFormLayout(this);
    auto makeBox = [this]() {
        auto* box = new QDoubleSpinBox(this);
        box->setDecimals(2);
        box->setRange(-2.0, 2.0);
        box->setSingleStep(0.01);
        return box;
    };
    m_X = makeBox();
    m_Y = makeBox();
    m_Z = makeBox();
    layout->addRow(tr("X Offset:"), m_X);
    layout->addRow(tr("Y Offset:"), m_Y);
    layout->addRow(tr("Z Offset:"), m_Z);
    m_Adjust = new QPushButton(tr("Adjust Offset"), this);
    layout->addRow(m_Adjust);
    m_Note = new QLabel(this);
    m_Note->setTextFormat(Qt::PlainText);
    m_Note->setWordWrap(true);
    layout->addRow(m_Note);
    connect(m_Adjust, &QPushButton::clicked, this, &HeadingOffsetDialog::recomputePath);
    ShowOffset();
    m_Scatter.reset(new ScatterPlotWidget());
    m_Scatter->setWindowTitle(tr("Head Yaw Offset Samples"));
    m_Scatter->resize(400, 400);
    m_Scatter->show();
}

HeadingOffsetDialog::~HeadingOffsetDialog() = default;

void HeadingOffsetDialog::ShowOffset()
{
    if (!m_Collection || !m_Collection->GetCalibration())
        return;
    double x = 0.0, y = 0.0, z = 0.0;
    m_Collection->GetCalibration()->GetOffset(x, y, z);
    // The boxes clamp to their range and round to two decimals.
    m_X->setValue(x);
    m_Y->setValue(y);
    m_Z->setValue(z);
}

void HeadingOffsetDialog::recomputePath()
{
    const QString column = DRAttributeName(DR_HEAD_YAW_ANGLE);
    if (!m_DataSet || !m_Collection || !m_Collection->GetCalibration()) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - No head yaw calibration to adjust."));
        return;
    }
    if (!m_Collection->GetPitch() || !m_Collection->GetRoll()) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - The head yaw calibration holds no pitch and roll."));
        return;
    }
    if (m_DataSet->GetAttributeIndex(column) < 0) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - The data set has no column \"%1\".").arg(column));
        return;
    }
    int ax = -1, ay = -1, az = -1;
    m_Collection->GetCompassAttributes(ax, ay, az);
    const int columns = m_DataSet->GetAttributeCount();
    const int n = m_DataSet->GetItemCount();
    for (int a : {ax, ay, az}) {
        if (a < 0 || a >= columns || m_DataSet->GetColumnLength(a) < n) {
            ErrorReporter::Show(this, tr("Error"),
                                tr("Error - The compass columns of the head yaw calibration "
                                   "are not columns of the data set."));
            return;
        }
    }
    const double x = m_X->value();
    const double y = m_Y->value();
    const double z = m_Z->value();
    HeadYawCalibration* calibration = m_Collection->GetCalibration();
    double oldX = 0.0, oldY = 0.0, oldZ = 0.0;
    calibration->GetOffset(oldX, oldY, oldZ);
    calibration->SetOffset(x, y, z);

    DRDataProcessor processor;
    std::unique_ptr<double[]> heading(processor.Heading(m_Collection->GetPitch(), m_Collection->GetRoll(), m_DataSet,
                                                        m_Collection, m_Collection->IsSoftIron()));
    if (!heading) {
        calibration->SetOffset(oldX, oldY, oldZ);
        ErrorReporter::Show(this, tr("Error"), tr("Error - %1").arg(processor.GetErrorText()));
        return;
    }
    QString error;
    if (!DRColumnWriter::Overwrite(m_DataSet, column, heading.get(), n, &error)) {
        calibration->SetOffset(oldX, oldY, oldZ);
        ErrorReporter::Show(this, tr("Error"), error);
        return;
    }

    // The samples shifted by the typed offset.
    m_CorrectedX.reset(new double[size_t(n)]);
    m_CorrectedY.reset(new double[size_t(n)]);
    m_CorrectedZ.reset(new double[size_t(n)]);
    m_CorrectedCount = n;
    const double* cx = m_DataSet->GetColumnData(ax);
    const double* cy = m_DataSet->GetColumnData(ay);
    const double* cz = m_DataSet->GetColumnData(az);
    for (int i = 0; i < n; ++i) {
        m_CorrectedX[size_t(i)] = cx[i] - x;
        m_CorrectedY[size_t(i)] = cy[i] - y;
        m_CorrectedZ[size_t(i)] = cz[i] - z;
    }
    m_Scatter->SetPoints(m_CorrectedX.get(), m_CorrectedY.get(), m_CorrectedZ.get(), n);

    double usedX = 0.0, usedY = 0.0, usedZ = 0.0;
    calibration->GetOffset(usedX, usedY, usedZ);
    m_Note->clear();
    if (usedX != x || usedY != y || usedZ != z) {
        // A zero component: the heading derived its own offset.
        ShowOffset();
        m_Note->setText(tr("An offset with a zero component is not used: the heading was computed with the "
                           "offset derived from the calibration (%1, %2, %3), which is now stored.")
                            .arg(usedX)
                            .arg(usedY)
                            .arg(usedZ));
    }
    emit newCallibration();
}
