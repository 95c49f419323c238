#ifndef BOOKMARKSCENEWIDGET_H
#define BOOKMARKSCENEWIDGET_H

#include "TemporalLens/Widgets/scenestudywidget.h"

class BookmarkScene;

// "Bookmark Scene": a bookmark scene in the study frame, on the launcher's
// data set and study labels. Its statistics and chart list the root and
// every first-level stack, in row order.
class BookmarkSceneWidget : public SceneStudyWidget
{
    Q_OBJECT
public:
    BookmarkSceneWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);

    // Hands the window's own data set to the scene again (a new root).
    void SetDataSet(DataSet* data) override;
    void FollowColumns(ColumnWatch* watch) override;
    BookmarkScene* GetScene() const { return m_Scene; }

public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

private:
    void CreateLayout();
    // Width of the root's time axis.
    double VisWidth() const override;

    BookmarkScene* m_Scene = nullptr;
};

#endif // BOOKMARKSCENEWIDGET_H
