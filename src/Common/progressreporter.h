#ifndef PROGRESSREPORTER_H
#define PROGRESSREPORTER_H

#include <QString>
#include <QtGlobal>

// How long engine work (a file read, a search, a pass over every row) tells
// whoever shows its progress how far it got, without knowing whether that is
// a dialog, a test or nothing at all. The engine calls Start once per phase,
// Update at a bounded rate (it never calls per row), and Finish when it
// stops, whatever the outcome. Cancelled() is asked between updates; an
// engine that can stop early leaves its inputs as they were.
//
// The widget form (a QProgressDialog that also keeps the event loop alive)
// is ProgressDialogReporter in the UI library.
class ProgressReporter
{
public:
    virtual ~ProgressReporter() = default;

    // A new phase: its label and the value that means "done" (0: unknown).
    virtual void Start(const QString& label, qint64 maximum) = 0;
    virtual void Update(qint64 value) = 0;
    virtual void Finish() = 0;
    virtual bool Cancelled() const { return false; }
    // Called, at least every few tens of milliseconds, while the work waits
    // for something slow on another thread (BackgroundWork: a search, a
    // write, a sync) and has no new value to show: a reporter that shows a
    // dialog lets its event loop run. True when the user cancelled meanwhile.
    virtual bool Idle() { return false; }
};

#endif // PROGRESSREPORTER_H
