/*
 * Puts the track view in a main window, replays the track and exports it as KML. The tool bar
 * buttons act on one PlayBack, which the window owns and the view listens to. Both the replay and
 * the export take their rows from the view's range, so a dropped segment limits both. The column
 * indices are held here as well as in the view because the export computes its path anew with
 * DRPathBuilder instead of reading the drawn strip.
 */
#include "Visualizers/Pathferret/Widgets/deadreckoningwindow.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/replaceimportedfile.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "FileHandler/kmltrackwriter.h"
#include "Visualizers/GLVis/playback.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningglwidget.h"
#include "Visualizers/Pathferret/Widgets/exportpathdialog.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

DeadReckoningWindow::DeadReckoningWindow(CutCollection* cuts, DataSet* dataSet, int headingAttr, int speedAttr,
                                         QWidget* parent)
    : QMainWindow(parent)
    , m_Cursor(std::make_unique<PlayBack>())
    , m_DataSet(dataSet)
    , m_HeadingAttr(headingAttr)
    , m_SpeedAttr(speedAttr)
{
    setWindowTitle(tr("Path Ferret"));
    m_GLWidget = new DeadReckoningGLWidget(dataSet, headingAttr, speedAttr, this);
    m_GLWidget->SetCutCollection(cuts);
    setCentralWidget(m_GLWidget);

    m_ToolBar = addToolBar(tr("Graph Options"));
    // Each entry pairs a button's text with the slot it runs; the text is translated when the
    // button is made, in the loop below.
    const struct
    {
        const char* text;
        void (DeadReckoningWindow::*slot)();
    } buttons[] = {{"Play", &DeadReckoningWindow::play},
                   {"Pause", &DeadReckoningWindow::pause},
                   {"Stop", &DeadReckoningWindow::stop}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(tr(b.text), m_ToolBar);
        connect(button, &QPushButton::clicked, this, b.slot);
        m_ToolBar->addWidget(button);
    }

    m_FileMenu = menuBar()->addMenu(tr("File"));
    QAction* exportAction = m_FileMenu->addAction(tr("Export Path"));
    connect(exportAction, &QAction::triggered, this, &DeadReckoningWindow::exportPath);

    m_GLWidget->SetPlayBack(m_Cursor.get());
    resize(800, 600);
}

DeadReckoningWindow::~DeadReckoningWindow()
{
    // Members are destroyed before the base class deletes the child widgets, so the cursor goes
    // while the view still exists. It is stopped and the view let go of it here, while both are
    // whole.
    m_Cursor->Stop();
    m_GLWidget->SetPlayBack(nullptr);
}

void DeadReckoningWindow::SetColumns(int headingAttr, int speedAttr)
{
    // The export reads these copies and the view draws from its own, so both must change together
    // or the file would hold another track than the window shows.
    m_HeadingAttr = headingAttr;
    m_SpeedAttr = speedAttr;
    m_GLWidget->SetColumns(headingAttr, speedAttr);
}

void DeadReckoningWindow::FollowData(int headingAttr, int speedAttr, const DataChanges& changes)
{
    m_HeadingAttr = headingAttr;
    m_SpeedAttr = speedAttr;
    m_GLWidget->FollowData(headingAttr, speedAttr, changes);
}

// Compares with the text as shown, so a caller passes the translated word. Null when no button
// carries it.
QPushButton* DeadReckoningWindow::GetButton(const QString& text) const
{
    for (QPushButton* button : m_ToolBar->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

void DeadReckoningWindow::play()
{
    int from = 0;
    int to = 0;
    // The range is read at each press, so a segment dropped during a replay counts from the next
    // press of Play.
    m_GLWidget->GetRange(&from, &to);
    m_Cursor->Play(from, to);
}

void DeadReckoningWindow::pause()
{
    m_Cursor->Pause();
}

void DeadReckoningWindow::stop()
{
    m_Cursor->Stop();
}

void DeadReckoningWindow::exportPath()
{
    const QString fileName = ModalSeam::GetSaveFileName(this, tr("Export Path"), QString(), tr("KML (*.KML)"));
    if (fileName.isEmpty())
        return;
    // The parameters come before any file is touched: cancelling leaves a
    // file that exists as it was.
    ExportPathDialog dialog(nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;

    int from = 0;
    int to = 0;
    m_GLWidget->GetRange(&from, &to);
    // The dialog accepts only a start it can read, so these are numbers and not the NaN its
    // getters give otherwise. The point is on the heap because the list takes it over when the
    // computation succeeds.
    auto* start = new LatLongPoint{dialog.GetLatitude(), dialog.GetLongitude()};
    QList<LatLongPoint*> points;
    DRPathBuilder builder(m_DataSet, m_HeadingAttr, m_SpeedAttr);
    if (!builder.ComputePath(points, dialog.GetExportOption(), start, dialog.GetHeadingOffset(),
                             dialog.GetSpeedCoefficient(), from, to, false, 0.0)) {
        delete start; // a refused computation leaves the start with us
        // No file has been touched at this point, so the message is made as a refusal.
        const QPair<QString, QString> refusal = KmlTrackWriter::FailureMessage(builder.GetErrorText(), true);
        ErrorReporter::Show(this, refusal.first, refusal.second);
        return;
    }
    QVector<double> latitudes;
    QVector<double> longitudes;
    // The extra one makes up for the integer division: 45 points give 45 / 20 + 1 = 3 places, for
    // the points 0, 20 and 40.
    latitudes.reserve(points.size() / kExportStep + 1);
    longitudes.reserve(points.size() / kExportStep + 1);
    for (int i = 0; i < points.size(); i += kExportStep) {
        latitudes.append(points[i]->latitude);
        longitudes.append(points[i]->longitude);
    }
    // The coordinates have been copied by now, so the points can be freed before the write,
    // however that ends.
    qDeleteAll(points); // the start is the list's first entry
    QString error;
    int leftOut = 0;
    bool refused = false;
    if (!KmlTrackWriter::Write(fileName, latitudes, longitudes, 1, error, &leftOut, &refused)) {
        // A true answer means the user has already been told, so the general error message is
        // skipped.
        if (ReplaceImportedFile::ToldKept(this, tr("Export Path")))
            return;
        const QPair<QString, QString> failure = KmlTrackWriter::FailureMessage(error, refused);
        ErrorReporter::Show(this, failure.first, failure.second);
    } else if (leftOut > 0) {
        // The file has been written in this case, so the points left out are a notice and not an
        // error.
        ModalSeam::Information(this, tr("Export Path"), KmlTrackWriter::LeftOutText(leftOut));
    }
}
