/*
 * Turns an order code into its display text, with a null string for unknown codes.
 */
#include "motifsorter.h"

QString MotifSorter::GetOrderName(int order)
{
    switch (order) {
    case 0: return QStringLiteral("Frequency");
    case 1: return QStringLiteral("Average Length");
    case 2: return QStringLiteral("Variation");
    case 3: return QStringLiteral("Overlaps");
    default: return QString();
    }
}
