#include "thresholdpcoordswidget.h"

#include "Visualizers/ParallelCoords/parallelcoordsqt.h"

#include <QVBoxLayout>

ThresholdPCoordsWidget::ThresholdPCoordsWidget(QWidget* parent)
    : QWidget(parent)
    , m_ParallelCoords(new ParallelCoordsQt(this))
{
    m_ParallelCoords->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ParallelCoords);
}
