#ifndef ROTATIONVISGL_H
#define ROTATIONVISGL_H

#include "Visualizers/GLVis/Widgets/glviswindow.h"

#include <QPointer>

class DataSet;
class PlayBack;

// The lit cube of the rotation view, turned by the pitch and roll of the
// cursor's row (RotationCube). While no cursor plays or is paused, or its
// row lies outside the data, the view shows no cube (a white picture).
class RotationVisGL : public GLVisWindow
{
    Q_OBJECT
public:
    RotationVisGL(DataSet* dataSet, int pitchAttr, int rollAttr, QWidget* parent = nullptr);
    // The pitch and roll columns at their indices now (the main window's
    // columns moved).
    void SetColumns(int pitchAttr, int rollAttr)
    {
        m_PitchAttr = pitchAttr;
        m_RollAttr = rollAttr;
    }
    int GetPitchAttribute() const { return m_PitchAttr; }
    int GetRollAttribute() const { return m_RollAttr; }

    void SetPlayBack(PlayBack* cursor);
    // The row the last paint showed, -1 when it showed none.
    qint64 GetShownRow() const { return m_ShownRow; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    DataSet* m_DataSet = nullptr;
    int m_PitchAttr = -1;
    int m_RollAttr = -1;
    QPointer<PlayBack> m_Cursor;
    qint64 m_ShownRow = -1;
};

#endif // ROTATIONVISGL_H
