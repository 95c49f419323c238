#ifndef LABELATTRIBUTEACTION_H
#define LABELATTRIBUTEACTION_H

#include <QAction>

// The menu entry of one data attribute in a stack's "Plot Attribute"
// sub-menu: choosing it emits the attribute's index.
class LabelAttributeAction : public QAction
{
    Q_OBJECT
public:
    LabelAttributeAction(const QString& text, int attribute, QObject* parent);
    int GetAttribute() const { return m_Attribute; }

signals:
    void attrClicked(int attribute);

private slots:
    void clickedAction();

private:
    int m_Attribute;
};

#endif // LABELATTRIBUTEACTION_H
