/*
 * Recomputes a track from a parameter form and writes it into the data set as columns. The
 * constructor fills the form, from the shared record or from proposals; computePath then runs the
 * walk, writes both columns, updates the record and signals, in that order. Data set and record
 * are reached through pointers to the owner's pointers, so each use sees the current object.
 */
#include "deadreckoningcomputeparamsdialog.h"

#include "DeadReckoningWizard/Wizard/drlongstep.h"

#include "Common/Widgets/errorreporter.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningparamsform.h"
#include "DeadReckoningWizard/deadreckoningparams.h"
#include "DeadReckoningWizard/drtrackcolumns.h"
#include "DataHandler/trackpath.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

DeadReckoningComputeParamsDialog::DeadReckoningComputeParamsDialog(DataSet** dataSetSlot,
                                                                   DeadReckoningParams** paramsSlot, QWidget* parent)
    : QDialog(parent)
    , m_DataSetSlot(dataSetSlot)
    , m_ParamsSlot(paramsSlot)
{
    setWindowTitle(tr("Dead Reckoning Parameters"));
    auto* layout = new QVBoxLayout(this);
    m_Form = new DeadReckoningParamsForm(this);
    m_Compute = new QPushButton(tr("Compute"), m_Form);
    m_Compute->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_Compute->setMaximumWidth(140);
    m_Form->GetButtonRow()->addWidget(m_Compute);
    connect(m_Compute, &QPushButton::clicked, this, &DeadReckoningComputeParamsDialog::computePath);
    layout->addWidget(m_Form);

    DataSet* data = GetDataSet();
    // The combos must hold the column names before Load or SelectStandardColumns can select among
    // them.
    m_Form->SetColumns(data);
    const DeadReckoningParams* params = m_ParamsSlot ? *m_ParamsSlot : nullptr;
    if (params && params->valid) {
        m_Form->Load(*params);
        return;
    }
    m_Form->SelectStandardColumns();
    m_Form->FindStartPosition(data);
}

void DeadReckoningComputeParamsDialog::computePath()
{
    DataSet* data = GetDataSet();
    QString error;
    bool cancelled = false;
    // Only the columns are kept: the walk writes them directly, with no
    // track of positions in between.
    std::vector<double> latitudes, longitudes;
    if (!m_Form->ComputeColumns(data, this, &latitudes, &longitudes, &error, &cancelled)) {
        // A cancel is the user's own choice and gets no message. Texts from the form's check
        // already start with "Error"; the test avoids "Error - Error - ...".
        if (!cancelled)
            ErrorReporter::Show(this, tr("Error"),
                                error.startsWith(QLatin1String("Error")) ? error : tr("Error - %1").arg(error));
        return;
    }
    DeadReckoningParams form = m_Form->Read();
    const int rows = data ? data->GetItemCount() : 0;
    if (!DRTrackColumns::WriteColumns(data, std::move(latitudes), std::move(longitudes), &error, nullptr,
                                      DRLongStep::Beside(this, rows, data, tr("Dead Reckoning"),
                                                         tr("Writing the track...")))) {
        // A false return with an empty text ends silently; record and signal are skipped either
        // way.
        if (!error.isEmpty())
            ErrorReporter::Show(this, tr("Error"), error);
        return;
    }
    if (m_ParamsSlot && *m_ParamsSlot) {
        DeadReckoningParams& params = **m_ParamsSlot;
        // Read sets valid to false, so the record's own flag is saved and put back around the
        // assignment.
        const bool valid = params.valid;
        // Writing the columns moved the ones after the replaced DR columns.
        FollowColumns(&form, data);
        params = form;
        params.valid = valid;
    }
    // Sent last, so a listener finds the new columns and the updated record.
    emit newPathComputed();
}
