#ifndef CRYSTALBALLWIDGET_H
#define CRYSTALBALLWIDGET_H

#include <QMainWindow>
#include <QVector>
#include <memory>

class DataSet;
class GLCrystalBall;
class PlayBack;
class QAction;
class QPushButton;

// The "Crystal Ball" window: a crystal ball with a "Viz Layers" menu and a
// "Graph Options" tool bar that replays the samples with a cursor.
class CrystalBallWidget : public QMainWindow
{
    Q_OBJECT
public:
    // Takes over the attribute array (from SphereAttributeDialog) and frees
    // it with the window, after the ball that borrows it.
    CrystalBallWidget(int* attributes, QWidget* parent = nullptr);
    ~CrystalBallWidget() override;

    void SetDataSet(DataSet* data);
    // The three columns at their indices now (the main window's columns
    // moved): the ball reads them there from its next computation on.
    void SetColumns(const QVector<int>& columns)
    {
        for (int i = 0; i < 3 && i < columns.size(); ++i)
            m_Attributes[size_t(i)] = columns[i];
    }
    const int* GetAttributes() const { return m_Attributes.get(); }
    GLCrystalBall* GetCrystalBall() const { return m_Ball; }
    void ComputeVisualisation();
    PlayBack* GetPlayBack() const { return m_Cursor.get(); }
    QAction* GetLayerAction(const QString& text) const;
    QPushButton* GetButton(const QString& text) const;

public slots:
    void play();
    void pause();
    void stop();

private:
    std::unique_ptr<int[]> m_Attributes;
    std::unique_ptr<PlayBack> m_Cursor;
    GLCrystalBall* m_Ball;
    DataSet* m_DataSet = nullptr;
    QMenu* m_FileMenu;
    QMenu* m_LayersMenu;
    QToolBar* m_ToolBar;
};

#endif // CRYSTALBALLWIDGET_H
