#ifndef DEBUGLOG_H
#define DEBUGLOG_H

// Every debug-log line carries the source file, line and function signature.
// The build defines QT_MESSAGELOGCONTEXT so the context survives release
// builds; Install() routes every message through the line format.
namespace DebugLog {
void Install();
}

#endif // DEBUGLOG_H
