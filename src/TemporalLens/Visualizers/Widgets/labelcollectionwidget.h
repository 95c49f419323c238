#ifndef LABELCOLLECTIONWIDGET_H
#define LABELCOLLECTIONWIDGET_H

#include <QWidget>

class QLabel;
class StudyLabelCollection;

// The legend beside a study window's view: a heading and one colour swatch
// and name per study label, and, beside a view that paints values in
// colours, the colour of no value (a bin of nothing but missing samples).
class LabelCollectionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LabelCollectionWidget(QWidget* parent = nullptr);

    // Stores the collection and builds the legend (once).
    void SetLabelCollection(StudyLabelCollection* labels);
    StudyLabelCollection* GetLabelCollection() const { return m_Labels; }
    // Adds the swatch of ColorMap::NoValueColor with its name below the
    // labels (once, after SetLabelCollection).
    void AddNoValueSwatch();
    QLabel* GetNoValueName() const { return m_NoValueName; }

private:
    void AddSwatch(const QColor& colour, QLabel* name);

    StudyLabelCollection* m_Labels = nullptr;
    QLabel* m_NoValueName = nullptr;
};

#endif // LABELCOLLECTIONWIDGET_H
