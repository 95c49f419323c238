/*
 * Lists wizard pages under group headings and marks one of them with an arrow. AddPage only
 * records ids; Rebuild turns the records into labels, and SetCurrentPage then finds a page's
 * marker label through m_Markers. Rebuild appends rows without removing old ones, so Clear has to
 * come before a new round.
 */
#include "navigationwidget.h"

#include "DeadReckoningWizard/Wizard/breltwizard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

NavigationWidget::NavigationWidget(QWidget* parent)
    : QWidget(parent)
    , m_Markers(new QHash<int, QLabel*>())
    , m_GroupOrder(new QList<int>())
    , m_GroupPages(new QHash<int, QList<int>*>())
{
    CreateLayout();
    hide();
}

NavigationWidget::~NavigationWidget()
{
    // The hash holds pointers to lists made in AddPage, and deleting the hash alone would leak
    // them.
    qDeleteAll(*m_GroupPages);
    delete m_GroupPages;
    delete m_GroupOrder;
    delete m_Markers;
}

void NavigationWidget::CreateLayout()
{
    m_Layout = new QFormLayout(this);
}

void NavigationWidget::AddPage(int group, int pageId)
{
    // Groups keep the order of their first page, which the hash of pages could not preserve.
    if (!m_GroupOrder->contains(group))
        m_GroupOrder->append(group);
    QList<int>* pages = m_GroupPages->value(group, nullptr);
    if (!pages) {
        pages = new QList<int>();
        m_GroupPages->insert(group, pages);
    }
    pages->append(pageId);
}

QList<int> NavigationWidget::GetPages(int group) const
{
    const QList<int>* pages = m_GroupPages->value(group, nullptr);
    return pages ? *pages : QList<int>();
}

// Deletes the widgets too, as they belong to the panel and would outlive their layout. An inner
// layout is its own item, so it is emptied first and then goes with the delete below.
void NavigationWidget::EmptyLayout(QLayout* layout)
{
    while (layout->count() > 0) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* inner = item->layout())
            EmptyLayout(inner);
        delete item;
    }
}

void NavigationWidget::Clear()
{
    hide();
    // The markers point at labels that EmptyLayout deletes, so they are dropped first.
    m_Markers->clear();
    m_GroupOrder->clear();
    qDeleteAll(*m_GroupPages);
    m_GroupPages->clear();
    EmptyLayout(m_Layout);
}

void NavigationWidget::Rebuild()
{
    m_Layout->addRow(new QLabel(QStringLiteral("<h2>Navigation</h2>"), this));
    for (int group : *m_GroupOrder) {
        m_Layout->addRow(new QLabel(QStringLiteral("<b>%1</b>").arg(BreltWizard::GetGroupName(group)), this));
        // AddPage stores a list for each group it puts in the order, so this pointer is not null.
        for (int pageId : *m_GroupPages->value(group)) {
            auto* row = new QHBoxLayout();
            auto* marker = new QLabel(this);
            marker->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
            auto* title = new QLabel(QStringLiteral("<i>%1</i>").arg(BreltWizard::GetPageTitle(pageId)), this);
            // Wide, but only as high as its text: rows stay together at the top.
            title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            row->addWidget(marker);
            row->addWidget(title);
            m_Markers->insert(pageId, marker);
            m_Layout->addRow(row);
        }
    }
    show();
}

void NavigationWidget::SetCurrentPage(int pageId)
{
    // Blanking all markers first keeps the arrow on one page at most; an id without a row leaves
    // none.
    for (QLabel* marker : *m_Markers)
        marker->setText(QString());
    if (QLabel* marker = m_Markers->value(pageId, nullptr))
        marker->setText(QStringLiteral("->"));
}

// Reads the arrow back from the label text, as the current page is not stored separately.
int NavigationWidget::GetCurrentPage() const
{
    for (auto it = m_Markers->constBegin(); it != m_Markers->constEnd(); ++it) {
        if (it.value()->text() == QStringLiteral("->"))
            return it.key();
    }
    return -1;
}
