/*
 * Asks for a distance in time steps and has the cut collection close the gaps between labelled
 * segments that are shorter than it. Compute runs the merge, refreshes the strip and the label
 * tabs, sends both signals and then closes the dialog as accepted; Cancel closes it with the
 * collection untouched.
 */
#include "mergelabelsdialog.h"

#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutcollection.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

MergeLabelsDialog::MergeLabelsDialog(CuttableLinePlotWidget* plot, LabeledDataTabWidget* tabs, LabelCollection* labels,
                                     CutCollection* cuts, QWidget* parent)
    : QDialog(parent)
    , m_CutCollection(cuts)
    , m_Plot(plot)
    , m_Tabs(tabs)
    , m_LabelCollection(labels)
{
    setWindowTitle(tr("Merge Labels"));
    auto* form = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>Merge Labels</h2>"), this);
    heading->setAlignment(Qt::AlignHCenter);
    form->addRow(heading);
    m_Distance = new TypedSpinBox(this);
    m_Distance->setRange(0, 10000000);
    m_Distance->setValue(0);
    form->addRow(tr("Merge Distance (Time steps)"), m_Distance);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* compute = buttons->addButton(tr("Compute"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    compute->setObjectName(QStringLiteral("Compute"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(compute, &QPushButton::clicked, this, &MergeLabelsDialog::mergeLabels);
    connect(cancel, &QPushButton::clicked, this, &MergeLabelsDialog::reject);
    form->addRow(buttons);
}

void MergeLabelsDialog::mergeLabels()
{
    // Without a collection, or when WarnFirstRefusal returns true, nothing is merged, no signal
    // goes out and the dialog stays open.
    if (!m_CutCollection || TypedBox::WarnFirstRefusal(this, windowTitle()))
        return;
    const int distance = m_Distance->value();
    const int closed = m_CutCollection->MergeLabels(distance);
    // The views are refreshed before the signals go out, so a listener finds them showing the
    // merged rows. Either pointer may be null.
    if (m_Plot)
        m_Plot->UpdateCutViz();
    if (m_Tabs)
        m_Tabs->RefreshGroups();
    emit LabelsMerged();
    // A return of 1 reads "closed 1 gap" and 3 reads "closed 3 gaps"; 0 at distance 50 says that
    // no two segments lie less than 50 time steps apart.
    emit Reported(closed > 0
                      ? tr("Merge Labels: closed %1 between labelled segments.")
                            .arg(closed == 1 ? tr("1 gap") : tr("%1 gaps").arg(closed))
                      : tr("Merge Labels: no two labelled segments lie less than %1 time steps apart; nothing "
                           "merged. Raise the merge distance to join them.")
                            .arg(distance));
    accept();
}
