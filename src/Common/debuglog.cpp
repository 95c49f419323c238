#include "debuglog.h"

#include <QtGlobal>

namespace DebugLog {

void Install()
{
    qSetMessagePattern(QStringLiteral("%{file}:%{line} %{function}: %{message}"));
}

} // namespace DebugLog
