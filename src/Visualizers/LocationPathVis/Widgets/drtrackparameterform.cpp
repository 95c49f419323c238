/*
 * Creates the input rows for a dead-reckoned track, fills them from the data and turns them into a
 * track. AddRows makes the widgets, and Propose then narrows the row range and fills in values,
 * which FollowRows keeps on the right row when rows come or go. To compute, a window first calls
 * ReadStart and passes the position it gives to BuildTrack, which takes the other values from the
 * spin boxes. The struct holds plain pointers to widgets parented to the owner, so it can be
 * copied freely.
 */
#include "Visualizers/LocationPathVis/Widgets/drtrackparameterform.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/dataset.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drtrackbuilder.h"
#include "DeadReckoningWizard/drtrackcolumns.h"
#include "Visualizers/LocationPathVis/trackpositiontext.h"
#include "Visualizers/Pathferret/deadreckoningstrip.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <memory>

namespace {
QString DRTrackFormText(const char* text)
{
    return QCoreApplication::translate("DRTrackParameterForm", text);
}
} // namespace

DRTrackParameterForm DRTrackParameterForm::AddRows(QFormLayout* form, QWidget* owner)
{
    DRTrackParameterForm rows;
    rows.startIndex = new TypedSpinBox(owner);
    // A provisional limit: Propose lowers or raises it to the last row of the data.
    rows.startIndex->setRange(0, 100000);
    rows.headingOffset = new TypedSpinBox(owner);
    rows.headingOffset->setRange(-360, 360);
    rows.speedCoefficient = new ExactSpinBox(owner);
    rows.speedCoefficient->SetFixedDecimals(4);
    // Four decimals: 1 m/s at 40 Hz is 0.025 metres per row.
    rows.speedCoefficient->setRange(0.0, 99.9999);
    rows.speedCoefficient->setSingleStep(0.001);
    rows.startLatitude = new QLineEdit(owner);
    rows.startLongitude = new QLineEdit(owner);
    // The casts give the list one element type; the pointers are of different classes, and the
    // loop could not deduce a type from them.
    for (QWidget* field : {static_cast<QWidget*>(rows.startIndex), static_cast<QWidget*>(rows.headingOffset),
                           static_cast<QWidget*>(rows.speedCoefficient), static_cast<QWidget*>(rows.startLatitude),
                           static_cast<QWidget*>(rows.startLongitude)}) {
        field->setMaximumWidth(160);
        field->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    }
    form->addRow(DRTrackFormText("Start Index:"), rows.startIndex);
    form->addRow(DRTrackFormText("Heading Offset:"), rows.headingOffset);
    form->addRow(DRTrackFormText("Speed Coef:"), rows.speedCoefficient);
    form->addRow(DRTrackFormText("Start Latitude:"), rows.startLatitude);
    form->addRow(DRTrackFormText("Start Longitude:"), rows.startLongitude);
    rows.compute = new QPushButton(DRTrackFormText("Compute"), owner);
    rows.compute->setMaximumWidth(140);
    form->addRow(rows.compute);
    return rows;
}

void DRTrackParameterForm::Propose(const DataSet* data, int speedAttr)
{
    // Any row can start the track, the last one included.
    startIndex->setMaximum(data ? std::max(0, data->GetItemCount() - 1) : 0);
    if (!data)
        return;
    // Where the dead-reckoning wizard's run started, so that the window
    // draws the wizard's track from its own start.
    const int runStart = int(std::min<qint64>(DeadReckoningStrip::RunStartRow(data), startIndex->maximum()));
    // The value is set after the maximum, because a spin box clamps to its range, and before the
    // handler below is connected, so this change does not run it.
    startIndex->setValue(runStart);
    // A speed column outside the data gives an empty name, and the coefficient is then proposed
    // from that and the sampling rate.
    const QString speedName = speedAttr >= 0 && speedAttr < data->GetAttributeCount()
                                  ? data->GetAttributeName(speedAttr)
                                  : QString();
    speedCoefficient->setValue(DRTrackColumns::ProposedSpeedCoefficient(speedName, data->GetSamplingRate()));
    QLineEdit* latitudeEdit = startLatitude;
    QLineEdit* longitudeEdit = startLongitude;
    // Enough digits that the proposed fix is read back within millimetres.
    auto place = [data, latitudeEdit, longitudeEdit, runStart](int start) {
        double latitude = 0.0;
        double longitude = 0.0;
        // At the run's start the position the run was given; elsewhere a fix.
        const bool runPosition = start == runStart && DRTrackColumns::PositionAt(data, start, &latitude, &longitude);
        // With neither a run position nor a fix, both edits keep the text they have.
        if (!runPosition && !DRTrackColumns::FindStartPosition(data, &latitude, &longitude, start))
            return;
        // The eighth decimal of a degree of latitude is about 1.1 mm on the ground, so rounding
        // there moves the point by about half that at most.
        latitudeEdit->setText(QString::number(latitude, 'f', 8));
        longitudeEdit->setText(QString::number(longitude, 'f', 8));
    };
    place(startIndex->value());
    // Remembers the last proposed texts. It is shared because a lambda's copied captures are
    // const, while the handler has to update this pair after each new proposal.
    auto shown = std::make_shared<QPair<QString, QString>>(latitudeEdit->text(), longitudeEdit->text());
    // The latitude edit is the context object, so the connection ends with it. The handler
    // captures the widgets and not this struct, which may be a temporary copy; it also reads the
    // data at each change, so the data must live as long as the connection.
    QObject::connect(startIndex, qOverload<int>(&QSpinBox::valueChanged), latitudeEdit,
                     [place, shown, latitudeEdit, longitudeEdit](int start) {
                         // A position the user typed stays.
                         if (latitudeEdit->text() != shown->first || longitudeEdit->text() != shown->second)
                             return;
                         place(start);
                         *shown = {latitudeEdit->text(), longitudeEdit->text()};
                     });
}

void DRTrackParameterForm::FollowRows(const DataSet* data, const DataChanges& changes)
{
    if (!data || !changes.RowsChanged())
        return;
    // The row is mapped before the maximum changes, since a lower maximum would clamp the value
    // first. With 100 rows, start 90 and the first 20 removed, 90 maps to 70 under a new maximum
    // of 79; clamped first, it would map from 79 to 59.
    const int row = changes.MapRow(startIndex->value());
    startIndex->setMaximum(std::max(0, data->GetItemCount() - 1));
    startIndex->setValue(row >= 0 ? row : startIndex->maximum());
}

bool DRTrackParameterForm::ReadStart(QWidget* window, double* latitude, double* longitude) const
{
    // A refused spin box ends the check here, so the user gets one message at a time and the
    // position is not read.
    if (TypedBox::ReportFirstRefusal(window, QObject::tr("Error")))
        return false;
    QString error;
    if (!TrackPositionText::Read(startLatitude->text(), startLongitude->text(), latitude, longitude, &error)) {
        ErrorReporter::Show(window, TrackPositionText::ErrorTitle(), error);
        return false;
    }
    return true;
}

std::unique_ptr<TrackPath> DRTrackParameterForm::BuildTrack(QWidget* window, DataSet* dataSet, int headingAttr,
                                                            int speedAttr, double latitude, double longitude,
                                                            ProgressReporter* progress) const
{
    QString error;
    bool cancelled = false;
    // The start comes from the parameters and not from the edits, so the caller decides which
    // checked position is used. The caller owns the result.
    std::unique_ptr<TrackPath> track =
        DRTrackBuilder::Build(dataSet, headingAttr, speedAttr, latitude, longitude, headingOffset->value(),
                              speedCoefficient->value(), startIndex->value(), &error, progress, &cancelled);
    // A cancelled computation shows nothing: the user asked for the stop.
    if (!track && !cancelled)
        ErrorReporter::Show(window, DRTrackFormText("Error"), DRTrackFormText("Error: ") + error);
    return track;
}
