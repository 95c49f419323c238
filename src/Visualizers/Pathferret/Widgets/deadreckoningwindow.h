#ifndef DEADRECKONINGWINDOW_H
#define DEADRECKONINGWINDOW_H

#include <QMainWindow>
#include <memory>

class CutCollection;
class DataChanges;
class DataSet;
class DeadReckoningGLWidget;
class PlayBack;
class QPushButton;

// "Path Ferret": the flat dead-reckoned track with a "Graph Options" tool
// bar that replays it and File > "Export Path", which writes the track of
// the shown range as KML (every 20th point) after asking for the file and
// the "Export Path" parameters. Nothing is written before both answers; the
// file is replaced only by a complete document, and a failure is reported.
class DeadReckoningWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kExportStep = 20;

    DeadReckoningWindow(CutCollection* cuts, DataSet* dataSet, int headingAttr, int speedAttr,
                        QWidget* parent = nullptr);
    ~DeadReckoningWindow() override;
    // The heading and speed columns at their indices now (the main window's
    // columns moved), for the view and the export.
    void SetColumns(int headingAttr, int speedAttr);
    // The view follows the data (DeadReckoningGLWidget::FollowData).
    void FollowData(int headingAttr, int speedAttr, const DataChanges& changes);

    DeadReckoningGLWidget* GetGLWidget() const { return m_GLWidget; }
    PlayBack* GetPlayBack() const { return m_Cursor.get(); }
    QPushButton* GetButton(const QString& text) const;

public slots:
    void play();
    void pause();
    void stop();
    void exportPath();

private:
    DeadReckoningGLWidget* m_GLWidget = nullptr;
    QToolBar* m_ToolBar = nullptr;
    QMenu* m_FileMenu = nullptr;
    std::unique_ptr<PlayBack> m_Cursor;
    DataSet* m_DataSet = nullptr;
    int m_HeadingAttr = -1;
    int m_SpeedAttr = -1;
};

#endif // DEADRECKONINGWINDOW_H
