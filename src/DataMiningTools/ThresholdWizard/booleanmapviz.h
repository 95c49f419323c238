#ifndef BOOLEANMAPVIZ_H
#define BOOLEANMAPVIZ_H

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QWidget>

class DataSet;

// A strip marking found row runs (first, last) over the length of the data
// set, drawn once into a pixmap of the widget's size when the runs are set.
class BooleanMapViz : public QWidget
{
    Q_OBJECT
public:
    explicit BooleanMapViz(QWidget* parent = nullptr);

    void SetMatches(const QList<QPair<int, int>>& runs, DataSet* data);
    const QPixmap& GetPixmap() const { return m_Pixmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPair<int, int>> m_Runs;
    DataSet* m_DataSet = nullptr;
    QPixmap m_Pixmap;
};

#endif // BOOLEANMAPVIZ_H
