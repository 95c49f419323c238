/*
 * Builds the legend as a form layout: a heading, then rows of a colour square and a name. The
 * layout itself marks the legend as built, so SetLabelCollection has to run before
 * AddNoValueSwatch; otherwise the swatch would create the layout, and the heading and labels would
 * be left out.
 */
#include "TemporalLens/Visualizers/Widgets/labelcollectionwidget.h"

#include "DataHandler/colormap.h"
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
    // A null collection still leaves the heading in place.
    if (!labels)
        return;
    // Names and colours are read once here; the rows do not follow later changes to the labels.
    for (int i = 0; i < labels->GetLabelCount(); ++i) {
        const StudyLabelInstance* label = labels->GetLabel(i);
        AddSwatch(label->GetColor(), new QLabel(label->GetName(), this));
    }
}

void LabelCollectionWidget::AddSwatch(const QColor& colour, QLabel* name)
{
    auto* form = qobject_cast<QFormLayout*>(layout());
    if (!form)
        form = new QFormLayout(this);
    auto* row = new QHBoxLayout();
    QPixmap swatch(10, 10);
    swatch.fill(colour);
    auto* shown = new QLabel(this);
    shown->setPixmap(swatch);
    shown->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    shown->setMaximumWidth(15);
    // QLabel would otherwise guess the format, and a name such as <b>x</b> would lose its tags and
    // show in bold.
    name->setTextFormat(Qt::PlainText);
    name->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    row->addWidget(shown);
    row->addWidget(name);
    form->addRow(row);
}

void LabelCollectionWidget::AddNoValueSwatch()
{
    // The stored label doubles as the mark that the swatch is there.
    if (m_NoValueName)
        return;
    m_NoValueName = new QLabel(ColorMap::NoValueName(), this);
    AddSwatch(ColorMap::NoValueColor(), m_NoValueName);
}
