#ifndef HEADYAWCOLLECTION_H
#define HEADYAWCOLLECTION_H

#include "DataHandler/headanglecollection.h"

#include <memory>

// One head-yaw calibration sample: the rows [from, to) averaged on the
// heading curve, their mean heading, the compass point the user says the
// rows show (degrees, North 0 .. North-West 315) and, beside the fields of a
// head-pitch sample, that mean moved by a whole turn to lie within 180
// degrees of the represented angle. All 0 when new.
class HeadYawSample : public HeadAngleSample
{
public:
    double GetAdjustedMeanAngle() const { return m_AdjustedMeanAngle; }
    void SetAdjustedMeanAngle(double angle) { m_AdjustedMeanAngle = angle; }

private:
    double m_AdjustedMeanAngle = 0.0;
};

// The compass calibration: the rows where the tag was turned lying on its
// side and lying flat (each used as [from, to), -1 while unset), the
// hard-iron offset and the per-axis compass minimum and maximum.
//
// The "set" tests are part of the stored calibrations' meaning and stay as
// they are: a range is set when neither row is -1; the minimum and maximum
// are set when minimum x or maximum x is non-zero; the offset is set only
// when all three components are non-zero (so an offset with a zero
// component is derived afresh by the hard-iron correction). Rows are stored
// unchecked; their users check them against the data.
class HeadYawCalibration
{
public:
    HeadYawCalibration() = default;

    bool IsSideSet() const { return m_SideFrom != -1 && m_SideTo != -1; }
    bool IsFlatSet() const { return m_FlatFrom != -1 && m_FlatTo != -1; }
    int GetSideFrom() const { return m_SideFrom; }
    int GetSideTo() const { return m_SideTo; }
    int GetFlatFrom() const { return m_FlatFrom; }
    int GetFlatTo() const { return m_FlatTo; }
    void SetSideRange(int from, int to);
    void SetFlatRange(int from, int to);

    void GetOffset(double& x, double& y, double& z) const;
    void SetOffset(double x, double y, double z);
    void GetMin(double& x, double& y, double& z) const;
    void SetMin(double x, double y, double z);
    void GetMax(double& x, double& y, double& z) const;
    void SetMax(double x, double y, double z);

    bool IsMinMaxSet() const { return m_Min[0] != 0.0 || m_Max[0] != 0.0; }
    bool IsOffsetSet() const { return m_Offset[0] != 0.0 && m_Offset[1] != 0.0 && m_Offset[2] != 0.0; }

private:
    int m_SideFrom = -1;
    int m_SideTo = -1;
    int m_FlatFrom = -1;
    int m_FlatTo = -1;
    double m_Offset[3] = {0.0, 0.0, 0.0};
    double m_Min[3] = {0.0, 0.0, 0.0};
    double m_Max[3] = {0.0, 0.0, 0.0};
};

// The state the head-yaw pages and the heading mathematics share: the
// calibration samples (owned, in the order added, as a head-pitch run's), the compass calibration
// (owned, one for the collection's whole life), the soft-iron switch, the
// compass columns chosen for the heading and the pitch and roll series of
// the heading pages. The pitch and roll arrays are borrowed: the page that
// computed them frees them, never the collection.
class HeadYawCollection : public CalibrationSampleList<HeadYawSample>
{
public:
    HeadYawCollection();

    // Frees every sample; everything else stays.
    using CalibrationSampleList<HeadYawSample>::ClearSamples;

    HeadYawCalibration* GetCalibration() const { return m_Calibration.get(); }

    bool IsSoftIron() const { return m_SoftIron; }
    void SetSoftIron(bool on) { m_SoftIron = on; }
    void GetCompassAttributes(int& x, int& y, int& z) const;
    void SetCompassAttributes(int x, int y, int z);

    double* GetPitch() const { return m_Pitch; }
    double* GetRoll() const { return m_Roll; }
    void SetPitch(double* pitch) { m_Pitch = pitch; }
    void SetRoll(double* roll) { m_Roll = roll; }

private:
    std::unique_ptr<HeadYawCalibration> m_Calibration;
    bool m_SoftIron = false;
    int m_CompassX = -1;
    int m_CompassY = -1;
    int m_CompassZ = -1;
    double* m_Pitch = nullptr;
    double* m_Roll = nullptr;
};

#endif // HEADYAWCOLLECTION_H
