#include "datatabledialog.h"

#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

DataTableDialog::DataTableDialog(DataSet* data, QWidget* parent)
    : QDialog(parent)
    , m_Table(new QTableWidget(this))
    , m_DataSet(data)
    , m_PageField(new QLineEdit(this))
{
    setWindowTitle(tr("Data Inspector"));
    // Room for a dozen columns and a screenful of rows at first sight.
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    m_Table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_Table);

    auto* navigation = new QHBoxLayout();
    auto* previous = new QPushButton(tr("Previous"), this);
    connect(previous, &QPushButton::clicked, this, &DataTableDialog::navPreviousPage);
    navigation->addWidget(previous);

    m_PageField->setText(QStringLiteral("1"));
    m_PageField->setMaximumWidth(80);
    // Pages are numbered from 1, as the field shows them.
    m_PageField->setValidator(new TypedNumberValidator(TypedNumber::Whole, 1, GetPageCount(), m_PageField));
    connect(m_PageField, &QLineEdit::returnPressed, this, &DataTableDialog::pageManuallySet);
    navigation->addWidget(m_PageField);

    auto* next = new QPushButton(tr("Next"), this);
    connect(next, &QPushButton::clicked, this, &DataTableDialog::navNextPage);
    navigation->addWidget(next);
    navigation->addStretch();
    layout->addLayout(navigation);

    Fill();
}

int DataTableDialog::GetPageCount() const
{
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    return std::max(1, (rows + kPageSize - 1) / kPageSize);
}

void DataTableDialog::Refresh()
{
    Fill();
}

void DataTableDialog::FollowData(const DataSet* data, const DataChanges& changes)
{
    if (data != m_DataSet || !m_DataSet)
        return;
    if (changes.RowsChanged()) {
        const int rows = m_DataSet->GetItemCount();
        const int first = changes.MapRow(m_FirstRow);
        m_FirstRow = first >= 0 ? first : std::min(m_FirstRow, rows);
        m_EndRow = m_FirstRow + kPageSize;
        if (m_EndRow >= rows)
            ToLastPage();
        if (auto* pages = qobject_cast<TypedNumberValidator*>(const_cast<QValidator*>(m_PageField->validator())))
            pages->SetRange(1, GetPageCount());
    }
    Fill();
}

void DataTableDialog::Fill()
{
    if (!m_DataSet)
        return;
    m_Table->clear();
    const int attributes = m_DataSet->GetAttributeCount();
    const int rows = m_DataSet->GetItemCount();
    m_Table->setColumnCount(attributes);
    QStringList headers;
    for (int a = 0; a < attributes; ++a)
        headers.append(m_DataSet->GetAttributeName(a));
    m_Table->setHorizontalHeaderLabels(headers);
    m_Table->setRowCount(m_EndRow - m_FirstRow);
    for (int r = m_FirstRow; r < m_EndRow && r < rows; ++r) {
        const int tableRow = r - m_FirstRow;
        m_Table->setVerticalHeaderItem(tableRow, new QTableWidgetItem(QString::number(r + 1)));
        for (int a = 0; a < attributes; ++a) {
            if (r >= m_DataSet->GetColumnLength(a))
                continue;
            auto* item = new QTableWidgetItem(QString::number(m_DataSet->GetValue(r, a), 'g', 6));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_Table->setItem(tableRow, a, item);
        }
    }
    m_PageField->setText(QString::number(GetPageNumber()));
}

int DataTableDialog::GetPageNumber() const
{
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    // The last rows are always shown as a full page, which need not start on
    // a page boundary; it is the last page all the same, and typing its
    // number comes back to it.
    if (m_EndRow >= rows)
        return GetPageCount();
    return m_FirstRow / kPageSize + 1;
}

void DataTableDialog::ToLastPage()
{
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    m_FirstRow = std::max(0, rows - kPageSize);
    m_EndRow = rows;
}

void DataTableDialog::navPreviousPage()
{
    if (m_FirstRow % kPageSize != 0) {
        // From the last page (the final rows) back to the numbered page
        // before it, so that every page shown has a number of its own.
        m_FirstRow = m_FirstRow / kPageSize * kPageSize;
        m_EndRow = m_FirstRow + kPageSize;
    } else if (m_FirstRow - kPageSize >= 0) {
        m_FirstRow -= kPageSize;
        m_EndRow -= kPageSize;
    } else {
        m_FirstRow = 0;
        m_EndRow = kPageSize;
    }
    Fill();
}

void DataTableDialog::navNextPage()
{
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    if (m_EndRow + kPageSize < rows) {
        m_FirstRow += kPageSize;
        m_EndRow += kPageSize;
    } else {
        ToLastPage();
    }
    Fill();
}

void DataTableDialog::pageManuallySet()
{
    // A page number that does not read whole (a word, past the last page)
    // keeps the page; Return marks it in the field.
    const auto* pages = qobject_cast<const TypedNumberValidator*>(m_PageField->validator());
    const TypedNumber::Reading reading = pages->Read(m_PageField->text());
    if (!reading.ok)
        return;
    const int page = int(reading.value);
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    // The number typed is the page number the field shows, counted from 1.
    const qint64 first = (static_cast<qint64>(std::max(page, 1)) - 1) * kPageSize;
    if (first + kPageSize >= rows) {
        ToLastPage();
    } else {
        m_FirstRow = static_cast<int>(first);
        m_EndRow = m_FirstRow + kPageSize;
    }
    if (m_FirstRow < 0) {
        m_FirstRow = 0;
        m_EndRow = kPageSize;
    }
    Fill();
}
