#include "TemporalLens/Visualizers/Widgets/labelcollectionwidget.h"

#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

LabelCollectionWidget::LabelCollectionWidget(QWidget* parent)
    : QWidget(parent)
{
}

void LabelCollectionWidget::SetLabelCollection(StudyLabelCollection* labels)
{
    m_Labels = labels;
    if (layout())
        return; // built once
    auto* form = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>Behavior Labels</h2>"), this);
    heading->setAlignment(Qt::AlignHCenter);
    form->addRow(heading);
    if (!labels)
        return;
    for (int i = 0; i < labels->GetLabelCount(); ++i) {
        const StudyLabelInstance* label = labels->GetLabel(i);
        auto* row = new QHBoxLayout();
        QPixmap swatch(10, 10);
        swatch.fill(label->GetColor());
        auto* colour = new QLabel(this);
        colour->setPixmap(swatch);
        colour->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        colour->setMaximumWidth(15);
        auto* name = new QLabel(label->GetName(), this);
        name->setTextFormat(Qt::PlainText);
        name->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        row->addWidget(colour);
        row->addWidget(name);
        form->addRow(row);
    }
}
