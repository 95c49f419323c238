/*
 * Couples two plots of one attribute. A selection in the context plot sets the rows of the focus
 * plot; a selection in the focus plot narrows them and moves the marker in the context plot. The
 * focus plot itself holds the current stretch, from inclusive to exclusive, and this class keeps
 * no copy. Picks, key steps and stretches carried over a data change reach it through ShowFocus,
 * and code that moves the stretch has to keep the marker in step.
 */
#include "focusandcontextwidget.h"

#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/rowfollow.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotlabelwidget.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

FocusAndContextWidget::FocusAndContextWidget(StudyLabelCollection* labels, QWidget* parent)
    : QWidget(parent)
    , m_ContextPlot(new SelectionPlotLabelWidget(labels, 0, this))
    , m_FocusPlot(new SelectionPlotLabelWidget(labels, 0, this))
    , m_Labels(labels)
{
    // Without a focus policy the widget would not get keyboard focus by click or Tab, and
    // keyPressEvent depends on it.
    setFocusPolicy(Qt::StrongFocus);
    m_ContextPlot->SetRightPadding(30);

    auto* layout = new QVBoxLayout(this);
    m_ContextPlot->setMinimumHeight(150);
    m_ContextPlot->setMinimumWidth(100);
    layout->addWidget(m_ContextPlot);
    connect(m_ContextPlot, &SelectionPlotWidget::selectionMade, this, &FocusAndContextWidget::newSelectionMade);

    m_FocusPlot->SetDataRange(0, 0);
    m_FocusPlot->setMinimumHeight(150);
    m_FocusPlot->setMinimumWidth(100);
    layout->addWidget(m_FocusPlot);
    connect(m_FocusPlot, &SelectionPlotWidget::selectionMade, this, &FocusAndContextWidget::newFocusSelectionMade);

    // Both plots were given the same label collection, so a repaint is enough to show a label made
    // in the other one.
    connect(m_ContextPlot, &SelectionPlotLabelWidget::sectionLabelled, m_FocusPlot, QOverload<>::of(&QWidget::update));
    connect(m_FocusPlot, &SelectionPlotLabelWidget::sectionLabelled, m_ContextPlot, QOverload<>::of(&QWidget::update));
}

void FocusAndContextWidget::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_ContextPlot->SetDataSet(data);
    m_FocusPlot->SetDataSet(data);
    // The focus plot's line still holds the empty range it was made with.
    if (data)
        m_FocusPlot->SetDataRange(0, data->GetItemCount());
    m_ContextPlot->update();
    m_FocusPlot->update();
}

void FocusAndContextWidget::SetDataAttribute(int attribute)
{
    if (!m_DataSet || attribute < 0 || attribute >= m_DataSet->GetAttributeCount())
        return;
    m_Attribute = attribute;
    for (SelectionPlotLabelWidget* plot : {m_ContextPlot, m_FocusPlot}) {
        plot->SetAttributeID(attribute);
        plot->update();
    }
}

void FocusAndContextWidget::FollowData(const DataChanges& changes)
{
    if (!m_DataSet)
        return;
    // The picked stretch, as the focus plot holds its rows (the whole set
    // before any pick), and whether the context plot marks it.
    int from = m_FocusPlot->GetFrom();
    int to = m_FocusPlot->GetTo();
    int markFrom = 0;
    int markTo = 0;
    const bool marked = m_ContextPlot->GetZoomRange(markFrom, markTo);
    // With 1000 rows, 0 to 1000 is the whole set and no pick, while 0 to 300 and 200 to 300 are
    // picks. The range has to be read before SetDataSet below, which sets the focus plot back to
    // all rows.
    bool picked = from >= 0 && to > from && (from > 0 || to < m_ContextPlot->GetTo());
    // The stretch is carried over to where its rows are now. If that fails or leaves it empty, the
    // pick is dropped.
    if (picked && RowFollow::RowsMoved(changes))
        picked = RowFollow::HalfOpen(changes, from, to) && to > from;
    // Open selections refer to the old row positions, so they go when rows moved; a change of
    // values alone leaves them.
    if (RowFollow::RowsMoved(changes)) {
        m_ContextPlot->ClearSelection();
        m_FocusPlot->ClearSelection();
        m_FocusPlot->ClearZoomSelection();
    }
    m_ContextPlot->ClearZoomSelection();
    // Setting the same data set again makes both plots take it anew and resets the focus range, so
    // the pick can be restored just after this.
    SetDataSet(m_DataSet);
    if (m_Attribute >= m_DataSet->GetAttributeCount())
        m_Attribute = 0;
    for (SelectionPlotLabelWidget* plot : {m_ContextPlot, m_FocusPlot})
        plot->SetAttributeID(m_Attribute);
    if (!picked)
        return;
    const int rows = m_DataSet->GetItemCount();
    // Cuts the stretch to the rows there are: 900 to 1000 becomes 900 to 950 in a set of 950 rows.
    from = std::min(from, rows);
    to = std::min(to, rows);
    if (marked)
        m_ContextPlot->SetZoomSelection(from, to);
    ShowFocus(from, to);
}

void FocusAndContextWidget::ShowFocus(int from, int to)
{
    m_FocusPlot->SetDataRange(from, to);
    m_FocusPlot->UpdateAxes();
    m_FocusPlot->update();
}

void FocusAndContextWidget::newSelectionMade()
{
    int from = 0;
    int to = 0;
    if (!m_ContextPlot->GetSelectionRange(from, to))
        return;
    m_ContextPlot->ClearSelection();
    m_FocusPlot->ClearSelection();
    m_FocusPlot->ClearZoomSelection();
    ShowFocus(from, to);
}

void FocusAndContextWidget::newFocusSelectionMade()
{
    int from = 0;
    int to = 0;
    // Already in data-set rows: the focus plot adds its own first row.
    if (!m_FocusPlot->GetSelectionRange(from, to))
        return;
    m_FocusPlot->ClearSelection();
    m_FocusPlot->ClearZoomSelection();
    // The selection was made in the focus plot, so the marker in the context plot must be moved
    // from here.
    m_ContextPlot->SetZoomSelection(from, to);
    ShowFocus(from, to);
}

void FocusAndContextWidget::keyPressEvent(QKeyEvent* event)
{
    // Accepted before any test, so keys that do nothing here are not passed on to the parent
    // widget either.
    event->accept();
    int from = 0;
    int to = 0;
    if (!m_DataSet || !m_ContextPlot->GetZoomRange(from, to))
        return;
    m_FocusPlot->ClearSelection();
    m_FocusPlot->ClearZoomSelection();
    // The marker marks the focus plot's rows; those are taken as they are,
    // so that steps do not drift by the rounding of marker pixels.
    if (m_FocusPlot->GetFrom() >= 0 && m_FocusPlot->GetTo() >= 0) {
        from = m_FocusPlot->GetFrom();
        to = m_FocusPlot->GetTo();
    }
    if (event->key() == Qt::Key_Left) {
        // A step is made whole or not at all, which keeps the length of the stretch: from row 20
        // it moves to 0, from row 15 it stays.
        if (from - kKeyStep < 0)
            return;
        from -= kKeyStep;
        to -= kKeyStep;
    } else if (event->key() == Qt::Key_Right) {
        if (to + kKeyStep > m_DataSet->GetItemCount() - 1)
            return;
        from += kKeyStep;
        to += kKeyStep;
    } else {
        return;
    }
    m_ContextPlot->SetZoomSelection(from, to);
    ShowFocus(from, to);
}
