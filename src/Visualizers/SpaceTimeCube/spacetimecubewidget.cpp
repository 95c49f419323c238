/*
 * A control window for a separate cube view. The upper form says how a track is dead-reckoned from
 * the data set, while the lower box drives zoom, map and playback by signals wired straight to the
 * cube. Compute runs computePath, which reads the start position, builds the points through
 * DRPathBuilder, labels them by time and hands the finished track to the cube. This widget owns
 * the track and the cube only borrows it, so the cube has to let go of a track before that track
 * is destroyed.
 */
#include "spacetimecubewidget.h"

#include "Common/errorreporter.h"
#include "Common/progressdialogreporter.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "Visualizers/LocationPathVis/trackpath.h"
#include "Visualizers/LocationPathVis/trackpositiontext.h"
#include "Visualizers/SpaceTimeCube/trackpathspacetimecubegl.h"
#include "Visualizers/Utilities/zoomwidget.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

SpaceTimeCubeWidget::SpaceTimeCubeWidget(CutCollection*, DataSet* dataSet, int headingAttr, int speedAttr)
    : QMainWindow(nullptr)
    , m_DataSet(dataSet)
    , m_HeadingAttr(headingAttr)
    , m_SpeedAttr(speedAttr)
{
    setWindowTitle(tr("Space Time Cube"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);

    auto* parameters = new QGroupBox(tr("Path Parameters"), central);
    parameters->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* form = new QFormLayout(parameters);
    m_StartIndex = new QSpinBox(parameters);
    m_StartIndex->setRange(0, 100000);
    m_HeadingOffset = new QSpinBox(parameters);
    m_HeadingOffset->setRange(-360, 360);
    m_SpeedCoefficient = new QDoubleSpinBox(parameters);
    m_StartLatitude = new QLineEdit(parameters);
    m_StartLongitude = new QLineEdit(parameters);
    // The casts give all entries one type; a braced list of different pointer types could not be
    // deduced for the loop.
    for (QWidget* field : {static_cast<QWidget*>(m_StartIndex), static_cast<QWidget*>(m_HeadingOffset),
                           static_cast<QWidget*>(m_SpeedCoefficient), static_cast<QWidget*>(m_StartLatitude),
                           static_cast<QWidget*>(m_StartLongitude)}) {
        field->setMaximumWidth(160);
        field->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    }
    form->addRow(tr("Start Index:"), m_StartIndex);
    form->addRow(tr("Heading Offset:"), m_HeadingOffset);
    form->addRow(tr("Speed Coef:"), m_SpeedCoefficient);
    form->addRow(tr("Start Latitude:"), m_StartLatitude);
    form->addRow(tr("Start Longitude:"), m_StartLongitude);
    auto* compute = new QPushButton(tr("Compute"), parameters);
    compute->setMaximumWidth(140);
    connect(compute, &QPushButton::clicked, this, &SpaceTimeCubeWidget::computePath);
    form->addRow(compute);
    box->addWidget(parameters);

    // The cube: a window of its own, made before the controls that drive it.
    m_CubeView = new TrackPathSpaceTimeCubeGL(nullptr);
    m_CubeView->setWindowTitle(tr("Space Time Cube"));
    m_CubeView->setMinimumSize(600, 600);
    m_CubeView->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);

    auto* visual = new QGroupBox(tr("Visualisation Parameters"), central);
    visual->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* visualForm = new QFormLayout(visual);
    m_Zoom = new ZoomWidget(visual);
    m_Zoom->setMaximumWidth(300);
    m_Zoom->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Zoom->SetMinimum(5);
    m_Zoom->SetMaximum(30);
    m_Zoom->SetSingleStep(1);
    // The slider takes over the cube's current zoom before the signal is connected, so this first
    // setting does not come back to the cube as a SetZoom call.
    m_Zoom->GetSlider()->setValue(m_CubeView->GetZoom());
    connect(m_Zoom, &ZoomWidget::ValueChanged, m_CubeView, &TrackPathSpaceTimeCubeGL::SetZoom);
    visualForm->addRow(m_Zoom);
    auto* reskew = new QPushButton(tr("Reskew Map"), visual);
    connect(reskew, &QPushButton::clicked, m_CubeView, &TrackPathSpaceTimeCubeGL::ReskewMap);
    visualForm->addRow(reskew);
    auto* reset = new QPushButton(tr("Reset View"), visual);
    connect(reset, &QPushButton::clicked, m_CubeView, &TrackPathSpaceTimeCubeGL::ResetViewPort);
    visualForm->addRow(reset);
    auto* playRow = new QHBoxLayout();
    const struct
    {
        const char* text;
        void (TrackPathSpaceTimeCubeGL::*slot)();
    } buttons[] = {{"Play", &TrackPathSpaceTimeCubeGL::PlayPath},
                   {"Pause", &TrackPathSpaceTimeCubeGL::PausePlayPath},
                   {"Stop", &TrackPathSpaceTimeCubeGL::StopPlayPath}};
    // Holding the slot as a member pointer lets one loop create and wire all three buttons.
    for (const auto& b : buttons) {
        auto* button = new QPushButton(tr(b.text), visual);
        connect(button, &QPushButton::clicked, m_CubeView, b.slot);
        playRow->addWidget(button);
    }
    visualForm->addRow(playRow);
    box->addWidget(visual);

    setCentralWidget(central);
    m_CubeView->show();
}

// The cube was made without a parent, so Qt would not delete it. m_Track is a member and is
// destroyed only after this body has run.
SpaceTimeCubeWidget::~SpaceTimeCubeWidget()
{
    // The cube borrows the track: it goes first.
    delete m_CubeView;
}

// The cube is a top-level window without a parent, so closing this window would otherwise leave it
// on the screen.
void SpaceTimeCubeWidget::closeEvent(QCloseEvent* event)
{
    if (m_CubeView)
        m_CubeView->close();
    QMainWindow::closeEvent(event);
}

// Compares with the caption as shown, that is after translation, and returns the first match or
// null. The cube is not a child of this window, so its widgets are not searched.
QPushButton* SpaceTimeCubeWidget::GetButton(const QString& text) const
{
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Returns a new list that the caller takes over, with label i belonging to row startIndex + i. It
// is empty when startIndex is at or past the last row. Minutes count from row 0 of the data set,
// not from the start index: a track starting at row 4800 begins with "2 (mins)".
QStringList* SpaceTimeCubeWidget::MakeTimeLabels(int startIndex, int rows, ProgressReporter* progress)
{
    auto* labels = new QStringList();
    if (startIndex >= rows)
        return labels;
    labels->reserve(rows - startIndex);
    // No row has minute -1, so the first row is sure to build its text.
    int minute = -1;
    QString text;
    if (progress)
        progress->Start(tr("Labelling the track"), rows - startIndex);
    for (int row = startIndex; row < rows; ++row) {
        // True when the low 16 bits of the offset are all set, at offsets 65535, 131071 and so on,
        // which keeps the reporter out of nearly all iterations.
        if (progress && ((row - startIndex) & 0xFFFF) == 0xFFFF) {
            progress->Update(row - startIndex);
            if (progress->Cancelled())
                break; // the caller drops the labels
        }
        // 2400 rows make one minute: row 2399 still gives 0, row 2400 gives 1.
        const int m = row / 40 / 60;
        // The text is built once per minute; QString shares its data, so the appended copies cost
        // no new strings.
        if (m != minute) {
            minute = m;
            text = QString::number(m) + QStringLiteral(" (mins)");
        }
        labels->append(text);
    }
    if (progress)
        progress->Finish();
    return labels;
}

// An unreadable start position leaves the track on display untouched. Once the old track has been
// dropped, a failed or cancelled computation leaves the cube empty.
void SpaceTimeCubeWidget::computePath()
{
    double latitude = 0.0;
    double longitude = 0.0;
    QString error;
    if (!TrackPositionText::Read(m_StartLatitude->text(), m_StartLongitude->text(), &latitude, &longitude, &error)) {
        ErrorReporter::Show(this, TrackPositionText::ErrorTitle(), error);
        return;
    }

    m_CubeView->SetPath(nullptr);
    m_Track.reset();

    const int rows = m_DataSet ? m_DataSet->GetItemCount() : 0;
    const int startIndex = m_StartIndex->value();
    auto* start = new LatLongPoint{latitude, longitude};
    auto points = std::make_unique<QList<LatLongPoint*>>();
    DRPathBuilder builder(m_DataSet, m_HeadingAttr, m_SpeedAttr);
    // A large track takes seconds: the computation and the labels run under
    // a dialog that can stop them (no track is then shown).
    std::unique_ptr<ProgressDialogReporter> progress;
    // The rows left after the start index decide, not the size of the set. Below the limit the
    // pointer stays null, and both the builder and MakeTimeLabels then run without a reporter.
    if (rows - startIndex >= kCubeProgressRowCount)
        progress = std::make_unique<ProgressDialogReporter>(
            this, ProgressDialogReporter::Options{tr("Space Time Cube"), tr("Cancel")});
    builder.SetProgressReporter(progress.get());
    builder.SetBlockAllocation(true); // one block of points, not one allocation per row
    if (!builder.ComputePath(*points, DRPathBuilder::Cartesian, start, m_HeadingOffset->value(),
                             m_SpeedCoefficient->value(), startIndex, rows, false, 0.0)) {
        delete start; // a refused computation leaves the start with us
        // Cancelling is the user's own choice, so only a real failure brings up a message.
        if (!builder.WasCancelled())
            ErrorReporter::Show(this, tr("Error"), tr("Error: ") + builder.GetErrorText());
        return;
    }

    auto track = std::make_unique<TrackPath>();
    track->SetWidth(1);
    // Read in a statement of its own: the order in which call arguments are evaluated is not
    // fixed, and TakePointBlock in the next call hands the block over.
    const int blockSize = builder.GetPointBlockSize();
    track->SetPoints(points.release(), builder.TakePointBlock(), blockSize);
    if (startIndex < rows)
        track->SetTimeLabels(MakeTimeLabels(startIndex, rows, progress.get()));
    if (progress && progress->Cancelled())
        return; // cancelled while labelling: the track goes with its labels
    // The builder still holds the raw pointer to this reporter, so it must not compute again after
    // this point.
    progress.reset();
    track->SetColor(Qt::red);
    m_Track = std::move(track);
    // The track is stored in the member first, so the pointer given to the cube has an owner that
    // outlives this call.
    m_CubeView->SetPath(m_Track.get());
}

void SpaceTimeCubeWidget::resizeSlippyMap() {}
