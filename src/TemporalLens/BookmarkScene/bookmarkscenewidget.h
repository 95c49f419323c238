#ifndef BOOKMARKSCENEWIDGET_H
#define BOOKMARKSCENEWIDGET_H

#include "TemporalLens/Widgets/baseuserwidget.h"

class BookmarkScene;
class QGraphicsView;

// "Bookmark Scene": a bookmark scene in the study frame, on the launcher's
// data set and study labels. Its statistics and chart list the root and
// every first-level stack, in row order.
class BookmarkSceneWidget : public BaseUserWidget
{
    Q_OBJECT
public:
    BookmarkSceneWidget(DataSet* data, StudyLabelCollection* labels, QWidget* parent = nullptr);

    // Hands the window's own data set to the scene again (a new root).
    void SetDataSet(DataSet* data);
    BookmarkScene* GetScene() const { return m_Scene; }
    QGraphicsView* GetView() const { return m_View; }

public slots:
    void saveSVG() override;
    void showStats() override;
    void showMultiChart() override;

private:
    void CreateLayout();
    double RootWidth() const;

    QHBoxLayout* m_Layout = nullptr;
    QGraphicsView* m_View = nullptr;
    BookmarkScene* m_Scene = nullptr;
};

#endif // BOOKMARKSCENEWIDGET_H
