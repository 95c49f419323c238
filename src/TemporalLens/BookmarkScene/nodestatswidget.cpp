/*
 * Shows figures for one column over a fixed range of rows and exports that range to a file. Both
 * the box and the column watch end in computeStats, which stores the column, asks RangeStatistics
 * for the result and fills the fields. The range has to be set before the data set, because
 * SetDataSet computes at once. Open keeps to that order and ties the dialog to its caller's list
 * and to the watch.
 */
#include "nodestatswidget.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/replaceimportedfile.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/rangestatistics.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

NodeStatsWidget::NodeStatsWidget(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Data Statistics"));
    CreateLayout();
}

void NodeStatsWidget::CreateLayout()
{
    auto* layout = new QFormLayout(this);
    auto* heading = new QLabel(QStringLiteral("<h2>Data Statistics</h2>"), this);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addRow(heading);
    m_AttributeCombo = new QComboBox(this);
    layout->addRow(QStringLiteral("Data Attribute"), m_AttributeCombo);
    m_Minimum = new QLineEdit(this);
    m_Maximum = new QLineEdit(this);
    m_Mean = new QLineEdit(this);
    m_Missing = new QLineEdit(this);
    // Disabled because the fields only display results; nothing reads them back.
    for (QLineEdit* field : {m_Minimum, m_Maximum, m_Mean, m_Missing})
        field->setEnabled(false);
    layout->addRow(QStringLiteral("Minimum"), m_Minimum);
    layout->addRow(QStringLiteral("Maximum"), m_Maximum);
    layout->addRow(QStringLiteral("Mean"), m_Mean);
    layout->addRow(QStringLiteral("Missing Samples"), m_Missing);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* exportButton = buttons->addButton(QStringLiteral("Export Data"), QDialogButtonBox::ActionRole);
    QPushButton* closeButton = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::ActionRole);
    layout->addRow(buttons);
    // Both buttons have the action role, for which the button box emits neither accepted nor
    // rejected, so each is wired through its own clicked signal.
    connect(exportButton, &QPushButton::clicked, this, &NodeStatsWidget::exportData);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // activated fires for a choice by the user only; code that sets the index must call
    // computeStats itself, as Open and ShowColumn do.
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), this, &NodeStatsWidget::computeStats);
}

// Holds only until the next computeStats, which SetDataSet also runs; this is why Open selects the
// attribute again once the data set is in.
void NodeStatsWidget::SetAttribute(int attribute)
{
    m_Attribute = attribute;
}

void NodeStatsWidget::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_AttributeCombo->clear();
    if (data)
        for (int a = 0; a < data->GetAttributeCount(); ++a)
            m_AttributeCombo->addItem(data->GetAttributeName(a));
    // The first item added to an empty box becomes current, so this computes column 0, or passes
    // -1 when there is no data set or it has no columns.
    computeStats(m_AttributeCombo->currentIndex());
}

void NodeStatsWidget::ShowColumn(int now)
{
    {
        // Clearing and refilling moves the current index through -1 and 0; blocked, these steps do
        // not reach listeners as choices.
        const QSignalBlocker quiet(m_AttributeCombo);
        m_AttributeCombo->clear();
        for (int a = 0; a < m_DataSet->GetAttributeCount(); ++a)
            m_AttributeCombo->addItem(m_DataSet->GetAttributeName(a));
        m_AttributeCombo->setCurrentIndex(now);
    }
    computeStats(now);
}

void NodeStatsWidget::SetRange(int from, int to)
{
    m_From = from;
    m_To = to;
}

void NodeStatsWidget::computeStats(int attr)
{
    m_Attribute = attr;
    const RangeStatistics::Result result = RangeStatistics::Compute(m_DataSet, attr, m_From, m_To);
    // No rows read "N/A"; rows that hold only missing samples have no value
    // to show, and the count beside says why.
    const auto shown = [&result](double value) {
        if (!result.valid)
            return QStringLiteral("N/A");
        return result.hasValues ? RangeStatistics::FormatValue(value) : QString();
    };
    m_Minimum->setText(shown(result.minimum));
    m_Maximum->setText(shown(result.maximum));
    m_Mean->setText(shown(result.mean));
    // The count depends on valid alone, so it is still shown when the other three fields are
    // blank.
    m_Missing->setText(result.valid ? QString::number(result.missing) : QStringLiteral("N/A"));
}

void NodeStatsWidget::exportData()
{
    const QString fileName =
        ModalSeam::GetSaveFileName(this, QStringLiteral("Save Data"), QString(), QStringLiteral("csv (*.csv)"));
    if (fileName.isEmpty())
        return;
    QString error;
    ProgressDialogReporter progress(this, {QStringLiteral("Export Data"), QStringLiteral("Cancel")});
    // The order of the tests matters: a cancelled export ends without a message, and the general
    // error box appears only if ToldKept returns false. The chosen attribute is not passed on,
    // only the rows.
    if (!RangeStatistics::ExportCsv(fileName, m_DataSet, m_From, m_To, error, &progress) && !progress.Cancelled()
        && !ReplaceImportedFile::ToldKept(this, QStringLiteral("Export Data")))
        ErrorReporter::Show(this, QStringLiteral("Error writing file"), QStringLiteral("Error writing file: ") + error);
}

NodeStatsWidget* NodeStatsWidget::Open(DataSet* data, int attribute, int from, int to,
                                       QList<QPointer<NodeStatsWidget>>* open, ColumnWatch* watch)
{
    auto* dialog = new NodeStatsWidget(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->SetAttribute(attribute);
    dialog->SetRange(from, to);
    dialog->SetDataSet(data);
    // The first figures a user sees are the stack's own: its attribute over
    // its rows, not the first attribute.
    if (attribute > 0 && attribute < dialog->m_AttributeCombo->count()) {
        dialog->m_AttributeCombo->setCurrentIndex(attribute);
        dialog->computeStats(attribute);
    }
    // Taken from the dialog and not from the argument, so the watch follows what is really shown:
    // with attribute 7 and three columns the dialog stays on column 0, and 0 is followed.
    const int column = dialog->m_Attribute;
    if (watch && data && column >= 0 && column < data->GetAttributeCount()) {
        ColumnFollower* follower =
            watch->Follow(dialog, data, {column}, [dialog](const QVector<int>& now) { dialog->ShowColumn(now[0]); });
        // A choice by the user points the follower at the new column; otherwise a later move would
        // bring back the old one. With the follower as context, the connection ends when it does.
        connect(dialog->m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), follower,
                [follower](int chosen) { follower->SetColumns({chosen}); });
    }
    // Dialogs delete themselves on closing, which leaves null pointers in the list; they are
    // dropped here, before the new one is added.
    open->removeAll(QPointer<NodeStatsWidget>());
    open->append(dialog);
    dialog->show();
    return dialog;
}

QList<NodeStatsWidget*> NodeStatsWidget::StillOpen(const QList<QPointer<NodeStatsWidget>>& open)
{
    QList<NodeStatsWidget*> dialogs;
    // Skips entries whose dialog has gone since the last Open, and leaves the list itself as it
    // is.
    for (const QPointer<NodeStatsWidget>& dialog : open)
        if (dialog)
            dialogs.append(dialog.data());
    return dialogs;
}
