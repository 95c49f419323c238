#ifndef INTMAPPEDACTION_H
#define INTMAPPEDACTION_H

#include <QAction>

class QSignalMapper;

// A menu action that carries an integer id and emits it when triggered.
class IntMappedAction : public QAction
{
    Q_OBJECT
public:
    IntMappedAction(const QString& text, int id, QObject* parent);
    int GetId() const { return m_Id; }

signals:
    void triggered(int op);

private:
    int m_Id;
    QSignalMapper* m_Mapper;
};

#endif // INTMAPPEDACTION_H
