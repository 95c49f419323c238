/*
 * Joins two buttons and a slider, with the slider as the only holder of the zoom value.
 */
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include "Common/resourcepaths.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>

ZoomWidget::ZoomWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    m_ZoomOut = new QPushButton(ResourcePaths::Icon(QStringLiteral("icons/zoom_out.png")), tr("Zoom Out"), this);
    connect(m_ZoomOut, &QPushButton::clicked, this, &ZoomWidget::decrementZoom);
    m_Slider = new QSlider(Qt::Horizontal, this);
    // Because delivery is queued, the slider may have moved on when a listener runs, and
    // GetValue() can differ from the number it receives.
    connect(m_Slider, &QSlider::valueChanged, this, &ZoomWidget::ValueChanged, Qt::QueuedConnection);
    m_ZoomIn = new QPushButton(ResourcePaths::Icon(QStringLiteral("icons/zoom_in.png")), tr("Zoom In"), this);
    connect(m_ZoomIn, &QPushButton::clicked, this, &ZoomWidget::incrementZoom);
    layout->addWidget(m_ZoomOut);
    layout->addWidget(m_Slider);
    layout->addWidget(m_ZoomIn);
}

void ZoomWidget::SetMaximum(int maximum)
{
    // Lowering the maximum below the current value moves the slider, which is reported like any
    // other change.
    m_Slider->setMaximum(maximum);
}

void ZoomWidget::SetMinimum(int minimum)
{
    m_Slider->setMinimum(minimum);
}

void ZoomWidget::SetSingleStep(int step)
{
    m_Slider->setSingleStep(step);
}

void ZoomWidget::ShowValue(int value)
{
    const QSignalBlocker quiet(m_Slider);
    m_Slider->setValue(value);
}

int ZoomWidget::GetValue() const
{
    return m_Slider->value();
}

void ZoomWidget::incrementZoom()
{
    // The slider clamps to its range, so at the maximum nothing changes and nothing is reported.
    m_Slider->setValue(m_Slider->value() + 1);
}

void ZoomWidget::decrementZoom()
{
    m_Slider->setValue(m_Slider->value() - 1);
}
