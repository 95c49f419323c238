#ifndef LABELINSTANCEACTION_H
#define LABELINSTANCEACTION_H

#include <QAction>
#include <functional>

class QMenu;
class StudyLabelCollection;
class StudyLabelInstance;

// The menu entry of one study label in a "Label Section" sub-menu.
class LabelInstanceAction : public QAction
{
    Q_OBJECT
public:
    LabelInstanceAction(const QString& text, StudyLabelInstance* label, QObject* parent);
    StudyLabelInstance* GetLabel() const { return m_Label; }

    // Adds the sub-menu "Label Section" to a context menu: one entry per
    // study label, in collection order, with a 10 x 10 icon in its colour;
    // choosing one calls onClick with that label.
    static QMenu* AddLabelSectionMenu(QMenu* menu, StudyLabelCollection* labels, QObject* context,
                                      const std::function<void(StudyLabelInstance*)>& onClick);

signals:
    void labelClicked(StudyLabelInstance* label);

private slots:
    void clickedAction();

private:
    StudyLabelInstance* m_Label;
};

#endif // LABELINSTANCEACTION_H
