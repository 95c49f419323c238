#ifndef LABELCOLLECTIONWIDGET_H
#define LABELCOLLECTIONWIDGET_H

#include <QWidget>

class StudyLabelCollection;

// The legend beside a study window's view: a heading and one colour swatch
// and name per study label.
class LabelCollectionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LabelCollectionWidget(QWidget* parent = nullptr);

    // Stores the collection and builds the legend (once).
    void SetLabelCollection(StudyLabelCollection* labels);
    StudyLabelCollection* GetLabelCollection() const { return m_Labels; }

private:
    StudyLabelCollection* m_Labels = nullptr;
};

#endif // LABELCOLLECTIONWIDGET_H
