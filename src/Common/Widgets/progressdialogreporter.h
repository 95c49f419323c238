#ifndef PROGRESSDIALOGREPORTER_H
#define PROGRESSDIALOGREPORTER_H

#include "Common/progressreporter.h"
#include "Common/workinprogress.h"

#include <QPointer>
#include <memory>

class QObject;
class QProgressDialog;
class QWidget;

// A ProgressReporter shown as a window-modal QProgressDialog over the
// parent's window. Each Update lets the event loop run, so the window stays
// alive while the engine works on the GUI thread; window-modality keeps the
// user from starting a second run or finishing on a half-built result.
// Windows it does not cover (a parentless tool window's dialog leaves the
// main window free) are kept from the work's data through the Hold the
// reporter takes while its dialog shows (WorkInProgress), and the window it
// works for ignores a close meanwhile.
//
// Without a widget application (tests without a screen, command-line
// tools) nothing is shown and nothing else happens.
class ProgressDialogReporter : public ProgressReporter
{
public:
    struct Options
    {
        QString title;
        // Without a cancel button Escape and the close button are ignored
        // too: the dialog stays until the work is done. With one, the
        // button (or Escape) is the one way to stop; the window's close
        // button is still ignored, so that the work never goes on with its
        // dialog gone.
        QString cancelText;
    };

    ProgressDialogReporter(QWidget* parent, const Options& options);
    ~ProgressDialogReporter() override;

    ProgressDialogReporter(const ProgressDialogReporter&) = delete;
    ProgressDialogReporter& operator=(const ProgressDialogReporter&) = delete;

    void Start(const QString& label, qint64 maximum) override;
    void Update(qint64 value) override;
    void Finish() override;
    bool Cancelled() const override;
    bool Idle() override;

private:
    QPointer<QWidget> m_Parent;
    Options m_Options;
    QPointer<QProgressDialog> m_Dialog;
    QObject* m_Guard = nullptr;
    bool m_Cancelled = false;
    std::unique_ptr<WorkInProgress::Hold> m_Hold;
};

#endif // PROGRESSDIALOGREPORTER_H
