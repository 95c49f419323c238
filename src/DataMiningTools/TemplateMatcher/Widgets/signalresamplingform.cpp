/*
 * Lets the user build a list of factor pairs. Add parses both edits, checks them against the
 * limits and appends a row; the rows themselves are the only store, and GetFrequencies reads the
 * pairs back from them. Done and Cancel only set the dialog's result and leave the rows alone, so
 * the caller must look at that result before using the pairs.
 */
#include "DataMiningTools/TemplateMatcher/Widgets/signalresamplingform.h"

#include "Common/Widgets/errorreporter.h"
#include "DataMiningTools/TemplateMatcher/Widgets/frequencylistwidgetitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SignalResamplingForm::SignalResamplingForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Resample Signal"));
    auto* layout = new QVBoxLayout(this);

    auto* entry = new QHBoxLayout();
    entry->addWidget(new QLabel(tr("Up Factor: "), this));
    m_UpEdit = new QLineEdit(this);
    m_UpEdit->setObjectName(QStringLiteral("upEdit"));
    entry->addWidget(m_UpEdit);
    entry->addWidget(new QLabel(tr("Down Factor: "), this));
    m_DownEdit = new QLineEdit(this);
    m_DownEdit->setObjectName(QStringLiteral("downEdit"));
    entry->addWidget(m_DownEdit);
    auto* add = new QPushButton(tr("Add"), this);
    add->setObjectName(QStringLiteral("addButton"));
    add->setAutoDefault(false);
    entry->addWidget(add);
    layout->addLayout(entry);

    m_List = new QListWidget(this);
    m_List->setObjectName(QStringLiteral("frequencyList"));
    // Since no button removes rows, this 1/1 entry keeps the result from being empty, and it stays
    // the first pair.
    new FrequencyListWidgetItem(1, 1, m_List);
    layout->addWidget(m_List);

    auto* buttons = new QHBoxLayout();
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    auto* done = new QPushButton(tr("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(done);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &SignalResamplingForm::addFrequency);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
}

// Appends one pair, or reports an error and leaves both the list and the typed text as they were.
// Equal pairs are not merged: adding 3/2 twice gives two rows.
void SignalResamplingForm::addFrequency()
{
    bool upOk = false;
    bool downOk = false;
    // Base 10 is fixed, so "010" reads as 10. Empty text, "1.5" or a number too large for int
    // clears the flag.
    const int up = m_UpEdit->text().trimmed().toInt(&upOk, 10);
    const int down = m_DownEdit->text().trimmed().toInt(&downOk, 10);
    // The flags are needed for a clear decision on bad text, and the limits are inclusive: 1 and
    // 32 pass, 0 and 33 are refused.
    if (!upOk || !downOk || up < kMinFactor || up > kMaxFactor || down < kMinFactor || down > kMaxFactor) {
        ErrorReporter::Show(this, tr("Error"),
                            tr("Error: Up and down factors must be whole numbers from %1 to %2.")
                                .arg(kMinFactor)
                                .arg(kMaxFactor));
        return;
    }
    // The list given as parent takes ownership of the new row.
    new FrequencyListWidgetItem(up, down, m_List);
}

QList<QPair<int, int>> SignalResamplingForm::GetFrequencies() const
{
    QList<QPair<int, int>> pairs;
    for (int i = 0; i < m_List->count(); ++i) {
        // The cast needs every row to be a FrequencyListWidgetItem; the constructor and
        // addFrequency add no other kind, and code that adds rows through GetList must keep to
        // that.
        const auto* item = static_cast<const FrequencyListWidgetItem*>(m_List->item(i));
        pairs.append(qMakePair(item->GetUpFactor(), item->GetDownFactor()));
    }
    return pairs;
}
