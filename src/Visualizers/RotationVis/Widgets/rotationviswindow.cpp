/*
 * Ties a playback cursor to the cube view and gives it three buttons. The buttons drive the
 * cursor, the cursor's signals make the view repaint, and the view asks the cursor for its row.
 * The window owns the cursor, while the view only refers to it.
 */
#include "Visualizers/RotationVis/Widgets/rotationviswindow.h"

#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "Visualizers/GLVis/playback.h"
#include "Visualizers/RotationVis/Widgets/rotationvisgl.h"

#include <QPushButton>
#include <QToolBar>

RotationVisWindow::RotationVisWindow(CutCollection*, DataSet* dataSet, int pitchAttr, int rollAttr, QWidget* parent)
    : QMainWindow(parent)
    , m_DataSet(dataSet)
    , m_Cursor(std::make_unique<PlayBack>())
{
    setWindowTitle(tr("Rotation Vis"));
    m_GLWidget = new RotationVisGL(dataSet, pitchAttr, rollAttr, this);
    setCentralWidget(m_GLWidget);

    m_ToolBar = addToolBar(tr("Graph Options"));
    const struct
    {
        const char* text;
        void (RotationVisWindow::*slot)();
    } buttons[] = {
        {"Play", &RotationVisWindow::play}, {"Pause", &RotationVisWindow::pause}, {"Stop", &RotationVisWindow::stop}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(tr(b.text), m_ToolBar);
        connect(button, &QPushButton::clicked, this, b.slot);
        m_ToolBar->addWidget(button);
    }
    m_GLWidget->SetPlayBack(m_Cursor.get());
    resize(500, 500);
}

// Does not repaint; the new columns show at the next paint, which FollowData() requests when their
// data changed.
void RotationVisWindow::SetColumns(int pitchAttr, int rollAttr)
{
    m_GLWidget->SetColumns(pitchAttr, rollAttr);
}

void RotationVisWindow::FollowData(int pitchAttr, int rollAttr, const DataChanges& changes)
{
    SetColumns(pitchAttr, rollAttr);
    // Nothing is kept from the rows but the picture of the cursor's row.
    if (changes.ChangesData({pitchAttr, rollAttr}))
        m_GLWidget->update();
}

// The cursor is a member and is destroyed before the base class deletes the child widgets, so it
// is stopped and taken from the view while both still exist.
RotationVisWindow::~RotationVisWindow()
{
    m_Cursor->Stop();
    m_GLWidget->SetPlayBack(nullptr);
}

// Compares with the translated text shown on the button; null when none matches.
QPushButton* RotationVisWindow::GetButton(const QString& text) const
{
    for (QPushButton* button : m_ToolBar->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

void RotationVisWindow::play()
{
    // Each press starts again at row 0, and a missing data set gives an empty range.
    m_Cursor->Play(0, m_DataSet ? m_DataSet->GetItemCount() : 0);
}

void RotationVisWindow::pause()
{
    m_Cursor->Pause();
}

void RotationVisWindow::stop()
{
    m_Cursor->Stop();
}
