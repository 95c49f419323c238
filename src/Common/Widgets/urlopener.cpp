/*
 * Records each requested address, then takes the first route that applies: an installed handler,
 * an external opener process, a refusal in test mode, or QDesktopServices. All but the process
 * answer at once, so their failure shows in both the return value and the callback; a process ends
 * later, so Open returns true and only the callback tells of a failure. Handler, program and
 * request list share one process-wide state without a lock.
 */
#include "Common/Widgets/urlopener.h"

#include "Common/Widgets/modalseam.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>
#include <memory>

namespace UrlOpener {

namespace {

struct OpenerState
{
    std::function<bool(const QUrl&)> handler;
    QString program;
    QList<QUrl> requested;
};

OpenerState& Opener()
{
    static OpenerState state;
    return state;
}

// The program that opens addresses on this desktop and says by its exit
// whether it could; empty where the desktop services answer themselves.
QString ReportingOpener()
{
    if (!Opener().program.isEmpty())
        return Opener().program;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    if (!ModalSeam::IsTestMode())
        return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
#endif
    return QString();
}

// Runs `program` on the address; `failed` once it cannot start, crashes
// or exits with a failure.
void RunOpener(const QString& program, const QUrl& url, QObject* context, std::function<void()> failed)
{
    // Owned by the application: a browser the opener keeps running may
    // outlive the window that asked.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // A QPointer is null both when no context was given and when the context has been destroyed.
    // Noting the difference here lets a call without a context still hear of its failure.
    const bool guarded = context != nullptr;
    QPointer<QObject> alive(context);
    // The lambda is copied into both connections; the shared flag keeps the callback to one run
    // across the copies.
    auto reported = std::make_shared<bool>(false);
    auto report = [=](const QString& why) {
        if (*reported)
            return;
        *reported = true;
        qDebug().noquote() << program << "could not open" << url.toString() << why;
        if (failed && (!guarded || alive))
            failed();
    };
    // QProcess emits no finished() after FailedToStart, so the process is released here. A crash
    // does emit finished(), and is left to the slot below.
    QObject::connect(process, &QProcess::errorOccurred, process, [=](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            report(QStringLiteral("(it did not start)"));
            process->deleteLater();
        }
    });
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                     [=](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit)
                             report(QStringLiteral("(it crashed)"));
                         else if (code != 0)
                             report(QStringLiteral("(exit code %1)").arg(code));
                         process->deleteLater();
                     });
    // The address is one list element and no shell reads it, so an "&" in a query needs no
    // quoting.
    process->start(program, {url.toString(QUrl::FullyEncoded)});
}

} // namespace

bool Open(const QUrl& url, QObject* context, std::function<void()> failed)
{
    // Recorded before a route is chosen, so Requested() also lists addresses that fail to open.
    Opener().requested.append(url);
    auto fail = [&] {
        if (failed)
            failed();
        return false;
    };
    if (Opener().handler)
        return Opener().handler(url) ? true : fail();
    const QString program = ReportingOpener();
    if (!program.isEmpty()) {
        RunOpener(program, url, context, std::move(failed));
        return true;
    }
    if (ModalSeam::IsTestMode()) {
        qWarning() << "test mode: address not opened:" << url.toString();
        return fail();
    }
    return QDesktopServices::openUrl(url) ? true : fail();
}

void SetHandler(std::function<bool(const QUrl&)> handler)
{
    Opener().handler = std::move(handler);
}

void ClearHandler()
{
    Opener().handler = nullptr;
}

void SetOpenerProgram(const QString& program)
{
    Opener().program = program;
}

QList<QUrl> Requested()
{
    return Opener().requested;
}

void ClearRequested()
{
    Opener().requested.clear();
}

} // namespace UrlOpener
