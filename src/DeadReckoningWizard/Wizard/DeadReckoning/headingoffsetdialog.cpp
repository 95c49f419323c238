/*
 * Runs the head yaw offset dialog: three spin boxes feed one adjustment, whose corrected samples
 * go to a scatter window and whose outcome is signalled. The constructor fills the boxes from the
 * stored calibration, and each button press reads them back, hands them to HeadingOffset::Adjust
 * and keeps the returned samples as members. If the offset used differs from the one typed, the
 * boxes are reloaded from the calibration and a note explains it.
 */
#include "headingoffsetdialog.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/headingoffset.h"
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
        auto* box = new ExactSpinBox(this);
        box->SetFixedDecimals(2);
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
    // Needs the three boxes to exist, as it writes straight into them.
    ShowOffset();
    // Created without a parent, so it is a window of its own and the unique_ptr alone deletes it.
    m_Scatter.reset(new ScatterPlotWidget());
    m_Scatter->setWindowTitle(tr("Head Yaw Offset Samples"));
    m_Scatter->resize(400, 400);
    m_Scatter->show();
}

// Defaulted here rather than in the header because the unique_ptr needs the complete
// ScatterPlotWidget type to delete it.
HeadingOffsetDialog::~HeadingOffsetDialog() = default;

void HeadingOffsetDialog::ShowOffset()
{
    // Without a collection or a calibration the boxes keep the values they have.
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
    // A refused entry in a box ends the press here, before the calibration or the data set is
    // touched.
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return;
    const double x = m_X->value();
    const double y = m_Y->value();
    const double z = m_Z->value();
    HeadingOffset::Result result;
    QString error;
    if (!HeadingOffset::Adjust(m_Collection, m_DataSet, x, y, z, &result, &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return;
    }
    // Reached only on success, so after a failed adjustment the getters and the scatter window
    // still have the previous samples.
    m_CorrectedX = std::move(result.x);
    m_CorrectedY = std::move(result.y);
    m_CorrectedZ = std::move(result.z);
    m_CorrectedCount = int(m_CorrectedX.size());
    m_Scatter->SetPoints(m_CorrectedX.data(), m_CorrectedY.data(), m_CorrectedZ.data(), m_CorrectedCount);

    m_Note->clear();
    // Exact comparison works because an offset that was accepted comes back unchanged. Typing
    // 0.10, 0, 0.20 brings back a derived offset, so at least one component differs and the note
    // appears.
    if (result.used[0] != x || result.used[1] != y || result.used[2] != z) {
        // A zero component: the heading derived its own offset.
        ShowOffset();
        // The note shows more digits than the boxes: a derived 0.1234 reads 0.1234 here but 0.12
        // in its box.
        m_Note->setText(tr("An offset with a zero component is not used: the heading was computed with the "
                           "offset derived from the calibration (%1, %2, %3), which is now stored.")
                            .arg(result.used[0])
                            .arg(result.used[1])
                            .arg(result.used[2]));
    }
    // Sent last, so receivers find the samples, boxes and note already up to date.
    emit newCallibration();
}
