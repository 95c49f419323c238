// The matcher's progress as a progress dialog shows it. Kept apart from
// templatematcher.cpp so the engine itself needs nothing but QtCore.
#include "DataMiningTools/TemplateMatcher/Widgets/templatematchersearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <algorithm>
#include <memory>

namespace {

// Events are handled at most this often while the engine runs.
const qint64 kEventIntervalMs = 50;

} // namespace

TemplateMatcher::SearchProgress TemplateMatcherSearch::DialogProgress(QProgressDialog* progress)
{
    struct Shared
    {
        QPointer<QProgressDialog> dialog;
        QElapsedTimer events;
        int base = -1; // the dialog's value when the masking starts
    };
    auto shared = std::make_shared<Shared>();
    shared->dialog = progress;
    SearchProgress out;
    out.templates = [shared](int, int) {
        QProgressDialog* dialog = shared->dialog;
        if (dialog && dialog->windowModality() != Qt::NonModal && shared->events.elapsed() >= kEventIntervalMs) {
            QCoreApplication::processEvents();
            shared->events.restart();
        }
    };
    out.segments = [shared](int done, int total) {
        QProgressDialog* dialog = shared->dialog;
        if (done == 0) {
            // Before the engine: the segments join the dialog's range.
            if (dialog)
                dialog->setRange(0, dialog->maximum() + total);
            shared->events.start();
            return;
        }
        if (shared->base < 0)
            shared->base = dialog ? std::max(dialog->value(), 0) : 0;
        if (dialog)
            dialog->setValue(shared->base + done);
    };
    return out;
}

bool TemplateMatcherSearch::Convolve(QProgressDialog* progress, const QHash<QString, int>& attributeMap,
                                     CutCollection* cuts, CutSegment::SEGMENT_STATE searchState)
{
    return Search(attributeMap, cuts, searchState, DialogProgress(progress));
}
