/*
 * Parses and range-checks a typed start position, one field at a time through a shared helper that
 * also words the refusal.
 */
#include "trackpositiontext.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// Writes *value only on success, and *error only on refusal and when given.
bool TrackPositionField(const QString& text, double limit, const char* field, double* value, QString* error)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(number) && std::fabs(number) <= limit) {
        *value = number;
        return true;
    }
    if (error)
        *error =
            QCoreApplication::translate("TrackPositionText", "Invalid %1 \"%2\". Please enter a number from %3 to %4.")
                .arg(QCoreApplication::translate("TrackPositionText", field), text)
                .arg(-limit)
                .arg(limit);
    return false;
}

} // namespace

QString TrackPositionText::ErrorTitle()
{
    return QCoreApplication::translate("TrackPositionText", "Error - Invalid Position");
}

bool TrackPositionText::Read(const QString& latitudeText, const QString& longitudeText, double* latitude,
                             double* longitude, QString* error)
{
    // Latitude comes first and stops the check when refused, so two bad fields report the
    // latitude. A bad longitude leaves *latitude already written.
    return TrackPositionField(latitudeText, 90.0, QT_TRANSLATE_NOOP("TrackPositionText", "Start Latitude"), latitude,
                              error)
           && TrackPositionField(longitudeText, 180.0, QT_TRANSLATE_NOOP("TrackPositionText", "Start Longitude"),
                                 longitude, error);
}
