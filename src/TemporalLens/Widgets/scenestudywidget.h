#ifndef SCENESTUDYWIDGET_H
#define SCENESTUDYWIDGET_H

#include "TemporalLens/Widgets/baseuserwidget.h"

class QGraphicsView;

// The study window of one graphics scene ("ChronoLense", "Stack Lens",
// "Zoom Scene", "Bookmark Scene"): the frame, the scene in a view of its
// own, and the study-label legend. The window owns its scene; the subclass
// makes it, places it (PlaceSceneView or a view of its own) and answers the
// three tools from the scene's graphs. "Data Attribute:" names the column
// the scene's graphs read (every plot of a bookmark tree), and the scene
// follows the data set as it now is (FollowData). The statistics and charts
// count pixels along the width of the scene's first graph (VisWidth), 0
// while the scene holds none.
class SceneStudyWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    // Hands a data set to the scene again; what that adds (a further graph,
    // a new root, more levels) is the scene's rule.
    virtual void SetDataSet(DataSet* data) = 0;
    QGraphicsView* GetView() const { return m_View; }

protected:
    SceneStudyWidget(DataSet* data, StudyLabelCollection* labels, const QString& title, QWidget* parent);

    // Width of the first graph's time axis.
    virtual double VisWidth() const = 0;
    // One part of a graph in the statistics: "<kind> <number> - No data
    // items: <items> width: <width> items per pixel:<items / width>".
    static QString PartStatistics(const QString& kind, int number, int items, int width);
    // One section between two handles: "Axis <number>- Data Items: <items>
    // Width: <width>".
    static QString SectionStatistics(int number, int items, int width);

    QGraphicsView* m_View = nullptr;
};

#endif // SCENESTUDYWIDGET_H
