#ifndef HEADANGLECOLLECTION_H
#define HEADANGLECOLLECTION_H

#include <QList>
#include <memory>

// One head-pitch calibration sample: a stretch of rows [from, to) that the
// user marked on the smoothed pitch curve, the mean pitch over it and the
// angle the user says it represents (degrees). Every field starts at 0.
class HeadAngleSample
{
public:
    HeadAngleSample() = default;

    double GetMeanAngle() const { return m_MeanAngle; }
    void SetMeanAngle(double angle) { m_MeanAngle = angle; }
    double GetRepresentedAngle() const { return m_RepresentedAngle; }
    void SetRepresentedAngle(double angle) { m_RepresentedAngle = angle; }
    int GetFrom() const { return m_From; }
    void SetFrom(int row) { m_From = row; }
    // The row after the last one of the stretch.
    int GetTo() const { return m_To; }
    void SetTo(int row) { m_To = row; }

private:
    double m_MeanAngle = 0.0;
    double m_RepresentedAngle = 0.0;
    int m_From = 0;
    int m_To = 0;
};

// The head-pitch samples of one calibration run, in the order they were
// added. The collection owns its samples and frees them when it is
// destroyed; nothing removes or reorders them, a run replaces the whole
// collection. Indices outside the list give null rather than a read outside it.
class HeadAngleCollection
{
public:
    HeadAngleCollection();
    ~HeadAngleCollection();

    HeadAngleCollection(const HeadAngleCollection&) = delete;
    HeadAngleCollection& operator=(const HeadAngleCollection&) = delete;

    // Takes ownership; null is ignored.
    void AddSample(HeadAngleSample* sample);
    int GetSampleCount() const { return m_Samples->size(); }
    HeadAngleSample* GetSample(int i) const;
    // Null for an empty collection.
    HeadAngleSample* GetFirstSample() const;
    HeadAngleSample* GetLastSample() const;

private:
    std::unique_ptr<QList<HeadAngleSample*>> m_Samples;
};

#endif // HEADANGLECOLLECTION_H
