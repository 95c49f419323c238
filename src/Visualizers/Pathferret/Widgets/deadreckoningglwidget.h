#ifndef DEADRECKONINGGLWIDGET_H
#define DEADRECKONINGGLWIDGET_H

#include "DataHandler/rowstretch.h"
#include "Visualizers/GLVis/Widgets/glviswindow.h"
#include "Visualizers/Pathferret/deadreckoningstrip.h"
#include "Visualizers/Utilities/picturekey.h"

#include <QPointer>

class CutCollection;
class DataChanges;
class DataSet;
class PlayBack;

// The flat dead-reckoned track of a heading and a speed column, fitted into
// the view less kMargin pixels on every side and centred there (one unit per
// pixel, origin at the lower left) and drawn in red
// from the range's first point; while a cursor plays or is paused, up to the
// cursor's row. A segment dropped on the view ("signal_start_end") becomes
// the range. The track is built once per data revision and refitted at
// every size; what is drawn is decimated to the pixels (DeadReckoningStrip).
class DeadReckoningGLWidget : public GLVisWindow
{
    Q_OBJECT
public:
    DeadReckoningGLWidget(DataSet* dataSet, int headingAttr, int speedAttr, QWidget* parent = nullptr);

    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    // The heading and speed columns at their indices now (the main window's
    // columns moved); a track already drawn was built from these columns.
    void SetColumns(int headingAttr, int speedAttr)
    {
        m_HeadingAttr = headingAttr;
        m_SpeedAttr = speedAttr;
    }
    // After the data set changed: the range stays on its rows (every row
    // stays every row; a dropped segment's rows that went give every row),
    // and a track integrated from rows or values that no longer hold is
    // integrated again.
    void FollowData(int headingAttr, int speedAttr, const DataChanges& changes);
    int GetHeadingAttribute() const { return m_HeadingAttr; }
    int GetSpeedAttribute() const { return m_SpeedAttr; }
    void SetPlayBack(PlayBack* cursor);
    bool GetRange(int* from, int* to) const;
    // Takes a dropped segment index (decimal text); false, range unchanged,
    // without a cut collection or for text that names none of its segments.
    bool DropSegment(const QByteArray& data);
    // Shows the whole track again.
    void ResetRange();

    const DeadReckoningStrip& GetStrip() const { return m_Strip; }
    // The fitted points the last paint drew, for tests and benchmarks.
    int GetDrawnPointCount() const { return m_LastDrawn; }
    // The room kept free around the track, in pixels.
    static constexpr int kMargin = 12;
    // Where a fitted point of the strip stands in the view: the fitted point
    // moved by the margin and the centring offset (origin at the lower left).
    QPointF ViewPoint(const QPointF& fitted) const { return fitted + m_Offset; }

public slots:
    void generatePath();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Refit();
    // Integrates the track again, under a progress dialog for a large data
    // set when showProgress is set.
    void BuildStrip(bool showProgress);
    PictureKey KeyNow() const { return PictureKey(m_DataSet, QSize(), {double(m_HeadingAttr), double(m_SpeedAttr)}); }

    DeadReckoningStrip m_Strip;
    CutCollection* m_CutCollection = nullptr;
    DataSet* m_DataSet = nullptr;
    int m_HeadingAttr = -1;
    int m_SpeedAttr = -1;
    RowStretch m_Range; // every row until a segment is dropped
    QPointer<PlayBack> m_Cursor;
    PictureKey m_Built; // the data and columns the track was integrated from
    int m_LastDrawn = 0;
    std::vector<QPointF> m_Drawn;
    QPointF m_Offset;
};

#endif // DEADRECKONINGGLWIDGET_H
