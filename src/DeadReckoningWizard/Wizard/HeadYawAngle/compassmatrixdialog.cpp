#include "compassmatrixdialog.h"

#include "DeadReckoningWizard/compassmatrix.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CompassMatrixDialog::SetCompassMatrix(const double* values)
{
    for (int i = 0; i < 12; ++i)
        m_Fields[i]->setText(QString::number(values[i], 'g', 6));
}

CompassMatrix* CompassMatrixDialog::GetCompassMatrix() const
{
    auto* matrix = new CompassMatrix();
    for (int i = 0; i < 12; ++i)
        matrix->GetValues()[i] = m_Fields[i]->text().toDouble();
    return matrix;
}
