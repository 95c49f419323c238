/*
 * Shows the smallest and largest compass value of each axis for editing and saves them to the
 * collection's calibration. The constructor fills the fields from RangeExtremes, and
 * automateMinMax can refill them from columns the user picks. Both go through ShowExtremes and
 * change no calibration, which waits for saveSettings to read the fields back. The field order is
 * shared by filling and saving: minima of X, Y and Z at 0 to 2, maxima at 3 to 5.
 */
#include "headingadvanceddialog.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/Processor/Widgets/pitchrolldialog.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "Visualizers/GLVis/Widgets/busydialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

#include <vector>

HeadingAdvancedDialog::HeadingAdvancedDialog(DataSet* data, HeadYawCollection* collection, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(data)
    , m_Collection(collection)
{
    setWindowTitle(tr("Heading Advanced Options"));
    auto* grid = new QGridLayout(this);
    auto* heading = new QLabel(tr("<h2>Heading (Advanced)</h2>"), this);
    grid->addWidget(heading, 0, 0, 1, 3, Qt::AlignCenter);
    const QString names[6] = {tr("Min X:"), tr("Min Y:"), tr("Min Z:"), tr("Max X:"), tr("Max Y:"), tr("Max Z:")};
    // Minima fill the left pair of grid columns and maxima the right pair. For i = 4, "Max Y:",
    // the row is 1 + 4 % 3 = 2, the label is in column 2 and its field in column 3.
    for (int i = 0; i < 6; ++i) {
        const int row = 1 + i % 3;
        const int column = i < 3 ? 0 : 2;
        auto* label = new QLabel(names[i], this);
        grid->addWidget(label, row, column, Qt::AlignRight);
        m_Fields[i] = new QLineEdit(this);
        grid->addWidget(m_Fields[i], row, column + 1);
    }
    m_Automate = new QPushButton(tr("Automate Extraction"), this);
    grid->addWidget(m_Automate, 4, 0, 1, 2, Qt::AlignLeft);
    m_Note = new QLabel(this);
    m_Note->setTextFormat(Qt::PlainText);
    m_Note->setWordWrap(true);
    grid->addWidget(m_Note, 5, 0, 1, 4);
    auto* buttons = new QDialogButtonBox(this);
    // With ActionRole the button box emits neither accepted nor rejected, so both clicks are
    // connected by hand and a refused Save can leave the dialog open.
    QPushButton* save = buttons->addButton(tr("Save"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::ActionRole);
    grid->addWidget(buttons, 6, 0, 1, 3, Qt::AlignCenter);
    connect(m_Automate, &QPushButton::clicked, this, &HeadingAdvancedDialog::automateMinMax);
    connect(save, &QPushButton::clicked, this, &HeadingAdvancedDialog::saveSettings);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // This needs the six fields and the note to exist already.
    const HeadYawMath::CompassExtremes first = HeadYawMath::RangeExtremes(data, collection);
    ShowExtremes(first.minimum, first.maximum, first.found);
}

// An axis that was not found shows 0 in both fields and is named in the note, so the user can tell
// it from a measured 0. With only Y missing, the note reads "No rows measured Y: shown as 0."
void HeadingAdvancedDialog::ShowExtremes(const double minimum[3], const double maximum[3], const bool found[3])
{
    for (int a = 0; a < 3; ++a) {
        // Six significant digits are shown, so 0.12345678 appears as 0.123457, and this text is
        // what Save reads.
        m_Fields[a]->setText(QString::number(found[a] ? minimum[a] : 0.0, 'g', 6));
        m_Fields[a + 3]->setText(QString::number(found[a] ? maximum[a] : 0.0, 'g', 6));
    }
    QStringList missing;
    const char* axes[3] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a) {
        if (!found[a])
            missing << QString::fromLatin1(axes[a]);
    }
    m_Note->setText(missing.isEmpty() ? QString()
                                      : tr("No rows measured %1: shown as 0.").arg(missing.join(QStringLiteral(", "))));
}

void HeadingAdvancedDialog::saveSettings()
{
    // Each field read whole; one that does not read is refused, nothing saved.
    const QString names[6] = {tr("Min X"), tr("Min Y"), tr("Min Z"), tr("Max X"), tr("Max Y"), tr("Max Z")};
    // All six values are collected before the calibration is touched, so a refusal at the last
    // field cannot leave new minima beside old maxima.
    double v[6];
    for (int i = 0; i < 6; ++i) {
        QString refusal;
        if (!TypedBox::ReadEditField(names[i], m_Fields[i], TypedNumber::Decimal, &v[i], &refusal)) {
            ErrorReporter::Show(this, tr("Error"), refusal);
            return;
        }
    }
    if (m_Collection) {
        m_Collection->GetCalibration()->SetMin(v[0], v[1], v[2]);
        m_Collection->GetCalibration()->SetMax(v[3], v[4], v[5]);
    }
    accept();
}

void HeadingAdvancedDialog::automateMinMax()
{
    if (!m_DataSet)
        return;
    PitchRollDialog dialog(m_DataSet, true, this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    const int rows = m_DataSet->GetItemCount();
    const int cx = dialog.GetXCompIndex(), cy = dialog.GetYCompIndex(), cz = dialog.GetZCompIndex();
    const int compass[3] = {cx, cy, cz};
    // The compass columns are checked here because their data is fetched by bare index further
    // down. The acceleration columns go to PitchRoll, whose failure is reported separately.
    for (int c : compass) {
        if (!ColumnReference(m_DataSet, c).IsValid(m_DataSet)) {
            ErrorReporter::Show(this, tr("Error"), ColumnReference::ChooseText(tr("three compass columns")));
            return;
        }
    }
    std::vector<double> pitch(static_cast<size_t>(rows)), roll(static_cast<size_t>(rows));
    DRDataProcessor processor;
    auto busy = BusyDialog::Show(this, rows, tr("Automate Extraction"), tr("Computing pitch and roll..."));
    const bool computed =
        processor.PitchRoll(pitch.data(), roll.data(), m_DataSet, dialog.GetXAccIndex(), dialog.GetYAccIndex(),
                            dialog.GetZAccIndex(), int(dialog.GetSmoothingRate()));
    // The busy window goes before either the error message or the progress dialog opens.
    busy.reset();
    if (!computed) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - ") + processor.GetErrorText());
        return;
    }
    ProgressDialogReporter progress(this, {tr("Automate Extraction"), tr("Cancel")});
    HeadYawMath::CompassExtremes found;
    // A false result, as after a cancel, leaves the fields and the note as they were.
    if (!HeadYawMath::AutomateExtremes(pitch.data(), roll.data(), m_DataSet->GetColumnData(cx),
                                       m_DataSet->GetColumnData(cy), m_DataSet->GetColumnData(cz), rows, found,
                                       &progress))
        return;
    ShowExtremes(found.minimum, found.maximum, found.found);
}
