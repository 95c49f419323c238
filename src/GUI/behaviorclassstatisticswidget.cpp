#include "behaviorclassstatisticswidget.h"

#include "Common/csvcell.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "FileHandler/exportsink.h"
#include "LabelHandler/behaviorlabel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace {

// The rows of a segment that the data holds for the attribute.
bool SegmentRows(const CutSegment* segment, int rows, int* from, int* to)
{
    *from = std::max(0, segment->GetStart());
    *to = std::min(segment->GetEnd(), rows);
    return *to > *from;
}

QLineEdit* ReadOnlyField()
{
    auto* edit = new QLineEdit();
    edit->setEnabled(false);
    return edit;
}

} // namespace

BehaviorClassStatisticsWidget::BehaviorClassStatisticsWidget(DataSet* data, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(data)
    , m_Name(ReadOnlyField())
    , m_Instances(ReadOnlyField())
    , m_Maximum(ReadOnlyField())
    , m_Minimum(ReadOnlyField())
    , m_Mean(ReadOnlyField())
{
    setWindowTitle(tr("Behavior Statistics"));
    auto* form = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>Behavior Statistics</h2>"));
    heading->setAlignment(Qt::AlignCenter);
    form->addRow(heading);
    form->addRow(tr("Name: "), m_Name);
    form->addRow(tr("Number Instances: "), m_Instances);
    form->addRow(tr("Maximum Value: "), m_Maximum);
    form->addRow(tr("Minimum Value: "), m_Minimum);
    form->addRow(tr("Mean Value: "), m_Mean);
    auto* buttons = new QDialogButtonBox();
    QPushButton* exportButton = buttons->addButton(tr("Export"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::AcceptRole);
    connect(exportButton, &QPushButton::clicked, this, &BehaviorClassStatisticsWidget::exportSideBySide);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    form->addRow(buttons);
}

BehaviorClassStatisticsWidget::Statistics BehaviorClassStatisticsWidget::Compute(DataSet* data,
                                                                                  BehaviorLabel* label,
                                                                                  int attribute)
{
    Statistics result;
    if (!label)
        return result;
    result.instances = label->GetLabelCount();
    const double* values = data ? data->GetColumnData(attribute) : nullptr;
    if (!values)
        return result;
    const int rows = std::min(data->GetItemCount(), data->GetColumnLength(attribute));
    bool any = false;
    double meanSum = 0.0;
    int withRows = 0;
    for (int k = 0; k < result.instances; ++k) {
        const CutSegment* segment = label->GetLabel(k)->GetCutSegment();
        int from = 0;
        int to = 0;
        if (!segment || !SegmentRows(segment, rows, &from, &to))
            continue;
        if (!any) {
            result.maximum = values[from];
            result.minimum = values[from];
            any = true;
        }
        double sum = 0.0;
        for (int r = from; r < to; ++r) {
            result.maximum = std::max(result.maximum, values[r]);
            result.minimum = std::min(result.minimum, values[r]);
            sum += values[r];
        }
        meanSum += sum / double(to - from);
        ++withRows;
    }
    if (withRows > 0)
        result.mean = meanSum / double(withRows);
    return result;
}

void BehaviorClassStatisticsWidget::SetBehaviorLabel(BehaviorLabel* label, int attribute)
{
    m_Label = label;
    m_Attribute = attribute;
    if (!label)
        return;
    const Statistics stats = Compute(m_DataSet, label, attribute);
    m_Name->setText(label->GetName());
    m_Instances->setText(QString::number(stats.instances));
    m_Maximum->setText(QString::number(stats.maximum, 'g', 6));
    m_Minimum->setText(QString::number(stats.minimum, 'g', 6));
    m_Mean->setText(QString::number(stats.mean, 'g', 6));
}

bool BehaviorClassStatisticsWidget::WriteSideBySide(const QString& path, DataSet* data, BehaviorLabel* label,
                                                    int attribute, QString* error)
{
    ExportSink out(path);
    if (!out.Open()) {
        *error = out.GetError();
        return false;
    }
    const int count = label ? label->GetLabelCount() : 0;
    const QString name = data ? data->GetAttributeName(attribute) : QString();
    const double* values = data ? data->GetColumnData(attribute) : nullptr;
    const int rows = values ? std::min(data->GetItemCount(), data->GetColumnLength(attribute)) : 0;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            out << ", ";
        out << CsvCell::Text(QStringLiteral("Behavior %1 (%2 )").arg(k + 1).arg(name));
    }
    out << '\n';
    // Each segment's rows as the data holds them.
    std::vector<int> first(static_cast<size_t>(count), 0);
    std::vector<int> length(static_cast<size_t>(count), 0);
    int longest = 0;
    for (int k = 0; k < count; ++k) {
        const CutSegment* segment = label->GetLabel(k)->GetCutSegment();
        int from = 0;
        int to = 0;
        if (segment && SegmentRows(segment, rows, &from, &to)) {
            first[static_cast<size_t>(k)] = from;
            length[static_cast<size_t>(k)] = to - from;
            longest = std::max(longest, to - from);
        }
    }
    for (int j = 0; j < longest; ++j) {
        for (int k = 0; k < count; ++k) {
            if (k > 0)
                out << ", ";
            if (j < length[static_cast<size_t>(k)])
                out.AppendReal(values[first[static_cast<size_t>(k)] + j]);
            else
                out << '0';
        }
        out << '\n';
    }
    if (!out.Commit()) {
        *error = out.GetError();
        return false;
    }
    return true;
}

void BehaviorClassStatisticsWidget::exportSideBySide()
{
    if (m_Attribute < 0)
        return;
    const QString path = ModalSeam::GetSaveFileName(this, tr("Export Labels"), QString(), tr("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!WriteSideBySide(path, m_DataSet, m_Label, m_Attribute, &error)) {
        // A failed write already reads "Error writing file: " and the reason.
        ErrorReporter::Show(this, tr("Error writing file"),
                            error.startsWith(QLatin1String("Error")) ? error : tr("Error writing file: ") + error);
    }
}
