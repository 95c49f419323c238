#include "Common/Widgets/errorreporter.h"

#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/windowfit.h"

#include <QErrorMessage>
#include <QEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <QtDebug>

namespace ErrorReporter {

namespace {
QList<QPair<QString, QString>>& Log()
{
    static QList<QPair<QString, QString>> log;
    return log;
}

// A dialog that reports while it fills itself, before exec() shows it, had
// its message placed away from it (there was nothing to centre on) and put
// on screen first: the dialog then opened over it, and a window manager
// keeps a modal dialog above the rest, so the message's OK could not be
// reached. Once the dialog shows, the message is shown again, on top of it
// and centred on it.
class MessageOwnerWatch : public QObject
{
public:
    MessageOwnerWatch(QWidget* message, QWidget* owner)
        : QObject(message)
        , m_Message(message)
    {
        owner->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, m_Message, [message = m_Message] {
                if (message->isVisible()) {
                    message->hide();
                    message->show();
                }
            });
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_Message;
};

void WatchOwner(QWidget* message, QWidget* parent)
{
    if (parent && !parent->window()->isVisible())
        new MessageOwnerWatch(message, parent->window());
}
} // namespace

void Show(QWidget* parent, const QString& title, const QString& text)
{
    Log().append(qMakePair(title, text));
    qDebug().noquote() << "error shown:" << title << "/" << text;
    if (ModalSeam::IsTestMode())
        return;
    auto* message = new QErrorMessage(parent);
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->setWindowTitle(title);
    message->resize(MessageSize(message->fontMetrics(), text));
    WindowFit::Fit(message, false);
    WatchOwner(message, parent);
    message->showMessage(text.toHtmlEscaped());
}

void ShowAlways(QWidget* parent, const QString& title, const QString& text)
{
    Log().append(qMakePair(title, text));
    qDebug().noquote() << "error shown:" << title << "/" << text;
    if (ModalSeam::IsTestMode())
        return;
    auto* message = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->setTextFormat(Qt::PlainText);
    message->setWindowModality(Qt::NonModal);
    WatchOwner(message, parent);
    message->show();
}

QSize MessageSize(const QFontMetrics& metrics, const QString& text)
{
    // The box's own 310 by 157 shows three short lines: a longer message
    // was cut mid-sentence. The text area gets the width of the longest
    // line up to 600 pixels, and a line for every wrap, besides the box's
    // icon, its "Show this message again" box and its button.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int longest = 0;
    for (const QString& line : lines)
        longest = std::max(longest, metrics.horizontalAdvance(line));
    const int area = std::clamp(longest + 24, 320, 600);
    int rows = 0;
    for (const QString& line : lines)
        rows += std::max(1, qCeil(double(metrics.horizontalAdvance(line)) / double(area - 24)) + 1);
    return QSize(area + 110, rows * metrics.lineSpacing() + 130);
}

QList<QPair<QString, QString>> Shown()
{
    return Log();
}

QPair<QString, QString> Last()
{
    return Log().isEmpty() ? QPair<QString, QString>() : Log().last();
}

void Clear()
{
    Log().clear();
}

} // namespace ErrorReporter
