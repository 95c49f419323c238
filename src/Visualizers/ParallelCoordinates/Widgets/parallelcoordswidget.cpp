#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordswidget.h"

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/windowfit.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "Visualizers/GLVis/Widgets/busydialog.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoords.h"
#include "Visualizers/ParallelCoordinates/Widgets/pcoordsattributewidget.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QResizeEvent>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace {
const char* const kPCoordsSegmentMime = "signal_start_end";

QWidget* PCoordsGroup(const QString& label, const QList<QWidget*>& widgets)
{
    auto* group = new QWidget();
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(new QLabel(label));
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return group;
}
} // namespace

ParallelCoordsWidget::ParallelCoordsWidget(QWidget* parent)
    : QWidget(parent)
    , m_View(new ParallelCoords())
    , m_Attributes(new PCoordsAttributeWidget())
{
    setAcceptDrops(true);
    setWindowTitle(tr("Parallel Coordinates"));
    resize(1200, 500);
    CreateLayout();
}

void ParallelCoordsWidget::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    m_ToolBar = new QToolBar(tr("P-Coords Toolbar"));
    m_ToolBar->setWindowTitle(tr("P-Coords Toolbar"));
    layout->addWidget(m_ToolBar);
    m_Focus = new QCheckBox(tr("Focus Subset"));
    m_Opacity = new ExactSpinBox();
    m_Opacity->SetFixedDecimals(2);
    m_Opacity->setRange(0.0, 1.0);
    m_Opacity->setSingleStep(0.1);
    m_Opacity->setValue(0.4);
    m_Angular = new QCheckBox(tr("Angular Histograms "));
    m_Lines = new QCheckBox(tr("Lines "));
    m_ToolBar->addSeparator();
    m_ToolBar->addWidget(PCoordsGroup(tr("Connection Options: "), {m_Focus}));
    m_ToolBar->addSeparator();
    m_ToolBar->addWidget(PCoordsGroup(tr("Line Opacity: "), {m_Opacity}));
    m_ToolBar->addSeparator();
    m_ToolBar->addWidget(PCoordsGroup(tr("Layer Options: "), {m_Angular, m_Lines}));
    m_ToolBar->addSeparator();
    // Below the tool bar, where it is never folded away.
    m_Note = new QLabel();
    m_Note->setTextFormat(Qt::PlainText);
    m_Note->setVisible(false);
    m_Note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(m_Note);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_Attributes);
    splitter->addWidget(m_View);
    const int w = width();
    splitter->setSizes({(w / 100) * 30, (w / 100) * 70});
    layout->addWidget(splitter, 1);

    connect(m_Focus, &QCheckBox::clicked, m_View, &ParallelCoords::SetVizFocus);
    connect(m_Opacity, QOverload<double>::of(&QDoubleSpinBox::valueChanged), m_View, &ParallelCoords::SetLineAlpha);
    connect(m_Attributes, &PCoordsAttributeWidget::MoveAttLeft, m_View, &ParallelCoords::MoveAxisLeft);
    connect(m_Attributes, &PCoordsAttributeWidget::MoveAttRight, m_View, &ParallelCoords::MoveAxisRight);
    connect(m_Attributes, &PCoordsAttributeWidget::EnableAtt, m_View, &ParallelCoords::SetEnableAxis);
    connect(m_Attributes, &PCoordsAttributeWidget::ChangeAxisType, m_View, &ParallelCoords::ChangeAxisType);
}

void ParallelCoordsWidget::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_View->SetDataSet(data);
}

void ParallelCoordsWidget::GenerateVisualisation()
{
    // The view is built at the size it is shown with, so that showing the
    // window keeps the lines instead of building every row a second time. A
    // window not shown yet lays itself out now; its splitter shares its width
    // out on a resize event, which a hidden widget is only sent when shown.
    if (!isVisible() && layout()) {
        // At the size the screen leaves it (1200 pixels are wider than a
        // screen of 1100): the main window fits every tool window so before
        // showing it, and a view resized then builds every row again, with
        // no dialog to say so (seconds at 24 M rows).
        WindowFit::Fit(this, false);
        // The note on bundled lines (one line of text, set after the build)
        // takes its room before the view is sized.
        const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
        m_Note->setText(rows > PCoordsLineCollection::kExactRowLimit ? tr("%1 rows").arg(rows) : QString());
        m_Note->setVisible(!m_Note->text().isEmpty());
        layout()->activate();
        if (auto* splitter = findChild<QSplitter*>()) {
            QResizeEvent resize(splitter->size(), splitter->size());
            QCoreApplication::sendEvent(splitter, &resize);
        }
        // Before the lines are built: what the view's OpenGL needs is made
        // while it has none to draw, and showing the window then only shows
        // it (and draws what was built).
        m_View->PrepareContext();
    }
    // A dialog over the window that asked (this one once shown, the main
    // window while it is not) is painted between the steps of the build.
    std::unique_ptr<ProgressDialogReporter> progress;
    if (m_DataSet && m_DataSet->GetItemCount() >= BusyDialog::kRows) {
        QWidget* over = isVisible() ? window() : QApplication::activeWindow();
        progress = std::make_unique<ProgressDialogReporter>(
            over, ProgressDialogReporter::Options{tr("Parallel Coordinates"), QString()});
    }
    m_View->GeneratePrimatives(progress.get());
    progress.reset();
    m_Attributes->Clear();
    m_Attributes->SetAxisCollection(m_View->GetAxisCollection());
    m_View->SetLineAlpha(m_Opacity->value());
    UpdateNote();
}

void ParallelCoordsWidget::UpdateNote()
{
    const PCoordsLineCollection::LineSet* all = m_View->GetLineCollection()->GetAll();
    if (all && all->bundled && all->slotPixels > 1)
        m_Note->setText(tr("%1 rows: lines that share their ends (within %2 pixels) are drawn once, as dark as all "
                           "of them")
                            .arg(all->rows)
                            .arg(all->slotPixels));
    else if (all && all->bundled)
        m_Note->setText(
            tr("%1 rows: lines that share their pixels are drawn once, as dark as all of them").arg(all->rows));
    else
        m_Note->clear();
    m_Note->setVisible(!m_Note->text().isEmpty());
}

bool ParallelCoordsWidget::DropSegment(const QByteArray& data)
{
    if (!m_CutCollection)
        return false;
    bool ok = false;
    const int index = QString::fromLatin1(data).trimmed().toInt(&ok, 10);
    if (!ok || index < 0 || index >= m_CutCollection->GetSegmentCount())
        return false;
    const CutSegment* segment = m_CutCollection->GetSegment(index);
    m_View->SetFocusRegion(segment->GetStart(), segment->GetEnd());
    return true;
}

void ParallelCoordsWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_CutCollection && event->mimeData()->hasFormat(QString::fromLatin1(kPCoordsSegmentMime)))
        event->acceptProposedAction();
}

void ParallelCoordsWidget::dropEvent(QDropEvent* event)
{
    const QString format = QString::fromLatin1(kPCoordsSegmentMime);
    if (event->mimeData()->hasFormat(format) && DropSegment(event->mimeData()->data(format)))
        event->acceptProposedAction();
}
