#ifndef NAVIGATIONWIDGET_H
#define NAVIGATIONWIDGET_H

#include <QHash>
#include <QList>
#include <QWidget>

class QFormLayout;
class QLabel;
class QLayout;

// The side panel of the dead-reckoning wizard: the chosen steps under their
// group headings, an arrow "->" in front of the current page. Hidden while
// empty. The analysis-steps page fills it (Clear, AddPage per queued page,
// Rebuild); every other page marks itself with SetCurrentPage when entered.
class NavigationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationWidget(QWidget* parent);
    ~NavigationWidget() override;

    void AddPage(int group, int pageId);
    void Clear();
    void Rebuild();
    void SetCurrentPage(int pageId);

    // For views and tests: the group ids in order, the pages of a group, and
    // the page whose marker shows the arrow (-1 for none).
    QList<int> GetGroups() const { return *m_GroupOrder; }
    QList<int> GetPages(int group) const;
    int GetCurrentPage() const;
    QFormLayout* GetLayout() const { return m_Layout; }

private:
    void CreateLayout();
    static void EmptyLayout(QLayout* layout);

    QFormLayout* m_Layout = nullptr;
    QHash<int, QLabel*>* m_Markers = nullptr;
    QList<int>* m_GroupOrder = nullptr;
    QHash<int, QList<int>*>* m_GroupPages = nullptr;
};

#endif // NAVIGATIONWIDGET_H
