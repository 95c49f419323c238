/*
 * Advances an offset on a repeating timer and signals each step until the next one would reach the
 * end bound. Pause toggles, Stop rewinds the offset, and Play keeps it, so Play during a pause
 * continues from there.
 */
#include "playback.h"

#include <QTimer>

PlayBack::PlayBack()
    : m_Timer(new QTimer(this))
{
    m_Timer->setInterval(kIntervalMs);
    connect(m_Timer, &QTimer::timeout, this, &PlayBack::timeout);
}

void PlayBack::SetStep(int step)
{
    m_Step = qMax(1, step);
}

bool PlayBack::IsTimerActive() const
{
    return m_Timer->isActive();
}

void PlayBack::Play(int fromBounds, int toBounds)
{
    m_From = fromBounds;
    m_To = toBounds;
    m_Playing = true;
    m_Paused = false;
    m_Timer->start(kIntervalMs);
}

void PlayBack::Pause()
{
    if (!m_Paused) {
        m_Paused = true;
        m_Playing = true;
        m_Timer->stop();
    } else {
        m_Paused = false;
        m_Timer->start();
    }
}

void PlayBack::Stop()
{
    m_Playing = false;
    m_Paused = false;
    m_Timer->stop();
    m_Offset = 0;
    emit Stopped();
}

void PlayBack::timeout()
{
    if (!m_Playing || m_Paused)
        return;
    // In 64 bits: a bound near the int range must not wrap into a new tick.
    if (qint64(m_From) + m_Step + m_Offset >= qint64(m_To)) {
        // From 0 to 10 with step 4 the offsets are 4 and 8; the next tick would give 12 and stops.
        Stop();
        return;
    }
    m_Offset += m_Step;
    emit NewTime(m_Offset);
}
