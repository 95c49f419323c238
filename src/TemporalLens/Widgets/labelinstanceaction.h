#ifndef LABELINSTANCEACTION_H
#define LABELINSTANCEACTION_H

#include <QAction>
#include <QPointer>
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
    // A new context menu (deleted when it closes) that replaces the one kept
    // in open, starting with the "Label Section" sub-menu, offered only when
    // a section is; the caller adds its own entries and pops it up.
    static QMenu* NewSectionMenu(QPointer<QMenu>& open, bool section, StudyLabelCollection* labels, QObject* context,
                                 const std::function<void(StudyLabelInstance*)>& onClick);

signals:
    void labelClicked(StudyLabelInstance* label);

private slots:
    void clickedAction();

private:
    StudyLabelInstance* m_Label;
};

#endif // LABELINSTANCEACTION_H
