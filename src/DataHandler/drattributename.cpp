/*
 * Turns a column id into its fixed text by using the id as the position in a constant table, so
 * the table must keep the order of the DRAttribute enum.
 */
#include "drattributename.h"

namespace {

// Stored files and name lookups depend on every character here.
const char* const kNames[DR_ATTRIBUTE_COUNT] = {
    "Acc_X",
    "Acc_Y",
    "Acc_Z",
    "Comp_X",
    "Comp_Y",
    "Comp_Z",
    "Acc_X_Cor",
    "Acc_Y_Cor",
    "Acc_Z_Cor",
    "Comp_X_Cor",
    "Comp_Y_Cor",
    "Comp_Z_Cor",
    "Comp_X_ErrorCor",
    "Comp_Y_ErrorCor",
    "Comp_Z_ErrorCor",
    "VL_Presure",
    "VL_Unknown",
    "VL_Hour",
    "VL_Min",
    "VL_Sec",
    "GPS_Hour",
    "GPS_Min",
    "GPS_Sec",
    "GPS_HDOP",
    "GPS_Latitude",
    "GPS_Longitude",
    "GPS_Altitude",
    "GPS_Valid",
    "GPS_No_Satellites",
    "DR_Latitude",
    "DR_Longitude",
    "Corrected_Latitude",
    "Corrected_Longitude",
    "Head_Pitch_Angle",
    "Corrected_Head_Pitch_Angle",
    "Head_Yaw_Angle",
    "Corrected_Head_Yaw_Angle",
    "Pitch",
    "Roll",
    "VeDBA",
    "Constant_Speed",
    "Heading Offset",
    "Speed Coefficent",
};

} // namespace

QString DRAttributeName(int id)
{
    // DR_ATTRIBUTE_COUNT itself (43) is refused too, since the last entry is at 42.
    if (id < 0 || id >= DR_ATTRIBUTE_COUNT)
        return QStringLiteral("Error");
    // Id 15 (DR_VL_PRESURE) gives the sixteenth entry, "VL_Presure"; an entry inserted in only one
    // of the two lists would shift every later name.
    return QString::fromLatin1(kNames[id]);
}
