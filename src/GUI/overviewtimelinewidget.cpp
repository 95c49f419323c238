/*
 * Paints the labelled segments of the whole data set as coloured bars scaled to the widget's
 * width, with a grey band over part of them. The bars live in a pixmap that is rebuilt when the
 * data set, the labels or the size change; painting copies it and lays the band on top, so moving
 * the band needs no rebuild. Changes made inside the label collection show only after
 * UpdateLabels.
 */
#include "overviewtimelinewidget.h"

#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelinstance.h"

#include <QDebug>
#include <QPainter>
#include <QPixmap>

OverviewTimelineWidget::OverviewTimelineWidget(QWidget* parent)
    : QWidget(parent)
{
}

// Defined here, where QPixmap is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
OverviewTimelineWidget::~OverviewTimelineWidget() = default;

void OverviewTimelineWidget::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    paintCache();
}

void OverviewTimelineWidget::SetLabelCollection(LabelCollection* labels)
{
    m_LabelCollection = labels;
    paintCache();
}

void OverviewTimelineWidget::UpdateLabels()
{
    paintCache();
}

// Despite the parameter names, paintEvent uses both values as x positions in pixels, not as rows.
// A value of -1 in either hides the band.
void OverviewTimelineWidget::SetSelection(int fromIndex, int toIndex)
{
    m_SelectionStart = fromIndex;
    m_SelectionEnd = toIndex;
    update();
}

void OverviewTimelineWidget::paintCache()
{
    qDebug() << "void OverviewTimelineWidget::paintCache()";
    // Stays null when the widget has no area, and paintEvent then draws nothing.
    m_Cache.reset();
    if (width() > 0 && height() > 0) {
        m_Cache = std::make_unique<QPixmap>(width(), height());
        m_Cache->fill(Qt::white);
        const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
        if (m_LabelCollection && m_DataSet && rows > 0) {
            QPainter painter(m_Cache.get());
            // Pixels per row: 1000 pixels for 8000 rows give 0.125, so a segment from row 2000 to
            // 2800 starts at x 250 and is 100 pixels wide.
            const double scale = double(width()) / double(rows);
            for (int l = 0; l < m_LabelCollection->GetBehaviorLabelCount(); ++l) {
                const BehaviorLabel* label = m_LabelCollection->GetBehaviorLabel(l);
                for (int i = 0; i < label->GetLabelCount(); ++i) {
                    const CutSegment* segment = label->GetLabel(i)->GetCutSegment();
                    if (!segment)
                        continue;
                    const double x1 = segment->GetStart() * scale;
                    const double x2 = segment->GetEnd() * scale;
                    painter.fillRect(QRect(int(x1), 0, int(x2 - x1), height()), segment->GetColor());
                }
            }
        }
    }
    update();
    qDebug() << "Finish void OverviewTimelineWidget::paintCache()";
}

void OverviewTimelineWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bars are laid out for the width they were painted at; they follow
    // a resize of the window so that they stay under the rows they mark.
    if (m_Cache && m_Cache->size() != size())
        paintCache();
}

void OverviewTimelineWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (!m_Cache)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_Cache);
    if (m_SelectionStart != -1 && m_SelectionEnd != -1) {
        painter.setOpacity(0.7);
        // A QRect made from two points includes both corners, hence the -1: a selection from 100
        // to 200 covers pixels 100 to 199.
        painter.fillRect(QRect(QPoint(m_SelectionStart, 0), QPoint(m_SelectionEnd - 1, height() - 1)), Qt::gray);
    }
}
