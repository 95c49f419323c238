/*
 * Joins a checkable column list, a bin-count box and a follow-width check box to one plot widget.
 * Ticks in the list become strips added to or removed from the plot, and the plot's own attribute
 * list is what the ticks are rebuilt from. The bin count travels both ways: the boxes request one,
 * and the plot reports the one it paints. Updates made by the code to the list or the box
 * therefore run with their signals blocked.
 */
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwindow.h"

#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

AttributePixelPlotWindow::AttributePixelPlotWindow(QWidget* parent)
    : QWidget(parent)
    , m_List(new QListWidget())
    , m_Plot(new AttributePixelPlotWidget())
    , m_Bins(new TypedSpinBox())
    , m_FollowWidth(new QCheckBox(tr("Follow width")))
{
    setWindowTitle(tr("Attribute Pixel Plot"));
    resize(900, 500);

    m_Bins->setRange(1, AttributePixelPlotWidget::kMaxBinCount);
    m_Bins->setValue(m_Plot->GetBinCount());
    m_Bins->setEnabled(false);
    m_FollowWidth->setChecked(true);
    m_FollowWidth->setToolTip(tr("One bin for every %1 pixels of the plot's width")
                                  .arg(AttributePixelPlotWidget::kPixelsPerBin));

    auto* binsRow = new QHBoxLayout();
    binsRow->addWidget(new QLabel(tr("Bins")));
    binsRow->addWidget(m_Bins);
    binsRow->addWidget(m_FollowWidth);
    binsRow->addStretch(1);

    auto* right = new QWidget();
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(binsRow);
    rightLayout->addWidget(m_Plot, 1);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_List);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 720});

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    // Connected last, so the starting values set above reach no slot.
    connect(m_List, &QListWidget::itemChanged, this, &AttributePixelPlotWindow::attributeToggled);
    connect(m_FollowWidth, &QCheckBox::toggled, this, &AttributePixelPlotWindow::binModeChanged);
    connect(m_Bins, qOverload<int>(&QSpinBox::valueChanged), this, &AttributePixelPlotWindow::binModeChanged);
    connect(m_Plot, &AttributePixelPlotWidget::BinCountChanged, this, &AttributePixelPlotWindow::showBinCount);
}

void AttributePixelPlotWindow::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    // The plot needs its data set first, since AddAttribute ignores requests without one. The list
    // comes last because its ticks are read from the plot's strips. With null data the loop does
    // not run and the list ends empty.
    m_Plot->SetDataSet(data);
    for (int attribute = 0; data && attribute < data->GetAttributeCount() && attribute < kInitiallyChecked; ++attribute)
        m_Plot->AddAttribute(attribute);
    ListAttributes();
}

void AttributePixelPlotWindow::ListAttributes()
{
    // The items are built inside the list, so each setter below would otherwise emit itemChanged.
    // An item whose column number is not yet stored reads as 0 and unchecked, and attributeToggled
    // would then remove the strip of column 0.
    const QSignalBlocker blocker(m_List);
    m_List->clear();
    if (!m_DataSet)
        return;
    const QList<int> shown = m_Plot->GetAttributes();
    for (int attribute = 0; attribute < m_DataSet->GetAttributeCount(); ++attribute) {
        auto* item = new QListWidgetItem(m_DataSet->GetAttributeName(attribute), m_List);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, attribute);
        item->setCheckState(shown.contains(attribute) ? Qt::Checked : Qt::Unchecked);
    }
}

void AttributePixelPlotWindow::FollowData(const QVector<int>& shown, const DataChanges& changes)
{
    // The strips move to their new columns first, as ListAttributes takes the ticks from them.
    m_Plot->FollowData(shown, changes);
    if (changes.ColumnsChanged() || changes.Replaced())
        ListAttributes();
}

// A newly ticked column goes to the bottom: with strips 0, 1, 2, clearing 1 and ticking it again
// gives 0, 2, 1.
void AttributePixelPlotWindow::attributeToggled(QListWidgetItem* item)
{
    const int attribute = item->data(Qt::UserRole).toInt();
    if (item->checkState() == Qt::Checked)
        m_Plot->AddAttribute(attribute);
    else
        m_Plot->RemoveAttribute(attribute);
    emit AttributesChosen();
}

// Serves both boxes, so it reads their state instead of taking an argument. A request of 0 means
// follow the width. Clearing the check box starts from the number on display: a plot 725 pixels
// wide with enough rows shows (725 - 55) / 4 = 167, and 167 becomes the fixed count.
void AttributePixelPlotWindow::binModeChanged()
{
    const bool follow = m_FollowWidth->isChecked();
    m_Bins->setEnabled(!follow);
    m_Plot->SetRequestedBinCount(follow ? 0 : m_Bins->value());
}

void AttributePixelPlotWindow::showBinCount(int count)
{
    // While the count follows the width the box shows it; a fixed count the
    // user typed stays as typed even where fewer bins are painted.
    if (!m_FollowWidth->isChecked())
        return;
    // The number is a report from the plot and must not come back through binModeChanged as a
    // request.
    const QSignalBlocker blocker(m_Bins);
    m_Bins->setValue(count);
}
