/*
 * Creates the input rows for a dead-reckoned track and turns their values into one. AddRows builds
 * the widgets, ReadStart checks the typed start position, and BuildTrack passes it on to
 * DRTrackBuilder with the other field values. Callers run ReadStart first, since BuildTrack takes
 * the position as numbers.
 */
#include "drtrackparameterform.h"

#include "Common/errorreporter.h"
#include "DeadReckoningWizard/drtrackbuilder.h"
#include "DataHandler/trackpath.h"
#include "Visualizers/LocationPathVis/trackpositiontext.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {
// A free function has no tr(), so the translation context is named here.
QString DRTrackFormText(const char* text)
{
    return QCoreApplication::translate("DRTrackParameterForm", text);
}
} // namespace

// The result holds plain pointers to widgets parented to owner; copies of it share the same
// fields, which live as long as owner does.
DRTrackParameterForm DRTrackParameterForm::AddRows(QFormLayout* form, QWidget* owner)
{
    DRTrackParameterForm rows;
    rows.startIndex = new QSpinBox(owner);
    // A QSpinBox stops at 99 by default, which would cap the start row.
    rows.startIndex->setRange(0, 100000);
    rows.headingOffset = new QSpinBox(owner);
    // The default minimum of 0 would shut out negative offsets.
    rows.headingOffset->setRange(-360, 360);
    // Keeps Qt's default range, 0.00 to 99.99 with two decimals.
    rows.speedCoefficient = new QDoubleSpinBox(owner);
    rows.startLatitude = new QLineEdit(owner);
    rows.startLongitude = new QLineEdit(owner);
    // The casts give the braced list one element type, which the loop needs.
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

// Use the two outputs only after true; on false the user has already been told why.
bool DRTrackParameterForm::ReadStart(QWidget* window, double* latitude, double* longitude) const
{
    QString error;
    if (!TrackPositionText::Read(startLatitude->text(), startLongitude->text(), latitude, longitude, &error)) {
        ErrorReporter::Show(window, TrackPositionText::ErrorTitle(), error);
        return false;
    }
    return true;
}

// Null means either a failure, already reported here, or a cancelled run, so callers need no
// message of their own.
std::unique_ptr<TrackPath> DRTrackParameterForm::BuildTrack(QWidget* window, DataSet* dataSet, int headingAttr,
                                                            int speedAttr, double latitude, double longitude,
                                                            ProgressReporter* progress) const
{
    QString error;
    bool cancelled = false;
    std::unique_ptr<TrackPath> track =
        DRTrackBuilder::Build(dataSet, headingAttr, speedAttr, latitude, longitude, headingOffset->value(),
                              speedCoefficient->value(), startIndex->value(), &error, progress, &cancelled);
    // A cancelled computation shows nothing: the user asked for the stop.
    if (!track && !cancelled)
        ErrorReporter::Show(window, DRTrackFormText("Error"), DRTrackFormText("Error: ") + error);
    return track;
}
