#ifndef PLAYBACK_H
#define PLAYBACK_H

#include <QObject>

class QTimer;

// The time cursor of the animated views: walks an index from a start bound
// towards an end bound (never reached) on a 5-ms timer and tells its views
// after every step. Views draw up to GetCurrentTime() while it plays or is
// paused, and everything otherwise.
class PlayBack : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 5;

    PlayBack();

    // from + offset. Before any Play the bounds are 0, so a Pause pressed
    // first gives the index 0 and never an unset one.
    int GetCurrentTime() const { return m_From + m_Offset; }
    int GetOffset() const { return m_Offset; }
    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }
    // At least 1: a step of 0 or less would never reach the end bound.
    void SetStep(int step);
    int GetStep() const { return m_Step; }
    bool IsTimerActive() const;

public slots:
    void Play(int fromBounds, int toBounds);
    void Pause();
    void Stop();
    void timeout();

signals:
    void NewTime(int time);
    void Stopped();

private:
    int m_Step = 1;
    bool m_Playing = false;
    bool m_Paused = false;
    int m_From = 0;
    int m_To = 0;
    int m_Offset = 0;
    QTimer* m_Timer;
};

#endif // PLAYBACK_H
