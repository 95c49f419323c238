#ifndef DUALSCALECHARTWIDGET_H
#define DUALSCALECHARTWIDGET_H

#include <QMainWindow>

class DualScaleVisualiser;
class QPushButton;

// The "Pixel - Data Mapping" window: the chart and a "Save SVG" button.
class DualScaleChartWidget : public QMainWindow
{
    Q_OBJECT
public:
    explicit DualScaleChartWidget(QWidget* parent = nullptr);

    DualScaleVisualiser* GetVisualiser() const { return m_Visualiser; }
    QPushButton* GetSaveButton() const { return m_SaveButton; }

public slots:
    void saveSVG();

private:
    DualScaleVisualiser* m_Visualiser;
    QPushButton* m_SaveButton = nullptr;
};

#endif // DUALSCALECHARTWIDGET_H
