#ifndef CACHEDPICTUREWIDGET_H
#define CACHEDPICTUREWIDGET_H

#include <QWidget>
#include <functional>
#include <memory>

class QPixmap;

// The base of a view whose picture costs a pass over the rows: the picture
// is made only when an input changes (a setter, a label, a resize) and kept;
// a paint event only copies it and draws what moves over it. A subclass
// says how to build (BuildPicture) and asks for builds through
// RequestBuild; the base counts the builds (for tests and benchmarks).
//
// When a view builds. Off (the default), every request builds at once. On
// (SetBuildWhenShown), a request made while the view is not shown only
// marks the build due, and the view builds once when it is shown, at the
// size its layout gave it: a host that sets a view up before laying it out
// would otherwise pay for each setter and again for the first resize. (The
// resize that comes with a show still finds the view not visible; the show
// event that follows builds.)
class CachedPictureWidget : public QWidget
{
    Q_OBJECT
public:
    // How often the picture was made anew.
    int GetRebuildCount() const { return m_Rebuilds; }
    // On: the picture waits for the view's show.
    void SetBuildWhenShown(bool whenShown) { m_BuildWhenShown = whenShown; }

protected:
    explicit CachedPictureWidget(QWidget* parent);

    // BuildPicture now, or at the show when the view waits for it.
    void RequestBuild();
    virtual void BuildPicture() = 0;
    void CountRebuild() { ++m_Rebuilds; }
    // A picture of the widget's size painted by paint, counted as a
    // rebuild; null while the widget has no area.
    std::unique_ptr<QPixmap> PaintPixmap(const std::function<void(QPixmap*)>& paint);

    void showEvent(QShowEvent* event) override;

private:
    bool m_BuildWhenShown = false;
    bool m_BuildDue = false;
    int m_Rebuilds = 0;
};

#endif // CACHEDPICTUREWIDGET_H
