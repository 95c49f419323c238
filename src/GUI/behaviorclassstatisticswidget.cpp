#include "behaviorclassstatisticswidget.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/replaceimportedfile.h"
#include "Common/csvcell.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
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

// Where each segment's rows lie in the data, and how many lines the
// side-by-side export has.
struct SideBySideLayout
{
    std::vector<int> first;
    std::vector<int> length;
    int longest = 0;

    static SideBySideLayout Of(BehaviorLabel* label, int rows)
    {
        SideBySideLayout layout;
        const int count = label ? label->GetLabelCount() : 0;
        layout.first.assign(static_cast<size_t>(count), 0);
        layout.length.assign(static_cast<size_t>(count), 0);
        for (int k = 0; k < count; ++k) {
            const CutSegment* segment = label->GetLabel(k)->GetCutSegment();
            int from = 0;
            int to = 0;
            if (segment && SegmentRows(segment, rows, &from, &to)) {
                layout.first[static_cast<size_t>(k)] = from;
                layout.length[static_cast<size_t>(k)] = to - from;
                layout.longest = std::max(layout.longest, to - from);
            }
        }
        return layout;
    }
};

// "Behavior k (name )" per segment; a segment shorter than the longest
// says how many rows it has, so that a reader tells the empty fields past
// its end from its missing samples.
void WriteSideBySideHeader(ExportSink& out, const SideBySideLayout& layout, const QString& name)
{
    for (size_t k = 0; k < layout.length.size(); ++k) {
        QString item = QStringLiteral("Behavior %1 (%2 )").arg(k + 1).arg(name);
        const int rows = layout.length[k];
        if (rows < layout.longest)
            item += rows == 1 ? QStringLiteral(" [1 row]") : QStringLiteral(" [%1 rows]").arg(rows);
        if (k > 0)
            out << ", ";
        out << CsvCell::Text(item);
    }
    out << '\n';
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
    , m_Missing(ReadOnlyField())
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
    form->addRow(tr("Missing Samples: "), m_Missing);
    auto* buttons = new QDialogButtonBox();
    QPushButton* exportButton = buttons->addButton(tr("Export"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::AcceptRole);
    connect(exportButton, &QPushButton::clicked, this, &BehaviorClassStatisticsWidget::exportSideBySide);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    form->addRow(buttons);
}

BehaviorClassStatisticsWidget::Statistics BehaviorClassStatisticsWidget::Compute(DataSet* data, BehaviorLabel* label,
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
    double meanSum = 0.0;
    int withValues = 0;
    for (int k = 0; k < result.instances; ++k) {
        const CutSegment* segment = label->GetLabel(k)->GetCutSegment();
        int from = 0;
        int to = 0;
        if (!segment || !SegmentRows(segment, rows, &from, &to))
            continue;
        const PresentStatistics present = PresentStatistics::Of(values + from, to - from);
        result.missing += present.missing;
        if (!present.HasValues())
            continue;
        if (!result.hasValues) {
            result.maximum = present.max;
            result.minimum = present.min;
            result.hasValues = true;
        }
        result.maximum = std::max(result.maximum, present.max);
        result.minimum = std::min(result.minimum, present.min);
        meanSum += present.mean;
        ++withValues;
    }
    if (withValues > 0)
        result.mean = meanSum / double(withValues);
    return result;
}

void BehaviorClassStatisticsWidget::SetBehaviorLabel(BehaviorLabel* label, int attribute)
{
    m_Label = label;
    m_Attribute = attribute;
    if (!label)
        return;
    const Statistics stats = Compute(m_DataSet, label, attribute);
    // A label without segments reads 0; segments that hold no value
    // present have no extremes and no mean to show.
    const bool shown = stats.hasValues || stats.instances == 0;
    const auto text = [shown](double v) { return shown ? QString::number(v, 'g', 6) : QString(); };
    m_Name->setText(label->GetName());
    m_Instances->setText(QString::number(stats.instances));
    m_Maximum->setText(text(stats.maximum));
    m_Minimum->setText(text(stats.minimum));
    m_Mean->setText(text(stats.mean));
    m_Missing->setText(QString::number(stats.missing));
}

bool BehaviorClassStatisticsWidget::WriteSideBySide(const QString& path, DataSet* data, BehaviorLabel* label,
                                                    int attribute, QString* error)
{
    ExportSink out(path);
    out.SetContent(ReplaceGate::OtherKind(QStringLiteral("the statistics export"),
                                          QStringLiteral("the rows of a behaviour's segments side by side")));
    if (!out.Open()) {
        *error = out.GetError();
        return false;
    }
    const QString name = data ? data->GetAttributeName(attribute) : QString();
    const double* values = data ? data->GetColumnData(attribute) : nullptr;
    const int rows = values ? std::min(data->GetItemCount(), data->GetColumnLength(attribute)) : 0;
    const SideBySideLayout layout = SideBySideLayout::Of(label, rows);
    WriteSideBySideHeader(out, layout, name);
    // Every line holds a field per segment, so that a reader keeps each
    // segment in its column; past a shorter segment's end (its count in its
    // name) and at a missing sample the field is empty. The blank of ", "
    // leads a value; a field without one stays empty, as pandas and R read
    // no value only from an empty field (" " is a text), but for "NA" where
    // a line's one field is a missing sample (an empty line is no row).
    const int fields = static_cast<int>(layout.length.size());
    for (int j = 0; j < layout.longest; ++j) {
        for (int k = 0; k < fields; ++k) {
            if (k > 0)
                out << ',';
            const size_t at = static_cast<size_t>(k);
            const bool none = j >= layout.length[at] || MissingSamples::IsMissing(values[layout.first[at] + j]);
            if (none && fields > 1)
                continue;
            if (k > 0)
                out << ' ';
            out.AppendField(none ? qQNaN() : values[layout.first[at] + j], fields);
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
    if (!WriteSideBySide(path, m_DataSet, m_Label, m_Attribute, &error)
        && !ReplaceImportedFile::ToldKept(this, tr("Export Labels"))) {
        // A failed write already reads "Error writing file: " and the reason.
        ErrorReporter::Show(this, tr("Error writing file"),
                            error.startsWith(QLatin1String("Error")) ? error : tr("Error writing file: ") + error);
    }
}
