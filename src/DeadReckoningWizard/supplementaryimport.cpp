#include "supplementaryimport.h"

#include "DataHandler/columnnames.h"
#include "DataHandler/drattributename.h"

namespace SupplementaryImport {

int PresetColumnCount(Kind kind)
{
    return kind == Logger ? 12 : 9;
}

QStringList ColumnNames(Kind kind, int columns)
{
    QStringList names;
    if (columns < 1)
        return names;
    if (columns == PresetColumnCount(kind)) {
        if (kind == Logger) {
            const int ids[] = {DR_ACC_X,      DR_ACC_Y,      DR_ACC_Z,  DR_COMP_X, DR_COMP_Y,  DR_COMP_Z,
                               DR_VL_PRESURE, DR_VL_UNKNOWN, DR_VL_SEC, DR_VL_MIN, DR_VL_HOUR, DR_VL_UNKNOWN};
            for (int id : ids)
                names.append(DRAttributeName(id));
            return ::ColumnNames::Unique(names);
        }
        for (int id = DR_GPS_HOUR; id <= DR_GPS_NO_SATELLITES; ++id)
            names.append(DRAttributeName(id));
        return names;
    }
    names.reserve(columns);
    for (int i = 1; i <= columns; ++i)
        names.append(QStringLiteral("Col_") + QString::number(i));
    return names;
}

QStringList PresetNames(Kind kind)
{
    return ColumnNames(kind, PresetColumnCount(kind));
}

bool IsUsableColumnName(const QString& name, QString* error)
{
    for (const QChar c : name) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (error)
                *error = QStringLiteral("Error - A column name must not hold a comma, a double quote or a line "
                                        "break (it would break the comma-separated export).");
            return false;
        }
    }
    return true;
}

} // namespace SupplementaryImport
