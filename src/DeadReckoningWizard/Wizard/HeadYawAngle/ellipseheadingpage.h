#ifndef ELLIPSEHEADINGPAGE_H
#define ELLIPSEHEADINGPAGE_H

#include "Common/Widgets/typedspinbox.h"
#include "DeadReckoningWizard/Wizard/breltwizardpage.h"

#include <vector>

class LinePlotWidget;
class QComboBox;
class QScrollArea;
class ZoomWidget;

// Page 8, "Heading": a heading column as a plot, for checking. "Compute"
// shows it turned by the declination (HeadYawMath::ApplyDeclination) and
// changes no data; Next writes the turned heading as "Head_Yaw_Angle", the
// column the track is built from (nothing is written while the declination
// is 0). The heading is kept as it was on entry, so coming back and going
// on again turns it once.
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
    TypedSpinBox* GetDeclinationBox() const { return m_DeclinationBox; }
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
    TypedSpinBox* m_DeclinationBox = nullptr;
    LinePlotWidget* m_Plot = nullptr;
    QScrollArea* m_ScrollArea = nullptr;
    ZoomWidget* m_ZoomWidget = nullptr;
    std::vector<double> m_Preview;
    std::vector<double> m_Base;
    bool m_Written = false;
};

#endif // ELLIPSEHEADINGPAGE_H
