/*
 * Shows a compass correction as twelve text fields and reads them back as numbers. A caller sets
 * the values, runs the dialog and, once it was accepted, fetches a new record from the fields.
 * ReadFields does the parsing for both Accept and the fetch, and as a static function it also
 * serves fields outside the dialog.
 */
#include "compassmatrixdialog.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "DeadReckoningWizard/compassmatrix.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

CompassMatrixDialog::CompassMatrixDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Import Compass Matrix"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("B Matrix (Bias):"), this), 1, 0, 1, 2);
    for (int i = 0; i < 12; ++i)
        m_Fields[i] = new QLineEdit(this);
    for (int c = 0; c < 3; ++c)
        grid->addWidget(m_Fields[c], 2, c);
    grid->addWidget(new QLabel(tr("A Matrix (Scale + Rotations):"), this), 3, 0, 1, 2);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            grid->addWidget(m_Fields[3 + 3 * r + c], 4 + r, c);
    }
    auto* accept = new QPushButton(tr("Accept"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    grid->addWidget(accept, 7, 0);
    grid->addWidget(cancel, 7, 1);
    connect(accept, &QPushButton::clicked, this, &CompassMatrixDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CompassMatrixDialog::SetCompassMatrix(const double* values)
{
    // The text carries six significant digits, so 0.123456789 is shown, and later read back, as
    // 0.123457.
    for (int i = 0; i < 12; ++i)
        m_Fields[i]->setText(QString::number(values[i], 'g', 6));
}

bool CompassMatrixDialog::ReadFields(QLineEdit* const fields[12], double values[12], QString* refusal)
{
    const char* axes[3] = {"X", "Y", "Z"};
    bool all = true;
    for (int i = 0; i < 12; ++i) {
        // The name in the refusal counts from 1: field 8 gives (8 - 3) / 3 + 1 = 2 and (8 - 3) % 3
        // + 1 = 3, "A row 2, column 3".
        const QString name = i < 3 ? tr("B %1").arg(QLatin1String(axes[i]))
                                   : tr("A row %1, column %2").arg((i - 3) / 3 + 1).arg((i - 3) % 3 + 1);
        QString why;
        values[i] = std::nan("");
        // The loop goes on after a refusal so that all twelve values are set; the test of all
        // keeps the first reason.
        if (!TypedBox::ReadEditField(name, fields[i], TypedNumber::Decimal, &values[i], &why) && all) {
            all = false;
            if (refusal)
                *refusal = why;
        }
    }
    return all;
}

CompassMatrix* CompassMatrixDialog::GetCompassMatrix() const
{
    auto* matrix = new CompassMatrix();
    ReadFields(m_Fields, matrix->GetValues(), nullptr);
    return matrix;
}

void CompassMatrixDialog::accept()
{
    // These values serve the check only; the caller reads the fields again through
    // GetCompassMatrix.
    double values[12];
    QString refusal;
    if (!ReadFields(m_Fields, values, &refusal)) {
        ErrorReporter::Show(this, tr("Error"), refusal);
        return;
    }
    QDialog::accept();
}
