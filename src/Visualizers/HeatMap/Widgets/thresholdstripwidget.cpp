/*
 * Holds what the strip widgets share: the model of scores and hidden positions, the drag selection
 * and the mouse handling. Setters pass data to the model, and subclasses read it back when they
 * paint. Press and move shape the selection, and release acts on it: the right button opens line
 * plots of the covered rows, another button removes the covered positions. Removals made in those
 * plots come back through ItemsRemovedFromPlot, so both ways end in the model and in the
 * ItemsRemoved signal.
 */
#include "Visualizers/HeatMap/Widgets/thresholdstripwidget.h"

#include "Common/Widgets/modalseam.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/thresholdlinegraphwidget.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

ThresholdStripWidget::ThresholdStripWidget(float threshold, QWidget* parent)
    : QWidget(parent)
    , m_Threshold(threshold)
{
}

ThresholdStripWidget::~ThresholdStripWidget() = default;

QColor ThresholdStripWidget::SchemeColor(float value, int scheme)
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    ColorMap::GetColor(value, &r, &g, &b, scheme);
    return QColor::fromRgbF(double(r), double(g), double(b));
}

void ThresholdStripWidget::PaintBackground(QPainter& painter) const
{
    // The hint stays set on the caller's painter, so what a subclass draws afterwards is
    // antialiased too.
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (width() > ThresholdStripModel::kMargin)
        painter.fillRect(QRect(ThresholdStripModel::kMargin, 0, width() - ThresholdStripModel::kMargin, height()),
                         Qt::white);
}

void ThresholdStripWidget::SetColorMap(int scheme)
{
    m_ColorScheme = scheme;
    update();
}

void ThresholdStripWidget::SetResults(float** results, int rows, int columns)
{
    m_Model.SetResults(results, rows, columns);
    update();
}

// Only the second number of each pair is used, as a rejected position; the first is ignored.
void ThresholdStripWidget::SetMatches(const QList<QPair<int, int>>& matches, bool** centres)
{
    QList<int> rejected;
    rejected.reserve(matches.size());
    for (const auto& pair : matches)
        rejected.append(pair.second);
    m_Model.SetCentres(centres);
    m_Model.SetRejected(rejected);
    update();
}

// Requests no repaint itself, unlike SetResults and SetMatches.
void ThresholdStripWidget::SetExcludedItems(const QList<int>& positions)
{
    m_Model.SetExcluded(positions);
}

void ThresholdStripWidget::SetExcludedItems(const std::vector<int>& positions)
{
    m_Model.SetExcluded(positions);
}

// The model is changed before the signal goes out, so that listeners already find the new state.
void ThresholdStripWidget::ItemsRemovedFromPlot(QList<int> positions)
{
    m_Model.AddRemoved(positions);
    update();
    emit ItemsRemoved();
}

// The strip hands this value on to the panels that OpenLinePlots creates.
void ThresholdStripWidget::SetThreshold(float threshold)
{
    m_Threshold = threshold;
    update();
}

void ThresholdStripWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The sums follow the width at the next paint.
    update();
}

void ThresholdStripWidget::mousePressEvent(QMouseEvent* event)
{
    // The start lies at y = 0 and the end at the full height, so the selection spans the strip
    // whatever the pointer's height.
    m_Selection.SetStartPoint(QPoint(event->pos().x(), 0));
    update();
}

void ThresholdStripWidget::mouseMoveEvent(QMouseEvent* event)
{
    // With mouse tracking on, moves also arrive without a button and must not stretch the
    // selection.
    if (event->buttons() == Qt::NoButton)
        return;
    m_Selection.SetEndPoint(QPoint(event->pos().x(), height()));
    update();
}

void ThresholdStripWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (!m_Pattern)
            return;
        const float step = m_Model.SpacePerItem(width());
        if (step > 0.0f) {
            // A drag to the left covers the same rows as one to the right.
            const int x0 = std::min(m_Selection.GetStartPoint().x(), m_Selection.GetEndPoint().x());
            const int x1 = std::max(m_Selection.GetStartPoint().x(), m_Selection.GetEndPoint().x());
            // With a step of 0.5, drag ends 100 and 150 pixels right of the margin give rows 200
            // and 300. An end inside the margin counts as row 0, and one past the data is cut to
            // the column count below.
            const int from = int(std::max(0.0f, float(x0 - ThresholdStripModel::kMargin) / step));
            const int to = int(std::max(0.0f, float(x1 - ThresholdStripModel::kMargin) / step));
            OpenLinePlots(std::min(from, m_Model.GetColumns()), std::min(to, m_Model.GetColumns()));
        }
        m_Selection.Reset();
        update();
        return;
    }
    // Without results there is nothing to remove, and the drag only clears the selection.
    if (m_Model.HasResults()) {
        long long first = 0;
        long long end = 0;
        m_Model.DragRange(m_Selection.GetStartPoint().x(), m_Selection.GetEndPoint().x(), width(), first, end);
        m_Model.RemoveRange(first, end);
        emit ItemsRemoved();
    }
    m_Selection.Reset();
    update();
}

// Builds one panel for each signal of the first collection, all over the same rows. Without a
// pattern or a collection no dialog appears.
void ThresholdStripWidget::OpenLinePlots(int from, int to)
{
    if (!m_Pattern || m_Pattern->GetSignalCollectionCount() < 1)
        return;
    SignalTemplateCollectionDataObject* collection = m_Pattern->GetSignalCollection(0);
    if (!collection)
        return;
    // Made and freed per drag: the panels borrow the matrix and the centre
    // points, which must not outlive the search that made them.
    std::unique_ptr<QDialog> dialog(new QDialog(this));
    dialog->setWindowTitle(tr("Line Plot"));
    dialog->resize(600, 300);
    auto* layout = new QVBoxLayout(dialog.get());
    QList<ThresholdLineGraphWidget*> panels;
    for (int j = 0; j < collection->GetSignalCount(); ++j) {
        SignalTemplateDataObject* signal = collection->GetSignalAt(j);
        // Without a data set the attribute index is -1.
        const int attribute = m_DataSet ? m_DataSet->GetAttributeIndex(signal->GetAttributeName()) : -1;
        // The dialog is the parent and frees the panel, which also ends its connections.
        auto* panel = new ThresholdLineGraphWidget(attribute, dialog.get());
        panel->setObjectName(QStringLiteral("thresholdLineGraph%1").arg(j));
        panel->SetDataSet(m_DataSet, signal->GetSignalLength());
        panel->SetDataRange(from, to);
        panel->SetItems(m_Model.GetRejected(), m_Model.GetRemovedList(), m_Model.GetExcluded(), m_Model.GetCentres());
        panel->SetResults(m_Model.GetResults(), m_Model.GetRows(), m_Model.GetColumns());
        panel->SetThreshold(m_Threshold);
        layout->addWidget(panel);
        // Made before the links between the panels, so on a removal the strip's model is updated
        // before the other panels hear of it.
        connect(panel, QOverload<QList<int>>::of(&ThresholdLineGraphWidget::ItemsRemoved), this,
                &ThresholdStripWidget::ItemsRemovedFromPlot);
        panels.append(panel);
    }
    // A second pass, because all panels must exist before they can be linked. Three panels get six
    // links; a panel is not linked to itself, as it made the removal.
    for (ThresholdLineGraphWidget* sender : qAsConst(panels))
        for (ThresholdLineGraphWidget* receiver : qAsConst(panels))
            if (sender != receiver)
                connect(sender, QOverload<QList<int>>::of(&ThresholdLineGraphWidget::ItemsRemoved), receiver,
                        &ThresholdLineGraphWidget::UpdateItems);
    // The dialog and its panels are destroyed when this function returns, so nothing may keep a
    // pointer to them.
    ModalSeam::Exec(dialog.get());
}
