#ifndef HEADANGLECOLLECTION_H
#define HEADANGLECOLLECTION_H

#include <QList>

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
    // Missing samples of the stretch, left out of its mean.
    qint64 GetMissing() const { return m_Missing; }
    void SetMissing(qint64 missing) { m_Missing = missing; }

private:
    qint64 m_Missing = 0;
    double m_MeanAngle = 0.0;
    double m_RepresentedAngle = 0.0;
    int m_From = 0;
    int m_To = 0;
};

// The samples of one calibration run, in the order they were added. The
// list owns its samples and frees them when it is destroyed; nothing
// reorders them. Indices outside the list give null rather than a read
// outside it. The head-pitch and head-yaw collections are this list of their
// own sample kind.
template <class Sample>
class CalibrationSampleList
{
public:
    CalibrationSampleList() = default;
    ~CalibrationSampleList() { qDeleteAll(m_Samples); }

    CalibrationSampleList(const CalibrationSampleList&) = delete;
    CalibrationSampleList& operator=(const CalibrationSampleList&) = delete;

    // Takes ownership; null is ignored.
    void AddSample(Sample* sample)
    {
        if (sample)
            m_Samples.append(sample);
    }
    int GetSampleCount() const { return m_Samples.size(); }
    Sample* GetSample(int i) const { return i >= 0 && i < m_Samples.size() ? m_Samples.at(i) : nullptr; }
    // Null for an empty collection.
    Sample* GetFirstSample() const { return m_Samples.isEmpty() ? nullptr : m_Samples.first(); }
    Sample* GetLastSample() const { return m_Samples.isEmpty() ? nullptr : m_Samples.last(); }

protected:
    // Frees every sample.
    void ClearSamples()
    {
        qDeleteAll(m_Samples);
        m_Samples.clear();
    }

private:
    QList<Sample*> m_Samples;
};

// The head-pitch samples of one calibration run; nothing removes them, a run
// replaces the whole collection.
class HeadAngleCollection : public CalibrationSampleList<HeadAngleSample>
{};

#endif // HEADANGLECOLLECTION_H
