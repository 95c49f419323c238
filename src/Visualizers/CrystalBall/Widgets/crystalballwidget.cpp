/*
 * Hosts the crystal ball and wires a menu of layers and a replay tool bar to it. Menu actions go
 * straight to the ball or its spherical plot, while the buttons go through this window's slots to
 * the playback cursor, which the ball is also given. The window owns the attribute array and the
 * cursor, and the ball only borrows them, which fixes the order of destruction. Callers set the
 * data set before they ask for the computation.
 */
#include "Visualizers/CrystalBall/Widgets/crystalballwidget.h"

#include "DataHandler/Widgets/intmappedaction.h"
#include "Visualizers/CrystalBall/Widgets/glcrystalball.h"
#include "Visualizers/CrystalBall/glsphericalplot.h"
#include "Visualizers/GLVis/playback.h"

#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

// The array must come from new[], as the window's unique_ptr frees it with delete[].
CrystalBallWidget::CrystalBallWidget(int* attributes, QWidget* parent)
    : QMainWindow(parent)
    , m_Attributes(attributes)
    , m_Cursor(new PlayBack())
    , m_Ball(new GLCrystalBall(attributes, this))
    , m_FileMenu(menuBar()->addMenu(tr("File")))
    , m_LayersMenu(menuBar()->addMenu(tr("Viz Layers")))
    , m_ToolBar(addToolBar(tr("Graph Options")))
{
    setWindowTitle(tr("Crystal Ball"));
    setFixedSize(750, 600);
    m_Ball->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCentralWidget(m_Ball);

    QAction* close = m_FileMenu->addAction(tr("Close"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    // The number given to the action is the layer index that ToggleVizLayer receives: 0 for the
    // plot, 1 for the histogram.
    auto* plot = new IntMappedAction(tr("Spherical Plot"), 0, this);
    plot->setCheckable(true);
    connect(plot, qOverload<int>(&IntMappedAction::triggered), m_Ball, &GLCrystalBall::ToggleVizLayer);
    m_LayersMenu->addAction(plot);
    QAction* lines = m_LayersMenu->addAction(tr("Line Plot"));
    lines->setCheckable(true);
    connect(lines, &QAction::triggered, m_Ball->GetSphericalPlot(), &GLSphericalPlot::SetLines);
    // The change shows at once rather than at some later repaint.
    connect(lines, &QAction::triggered, m_Ball, QOverload<>::of(&QWidget::update));
    auto* histogram = new IntMappedAction(tr("Spherical Histogram"), 1, this);
    histogram->setCheckable(true);
    connect(histogram, qOverload<int>(&IntMappedAction::triggered), m_Ball, &GLCrystalBall::ToggleVizLayer);
    m_LayersMenu->addAction(histogram);

    m_ToolBar->setObjectName(QStringLiteral("Graph Options"));
    const struct
    {
        const char* text;
        void (CrystalBallWidget::*slot)();
    } buttons[] = {
        {"Play", &CrystalBallWidget::play}, {"Pause", &CrystalBallWidget::pause}, {"Stop", &CrystalBallWidget::stop}};
    for (const auto& entry : buttons) {
        auto* button = new QPushButton(tr(entry.text));
        // GetButton searches by this name, which stays untranslated while the button's text may
        // not.
        button->setObjectName(QString::fromLatin1(entry.text));
        connect(button, &QPushButton::clicked, this, entry.slot);
        m_ToolBar->addWidget(button);
    }
    m_Ball->SetPlayBack(m_Cursor.get());
}

// Members are destroyed before the base class deletes its child widgets, so a ball left to Qt
// would outlive what it borrows. Deleting it here also takes it off the parent's list, so it is
// not deleted twice.
CrystalBallWidget::~CrystalBallWidget()
{
    // The ball borrows the attributes and the cursor: it goes first.
    delete m_Ball;
}

void CrystalBallWidget::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_Ball->SetDataSet(data);
}

void CrystalBallWidget::ComputeVisualisation()
{
    m_Ball->ComputeVisualisation();
}

// Compares the text as shown, after translation; null when no action matches.
QAction* CrystalBallWidget::GetLayerAction(const QString& text) const
{
    for (QAction* action : m_LayersMenu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QPushButton* CrystalBallWidget::GetButton(const QString& text) const
{
    return m_ToolBar->findChild<QPushButton*>(text);
}

void CrystalBallWidget::play()
{
    int from = 0;
    int to = 0;
    // The range is asked for at each press, so rows chosen since the last one are replayed.
    m_Ball->GetRange(&from, &to);
    m_Cursor->Play(from, to);
}

void CrystalBallWidget::pause()
{
    m_Cursor->Pause();
}

void CrystalBallWidget::stop()
{
    m_Cursor->Stop();
}
