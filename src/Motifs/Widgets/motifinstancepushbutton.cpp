/*
 * Routes QPushButton's clicked through a slot into triggered(this); motif and plot are kept as
 * plain pointers, never deleted here.
 */
#include "Motifs/Widgets/motifinstancepushbutton.h"

MotifInstancePushButton::MotifInstancePushButton(const QString& text, MotifInstance* motif, QObject* plot)
    : QPushButton(text)
    , m_Motif(motif)
    , m_Plot(plot)
{
    connect(this, &QPushButton::clicked, this, &MotifInstancePushButton::buttonClicked);
}

void MotifInstancePushButton::buttonClicked()
{
    emit triggered(this);
}
