#ifndef FOCUSANDCONTEXTWIDGET_H
#define FOCUSANDCONTEXTWIDGET_H

#include <QWidget>

class DataChanges;
class DataSet;
class SelectionPlotLabelWidget;
class StudyLabelCollection;

// One attribute twice: the context plot above always shows the whole data
// set, the focus plot below the stretch picked in it ("Zoom" on a dragged
// selection). The picked stretch stays marked in the context plot, can be
// narrowed from the focus plot and moves 20 rows at a time with the Left and
// Right keys. Both plots label sections with the shared study labels, and a
// section labelled in one is painted at once in the other.
class FocusAndContextWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FocusAndContextWidget(StudyLabelCollection* labels, QWidget* parent = nullptr);

    void SetDataSet(DataSet* data);
    DataSet* GetDataSet() const { return m_DataSet; }
    // The data set changed: both plots read its rows and values anew; the
    // picked stretch moves with its rows (and the focus shows the whole set
    // again when they all went).
    void FollowData(const DataChanges& changes);
    int GetDataAttribute() const { return m_Attribute; }
    SelectionPlotLabelWidget* GetContextPlot() const { return m_ContextPlot; }
    SelectionPlotLabelWidget* GetFocusPlot() const { return m_FocusPlot; }

    // Rows a key press moves the focus by.
    static constexpr int kKeyStep = 20;

public slots:
    // Both plots show the attribute; the picked stretch stays.
    void SetDataAttribute(int attribute);
    void newFocusSelectionMade();
    void newSelectionMade();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowFocus(int from, int to);

    SelectionPlotLabelWidget* m_ContextPlot;
    SelectionPlotLabelWidget* m_FocusPlot;
    StudyLabelCollection* m_Labels;
    DataSet* m_DataSet = nullptr;
    int m_Attribute = 0;
};

#endif // FOCUSANDCONTEXTWIDGET_H
