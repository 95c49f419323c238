#ifndef ELLIPSEHEADINGPAGE_H
#define ELLIPSEHEADINGPAGE_H

#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

#include <vector>

class LinePlotWidget;
class QComboBox;
class QScrollArea;
class QSpinBox;
class ZoomWidget;

// Page 8, "Heading": a heading column as a plot, for checking. "Compute"
// shows it turned by the declination (wrapped into (-180, 180]); the data
// set is not changed.
class EllipseHeadingPage : public BreltWizardPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 8;

    EllipseHeadingPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                       DataSet** dataSetField, QWidget* wizard);

    void initializePage() override;
    bool validatePage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    QComboBox* GetHeadingBox() const { return m_HeadingBox; }
    QSpinBox* GetDeclinationBox() const { return m_DeclinationBox; }
    LinePlotWidget* GetPlot() const { return m_Plot; }

public slots:
    void adjustHeadingDeclination();
    void resizeLinePlot();
    void headingAttributeChanged();

protected:
    // The plot follows its scroll area once the page is laid out.
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* m_HeadingBox = nullptr;
    QSpinBox* m_DeclinationBox = nullptr;
    LinePlotWidget* m_Plot = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
    ZoomWidget* m_ZoomWidget = nullptr;
    std::vector<double> m_Preview;
};

#endif // ELLIPSEHEADINGPAGE_H
