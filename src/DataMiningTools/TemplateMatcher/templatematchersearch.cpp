// The search as the result page runs it: the engine, then the mask of the
// segments that are not searched. Kept apart from templatematcher.cpp so the
// engine itself needs nothing but QtCore.
#include "templatematcher.h"

#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QtDebug>

namespace {

// Events are handled at most this often while the engine runs.
const qint64 kEventIntervalMs = 50;

} // namespace

bool TemplateMatcher::Convolve(QProgressDialog* progress, const QHash<QString, int>& attributeMap,
                               CutCollection* cuts, CutSegment::SEGMENT_STATE searchState)
{
    if (!m_Data || !m_Pattern) {
        m_Results = nullptr;
        m_ResultRows = 0;
        m_ResultColumns = 0;
        return Fail(m_Data ? QStringLiteral("There is no pattern to search for.")
                           : QStringLiteral("There is no data set to search."));
    }
    const int segments = cuts ? cuts->GetSegmentCount() : 0;
    QPointer<QProgressDialog> dialog(progress);
    if (dialog)
        dialog->setRange(0, dialog->maximum() + segments);

    QElapsedTimer timer;
    timer.start();
    QElapsedTimer events;
    events.start();
    auto previous = m_Progress;
    m_Progress = [&](int done, int total) {
        if (previous)
            previous(done, total);
        if (dialog && dialog->windowModality() != Qt::NonModal && events.elapsed() >= kEventIntervalMs) {
            QCoreApplication::processEvents();
            events.restart();
        }
    };
    const bool ok = Convolve(0, m_Data->GetItemCount(), QHash<QString, int>(attributeMap));
    m_Progress = previous;
    if (!ok)
        return false;
    qDebug() << "Time taken: " << timer.elapsed();

    // One progress step per segment, shown about every hundredth of them.
    const int stride = std::max(1, segments / 100);
    const int base = dialog ? dialog->value() : 0;
    for (int i = 0; i < segments; ++i) {
        CutSegment* segment = cuts->GetSegment(i);
        if (dialog && ((i + 1) % stride == 0 || i + 1 == segments))
            dialog->setValue(std::max(base, 0) + i + 1);
        if (segment && segment->GetState() != searchState)
            MaskColumns(m_Results, m_ResultRows, m_ResultColumns, segment->GetStart(), segment->GetEnd());
    }
    return true;
}
