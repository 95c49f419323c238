#include "dataprocessor.h"

QString DataProcessor::GetOperationName(int id)
{
    switch (id) {
    case 0: return QStringLiteral("Moving Average");
    case 1: return QStringLiteral("ODBA");
    case 2: return QStringLiteral("Basic Function");
    case 3: return QStringLiteral("Derivative");
    case 4: return QStringLiteral("Normalize");
    case 5: return QStringLiteral("Normalize Vector");
    case 6: return QStringLiteral("VeDBA");
    case 7: return QStringLiteral("Pitch and Roll");
    case 8: return QStringLiteral("Static && Dynamic Acceleration");
    default: return QString();
    }
}
