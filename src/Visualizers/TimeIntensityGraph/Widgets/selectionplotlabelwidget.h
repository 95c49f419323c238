#ifndef SELECTIONPLOTLABELWIDGET_H
#define SELECTIONPLOTLABELWIDGET_H

#include "Visualizers/TimeIntensityGraph/Widgets/labelwidgethelper.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotwidget.h"

#include <QMenu>
#include <QPointer>

class QMenu;
class StudyLabelInstance;

// A selection plot whose right-click menu labels the current selection with
// a study label ("Label Section") or copies it into the zoom selection
// ("Zoom"), and which paints every study-label section over the plot.
class SelectionPlotLabelWidget : public SelectionPlotWidget, protected LabelWidgetHelper
{
    Q_OBJECT
public:
    SelectionPlotLabelWidget(StudyLabelCollection* labels, int attributeID, QWidget* parent = nullptr);

    using LabelWidgetHelper::GetSectionFrom;
    using LabelWidgetHelper::GetSectionTo;
    // The menu of the last right-click while it is open (for tests).
    QMenu* GetContextMenu() const { return m_Menu; }

signals:
    void sectionLabelled();

public slots:
    void labelClicked(StudyLabelInstance* label);
    void zoomRegion();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    StudyLabelCollection* m_Labels;
    QPointer<QMenu> m_Menu;
};

#endif // SELECTIONPLOTLABELWIDGET_H
