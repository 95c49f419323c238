#include "Common/Widgets/progressdialogreporter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <climits>

namespace {

// A dialog without a cancel button must stay: closing it (Escape, the
// window's close button) would hand the window back to the user in the
// middle of the work.
// With a cancel button, Escape is left to the dialog (it cancels).
class StayOpenGuard : public QObject
{
public:
    StayOpenGuard(QObject* parent, bool escapeCancels)
        : QObject(parent)
        , m_EscapeCancels(escapeCancels)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (!m_EscapeCancels && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_EscapeCancels;
};

// The window the work runs for stays open until the work has returned: a
// close that reaches it meanwhile (a call from another window, a window
// closed for its changed columns) would free it under the work. A close
// from its own title bar never comes, as the dialog blocks the window.
class KeepWindowGuard : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

int ClampToInt(qint64 value)
{
    return static_cast<int>(qBound<qint64>(0, value, INT_MAX));
}

} // namespace

ProgressDialogReporter::ProgressDialogReporter(QWidget* parent, const Options& options)
    : m_Parent(parent)
    , m_Options(options)
{
}

ProgressDialogReporter::~ProgressDialogReporter()
{
    Finish();
}

void ProgressDialogReporter::Start(const QString& label, qint64 maximum)
{
    if (!m_Dialog) {
        // Only a widget application has somewhere to show a dialog.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        auto* dialog = new QProgressDialog(m_Parent);
        const bool cancellable = !m_Options.cancelText.isEmpty();
        if (cancellable)
            dialog->setCancelButtonText(m_Options.cancelText);
        else
            dialog->setCancelButton(nullptr);
        m_Guard = new StayOpenGuard(dialog, cancellable);
        dialog->installEventFilter(m_Guard);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setWindowTitle(m_Options.title);
        m_Dialog = dialog;
        // From here the event loop runs inside the work's wait.
        m_Hold = std::make_unique<WorkInProgress::Hold>(m_Options.title);
        // Goes with the dialog, and with it the filter.
        if (m_Parent)
            m_Parent->window()->installEventFilter(new KeepWindowGuard(dialog));
        dialog->setRange(0, ClampToInt(maximum));
        dialog->setValue(0);
        dialog->setLabelText(label);
        dialog->show();
    } else {
        m_Dialog->setRange(0, ClampToInt(maximum));
        m_Dialog->setLabelText(label);
    }
    QCoreApplication::processEvents();
}

void ProgressDialogReporter::Update(qint64 value)
{
    if (!m_Dialog)
        return;
    m_Dialog->setValue(qMin(ClampToInt(value), m_Dialog->maximum()));
    QCoreApplication::processEvents();
    if (m_Dialog && m_Dialog->wasCanceled())
        m_Cancelled = true;
}

bool ProgressDialogReporter::Idle()
{
    if (!m_Dialog)
        return false;
    QCoreApplication::processEvents();
    if (m_Dialog && m_Dialog->wasCanceled())
        m_Cancelled = true;
    return Cancelled();
}

void ProgressDialogReporter::Finish()
{
    if (!m_Dialog) {
        m_Hold.reset();
        return;
    }
    if (m_Dialog->wasCanceled())
        m_Cancelled = true;
    if (m_Guard)
        m_Dialog->removeEventFilter(m_Guard);
    m_Dialog->hide();
    delete m_Dialog.data();
    m_Guard = nullptr;
    m_Hold.reset();
}

bool ProgressDialogReporter::Cancelled() const
{
    return m_Cancelled || (m_Dialog && m_Dialog->wasCanceled());
}
