#include "debuglog.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace DebugLog {

namespace {

// One line per message: "file:line signature: message". The signature is
// the compiler's full function signature (the build defines
// QT_MESSAGELOGCONTEXT, so release builds keep it too).
void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QByteArray line;
    line.reserve(message.size() + 160);
    line += context.file ? context.file : "unknown";
    line += ':';
    line += QByteArray::number(context.line);
    line += ' ';
    line += context.function ? context.function : "unknown";
    line += ": ";
    line += message.toLocal8Bit();
    line += '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

void Install()
{
    qInstallMessageHandler(Handler);
}

} // namespace DebugLog
