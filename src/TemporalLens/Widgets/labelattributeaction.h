#ifndef LABELATTRIBUTEACTION_H
#define LABELATTRIBUTEACTION_H

#include <QAction>
#include <QList>
#include <functional>

class DataSet;
class QMenu;

// The menu entry of one data attribute in a stack's "Plot Attribute"
// sub-menu: choosing it emits the attribute's index.
class LabelAttributeAction : public QAction
{
    Q_OBJECT
public:
    LabelAttributeAction(const QString& text, int attribute, QObject* parent);
    int GetAttribute() const { return m_Attribute; }

    // Adds the sub-menu "Plot Attribute" to menu: one checkable entry per
    // attribute of data (current checked), each calling onClick while
    // context lives. kept receives the entries (emptied first) and loses
    // each as the menu frees it.
    static QMenu* AddPlotAttributeMenu(QMenu* menu, DataSet* data, int current, QObject* context,
                                       QList<LabelAttributeAction*>* kept, const std::function<void(int)>& onClick);

signals:
    void attrClicked(int attribute);

private slots:
    void clickedAction();

private:
    int m_Attribute;
};

#endif // LABELATTRIBUTEACTION_H
