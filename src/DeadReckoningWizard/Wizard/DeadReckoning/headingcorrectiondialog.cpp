/*
 * Recomputes the heading column of a data set from three typed offsets and announces the change.
 * computePath checks the input and the column, computes into a separate array, overwrites the
 * column and only then emits newCallibration, so a failure at any step sends no signal. The data
 * set is borrowed and must outlive the dialog.
 */
#include "headingcorrectiondialog.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drrunrecord.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

#include <memory>

HeadingCorrectionDialog::HeadingCorrectionDialog(DataSet* dataSet, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(dataSet)
{
    setWindowTitle(tr("Heading Correction"));
    auto* layout = new QFormLayout(this);
    // One helper builds all three boxes, so they share the range -100 to 100, two decimals and a
    // start value of 0.
    auto makeBox = [this]() {
        auto* box = new ExactSpinBox(this);
        box->SetFixedDecimals(2);
        box->setRange(-100.0, 100.0);
        box->setSingleStep(1.0);
        box->setValue(0.0);
        return box;
    };
    m_Pitch = makeBox();
    m_Roll = makeBox();
    m_Yaw = makeBox();
    layout->addRow(tr("Pitch Offset:"), m_Pitch);
    layout->addRow(tr("Roll Offset:"), m_Roll);
    layout->addRow(tr("Yaw Offset:"), m_Yaw);
    m_Compute = new QPushButton(tr("Compute"), this);
    layout->addRow(m_Compute);
    connect(m_Compute, &QPushButton::clicked, this, &HeadingCorrectionDialog::computePath);
}

void HeadingCorrectionDialog::computePath()
{
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return;
    // The heading of the run under way, where it named its own apart.
    const QString column = DRAttributeName(DR_HEAD_YAW_ANGLE);
    if (!m_DataSet || DRRunRecord::ColumnIndex(m_DataSet, DR_HEAD_YAW_ANGLE) < 0) {
        ErrorReporter::Show(this, tr("Error"),
                            tr("Error - The data set has no column \"%1\".")
                                .arg(DRRunRecord::ColumnName(m_DataSet, DR_HEAD_YAW_ANGLE)));
        return;
    }
    DRDataProcessor processor;
    // The returned array becomes owned here, and the double[] form releases it with delete[] on
    // each return path.
    std::unique_ptr<double[]> heading(
        processor.CorrectedHeading(m_DataSet, m_Pitch->value(), m_Roll->value(), m_Yaw->value(), 0));
    if (!heading) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - %1").arg(processor.GetErrorText()));
        return;
    }
    QString error;
    if (!DRColumnWriter::Overwrite(m_DataSet, column, heading.get(), m_DataSet->GetItemCount(), &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return;
    }
    // A directly connected slot runs before emit returns, so the column has to be overwritten by
    // this point for listeners to read the new heading.
    emit newCallibration();
}
