/*
 * Declares a plot widget that joins the panels of one base with the section bounds of a label
 * helper. The helper is a protected base, so callers reach only the two bounds re-exported here.
 * The selection belongs to the widget, while the menu can disappear by itself.
 */
#ifndef PLOTAREALABELWIDGET_H
#define PLOTAREALABELWIDGET_H

#include "Visualizers/TimeIntensityGraph/Widgets/labelwidgethelper.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/Utilities/plotselection.h"

#include <QMenu>
#include <QPointer>
#include <memory>

class QMenu;
class StudyLabelInstance;

// Stacked plot panels with a dragged selection, a right-click menu ("Label
// Section", "Clear Selection") and the study-label sections painted over
// the panels.
class PlotAreaLabelWidget : public PlotAreaWidget, protected LabelWidgetHelper
{
    Q_OBJECT
public:
    explicit PlotAreaLabelWidget(StudyLabelCollection* labels, QWidget* parent = nullptr);
    ~PlotAreaLabelWidget() override;

    using LabelWidgetHelper::GetSectionFrom;
    using LabelWidgetHelper::GetSectionTo;
    // The reference stays valid as long as the widget, since the selection object is cleared but
    // not replaced.
    const PlotSelection& GetSelection() const { return *m_Selection; }
    QMenu* GetContextMenu() const { return m_Menu; }

public slots:
    void ClearSelection();
    void labelClicked(StudyLabelInstance* label);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Not deleted by this class; when null, no sections are painted.
    StudyLabelCollection* m_Labels;
    std::unique_ptr<PlotSelection> m_Selection;
    // A QPointer because the menu deletes itself on closing; it then reads null instead of
    // dangling.
    QPointer<QMenu> m_Menu;
};

#endif // PLOTAREALABELWIDGET_H
