#ifndef LENSPLOTWIDGET_H
#define LENSPLOTWIDGET_H

#include "TemporalLens/Visualizers/nonlinearaxis.h"
#include "TemporalLens/Visualizers/signallensmodel.h"
#include "Visualizers/TimeIntensityGraph/Widgets/labelwidgethelper.h"
#include "Visualizers/Utilities/Widgets/cachedpicturewidget.h"

#include <QMenu>
#include <QPointer>
#include <memory>

class DataChanges;
class DataSet;
class LinePlot;
class QPixmap;
class StudyLabelCollection;
class StudyLabelInstance;
class VerticalAxis;

// What the two lens views share: one line panel whose time axis carries a
// lens, drawn once into a cached picture; the selection, the lens frame and
// the edge markers are painted over it. The lens itself and what the mouse
// and keys do to it live in a SignalLensModel; this widget lays out the
// panel, paints and hands input to the model, and rebuilds the picture only
// when the model reports a change of the lens (or a setter, a label or a
// resize changes what the panel shows). Hover and edge drags repaint over
// the picture. The data set and the study labels are borrowed.
//
// The time axis ends 5 pixels short of the widget's right edge, so the whole
// line is inside the picture and the lens is placed on the axis the line is
// drawn with. "Label Section" and "Zoom on Region" act only on a selection at
// least one pixel wide; the section offered is ordered first <= last and lies
// inside the data.
class LensPlotWidget : public CachedPictureWidget, protected LabelWidgetHelper
{
    Q_OBJECT
public:
    ~LensPlotWidget() override;

    using LabelWidgetHelper::GetSectionFrom;
    using LabelWidgetHelper::GetSectionTo;
    // The menu of the last right-click while it is open (for tests).
    QMenu* GetContextMenu() const { return m_Menu; }
    const SignalLensModel& GetModel() const { return m_Model; }
    // The picture of the panel; null before the first rebuild.
    const QPixmap* GetCachedPicture() const { return m_Cache.get(); }
    // The room left of the plot: the least room set, or more where the value
    // axis's widest number and its name need it.
    int GetLeftPadding() const { return m_AxisPadding; }
    int GetDataAttribute() const { return m_Attribute; }
    int GetAxisType() const { return m_AxisType; }

    DataSet* GetDataSet() const { return m_DataSet; }

    // The data set changed: the rows and the value range are read anew and
    // the picture drawn again; the lens moves with its rows (and goes when
    // they all went).
    void FollowData(const DataChanges& changes);

    // The view at its current size for an export: background, panel and
    // frames, without the selection and the edge markers.
    virtual void PaintView(QPainter& painter);

signals:
    // A section was added to a study label from this view's menu.
    void sectionLabelled();

public slots:
    void SetDataAttribute(int attr);
    void SetDataSet(DataSet* dataSet);
    void SetLeftPlotPadding(int padding);
    void SetLensWidth(int width);
    void SetLensCentered(bool center);
    void SetAxisType(NonLinearAxis::AxisTypes axisType);
    // Rebuilds the cached picture and repaints.
    void SetupPlotZoom();
    void ClearZoom();

private slots:
    void zoomOnRegion();
    void labelClicked(StudyLabelInstance* label);

protected:
    // plot: the subclass's lens panel, handed over here with its lens axis
    // and the operation that places a lens on it.
    LensPlotWidget(StudyLabelCollection* labels, LinePlot* plot, NonLinearAxis* axis,
                   SignalLensModel::LensSetter setLens, QWidget* parent);

    LinePlot* Plot() const { return m_Plot.get(); }
    // The panel's whole-plot paint (grid, axes, line, bands).
    virtual void PaintPanel(QPainter& painter) = 0;
    // Drawn after the lens frame while a lens is shown.
    virtual void PaintLensExtras(QPainter& painter) { Q_UNUSED(painter); }
    // Whether an export shows the lens frame.
    virtual bool ExportsLensFrame() const { return true; }
    // A region became the lens.
    virtual void RegionZoomed(int first, int last)
    {
        Q_UNUSED(first);
        Q_UNUSED(last);
    }
    // A data set was given (the same one again counts too): whatever was
    // computed from the one before is stale, even if the new one lives where
    // the old one did.
    virtual void DataSetReplaced() {}
    // The value axis the left room is measured for (its range and name set);
    // null when the view shows none.
    virtual VerticalAxis* ValueAxis();
    // The top and height of the value axis span (the frames' rows).
    int SpanTop() const;
    int SpanHeight() const;
    SignalLensModel& Model() { return m_Model; }
    // The cached picture: background, outline, panel layout, lens, panel.
    // Views that lay out their own lens axis paint theirs instead.
    virtual void PaintPicture(QPainter& painter);
    // The blue markers at the hovered lens edge.
    void PaintEdgeMarkers(QPainter& painter);
    // A frame in the highlight colour around the plot (right of the value
    // axis's numbers) while the view has the keyboard focus, so a user sees
    // where the arrow keys go.
    void PaintFocus(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void BuildPicture() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A new font needs another room for the numbers.
    void changeEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void PaintLensFrame(QPainter& painter);
    void PaintPlotFrame(QPainter& painter);
    // The menu at a screen position: the pointer's for a right press, the
    // selection's (or the plot's middle) when asked from the keyboard.
    void OpenContextMenu(const QPoint& globalPos);
    QPoint KeyboardMenuPos() const;
    // The left room from the least room and the value axis, as the main
    // window's plots measure theirs.
    void FitAxisPadding();

    std::unique_ptr<LinePlot> m_Plot;
    SignalLensModel m_Model;
    std::unique_ptr<QPixmap> m_Cache;
    int m_LeftPadding = 40;
    int m_AxisPadding = 40;
    int m_Attribute = 0;
    DataSet* m_DataSet = nullptr;
    int m_AxisType = NonLinearAxis::Linear;
    QPointer<QMenu> m_Menu;
};

#endif // LENSPLOTWIDGET_H
