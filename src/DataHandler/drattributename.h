#ifndef DRATTRIBUTENAME_H
#define DRATTRIBUTENAME_H

#include <QString>

class QComboBox;

// The standard dead-reckoning column names. Pages of the dead-reckoning
// wizard, the import presets and the pitch/roll dialog find each other's
// columns only through these texts, and the data export writes them as its
// header, so they are reproduced character for character (typos included).
enum DRAttribute {
    DR_ACC_X = 0,
    DR_ACC_Y,
    DR_ACC_Z,
    DR_COMP_X,
    DR_COMP_Y,
    DR_COMP_Z,
    DR_ACC_X_COR,
    DR_ACC_Y_COR,
    DR_ACC_Z_COR,
    DR_COMP_X_COR,
    DR_COMP_Y_COR,
    DR_COMP_Z_COR,
    DR_COMP_X_ERROR_COR,
    DR_COMP_Y_ERROR_COR,
    DR_COMP_Z_ERROR_COR,
    DR_VL_PRESURE,
    DR_VL_UNKNOWN,
    DR_VL_HOUR,
    DR_VL_MIN,
    DR_VL_SEC,
    DR_GPS_HOUR,
    DR_GPS_MIN,
    DR_GPS_SEC,
    DR_GPS_HDOP,
    DR_GPS_LATITUDE,
    DR_GPS_LONGITUDE,
    DR_GPS_ALTITUDE,
    DR_GPS_VALID,
    DR_GPS_NO_SATELLITES,
    DR_DR_LATITUDE,
    DR_DR_LONGITUDE,
    DR_CORRECTED_LATITUDE,
    DR_CORRECTED_LONGITUDE,
    DR_HEAD_PITCH_ANGLE,
    DR_CORRECTED_HEAD_PITCH_ANGLE,
    DR_HEAD_YAW_ANGLE,
    DR_CORRECTED_HEAD_YAW_ANGLE,
    DR_PITCH,
    DR_ROLL,
    DR_VEDBA,
    DR_CONSTANT_SPEED,
    DR_HEADING_OFFSET,
    DR_SPEED_COEFFICENT,
    DR_ATTRIBUTE_COUNT
};

// The column text of an id from 0 to 42; "Error" for any other id.
QString DRAttributeName(int id);

// Makes the entry whose text equals DRAttributeName(id) (exact,
// case-sensitive) the current one of a combo box that lists attribute names;
// with no such entry the box keeps its current entry. True when one matched.
// (UI code: drattributenameui.cpp.)
bool DRSelectAttribute(QComboBox* box, int id);
// The same for a name (a column a wizard run named apart, "VeDBA_2").
bool DRSelectAttribute(QComboBox* box, const QString& name);

#endif // DRATTRIBUTENAME_H
