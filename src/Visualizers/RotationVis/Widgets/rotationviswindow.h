#ifndef ROTATIONVISWINDOW_H
#define ROTATIONVISWINDOW_H

#include <QMainWindow>
#include <memory>

class CutCollection;
class DataChanges;
class DataSet;
class PlayBack;
class QPushButton;
class RotationVisGL;

// "Rotation Vis": replays the attitude of the tag as a cube turned by the
// pitch and roll of each row ("Graph Options": "Play", "Pause", "Stop").
class RotationVisWindow : public QMainWindow
{
    Q_OBJECT
public:
    RotationVisWindow(CutCollection* cuts, DataSet* dataSet, int pitchAttr, int rollAttr, QWidget* parent = nullptr);
    ~RotationVisWindow() override;

    RotationVisGL* GetGLWidget() const { return m_GLWidget; }
    void SetColumns(int pitchAttr, int rollAttr);
    // The cube reads its columns where they are now and shows the values of
    // now at the cursor's row.
    void FollowData(int pitchAttr, int rollAttr, const DataChanges& changes);
    PlayBack* GetPlayBack() const { return m_Cursor.get(); }
    QPushButton* GetButton(const QString& text) const;

public slots:
    void play();
    void pause();
    void stop();

private:
    DataSet* m_DataSet = nullptr;
    QToolBar* m_ToolBar = nullptr;
    std::unique_ptr<PlayBack> m_Cursor;
    RotationVisGL* m_GLWidget = nullptr;
};

#endif // ROTATIONVISWINDOW_H
