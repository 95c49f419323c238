#ifndef FREQUENCYLISTWIDGETITEM_H
#define FREQUENCYLISTWIDGETITEM_H

#include <QListWidgetItem>

// One resampling pair of the resampling form, shown as "up/down".
class FrequencyListWidgetItem : public QListWidgetItem
{
public:
    // Appends the entry to parent.
    FrequencyListWidgetItem(int up, int down, QListWidget* parent);

    int GetUpFactor() const { return m_Up; }
    int GetDownFactor() const { return m_Down; }

private:
    int m_Up;
    int m_Down;
};

#endif // FREQUENCYLISTWIDGETITEM_H
