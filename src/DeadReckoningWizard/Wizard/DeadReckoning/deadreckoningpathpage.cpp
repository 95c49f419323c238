/*
 * Turns the form's chosen columns and parameters into a track, shows it on a map and, when the
 * user moves on, stores it in the data set. computePath keeps the parameters, row count and data
 * set beside the track they produced, and validatePage compares its snapshot with the present
 * state before writing the two track columns. The dialogs opened by adjustCallibration signal
 * newCallibration, which runs computePath again, so a changed heading reaches the map without
 * another click. exportToKML and validatePage both need an earlier computePath that succeeded.
 */
#include "deadreckoningpathpage.h"

#include "DeadReckoningWizard/Wizard/drlongstep.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/replaceimportedfile.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headyawcollection.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningparamsform.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/headingcorrectiondialog.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/headingoffsetdialog.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "DeadReckoningWizard/drtrackcolumns.h"
#include "FileHandler/kmltrackwriter.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

DeadReckoningPathPage::DeadReckoningPathPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                             NavigationWidget* navigation, DataSet** dataSetField,
                                             DeadReckoningParams** paramsField,
                                             HeadYawCollection** headYawCollectionField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_ParamsField(paramsField)
    , m_HeadYawField(headYawCollectionField)
{
    setTitle(tr("Dead Reckoning"));
    // A virtual call made in a constructor resolves to this class's own CreateLayout, so a
    // subclass override would not run here.
    CreateLayout();
}

// Entries of dialogs that were closed and destroyed earlier are null by now, and deleting null
// does nothing.
DeadReckoningPathPage::~DeadReckoningPathPage()
{
    // The heading dialogs borrow the data set and the collection.
    for (const QPointer<QDialog>& dialog : m_Dialogs)
        delete dialog.data();
    // The map was handed the bare pointer of m_Track. Members are destroyed before the base class
    // deletes the child widgets, so without this the map would outlive the track it was given.
    if (m_Map)
        m_Map->RemovePath(0);
}

void DeadReckoningPathPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    // The form comes first because both buttons below are its children and sit in its button row.
    m_Form = new DeadReckoningParamsForm(this);
    m_ComputeButton = new QPushButton(tr("Compute"), m_Form);
    m_ComputeButton->setMaximumWidth(140);
    m_AdjustButton = new QPushButton(tr("Adjust Sensor Alignment"), m_Form);
    m_AdjustButton->setMaximumWidth(140);
    m_Form->GetButtonRow()->addWidget(m_ComputeButton);
    m_Form->GetButtonRow()->addWidget(m_AdjustButton);
    connect(m_ComputeButton, &QPushButton::clicked, this, &DeadReckoningPathPage::computePath);
    connect(m_AdjustButton, &QPushButton::clicked, this, &DeadReckoningPathPage::adjustCallibration);
    layout->addWidget(m_Form);

    auto* resultBox = new QGroupBox(tr("Path Result"), this);
    auto* resultLayout = new QVBoxLayout(resultBox);
    m_Zoom = new ZoomWidget(resultBox);
    m_Zoom->SetMinimum(5);
    m_Zoom->SetMaximum(30);
    m_Zoom->SetSingleStep(1);
    m_Zoom->setMaximumWidth(300);
    m_Zoom->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resultLayout->addWidget(m_Zoom);
    m_Map = new SlippyMapPathVis(resultBox);
    m_Map->setMinimumHeight(350);
    // The slider takes over the map's zoom before the signal is connected, so this first alignment
    // does not call back into SetZoom.
    m_Zoom->GetSlider()->setValue(m_Map->GetZoom());
    connect(m_Zoom, &ZoomWidget::ValueChanged, m_Map, &SlippyMapPathVis::SetZoom);
    resultLayout->addWidget(m_Map);
    layout->addWidget(resultBox);

    m_KmlButton = new QPushButton(tr("KML Export"), this);
    connect(m_KmlButton, &QPushButton::clicked, this, &DeadReckoningPathPage::exportToKML);
    layout->addWidget(m_KmlButton);
}

void DeadReckoningPathPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    m_Form->SetColumns(data);
    // The speed step of this run ("VeDBA Calculation" 15, "Constant Speed"
    // 16), the later one where both ran.
    int speedId = -1;
    // The walk does not stop at a match, so the last one wins: a stack with 15 followed by 16 ends
    // as DR_CONSTANT_SPEED. With neither page on the stack, speedId stays -1.
    for (int page : *m_VisitedPageStack) {
        if (page == 15)
            speedId = DR_VEDBA;
        else if (page == 16)
            speedId = DR_CONSTANT_SPEED;
    }
    m_Form->SelectStandardColumns(speedId);
    m_Form->FindStartPosition(data);
}

void DeadReckoningPathPage::computePath()
{
    DataSet* data = GetDataSet();
    QString error;
    bool cancelled = false;
    // The raw pointer from the form is owned here at once. Null stands for a cancel as well as a
    // refusal, and only the cancelled flag tells them apart.
    std::unique_ptr<TrackPath> track(m_Form->ComputeTrack(data, this, &error, &cancelled));
    if (!track) {
        // A cancelled or refused run keeps the track that was shown.
        if (!cancelled)
            ErrorReporter::Show(this, tr("Error"),
                                error.startsWith(QLatin1String("Error")) ? error : tr("Error - %1").arg(error));
        return;
    }
    // The old path leaves the map before the move assignment below deletes the old track, so the
    // map is not left with a pointer to freed memory.
    m_Map->RemovePath(0);
    m_Track = std::move(track);
    // This snapshot belongs to the track. validatePage tests the start index, row count and data
    // set against it, and later publishes these parameters instead of whatever the form shows by
    // then.
    m_TrackParams = m_Form->Read();
    m_TrackRows = data->GetItemCount();
    m_TrackData = data;
    m_Map->AddPath(0, m_Track.get());
    // The whole new track in view, however far it runs from its start.
    m_Map->FitPaths();
    // Fitting can change the map's zoom, so the zoom widget is brought back in line with it.
    m_Zoom->ShowValue(m_Map->GetZoom());
    m_Map->update();
}

void DeadReckoningPathPage::adjustCallibration()
{
    DataSet* data = GetDataSet();
    HeadYawCollection* collection = m_HeadYawField ? *m_HeadYawField : nullptr;
    bool opened = false;
    // The two conditions are independent, so one click can open both dialogs; the error at the end
    // appears only when neither applied.
    if (data && collection && collection->GetPitch()) {
        auto* dialog = new HeadingOffsetDialog(collection, data);
        connect(dialog, &HeadingOffsetDialog::newCallibration, this, &DeadReckoningPathPage::computePath);
        // Closing deletes the dialog, which turns its QPointer in m_Dialogs null. The entry itself
        // stays in the list, so readers of the list must skip nulls.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        m_Dialogs.append(dialog);
        dialog->show();
        opened = true;
    }
    if (data && DRRunRecord::ColumnIndex(data, DR_COMP_X_ERROR_COR) >= 0) {
        auto* dialog = new HeadingCorrectionDialog(data);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        connect(dialog, &HeadingCorrectionDialog::newCallibration, this, &DeadReckoningPathPage::computePath);
        m_Dialogs.append(dialog);
        opened = true;
    }
    if (!opened)
        ErrorReporter::Show(this, tr("Error"),
                            tr("Error - Adjusting the heading needs the column \"%1\" or the pitch and roll of "
                               "the head yaw calibration.")
                                .arg(DRAttributeName(DR_COMP_X_ERROR_COR)));
}

QList<QDialog*> DeadReckoningPathPage::GetOpenDialogs() const
{
    QList<QDialog*> open;
    for (const QPointer<QDialog>& dialog : m_Dialogs) {
        if (dialog)
            open.append(dialog.data());
    }
    return open;
}

void DeadReckoningPathPage::exportToKML()
{
    if (!m_Track) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - There is no track yet; press Compute first."));
        return;
    }
    const QString fileName = ModalSeam::GetSaveFileName(this, tr("Export Path"), QString(), tr("KML (*.KML)"));
    // An empty name means the file prompt was cancelled, which ends the export without a message.
    if (fileName.isEmpty())
        return;
    bool ok = false;
    int step = ModalSeam::GetInt(this, tr("Sampling Rate"), tr("Sampling Rate"), 1, 1, INT_MAX, 1, &ok);
    // Cancelling the rate prompt does not end the export; it goes on with a step of 1.
    if (!ok)
        step = 1;
    QString error;
    int leftOut = 0;
    bool refused = false;
    if (!KmlTrackWriter::Write(fileName, *m_Track, step, error, &leftOut, &refused)) {
        // When ToldKept returns true, the failure needs no further message, so the error box is
        // skipped.
        if (ReplaceImportedFile::ToldKept(this, tr("Export Path")))
            return;
        const QPair<QString, QString> failure = KmlTrackWriter::FailureMessage(error, refused);
        ErrorReporter::Show(this, failure.first, failure.second);
    } else if (leftOut > 0) {
        // The write succeeded here, but some of the track was left out, so the user is told how
        // much.
        ModalSeam::Information(this, tr("Export Path"), KmlTrackWriter::LeftOutText(leftOut));
    }
}

// Returning false keeps the wizard on this page. The checks run first, so a missing or outdated
// track is refused before the data set is touched.
bool DeadReckoningPathPage::validatePage()
{
    DataSet* data = GetDataSet();
    if (!m_Track) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - There is no track yet; press Compute first."));
        return false;
    }
    // A track computed from start index 0 is refused once the box reads 5, for example. Other form
    // fields are not compared: changing them has no effect on what is written until the next
    // Compute.
    if (!data || data != m_TrackData || data->GetItemCount() != m_TrackRows
        || m_Form->GetStartIndexBox()->value() != m_TrackParams.startIndex) {
        ErrorReporter::Show(this, tr("Error"),
                            tr("Error - The start index or the data changed since the track was computed; "
                               "press Compute again."));
        return false;
    }
    // The track's two columns of a week of rows are made and ranged beside
    // the window; they then take the place of the old ones without a copy.
    const int rows = data->GetItemCount();
    QString error;
    std::vector<double> latitudes, longitudes;
    std::vector<ValueRange> ranges;
    bool made = false;
    // The lambda captures locals by reference, so they must stay alive until DRLongStep::Run has
    // finished with it.
    const auto make = [&](ProgressReporter& relay) {
        made = DRTrackColumns::MakeColumns(*m_Track, m_TrackParams.startIndex, rows, &latitudes, &longitudes, &error,
                                           &relay);
        // Ranges are added in the order latitude, longitude. A failed or cancelled run leaves
        // fewer than two, and WriteColumns is given the ranges only when both are there.
        for (const std::vector<double>* column : {&latitudes, &longitudes})
            if (made && !relay.Cancelled())
                ranges.push_back(DataSet::MeasureRange(column->data(), column->size()));
    };
    const QString title = tr("DR Calculation");
    const QString label = tr("Writing the track...");
    // The tests run from left to right and stop at the first failure, so the vectors are moved
    // from only after the step completed and made is true.
    if (!DRLongStep::Run(this, rows, data, {}, title, label, make) || !made
        || !DRTrackColumns::WriteColumns(data, std::move(latitudes), std::move(longitudes), &error,
                                         ranges.size() == 2 ? &ranges : nullptr,
                                         DRLongStep::Beside(this, rows, data, title, label))) {
        // A cancel says nothing; a refusal says why.
        if (!error.isEmpty())
            ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    // Reached only once both columns are written, so a refused or cancelled write leaves the
    // shared parameters as they were. The copy is completed before it is assigned, and without a
    // shared object the page still lets the user continue.
    if (m_ParamsField && *m_ParamsField) {
        // The parameters the written columns were computed with.
        DeadReckoningParams params = m_TrackParams;
        params.valid = true;
        // Writing the columns moved the ones after the replaced DR columns.
        FollowColumns(&params, data);
        **m_ParamsField = params;
    }
    return true;
}
