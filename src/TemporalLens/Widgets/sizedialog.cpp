/*
 * Asks for a width and a height in pixels. The constructor builds both spin boxes with their
 * limits, so ProposeSize can be called any time before exec, and the caller reads the boxes
 * afterwards.
 */
#include "sizedialog.h"

#include "Common/Widgets/typedspinbox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

SizeDialog::SizeDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Size"));
    CreateLayout();
}

void SizeDialog::ProposeSize(const QSize& size)
{
    // The limits apply here too: a width of 7000 starts as 6000.
    m_WidthSpinBox->setValue(size.width());
    m_HeightSpinBox->setValue(size.height());
}

void SizeDialog::CreateLayout()
{
    auto* form = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>Size</h2>"), this);
    heading->setAlignment(Qt::AlignHCenter);
    form->addRow(heading);

    m_WidthSpinBox = new TypedSpinBox(this);
    m_WidthSpinBox->setMaximum(6000);
    form->addRow(tr("Width"), m_WidthSpinBox);
    m_HeightSpinBox = new TypedSpinBox(this);
    m_HeightSpinBox->setMaximum(6000);
    form->addRow(tr("Height"), m_HeightSpinBox);

    auto* buttons = new QDialogButtonBox(this);
    // Buttons with ActionRole trigger neither accepted nor rejected of the button box, so each is
    // connected by hand below.
    QPushButton* ok = buttons->addButton(tr("Ok"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::ActionRole);
    connect(ok, &QPushButton::clicked, this, [this] { TypedBox::AcceptIfRead(this); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    form->addRow(buttons);
}
