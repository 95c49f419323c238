#include "columnnames.h"

#include <QSet>

namespace ColumnNames {

QString Apart(const QString& name, const QStringList& taken)
{
    if (!taken.contains(name))
        return name;
    for (int n = 2;; ++n) {
        const QString candidate = name + QLatin1Char('_') + QString::number(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

QStringList Unique(const QStringList& names)
{
    // A repeat must not take a name that a later column holds already
    // ("A", "A", "A_2" -> "A", "A_3", "A_2").
    QSet<QString> taken(names.begin(), names.end());
    QSet<QString> used;
    QStringList unique;
    unique.reserve(names.size());
    for (const QString& name : names) {
        QString chosen = name;
        if (used.contains(name)) {
            for (int n = 2;; ++n) {
                chosen = name + QLatin1Char('_') + QString::number(n);
                if (!taken.contains(chosen))
                    break;
            }
            taken.insert(chosen);
        }
        used.insert(chosen);
        unique.append(chosen);
    }
    return unique;
}

} // namespace ColumnNames
