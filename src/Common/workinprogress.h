#ifndef WORKINPROGRESS_H
#define WORKINPROGRESS_H

#include <QObject>
#include <QString>
#include <QVector>
#include <QPair>

// What long work is running right now, for whoever owns what it reads.
//
// Long work (a brush of the parallel coordinates, "Clear Axis Selection", an
// automatic cut, Save Data File, the motif search, a rebuild) lets the event
// loop run while it works, so the user can reach other windows meanwhile. A
// click there runs inside the work's wait: an action that deleted or
// replaced the data set, a tool window or their segments and labels would
// pull them from under the work, which carries on reading them once the
// click has been answered. So long work holds a Hold for as long as it runs
// (the progress dialog's reporter does, for every dialog it shows), and the
// data set's owner (the main window) asks IsBusy() before any such action:
// while anything runs the action is refused with BusyText() and not offered.
//
// One register for the program: it holds one data set at a time, and every
// tool window borrows that one, so work on any of them keeps all of it.
// Holds are taken and released on the thread that runs the event loop (the
// GUI thread); BusyChanged is emitted there when the first Hold is taken and
// when the last one goes. Widget-free.
class WorkInProgress : public QObject
{
    Q_OBJECT
public:
    static WorkInProgress& Instance();

    bool IsBusy() const { return !m_Running.isEmpty(); }
    // The name of the work that started last and still runs ("" when idle).
    QString GetRunning() const;
    int GetRunningCount() const { return m_Running.size(); }

    // The refusal of an action (its menu text) while `running` works.
    static QString BusyTitle();
    static QString BusyText(const QString& action, const QString& running);

    // Counts as running from construction to destruction; the name is what
    // the user knows the work by (its dialog's title).
    class Hold
    {
    public:
        explicit Hold(const QString& name);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        quint64 m_Id;
    };

signals:
    void BusyChanged(bool busy);

private:
    WorkInProgress() = default;
    quint64 Take(const QString& name);
    void Release(quint64 id);

    QVector<QPair<quint64, QString>> m_Running;
    quint64 m_Next = 1;
};

#endif // WORKINPROGRESS_H
