#ifndef VIZATTRIBUTEACTION_H
#define VIZATTRIBUTEACTION_H

#include <QAction>

class QSignalMapper;

// One entry of the "Attributes" menu: toggles the panel of one attribute.
class VizAttributeAction : public QAction
{
    Q_OBJECT
public:
    VizAttributeAction(const QString& text, int index, QObject* parent);
    int GetIndex() const { return m_Index; }

signals:
    void triggered(int op);

private:
    int m_Index;
    QSignalMapper* m_Mapper;
};

#endif // VIZATTRIBUTEACTION_H
