#ifndef ZOOMWIDGET_H
#define ZOOMWIDGET_H

#include <QWidget>

class QPushButton;
class QSlider;

// "Zoom Out", a horizontal slider and "Zoom In": the slider's value is a
// zoom factor; every change is reported through the event queue, after the
// slider has finished updating.
class ZoomWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZoomWidget(QWidget* parent = nullptr);

    void SetMaximum(int maximum);
    void SetMinimum(int minimum);
    void SetSingleStep(int step);
    int GetValue() const;
    // Moves the slider to value without reporting it: the view already
    // stands there (a value outside the range shows the nearest end).
    void ShowValue(int value);

    QSlider* GetSlider() const { return m_Slider; }
    QPushButton* GetZoomInButton() const { return m_ZoomIn; }
    QPushButton* GetZoomOutButton() const { return m_ZoomOut; }

    QSlider* m_Slider = nullptr;

signals:
    void ValueChanged(int newVal);

public slots:
    void incrementZoom();
    void decrementZoom();

private:
    QPushButton* m_ZoomIn = nullptr;
    QPushButton* m_ZoomOut = nullptr;
};

#endif // ZOOMWIDGET_H
