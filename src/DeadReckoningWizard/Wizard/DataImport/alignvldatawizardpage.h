#ifndef ALIGNVLDATAWIZARDPAGE_H
#define ALIGNVLDATAWIZARDPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

class MultiSelectionPlotAreaWidget;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class ZoomWidget;

// Page 21, "VL Import Alignment": the main data set and the second logger's
// data set one above the other, three chosen columns each; the user marks
// the same moment in both (a dragged stretch, kept with "Set") and Next
// merges every column of the second set into the main set, shifted so that
// the two stretches start on the same row (LoggerDataMerge). Rows the merge
// adds at the front move the main window's segments and labels with their
// samples.
class AlignVLDataWizardPage : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 21;

    AlignVLDataWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                          DataSet** dataSetField, DataSet** loggerDataSetField, QWidget* wizard);

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    // 0-2: first data set's parameters, 3-5: the second's.
    QComboBox* GetParamBox(int i) const { return m_ParamBoxes[i]; }
    MultiSelectionPlotAreaWidget* GetFirstPlot() const { return m_FirstPlot; }
    MultiSelectionPlotAreaWidget* GetSecondPlot() const { return m_SecondPlot; }
    // 0 first From, 1 first To, 2 second From, 3 second To.
    QLineEdit* GetRangeEdit(int i) const { return m_RangeEdits[i]; }
    ZoomWidget* GetZoomWidget() const { return m_Zoom; }

public slots:
    void graphAttributeChanged();
    void resizeLinePlot();
    void setFirstDataSelection();
    void setSecondDataSelection();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The plots follow their scroll areas, which the page's layout sizes
    // after the page (on a page of unchanged size, with no resize of its own).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetSelection(MultiSelectionPlotAreaWidget* plot, QLineEdit* from, QLineEdit* to);
    void ShowParams(MultiSelectionPlotAreaWidget* plot, QComboBox* const* boxes);

    DataSet** m_LoggerDataSetField;
    QComboBox* m_ParamBoxes[6] = {};
    MultiSelectionPlotAreaWidget* m_FirstPlot = nullptr;
    MultiSelectionPlotAreaWidget* m_SecondPlot = nullptr;
    QLineEdit* m_RangeEdits[4] = {};
    ZoomWidget* m_Zoom = nullptr;
    QScrollArea* m_FirstScroll = nullptr;
    QScrollArea* m_SecondScroll = nullptr;
};

#endif // ALIGNVLDATAWIZARDPAGE_H
