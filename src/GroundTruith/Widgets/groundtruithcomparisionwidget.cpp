/*
 * Stacks a banded plot and a labelling strip in one scroll area and gives both the same pixel
 * size, worked out from the view and the zoom factor. The setters hand the borrowed collections
 * and data set to the child views. SetDataSet must come before FollowColumns, which returns
 * without watching when there is no data set or no plotted column. Zooming and resizing go through
 * resizeLinePlotWidget, which ends in updateVisibleRange; scrolling goes straight to
 * updateVisibleRange.
 */
#include "GroundTruith/Widgets/groundtruithcomparisionwidget.h"

#include "Common/Widgets/columnwatch.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "GUI/cuttablelineplotwidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "GroundTruith/groundtruithbehaviorcollection.h"
#include "GroundTruith/Widgets/groundtruithwidget.h"

#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

GroundTruithComparisionWidget::GroundTruithComparisionWidget(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(tr("Ground Truith Comparision"));

    auto* toolBar = new QToolBar(tr("Graph Options"), this);
    toolBar->setObjectName(QStringLiteral("Graph Options"));
    addToolBar(toolBar);
    m_ZoomWidget = new ZoomWidget();
    m_ZoomWidget->setMaximumWidth(300);
    m_ZoomWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ZoomWidget->SetMinimum(1);
    m_ZoomWidget->SetMaximum(200);
    m_ZoomWidget->SetSingleStep(1);
    // Connected after the range is set, so that a value change made by those calls cannot reach
    // resizeLinePlotWidget while m_ScrollArea is still null.
    connect(m_ZoomWidget, &ZoomWidget::ValueChanged, this, &GroundTruithComparisionWidget::resizeLinePlotWidget);
    toolBar->addWidget(m_ZoomWidget);
    toolBar->addWidget(new QLabel(tr("Data Attributes: ")));
    m_AttributeBox = new QComboBox();
    connect(m_AttributeBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &GroundTruithComparisionWidget::attributeChanged);
    toolBar->addWidget(m_AttributeBox);

    auto* central = new QWidget();
    auto* centralLayout = new QVBoxLayout(central);
    m_ScrollArea = new QScrollArea();
    m_ScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setMinimumHeight(180);
    centralLayout->addWidget(m_ScrollArea);
    setCentralWidget(central);

    m_Inner = new QWidget();
    m_Inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* innerLayout = new QVBoxLayout(m_Inner);
    m_GroundTruithWidget = new GroundTruithWidget();
    innerLayout->addWidget(m_GroundTruithWidget);
    m_LinePlotWidget = new CuttableLinePlotWidget();
    // Zoomed 200 times the strip is far wider than the view: only the tiles
    // in view are painted.
    m_LinePlotWidget->SetPaintVisibleOnly(true);
    innerLayout->addWidget(m_LinePlotWidget);
    // The area is not told to resize its widget, so m_Inner keeps the size resizeLinePlotWidget
    // gives it and may grow wider than the view. The area now owns it.
    m_ScrollArea->setWidget(m_Inner);

    QScrollBar* bar = m_ScrollArea->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &GroundTruithComparisionWidget::updateVisibleRange);
    // The range can change while the value stays, as when zooming in at the left end, so
    // valueChanged alone would miss it.
    connect(bar, &QScrollBar::rangeChanged, this, &GroundTruithComparisionWidget::updateVisibleRange);
}

GroundTruithComparisionWidget::~GroundTruithComparisionWidget() = default;

void GroundTruithComparisionWidget::SetLabelCollection(LabelCollection* labels)
{
    m_LinePlotWidget->SetLabelCollection(labels);
}

void GroundTruithComparisionWidget::SetBehaviorCollection(GroundTruithBehaviorCollection* behaviors)
{
    qDebug() << "Comp size: " << (behaviors ? behaviors->GetBehaviorNames().size() : 0);
    m_GroundTruithWidget->SetBehaviorCollection(behaviors);
}

void GroundTruithComparisionWidget::SetCutCollection(CutCollection* cuts)
{
    m_CutCollection = cuts;
    m_LinePlotWidget->SetCutCollection(cuts);
}

void GroundTruithComparisionWidget::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_GroundTruithWidget->SetDataSet(data);
    m_LinePlotWidget->SetDataSet(data);
    // Set before ListAttributes, which selects this column in the box.
    m_Column = 0;
    if (data && data->GetAttributeCount() > 0)
        m_LinePlotWidget->AddPlot(m_Column);
    ListAttributes();
    resizeLinePlotWidget();
}

void GroundTruithComparisionWidget::FollowColumns(ColumnWatch* watch)
{
    if (!watch || !m_DataSet || m_Column >= m_DataSet->GetAttributeCount())
        return;
    // The plots opened from the strip ("Rows a - b") follow through the
    // same watch.
    m_LinePlotWidget->SetColumnWatch(watch);
    watch->Follow(this, m_DataSet, {m_Column}, [this](const QVector<int>& now, const DataChanges& changes) {
        // The strip takes new places indexed by old column, with -1 for the others: a plotted
        // column going from 2 to 4 gives {-1, -1, 4}. The list is built before m_Column is
        // overwritten, since its size and slot need the old index.
        QVector<int> moves(m_Column + 1, -1);
        moves[m_Column] = now[0];
        m_Column = now[0];
        m_LinePlotWidget->FollowColumns(moves);
        m_LinePlotWidget->FollowData(changes);
        m_LinePlotWidget->RepaintCache();
        m_LinePlotWidget->update();
        m_GroundTruithWidget->FollowData(m_Column, changes);
        if (changes.ColumnsChanged() || changes.Replaced())
            ListAttributes();
    });
}

void GroundTruithComparisionWidget::ListAttributes()
{
    // Clearing and refilling the box changes its current index; with its signals blocked, this
    // does not reach attributeChanged as a user's choice would.
    const QSignalBlocker blocker(m_AttributeBox);
    m_AttributeBox->clear();
    if (m_DataSet) {
        for (int i = 0; i < m_DataSet->GetAttributeCount(); ++i)
            m_AttributeBox->addItem(m_DataSet->GetAttributeName(i), i);
    }
    m_AttributeBox->setCurrentIndex(m_Column);
}

// The 5 pixels come off before zooming, and each view gets half the height less 20. A scroll area
// of 805 by 440 at zoom 3 gives a width of 3 * 800 = 2400, views 200 high and an inner widget 420
// high.
void GroundTruithComparisionWidget::resizeLinePlotWidget()
{
    const float w = float(m_ScrollArea->width());
    const float h = float(m_ScrollArea->height());
    const float zoom = float(m_ZoomWidget->GetValue());
    // A window not laid out yet may be smaller than the margins.
    const int width = std::max(0, int(zoom * (w - 5.0f)));
    const int half = std::max(0, int(h * 0.5f - 20.0f));
    m_Inner->resize(width, std::max(0, int(h - 20.0f)));
    // Fixed sizes, so that the inner layout keeps the two views exactly as
    // wide and high as computed here.
    m_GroundTruithWidget->setFixedSize(width, half);
    m_LinePlotWidget->setFixedSize(width, half);
    m_LinePlotWidget->SetSize(width, half);
    // Called directly because a new width need not move the scroll bar or change its range, and
    // then neither signal comes.
    updateVisibleRange();
}

void GroundTruithComparisionWidget::attributeChanged(int index)
{
    // The views stay on the first attribute; the choice is only offered.
    Q_UNUSED(index)
}

void GroundTruithComparisionWidget::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    resizeLinePlotWidget();
}

// Equal ends of the bar mean there is nothing to scroll, so the strip's whole width is in view.
// Otherwise the bar's value is the left edge and its own width stands for the view's: value 1500
// and width 800 give 1500 to 2300.
void GroundTruithComparisionWidget::updateVisibleRange()
{
    QScrollBar* bar = m_ScrollArea->horizontalScrollBar();
    if (bar->maximum() == bar->minimum())
        m_LinePlotWidget->SetVisibleRange(0, m_LinePlotWidget->width());
    else
        m_LinePlotWidget->SetVisibleRange(bar->value(), bar->value() + bar->width());
}
