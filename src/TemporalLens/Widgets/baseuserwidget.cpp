/*
 * Builds the window frame the study views share and the services they call: tool bars, the placed
 * view with its legend, SVG export, statistics text and chart windows. The constructor makes only
 * the Tools bar, so the bin and lens controls stay null until their own Create calls. PlaceView
 * has to come before AddLabelCollectionWidget, which discards the legend when there is no central
 * layout. An export goes from AskExport to WriteExport with the drawing passed as a function, and
 * column changes reach the view through the attribute box and FollowData.
 */
#include "baseuserwidget.h"

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/typedspinbox.h"
#include "Common/Widgets/windowfit.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/Widgets/labelcollectionwidget.h"
#include "TemporalLens/Visualizers/dualscaleseries.h"
#include "TemporalLens/Widgets/dualscalechartwidget.h"
#include "TemporalLens/Widgets/dualscalevisualiser.h"
#include "TemporalLens/Widgets/studysvgexport.h"
#include "TemporalLens/rowfollow.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>

#include <algorithm>

namespace {

const char* const kStudyToolBarStyle = "QToolBar{spacing: 4px;}";

} // namespace

BaseUserWidget::BaseUserWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : QMainWindow(parent)
    , m_DataSet(data)
    , m_Labels(labels)
{
    CreateToolBar();
}

// A chart closed earlier has deleted itself and left its QPointer null, and deleting null does
// nothing.
BaseUserWidget::~BaseUserWidget()
{
    // Charts borrow nothing, but a window that goes takes its charts along
    // rather than leaving them to the end of the program.
    for (const QPointer<DualScaleChartWidget>& chart : m_Charts)
        delete chart.data();
}

void BaseUserWidget::CreateToolBar()
{
    QToolBar* tools = addToolBar(tr("Tools"));
    tools->setStyleSheet(QString::fromLatin1(kStudyToolBarStyle));
    m_StatsButton = new QPushButton(tr("View Stats"), this);
    // The three slots are pure virtual here. Connecting them during construction works because the
    // call is resolved at the click, when the subclass is complete.
    connect(m_StatsButton, &QPushButton::clicked, this, &BaseUserWidget::showStats);
    m_SaveButton = new QPushButton(tr("Save SVG"), this);
    connect(m_SaveButton, &QPushButton::clicked, this, &BaseUserWidget::saveSVG);
    m_ChartButton = new QPushButton(tr("Show Multi-Chart"), this);
    connect(m_ChartButton, &QPushButton::clicked, this, &BaseUserWidget::showMultiChart);
    tools->addWidget(m_StatsButton);
    tools->addWidget(m_SaveButton);
    tools->addWidget(m_ChartButton);

    m_AttributeCombo = new QComboBox(this);
    m_AttributeCombo->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_AttributeCombo->setMaximumWidth(150);
    if (m_DataSet) {
        // Items go in column order, so the box's index is the column number; FollowColumns relies
        // on this.
        for (int i = 0; i < m_DataSet->GetAttributeCount(); ++i)
            m_AttributeCombo->addItem(m_DataSet->GetAttributeName(i));
    }
    tools->addWidget(new QLabel(tr("Data Attribute:"), this));
    tools->addWidget(m_AttributeCombo);
}

void BaseUserWidget::FollowColumns(ColumnWatch* watch)
{
    // An index of -1 means that the box is empty and there is no column to watch.
    if (!watch || !m_DataSet || !m_AttributeCombo || m_AttributeCombo->currentIndex() < 0)
        return;
    QComboBox* box = m_AttributeCombo;
    ColumnFollower* follower = watch->Follow(this, m_DataSet, {box->currentIndex()},
                                             [this, box](const QVector<int>& now, const DataChanges& changes) {
                                                 // Read before ListColumns, which sets the index to
                                                 // the new place.
                                                 const int before = box->currentIndex();
                                                 ListColumns(now[0]);
                                                 // QComboBox emits activated only for a choice by the
                                                 // user, so a moved column is announced by hand: when
                                                 // column 2 becomes 3, the connected slots receive 3
                                                 // as if it had been picked.
                                                 if (now[0] != before)
                                                     emit box->activated(now[0]);
                                                 // Comes after the announcement, so that directly
                                                 // connected slots know the new column number before
                                                 // the view reads the data again.
                                                 if (RowFollow::Redraws(changes, now))
                                                     FollowData(changes);
                                             });
    // A choice in the box moves the watch to that column. The follower is the context object, so
    // the connection ends when it is destroyed and the lambda cannot use a dead pointer.
    connect(box, QOverload<int>::of(&QComboBox::activated), follower,
            [follower](int column) { follower->SetColumns({column}); });
}

void BaseUserWidget::FollowData(const DataChanges&) {}

void BaseUserWidget::ListColumns(int chosen)
{
    // Clearing and refilling shift the current index by themselves, to -1 and then to 0. With the
    // signals blocked, listeners do not take these steps for real changes.
    const QSignalBlocker quiet(m_AttributeCombo);
    m_AttributeCombo->clear();
    for (int i = 0; m_DataSet && i < m_DataSet->GetAttributeCount(); ++i)
        m_AttributeCombo->addItem(m_DataSet->GetAttributeName(i));
    m_AttributeCombo->setCurrentIndex(chosen);
}

void BaseUserWidget::CreateBinToolBar()
{
    QToolBar* tools = addToolBar(tr("Bin Tools"));
    tools->setStyleSheet(QString::fromLatin1(kStudyToolBarStyle));
    m_IntensityCombo = new QComboBox(this);
    m_IntensityCombo->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_IntensityCombo->setMaximumWidth(150);
    // In the order of the binning's intensity functions, so that an item's
    // index is the function's number.
    m_IntensityCombo->addItems({tr("Maximum"), tr("Minimum"), tr("Average")});
    tools->addWidget(new QLabel(tr("Intensity Function:"), this));
    tools->addWidget(m_IntensityCombo);
    m_BinSizeSpinBox = new TypedSpinBox(this);
    m_BinSizeSpinBox->setRange(1, 500);
    m_BinSizeSpinBox->setMaximumWidth(60);
    tools->addWidget(new QLabel(tr("Bin Size (Pixels):"), this));
    tools->addWidget(m_BinSizeSpinBox);
}

// Makes the controls without connecting them; subclasses reach them through the getters or the
// protected members.
void BaseUserWidget::CreateLensToolBar()
{
    QToolBar* tools = addToolBar(tr("Lens Tools"));
    tools->setStyleSheet(QString::fromLatin1(kStudyToolBarStyle));
    m_AxisTypeCombo = new QComboBox(this);
    m_AxisTypeCombo->setMaximumWidth(150);
    m_AxisTypeCombo->addItems({tr("Linear"), tr("Quadratic")});
    tools->addWidget(new QLabel(tr("Axis Type:"), this));
    tools->addWidget(m_AxisTypeCombo);
    m_LensWidthSpinBox = new TypedSpinBox(this);
    // The range has to come before the value: Qt's spin boxes clamp to the range they have, and
    // the default maximum would cut 100 to 99.
    m_LensWidthSpinBox->setRange(1, 400);
    m_LensWidthSpinBox->setValue(100);
    m_LensWidthSpinBox->setMaximumWidth(60);
    tools->addWidget(new QLabel(tr("Lens Width:"), this));
    tools->addWidget(m_LensWidthSpinBox);
    m_CenterLensCheckBox = new QCheckBox(this);
    m_CenterLensCheckBox->setChecked(true);
    tools->addWidget(new QLabel(tr("Center Lens:"), this));
    tools->addWidget(m_CenterLensCheckBox);
    m_ClearFocusButton = new QPushButton(tr("Clear Focus"), this);
    m_ClearFocusButton->setMaximumWidth(120);
    tools->addWidget(m_ClearFocusButton);
}

void BaseUserWidget::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ArrangeToolBars();
}

void BaseUserWidget::ArrangeToolBars()
{
    // Direct children only, so that tool bars inside the placed view or the inner main window are
    // not arranged here.
    const QList<QToolBar*> bars = findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    int widest = 0;
    for (QToolBar* bar : bars) {
        // The style sheet's spacing counts in the size hint only once the bar is polished, which
        // may not have happened before the first show.
        bar->ensurePolished();
        widest = std::max(widest, bar->sizeHint().width());
    }
    // The minimum is only ever raised here, so a larger one set elsewhere stays.
    if (minimumWidth() < widest)
        setMinimumWidth(widest);
    // Only the breaks that change are touched: each one lays the window out
    // again, and the resize that may follow comes back here.
    int row = 0;
    for (QToolBar* bar : bars) {
        // A bar docked at another side takes no width from the top rows.
        if (toolBarArea(bar) != Qt::TopToolBarArea)
            continue;
        const int needed = bar->sizeHint().width();
        // With a width of 700 and bars of 400, 200 and 250, the first two fill 600; the third
        // would reach 850, so it gets a break and starts a row of 250. The test for row > 0 keeps
        // a break away from the first bar.
        const bool breakBefore = row > 0 && row + needed > width();
        if (breakBefore != toolBarBreak(bar)) {
            if (breakBefore)
                insertToolBarBreak(bar);
            else
                removeToolBarBreak(bar);
        }
        row = (breakBefore ? 0 : row) + needed;
    }
}

void BaseUserWidget::PlaceView(QWidget* view)
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    m_CentralLayout = new QHBoxLayout(central);
    // A QMainWindow is a top-level window even when it is given a parent. Made without one, it is
    // reparented by the layout below, which turns it into an embedded child owned by the central
    // widget.
    auto* inner = new QMainWindow(nullptr);
    inner->setCentralWidget(view);
    // Held in a QPointer, so AskExport finds null rather than a stale address once the view is
    // deleted.
    m_PlacedView = view;
    m_CentralLayout->addWidget(inner);
}

QGraphicsView* BaseUserWidget::PlaceSceneView(QGraphicsScene* scene)
{
    // Owned by the window; the view only shows it.
    scene->setParent(this);
    auto* view = new QGraphicsView(scene);
    view->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    view->setGeometry(100, 100, 400, 200);
    view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    PlaceView(view);
    return view;
}

void BaseUserWidget::AddLabelCollectionWidget()
{
    auto* legend = new LabelCollectionWidget(nullptr);
    legend->SetLabelCollection(m_Labels);
    if (m_CentralLayout) {
        // The layout is horizontal and PlaceView has already filled it, which puts the legend to
        // the right of the view.
        m_CentralLayout->addWidget(legend);
        m_Legend = legend;
    } else {
        delete legend;
    }
}

QList<DualScaleChartWidget*> BaseUserWidget::GetCharts() const
{
    QList<DualScaleChartWidget*> charts;
    // Charts closed since the last OpenChart are still in the list as null pointers and are
    // skipped here.
    for (const QPointer<DualScaleChartWidget>& chart : m_Charts) {
        if (chart)
            charts.append(chart.data());
    }
    return charts;
}

int BaseUserWidget::ItemCount() const
{
    return m_DataSet ? m_DataSet->GetItemCount() : 0;
}

bool BaseUserWidget::AskExport(const QString& startDirectory, QString* fileName, QSize* size)
{
    // The size works in both directions: a default QSize is invalid and is replaced by the view's
    // current size, which the dialog then proposes. Without a placed view it is passed on as it
    // came.
    if (!size->isValid() && m_PlacedView)
        *size = m_PlacedView->size();
    return StudySvgExport::Ask(this, startDirectory, fileName, size);
}

bool BaseUserWidget::WriteExport(const QString& fileName, const QSize& size, const QRect& viewBox,
                                 const std::function<void(QPainter&)>& paint)
{
    return StudySvgExport::Write(this, fileName, size, viewBox, paint);
}

void BaseUserWidget::ExportScene(QGraphicsScene* scene, const std::function<void(bool)>& setCacheEnabled,
                                 Qt::AspectRatioMode aspect)
{
    QString fileName;
    QSize size;
    if (!scene || !AskExport(QStringLiteral("path"), &fileName, &size))
        return;
    setCacheEnabled(false);
    // Measured after the cache is switched off, so the bounds belong to the state that is drawn.
    // They cover the items, not the scene rectangle.
    const QRectF source = scene->itemsBoundingRect();
    // The target starts at the origin whatever the scene's own coordinates are: a size of 800 by
    // 400 gives the view box 0, 0, 800, 400.
    const QRectF target(0, 0, size.width(), size.height());
    WriteExport(fileName, size, target.toRect(), [scene, target, source, aspect](QPainter& painter) {
        scene->render(&painter, target, source, aspect);
    });
    setCacheEnabled(true);
}

void BaseUserWidget::ShowStatistics(const QStringList& lines)
{
    QString text = tr("Data Size: ") + QString::number(ItemCount()) + QLatin1Char('\n');
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    ModalSeam::Information(nullptr, tr("Visualisation Info"), text);
}

QStringList BaseUserWidget::WidthStatistics(double width) const
{
    return {tr("Vis Width: ") + Real(width), tr("Items Per Pixel: ") + Real(double(ItemsPerPixel(ItemCount(), width)))};
}

// Six significant digits with trailing zeros dropped: 2.5 stays 2.5, while 1234567 becomes
// 1.23457e+06.
QString BaseUserWidget::Real(double value)
{
    return QString::number(value, 'g', 6);
}

// 1000 rows over 400 pixels give 2.5. The division is in floating point, so a width of 0, which
// AxisWidth returns without an axis, gives infinity, or NaN when there are no rows either, instead
// of stopping the program.
float BaseUserWidget::ItemsPerPixel(int items, double width)
{
    return float(items) / float(width);
}

double BaseUserWidget::AxisWidth(const TimeAxis* axis)
{
    return axis ? axis->GetEndPoint().x() - axis->GetStartPoint().x() : 0.0;
}

DualScaleChartWidget* BaseUserWidget::OpenChart(int visWidth)
{
    auto* chart = new DualScaleChartWidget(nullptr);
    // Closing the chart deletes it, which sets its entry in m_Charts to null.
    chart->setAttribute(Qt::WA_DeleteOnClose);
    // A chart left open does not keep the program running once the main
    // window has closed.
    chart->setAttribute(Qt::WA_QuitOnClose, false);
    // Null QPointers compare equal, so this drops the entries of all charts closed so far before
    // the new one is added.
    m_Charts.removeAll(QPointer<DualScaleChartWidget>());
    m_Charts.append(chart);
    // The rows and the width are set before the window is fitted and shown; series come later,
    // through AddChartSeries.
    chart->GetVisualiser()->SetDataSize(ItemCount());
    chart->GetVisualiser()->SetVisWidth(visWidth);
    WindowFit::Fit(chart);
    chart->show();
    return chart;
}

DualScaleChartWidget* BaseUserWidget::OpenWholeDataChart(int visWidth)
{
    DualScaleChartWidget* chart = OpenChart(visWidth);
    // Two points are enough, because without a lens each pixel stands for equally many rows: 1000
    // rows at a width of 400 give a straight line from (0, 0) to (1000, 400).
    AddChartSeries(chart, Qt::gray, {qMakePair(0, 0.0), qMakePair(ItemCount(), double(visWidth))});
    return chart;
}

void BaseUserWidget::AddChartSeries(DualScaleChartWidget* chart, const QColor& color,
                                    const QList<QPair<int, double>>& points)
{
    auto* series = new DualScaleSeries();
    series->m_Color = color;
    // The visualiser gets the series while it is still empty; the points then go into that same
    // object, in the order given.
    chart->GetVisualiser()->AddSeries(series);
    for (const QPair<int, double>& point : points)
        series->AddPoint(point.first, point.second);
}
