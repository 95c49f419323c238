#ifndef IDPUSHBUTTON_H
#define IDPUSHBUTTON_H

#include <QPushButton>

class QSignalMapper;

// A push button that re-emits its click with an integer id.
class IDPushButton : public QPushButton
{
    Q_OBJECT
public:
    IDPushButton(const QString& text, int id);

    int GetId() const { return m_Id; }
    // Stores a new id, which later clicks emit.
    void SetId(int id);

signals:
    void triggered(int id);

private:
    int m_Id;
    QSignalMapper* m_Mapper;
};

#endif // IDPUSHBUTTON_H
