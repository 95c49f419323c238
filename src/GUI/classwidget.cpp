/*
 * Shows the segments of each behaviour label in a tab of its own, as table rows and as an overlay,
 * and lets the user move segments between labels and manage the groups. A ClassWidget feeds both
 * views through one panel; changes made through the label come back as the label's signals, while
 * some changes made here use its silent calls and then update the views directly.
 * LabeledDataTabWidget makes a label and its tab together and forwards the tab's signals. A new
 * tab copies the data set, cut collection and label collection pointers once, so these have to be
 * set before the group is made.
 */
#include "classwidget.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/replaceimportedfile.h"
#include "Common/resourcepaths.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "GUI/addgroupdialog.h"
#include "GUI/behaviorclassstatisticswidget.h"
#include "GUI/behaviorselectiondialog.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/segmentviewspanel.h"
#include "GUI/tableresultwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelfilewriter.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiplelineplotwidget.h"

#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The drag handlers and DropSegment() test against this one string, which is the same constant the
// labelling strip puts on its drags.
QString SegmentMimeType()
{
    return QString::fromLatin1(CuttableLinePlotWidget::kSegmentMimeType);
}

// Tab texts show '&' as typed rather than as a shortcut mark.
QString TabText(const QString& name)
{
    // replace() works in place, hence the copy. The name "R&D" becomes "R&&D", which the tab bar
    // draws as "R&D"; the label itself keeps the single '&'.
    QString text = name;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// ---------------------------------------------------------------------------

ClassWidget::ClassWidget(QWidget* parent)
    : QWidget(parent)
    , m_Panel(new SegmentViewsPanel(tr("Classified Signals")))
    , m_Overlay(m_Panel->GetOverlay())
    , m_Table(m_Panel->GetTable())
{
    // m_Overlay and m_Table are borrowed from m_Panel in the initialiser list. That works because
    // m_Panel is declared before them in the class: members are initialised in the order of
    // declaration, whatever order the list has.
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    // The panel was made without a parent; the layout gives it to this widget, which then deletes
    // it.
    layout->addWidget(m_Panel);

    // The table's accept action ends in acceptSegment(), which here moves a segment to another
    // label.
    m_Table->SetAcceptText(tr("Move"));
    connect(m_Table, &TableResultWidget::ShowSelected, this, &ClassWidget::ShowSelected);
    connect(m_Table, &TableResultWidget::SegmentRejected, this, &ClassWidget::RejectFromView);
    connect(m_Table, &TableResultWidget::SegmentAccepted, this, &ClassWidget::acceptSegment);
    // Slots run in the order they were connected, so the views are rebuilt before SegmentsUpdated
    // reaches its listeners.
    connect(m_Table, &TableResultWidget::RemoveAndAddAll, this, &ClassWidget::removeAndAddAll);
    // A resized segment moved its neighbours too: the strip redraws them.
    connect(m_Table, &TableResultWidget::RemoveAndAddAll, this, &ClassWidget::SegmentsUpdated);
    connect(m_Table, &TableResultWidget::NewResultsFound, this, &ClassWidget::NewResultsFound);
    connect(m_Overlay, &MultipleLinePlotWidget::SegmentRejected, this, &ClassWidget::RejectFromView);
}

// The tab does not own the label, and null detaches it. The views are left as they are;
// removeAndAddAll() fills them from the new label.
void ClassWidget::SetBehaviorLabel(BehaviorLabel* label)
{
    // Without this the former label would go on adding its segments here, and setting the same
    // label twice would deliver each of its signals twice.
    if (m_Label)
        disconnect(m_Label, nullptr, this, nullptr);
    m_Label = label;
    if (!label)
        return;
    connect(label, &BehaviorLabel::CutRemoved, this, &ClassWidget::DropViews);
    connect(label, &BehaviorLabel::CutAdded, this, &ClassWidget::addSegment);
    connect(label, &BehaviorLabel::CutsAdded, this, &ClassWidget::addSegments);
}

void ClassWidget::SetCutCollection(CutCollection* cuts)
{
    // Kept here as well as in the table, because DropSegment() looks up the dragged position in it
    // and takes no drops while it is null.
    m_CutCollection = cuts;
    m_Table->SetCutCollection(cuts);
}

QComboBox* ClassWidget::GetAttributeCombo() const
{
    return m_Panel->GetAttributeCombo();
}

QRadioButton* ClassWidget::GetTableButton() const
{
    return m_Panel->GetTableButton();
}

QRadioButton* ClassWidget::GetOverlayButton() const
{
    return m_Panel->GetOverlayButton();
}

QStackedWidget* ClassWidget::GetStack() const
{
    return m_Panel->GetStack();
}

void ClassWidget::SetDataSet(DataSet* data)
{
    // AddViews() hands this pointer to the panel with each segment, so it should be set before the
    // first segment arrives.
    m_DataSet = data;
    m_Panel->ListAttributes(data);
    m_Overlay->SetDataSet(data);
    m_Table->SetDataSet(data);
}

void ClassWidget::AddAttribute(const QString& name, int id)
{
    Q_UNUSED(id) // combo positions follow the data set's attribute order
    m_Panel->AddAttribute(name);
}

// Callers finish with RepaintCache() after a single segment, or put many calls between
// BeginBatch() and EndBatch(). Without a label the segment is drawn in black.
void ClassWidget::AddViews(CutSegment* seg)
{
    m_Panel->AddSegment(m_DataSet, seg, m_Label ? m_Label->GetColor() : QColor(Qt::black));
}

void ClassWidget::addSegment(CutSegment* seg)
{
    if (!seg)
        return;
    AddViews(seg);
    m_Overlay->RepaintCache();
}

void ClassWidget::addSegments(QList<CutSegment*> segs)
{
    m_Panel->BeginBatch();
    // qAsConst keeps the loop from detaching the shared list, which would copy it. Null entries
    // are skipped.
    for (CutSegment* seg : qAsConst(segs))
        if (seg)
            AddViews(seg);
    m_Panel->EndBatch();
}

void ClassWidget::removeAndAddAll()
{
    // The views are emptied before the label is checked, so a tab without a label ends up empty
    // instead of keeping stale rows.
    m_Overlay->ClearLines();
    m_Table->Clear();
    if (!m_Label)
        return;
    m_Panel->BeginBatch();
    for (int i = 0; i < m_Label->GetLabelCount(); ++i)
        if (CutSegment* seg = m_Label->GetLabel(i)->GetCutSegment())
            AddViews(seg);
    m_Panel->EndBatch();
}

void ClassWidget::rejectSegment(CutSegment* seg)
{
    Q_UNUSED(seg)
    // Only the tab's views and its label say which segment goes.
    qDebug() << "Fatal error";
}

void ClassWidget::RejectFromView(CutSegment* seg)
{
    if (!seg)
        return;
    // The label normally takes care of the segment's state; with no label set, it has to be reset
    // here.
    if (m_Label)
        m_Label->UnlabelSegment(seg);
    else
        seg->SetState(CutSegment::UNLABELED);
    // Called directly so that the views lose the segment even when there is no label. If the
    // label's CutRemoved signal got here first, this second call finds nothing to remove.
    DropViews(seg);
}

void ClassWidget::DropViews(CutSegment* seg)
{
    if (!seg)
        return;
    // A view that no longer lists the segment ignores the call.
    m_Table->RemoveSegment(seg);
    m_Overlay->RemoveCutSegment(seg);
    // Sent last, when neither view lists the segment any more.
    emit SegmentsUpdated();
}

void ClassWidget::acceptSegment(CutSegment* seg)
{
    // Without at least one label the dialog would have nothing to offer.
    if (!seg || !m_LabelCollection || m_LabelCollection->GetBehaviorLabelCount() == 0)
        return;
    BehaviorLabel* target = BehaviorSelectionDialog::Choose(this, tr("Move Labels"), m_LabelCollection);
    if (!target)
        return;
    // The row goes only now that the move is certain; a cancelled choice
    // keeps it. It goes before the label takes the segment, so a move into
    // this same label shows the row it adds.
    m_Table->RemoveSegment(seg);
    m_Overlay->RemoveCutSegment(seg);
    // Silent, because the views have already let go of the segment; a CutRemoved signal would run
    // DropViews() again and report an update while the segment is between two labels.
    if (m_Label)
        m_Label->RemoveLabelSilent(seg);
    // This call does announce itself: the tab of the target label adds the segment through its
    // CutAdded connection.
    target->LabelSegment(seg);
    emit SegmentsUpdated();
}

void ClassWidget::changeAttribute(int id)
{
    m_Panel->changeAttribute(id);
}

void ClassWidget::updateResultPlot()
{
    m_Panel->updateResultPlot();
}

void ClassWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // The format alone decides here. Whether the segment can really be taken is settled in
    // DropSegment() when the mouse button is released.
    if (event->mimeData()->hasFormat(SegmentMimeType()))
        event->acceptProposedAction();
}

void ClassWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(SegmentMimeType()))
        event->acceptProposedAction();
}

void ClassWidget::dropEvent(QDropEvent* event)
{
    if (DropSegment(event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

bool ClassWidget::DropSegment(const QMimeData* data, QObject* source)
{
    // Nothing is changed until each check has passed and the user has agreed, so a false return
    // leaves the label, the collection and the views as they were.
    if (!data || !data->hasFormat(SegmentMimeType()) || !m_CutCollection || !m_Label || !m_LabelCollection)
        return false;
    // The position means something only in the collection it was taken
    // from: drags from other programs, or from a view of another
    // collection, are not taken.
    if (!source)
        return false;
    if (auto* view = qobject_cast<PlotAreaWidget*>(source)) {
        if (view->GetCutCollection() != m_CutCollection)
            return false;
    }
    bool ok = false;
    // The text "12" gives position 12, while "12x" or an empty text leaves ok false. In a
    // collection of 12 segments the highest position accepted is 11.
    const int index = QString::fromLatin1(data->data(SegmentMimeType())).trimmed().toInt(&ok, 10);
    if (!ok || index < 0 || index >= m_CutCollection->GetSegmentCount())
        return false;
    CutSegment* segment = m_CutCollection->GetSegment(index);
    // A segment dropped on the tab it already belongs to is refused; it would be listed twice.
    if (!segment || m_Label->Contains(segment))
        return false;
    // Only a segment that would lose its present label needs the question; search results and
    // unlabelled segments join without one.
    if (segment->GetState() == CutSegment::LABELED) {
        const QMessageBox::StandardButton answer =
            ModalSeam::Question(this, tr("Change Classification"),
                                tr("Are you sure you want change the selected cuts classification?"),
                                QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    // Runs before the segment gets its new label, so that it is not held in two places. The former
    // holder is remembered because it can't be found out afterwards, and ResultTaken depends on
    // it.
    const LabelCollection::Holder holder = m_LabelCollection->ReleaseSegment(segment);
    // The label's other listeners need not hear of it; this tab shows it.
    m_Label->LabelSegmentSilent(segment);
    // The silent call above does not lead to addSegment(), so the views are filled by hand.
    AddViews(segment);
    m_Overlay->RepaintCache();
    // Its row in the results panel would otherwise act on a labelled segment.
    if (holder == LabelCollection::Holder::Results)
        emit ResultTaken(segment);
    emit SegmentsUpdated();
    return true;
}

// ---------------------------------------------------------------------------

LabeledDataTabWidget::LabeledDataTabWidget(QWidget* parent)
    : QWidget(parent)
    , m_Tabs(new QTabWidget())
    , m_Add(new QPushButton(ResourcePaths::Icon(QStringLiteral("icons/add.png")), tr("Add")))
    , m_Delete(new QPushButton(ResourcePaths::Icon(QStringLiteral("icons/trash.png")), tr("Delete")))
    , m_Edit(new QPushButton(ResourcePaths::Icon(QStringLiteral("icons/edit.png")), tr("Edit")))
    , m_Stats(new QPushButton(ResourcePaths::Icon(QStringLiteral("icons/rule.png")), tr("Stats")))
    , m_Export(new QPushButton(ResourcePaths::Icon(QStringLiteral("icons/export.png")), tr("Export")))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tabs);
    auto* buttons = new QDialogButtonBox();
    // Buttons with ActionRole do not make the box emit accepted() or rejected(), so each click is
    // handled by its own connection below.
    buttons->addButton(m_Add, QDialogButtonBox::ActionRole);
    buttons->addButton(m_Edit, QDialogButtonBox::ActionRole);
    buttons->addButton(m_Delete, QDialogButtonBox::ActionRole);
    buttons->addButton(m_Stats, QDialogButtonBox::ActionRole);
    buttons->addButton(m_Export, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(m_Add, &QPushButton::clicked, this, &LabeledDataTabWidget::addNewGroup);
    connect(m_Edit, &QPushButton::clicked, this, &LabeledDataTabWidget::editGroup);
    connect(m_Delete, &QPushButton::clicked, this, &LabeledDataTabWidget::deleteGroup);
    connect(m_Stats, &QPushButton::clicked, this, &LabeledDataTabWidget::statsGroup);
    connect(m_Export, &QPushButton::clicked, this, &LabeledDataTabWidget::exportGroup);
}

ClassWidget* LabeledDataTabWidget::GetClassWidget(int index) const
{
    // An index outside the tabs yields null, since widget() returns null for it and the cast
    // passes that on.
    return qobject_cast<ClassWidget*>(m_Tabs->widget(index));
}

// Passing null finds the first tab that has no label.
ClassWidget* LabeledDataTabWidget::FindClassWidget(const BehaviorLabel* label) const
{
    for (int i = 0; i < m_Tabs->count(); ++i) {
        ClassWidget* tab = GetClassWidget(i);
        if (tab && tab->GetBehaviorLabel() == label)
            return tab;
    }
    return nullptr;
}

ClassWidget* LabeledDataTabWidget::CurrentClassWidget() const
{
    return qobject_cast<ClassWidget*>(m_Tabs->currentWidget());
}

void LabeledDataTabWidget::Clear()
{
    // The tabs point at labels that go with the label collection; they are
    // deleted rather than kept hidden with their pointers. Taking the
    // current tab away makes the next one current, shown and laid out, and
    // a visible tab widget lays out its whole bar again at every removal:
    // thousands of tabs taken from the front (QTabWidget::clear) cost
    // minutes. So the first tab stays current while the others go from the
    // last, and the tab widget is hidden meanwhile and laid out once.
    const bool shown = m_Tabs->isVisibleTo(this);
    m_Tabs->hide();
    m_Tabs->setCurrentIndex(0);
    // Counting down keeps the remaining indexes valid, because taking the last tab does not
    // renumber those before it.
    for (int i = m_Tabs->count() - 1; i >= 0; --i) {
        QWidget* page = m_Tabs->widget(i);
        m_Tabs->removeTab(i);
        // removeTab() takes the page out of the tab widget without deleting it.
        delete page;
    }
    m_Tabs->setVisible(shown);
    m_GroupCounter = 0;
}

void LabeledDataTabWidget::AddAttribute(const QString& name, int id)
{
    for (int i = 0; i < m_Tabs->count(); ++i)
        if (ClassWidget* tab = GetClassWidget(i))
            tab->AddAttribute(name, id);
}

void LabeledDataTabWidget::RefreshGroups()
{
    for (int i = 0; i < m_Tabs->count(); ++i)
        if (ClassWidget* tab = GetClassWidget(i))
            tab->removeAndAddAll();
}

BehaviorLabel* LabeledDataTabWidget::AddGroup(const QString& name)
{
    // Unlike addNewGroup() this does not emit LabelsEdited; code that adds groups has to tell
    // listeners itself if they need to know.
    if (!m_LabelCollection)
        return nullptr;
    return MakeGroup(name);
}

BehaviorLabel* LabeledDataTabWidget::MakeGroup(const QString& name)
{
    // Needs a label collection, which both callers check. m_GroupCounter counts the groups made
    // since the last Clear(), not the open tabs: deleting a group does not lower it, so the next
    // group still moves on to the next colour. With a palette of 8 colours the ninth group has
    // counter 8, and 8 % 8 = 0 gives it the first colour again.
    const QColor colour = ColorMap::GetLabelColors()[m_GroupCounter % ColorMap::GetLabelColorCount()];
    auto* tab = new ClassWidget(m_Tabs);
    // The tab's signals are passed on unchanged, so listeners connect once to this widget and not
    // to each tab.
    connect(tab, &ClassWidget::NewResultsFound, this, &LabeledDataTabWidget::NewResultsFound);
    connect(tab, &ClassWidget::ShowSelected, this, &LabeledDataTabWidget::ShowSelected);
    connect(tab, &ClassWidget::SegmentsUpdated, this, &LabeledDataTabWidget::SegmentsUpdated);
    connect(tab, &ClassWidget::ResultTaken, this, &LabeledDataTabWidget::ResultTaken);
    auto* label = new BehaviorLabel();
    label->SetColor(colour);
    label->SetName(name);
    m_LabelCollection->AddBehaviorLabel(name, label);
    tab->SetBehaviorLabel(label);
    tab->SetCutCollection(m_CutCollection);
    tab->SetDataSet(m_DataSet);
    tab->SetLabelCollection(m_LabelCollection);
    // A plain square in the label's colour, which the tab bar scales down to its icon size.
    QPixmap icon(300, 300);
    icon.fill(colour);
    m_Tabs->addTab(tab, QIcon(icon), TabText(name));
    ++m_GroupCounter;
    return label;
}

void LabeledDataTabWidget::addNewGroup()
{
    if (!m_LabelCollection)
        return;
    AddGroupDialog dialog(1, this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    MakeGroup(dialog.GetName());
    emit LabelsEdited();
}

void LabeledDataTabWidget::editGroup()
{
    ClassWidget* tab = CurrentClassWidget();
    if (!tab)
        return;
    AddGroupDialog dialog(2, this);
    BehaviorLabel* label = tab->GetBehaviorLabel();
    dialog.SetName(label ? label->GetName() : m_Tabs->tabText(m_Tabs->currentIndex()));
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.GetName();
    // The tab is looked up again because the dialog ran its own event loop, and the current index
    // need not be the same afterwards.
    m_Tabs->setTabText(m_Tabs->indexOf(tab), TabText(name));
    if (label)
        label->SetName(name);
    emit LabelsEdited();
}

void LabeledDataTabWidget::deleteGroup()
{
    ClassWidget* tab = CurrentClassWidget();
    if (!tab)
        return;
    const QMessageBox::StandardButton answer =
        ModalSeam::Question(this, tr("Delete Group"), tr("Are you sure you want to delete the current group?"),
                            QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Fetched before the tab is deleted, as the tab is what leads to the label.
    BehaviorLabel* label = tab->GetBehaviorLabel();
    if (label) {
        // The states are reset while the label can still list its segments. Otherwise they would
        // stay LABELED with no label holding them, and a later drop would ask about changing a
        // classification that is gone.
        for (int i = 0; i < label->GetLabelCount(); ++i)
            if (CutSegment* seg = label->GetLabel(i)->GetCutSegment())
                seg->SetState(CutSegment::UNLABELED);
        if (m_LabelCollection)
            m_LabelCollection->RemoveBehaviorLabel(label);
    }
    // The tab goes before the label because it keeps a plain pointer to it. SegmentsUpdated
    // follows when both are gone, so listeners don't meet the deleted group.
    m_Tabs->removeTab(m_Tabs->indexOf(tab));
    delete tab;
    delete label;
    emit SegmentsUpdated();
}

void LabeledDataTabWidget::exportGroup()
{
    ClassWidget* tab = CurrentClassWidget();
    if (!tab || !tab->GetBehaviorLabel())
        return;
    // An empty path means that the user cancelled.
    const QString path = ModalSeam::GetSaveFileName(this, tr("Export Labels"), QString(), tr("Text (*.txt)"));
    if (path.isEmpty())
        return;
    LabelFileWriter writer(path);
    writer.SetDataSet(m_DataSet);
    // The error box appears when writing failed and ToldKept() returned false; after a successful
    // write ToldKept() is not called at all.
    if (!writer.WriteBehaviorLabel(tab->GetBehaviorLabel())
        && !ReplaceImportedFile::ToldKept(this, tr("Export Labels")))
        ErrorReporter::Show(this, tr("Error writing label collection"), writer.GetMessage());
}

void LabeledDataTabWidget::statsGroup()
{
    ClassWidget* tab = CurrentClassWidget();
    if (!tab || !m_DataSet)
        return;
    // Filled in attribute order, so that the position of the chosen name can serve as the
    // attribute's index further down.
    QStringList names;
    for (int i = 0; i < m_DataSet->GetAttributeCount(); ++i)
        names.append(m_DataSet->GetAttributeName(i));
    // The dialog preselects entry min(1, size - 1): the second of several names, or entry 0 when
    // there is just one. An empty list would give -1.
    if (names.isEmpty())
        return;
    bool ok = false;
    // Nothing is exported here: the title says what the attribute is for.
    const QString chosen = ModalSeam::GetItem(this, tr("Attribute for Stats"), tr("Attribute: "), names,
                                              std::min(1, names.size() - 1), false, &ok);
    if (!ok)
        return;
    // Lives on the stack, since Exec() returns only when the dialog has been closed.
    BehaviorClassStatisticsWidget statistics(m_DataSet, this);
    statistics.SetBehaviorLabel(tab->GetBehaviorLabel(), names.indexOf(chosen));
    ModalSeam::Exec(&statistics);
}
