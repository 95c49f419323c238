#ifndef OVERVIEWTIMELINEWIDGET_H
#define OVERVIEWTIMELINEWIDGET_H

#include <QWidget>
#include <memory>

class DataSet;
class LabelCollection;
class QPixmap;

// The thin strip under the labelling strip: the whole recording at once,
// every labelled segment as a bar in its colour, and the part the labelling
// strip shows as a grey band.
class OverviewTimelineWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OverviewTimelineWidget(QWidget* parent = nullptr);
    ~OverviewTimelineWidget() override;

    void SetDataSet(DataSet* data);
    void SetLabelCollection(LabelCollection* labels);
    int GetSelectionStart() const { return m_SelectionStart; }
    int GetSelectionEnd() const { return m_SelectionEnd; }
    // The cached picture of the bars; null before the first rebuild.
    const QPixmap* GetCache() const { return m_Cache.get(); }

public slots:
    void UpdateLabels();
    void SetSelection(int fromIndex, int toIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintCache();

    int m_SelectionStart = -1;
    int m_SelectionEnd = -1;
    std::unique_ptr<QPixmap> m_Cache;
    DataSet* m_DataSet = nullptr;
    LabelCollection* m_LabelCollection = nullptr;
};

#endif // OVERVIEWTIMELINEWIDGET_H
