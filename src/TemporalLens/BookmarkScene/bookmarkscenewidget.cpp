/*
 * Puts one bookmark scene into a study window and answers the window's commands from it.
 * Construction builds the scene and view and then loads the data. A choice in the column box goes
 * to the scene, and the scene's AttributesMoved signal refreshes the box in return. Statistics and
 * chart walk the same sorted list of first-level stacks and take their widths from the time axes,
 * while the export renders the scene itself.
 */
#include "bookmarkscenewidget.h"

#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarkconnection.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QComboBox>
#include <QDebug>
#include <QGraphicsView>
#include <QPainter>
#include <algorithm>

namespace {

// The first-level stacks in row order.
QList<BookmarkChildItem*> FirstLevel(BookmarkScene* scene)
{
    QList<BookmarkChildItem*> stacks;
    // Without a root the list stays empty, so callers loop over nothing and need no check of their
    // own.
    if (BookmarkMainGraphItem* root = scene->GetRoot())
        for (BookmarkBaseConnection* connection : *root->GetConnections())
            stacks.append(connection->GetChild());
    // Connections may stand in another order than the rows. The stable sort keeps stacks with the
    // same first row in connection order, so their numbering does not change between calls.
    std::stable_sort(stacks.begin(), stacks.end(), [](const BookmarkChildItem* a, const BookmarkChildItem* b) {
        return a->GetFirstRow() < b->GetFirstRow();
    });
    return stacks;
}

} // namespace

BookmarkSceneWidget::BookmarkSceneWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent)
    : SceneStudyWidget(data, labels, tr("Bookmark Scene"), parent)
{
    CreateLayout();
}

void BookmarkSceneWidget::CreateLayout()
{
    // Owned by the window; the view only shows it.
    m_Scene = new BookmarkScene(m_Labels);
    m_Scene->setParent(this);
    m_View = new QGraphicsView(m_Scene);
    m_View->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_View->setGeometry(100, 100, 400, 200);
    m_View->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    PlaceView(m_View);
    AddLabelCollectionWidget();
    m_Scene->SetDataSet(m_DataSet);
    // Every plot of the tree shows the column chosen.
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int attribute) { m_Scene->SetDataAttribute(attribute); });
}

void BookmarkSceneWidget::SetDataSet(DataSet* data)
{
    Q_UNUSED(data)
    m_Scene->SetDataSet(m_DataSet);
}

void BookmarkSceneWidget::FollowColumns(ColumnWatch* watch)
{
    // The scene follows every column its plots show, and the data; the box
    // lists the columns as they are then.
    m_Scene->FollowColumns(watch, this);
    // The box is connected through activated, which Qt emits for a user's choice and not for
    // changes made by code, so listing the columns again does not send an attribute back to the
    // scene.
    connect(m_Scene, &BookmarkScene::AttributesMoved, this, [this] { ListColumns(m_Scene->GetDataAttribute()); });
}

double BookmarkSceneWidget::VisWidth() const
{
    BookmarkMainGraphItem* root = m_Scene->GetRoot();
    // Zero stands for "no root yet"; showStats and showMultiChart use the result without a test.
    return root ? AxisWidth(root->GetTimeAxis()) : 0.0;
}

void BookmarkSceneWidget::showStats()
{
    QStringList lines = WidthStatistics(VisWidth());
    int number = 1;
    for (BookmarkChildItem* stack : FirstLevel(m_Scene)) {
        // The difference of the two rows: a stack from row 10 to row 25 is listed with 15 items.
        const int items = stack->GetLastRow() - stack->GetFirstRow();
        const int width = TimeAxis::SafeTruncate(AxisWidth(stack->GetTimeAxis()));
        lines << PartStatistics(tr("Stack "), number++, items, width);
    }
    ShowStatistics(lines);
}

void BookmarkSceneWidget::showMultiChart()
{
    const int width = TimeAxis::SafeTruncate(VisWidth());
    DualScaleChartWidget* chart = OpenWholeDataChart(width);
    // Stacks are set end to end along x, without gaps. Widths of 100 and 50 give one segment from
    // 0 to 100 and the next from 100 to 150. The sum uses the untruncated widths, so rounding does
    // not add up over many stacks.
    double x = 0.0;
    for (BookmarkChildItem* stack : FirstLevel(m_Scene)) {
        const double w = AxisWidth(stack->GetTimeAxis());
        AddChartSeries(chart, Qt::blue, {qMakePair(stack->GetFirstRow(), x), qMakePair(stack->GetLastRow(), x + w)});
        x += w;
    }
}

void BookmarkSceneWidget::saveSVG()
{
    // Measured before the dialog and before the root flag changes, so the exported area is that of
    // the scene as it is shown.
    const QRectF source = m_Scene->itemsBoundingRect();
    qDebug() << "m_ZoomScene " << source.height() << source.width();
    QString fileName;
    QSize size;
    // Leaving here is fine without any clean-up, because the root flag has not been touched yet.
    if (!AskExport(QStringLiteral("path"), &fileName, &size))
        return;
    // The flag is off only around the export; every path from here must reach the line that sets
    // it again.
    m_Scene->SetRootFlag(false);
    WriteExport(fileName, size, QRect(0, 0, size.width(), size.height()), [this, size, source](QPainter& painter) {
        // Source and target may differ in shape, and the picture is then stretched: an 800 by 400
        // scene on a 400 by 400 target is halved in width only.
        m_Scene->render(&painter, QRectF(0, 0, size.width(), size.height()), source, Qt::IgnoreAspectRatio);
    });
    m_Scene->SetRootFlag(true);
}
