/*
 * Wraps a parallel-coordinates view in a layout that lets it fill the widget, and loads it on
 * request through ShowData.
 */
#include "thresholdpcoordswidget.h"

#include "DataHandler/dataset.h"
#include "Visualizers/GLVis/Widgets/busydialog.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordsqt.h"

#include <QProgressDialog>

#include <QVBoxLayout>

ThresholdPCoordsWidget::ThresholdPCoordsWidget(QWidget* parent)
    : QWidget(parent)
    , m_ParallelCoords(new ParallelCoordsQt(this))
{
    m_ParallelCoords->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ParallelCoords);
}

void ThresholdPCoordsWidget::ShowData(DataSet* data, CutCollection* cuts)
{
    // Kept in a local so that it lasts until the function returns, after the drawing; null data
    // counts as 0 rows.
    auto busy = BusyDialog::Show(this, data ? data->GetItemCount() : 0, tr("Parallel Coordinates"),
                                 tr("Drawing the rows..."));
    m_ParallelCoords->SetDataSet(data);
    m_ParallelCoords->SetCutCollection(cuts);
    // Comes after both setters, so the axes and lines are built from the new data and segments.
    m_ParallelCoords->GeneratePrimatives();
}
