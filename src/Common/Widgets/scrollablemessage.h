#ifndef SCROLLABLEMESSAGE_H
#define SCROLLABLEMESSAGE_H

#include <QDialog>
#include <QString>

// "Warning Message": a long text (alignment warnings and the like) in a
// scroll area with an OK button. The text is shown as plain text; it is often
// built from file contents.
class ScrollableMessage : public QDialog
{
    Q_OBJECT
public:
    ScrollableMessage(const QString& text, QWidget* parent);

private:
    QString m_Text;
};

#endif // SCROLLABLEMESSAGE_H
