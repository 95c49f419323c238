/*
 * Builds a fixed, centred column of labels and an OK button, all in the constructor. The contact,
 * web and help addresses come from ProjectInfo and pass through LinkLabel, which makes them
 * clickable. Nothing is kept in members: the dialog owns its widgets as their parent.
 */
#include "aboutdialog.h"

#include "Common/projectinfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The text goes in as markup, so callers must pass valid rich text.
QLabel* LinkLabel(const QString& richText, QWidget* parent)
{
    auto* label = new QLabel(richText, parent);
    label->setTextFormat(Qt::RichText);
    // Without this a click would only emit linkActivated, which nothing here connects to.
    label->setOpenExternalLinks(true);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("About Kelvora"));
    auto* layout = new QVBoxLayout(this);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

    layout->addWidget(new QLabel(tr("<b>Version: 2.5</b>"), this), 0, centred);
    layout->addSpacing(20);
    layout->addWidget(new QLabel(QStringLiteral("<b> Kelvora </b>"), this), 0, centred);
    layout->addWidget(new QLabel(tr(ProjectInfo::OrganisationName()), this), 0, centred);
    layout->addSpacing(20);

    const QString contact = QString::fromLatin1(ProjectInfo::ContactAddress());
    const QString site = QString::fromLatin1(ProjectInfo::WebSite());
    const QString help = QString::fromLatin1(ProjectInfo::HelpPage());
    // One arg() call replaces both %1 markers, so link target and visible text cannot differ.
    layout->addWidget(LinkLabel(tr("Email: ") + QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(contact), this),
                      0, centred);
    layout->addWidget(LinkLabel(tr("Website: ") + QStringLiteral("<a href=\"%1\">%1</a>").arg(site), this), 0,
                      centred);
    layout->addWidget(LinkLabel(tr("Help: ") + QStringLiteral("<a href=\"%1\">%1</a>").arg(help), this), 0,
                      centred);
    layout->addSpacing(20);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 0, centred);
}
