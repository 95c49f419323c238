/*
 * Tells open windows when the data set they show has changed, and closes those whose columns or
 * rows have gone. The watch observes one data set at a time; a change notice only queues an
 * announcement, which later takes the collected changes and emits them. Each follower belongs to a
 * window, hears the announcements for whichever set they concern and drops those that aren't about
 * its own. It then finds its columns again, moves its row stretch along, and either calls the
 * window's update or has the window closed with a message.
 */
#include "Common/Widgets/columnwatch.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/workinprogress.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QtDebug>

ColumnWatch::ColumnWatch(QWidget* messageParent, QObject* parent)
    : QObject(parent)
    , m_MessageParent(messageParent)
{
}

ColumnWatch::~ColumnWatch()
{
    if (m_Watched)
        m_Watched->RemoveObserver(this);
}

// Null ends the watch. Passing the set already watched must return early, since the TakeChanges
// below would otherwise throw away changes still waiting to be announced.
void ColumnWatch::Watch(DataSet* data)
{
    if (data == m_Watched)
        return;
    if (m_Watched)
        m_Watched->RemoveObserver(this);
    m_Watched = data;
    if (m_Watched) {
        m_Watched->AddObserver(this);
        // What happened before the watch began is the set as the windows open on it.
        m_Watched->TakeChanges(this);
    }
}

ColumnFollower* ColumnWatch::Follow(QWidget* window, const DataSet* data, const QVector<int>& columns, Apply apply)
{
    Update update;
    // An empty apply must leave update empty: wrapped in the lambda it would pass the follower's
    // test and then be called.
    if (apply)
        update = [apply](const QVector<int>& now, const DataChanges&) { apply(now); };
    return Follow(window, data, columns, std::move(update));
}

// The window owns the follower, so the connection ends with the window and the caller must not
// delete what is returned. Without a window there is nothing to own it and the result is null.
ColumnFollower* ColumnWatch::Follow(QWidget* window, const DataSet* data, const QVector<int>& columns, Update update)
{
    if (!window)
        return nullptr;
    auto* follower = new ColumnFollower(window, data, columns, std::move(update), m_MessageParent);
    connect(this, &ColumnWatch::DataChanged, follower, &ColumnFollower::Follow);
    return follower;
}

ColumnFollower* ColumnWatch::Follow(QWidget* window, const DataSet* data, const QVector<int>& columns, Rows rows,
                                    RowsUpdate update)
{
    // The empty Update leaves the rows callback as the only one to run, so the window isn't
    // refreshed twice for one change.
    ColumnFollower* follower = Follow(window, data, columns, Update());
    if (follower)
        follower->SetRows(std::move(rows), std::move(update));
    return follower;
}

void ColumnWatch::DataSetChanged(DataSet* data)
{
    if (data != m_Watched || m_Scheduled)
        return;
    // Once per burst of changes: a step that writes five columns is one
    // announcement, made when the step has given the event loop back.
    m_Scheduled = true;
    QMetaObject::invokeMethod(this, &ColumnWatch::Announce, Qt::QueuedConnection);
}

void ColumnWatch::DataSetDeleted(DataSet* data)
{
    // The pointer is dropped without RemoveObserver, so neither the destructor nor a queued
    // Announce touches the deleted set.
    if (data == m_Watched)
        m_Watched = nullptr;
}

void ColumnWatch::Announce()
{
    // Cleared before emitting, so that a change made by a receiver queues a further announcement
    // instead of being lost.
    m_Scheduled = false;
    if (!m_Watched)
        return;
    const DataChanges changes = m_Watched->TakeChanges(this);
    // A queued call can find nothing left, as ColumnsChanged may have announced the same changes
    // directly before it ran.
    if (!changes.IsEmpty())
        Emit(m_Watched, changes);
}

// Announces at once instead of waiting for the event loop. A set that isn't watched has no changes
// collected here, so it is reported as changed in columns, all values and axis ranges, and its
// followers check everything.
void ColumnWatch::ColumnsChanged(const DataSet* data)
{
    if (data && data == m_Watched) {
        Announce();
        return;
    }
    if (!data)
        return;
    DataChanges anything;
    anything.AddColumnsChanged();
    anything.AddAllValues(data->GetAttributeCount());
    anything.SetAxisRangesChanged();
    Emit(data, anything);
}

void ColumnWatch::Emit(const DataSet* data, const DataChanges& changes)
{
    // Followers are served first, so directly connected receivers of Changed run after the windows
    // have found their columns again.
    emit DataChanged(data, changes);
    emit Changed(data);
}

// Finds the watch only as a direct child of the widget's top-level window; null for a null widget
// or where that window has none.
ColumnWatch* ColumnWatch::Of(const QWidget* widget)
{
    const QWidget* top = widget ? widget->window() : nullptr;
    return top ? top->findChild<ColumnWatch*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString ColumnWatch::GoneTitle()
{
    return QCoreApplication::translate("ColumnWatch", "Column removed");
}

QString ColumnWatch::GoneText(const QString& column, const QString& window)
{
    return QCoreApplication::translate("ColumnWatch",
                                       "The column \"%1\" that \"%2\" shows is no longer in the data set; the "
                                       "window was closed.")
        .arg(column, window);
}

QString ColumnWatch::RowsGoneTitle()
{
    return QCoreApplication::translate("ColumnWatch", "Rows removed");
}

QString ColumnWatch::RowsGoneText(const RowStretch& rows, const QString& window)
{
    return QCoreApplication::translate("ColumnWatch",
                                       "The rows %1 that \"%2\" shows are no longer in the data set; the window "
                                       "was closed.")
        .arg(rows.Text(), window);
}

QString ColumnWatch::ChangedTitle()
{
    return QCoreApplication::translate("ColumnWatch", "Data changed");
}

QString ColumnWatch::ChangedText(const QString& window)
{
    return QCoreApplication::translate("ColumnWatch",
                                       "The values or rows that \"%1\" found its results in changed; the window "
                                       "was closed.")
        .arg(window);
}

namespace {

// Closes and frees a window; false when it refused to close (its work runs).
bool CloseNow(QWidget* window)
{
    if (!window->close())
        return false;
    // With WA_DeleteOnClose Qt frees the window itself after an accepted close; any other window
    // would stay in memory hidden.
    if (!window->testAttribute(Qt::WA_DeleteOnClose))
        window->deleteLater();
    return true;
}

} // namespace

void ColumnWatch::CloseWindow(QWidget* window, QWidget* messageParent, const QString& title, const QString& text)
{
    if (!window)
        return;
    ErrorReporter::ShowAlways(messageParent, title, text);
    window->setProperty("kelvoraCloseConfirmed", true);
    if (CloseNow(window))
        return;
    // The window's own work still runs (its progress dialog keeps the window
    // open, as the work reads it): it closes once that work has returned, as
    // the message says, from the event loop, so that nothing of the window
    // goes while the work's caller still uses it.
    QPointer<QWidget> later(window);
    // A child of the window, so the connection goes if the window is destroyed first; deleting it
    // once work ends makes the wait happen once.
    auto* waiting = new QObject(window);
    QObject::connect(&WorkInProgress::Instance(), &WorkInProgress::BusyChanged, waiting, [later, waiting](bool busy) {
        if (busy)
            return;
        waiting->deleteLater();
        QTimer::singleShot(0, later, [later]() {
            if (later && !CloseNow(later))
                qDebug() << "window kept open after its work ended:" << later->windowTitle();
        });
    });
}

ColumnFollower::ColumnFollower(QWidget* window, const DataSet* data, const QVector<int>& columns,
                               ColumnWatch::Update update, QWidget* messageParent)
    : QObject(window)
    , m_Window(window)
    , m_DataSet(data)
    , m_Update(std::move(update))
    , m_MessageParent(messageParent)
{
    SetColumns(columns);
}

void ColumnFollower::SetRows(ColumnWatch::Rows rows, ColumnWatch::RowsUpdate update)
{
    m_Rows = std::move(rows);
    m_RowsUpdate = std::move(update);
}

void ColumnFollower::SetColumns(const QVector<int>& columns)
{
    m_Columns.clear();
    for (int column : columns) {
        // An index outside the set, such as 3 in a set of three columns, is kept with an empty
        // name, so the list keeps its length and order.
        const bool known = m_DataSet && column >= 0 && column < m_DataSet->GetAttributeCount();
        m_Columns.append(ColumnReference(m_DataSet, column, known ? m_DataSet->GetAttributeName(column) : QString()));
    }
}

QStringList ColumnFollower::GetNames() const
{
    QStringList names;
    for (const ColumnReference& column : m_Columns)
        names.append(column.GetName());
    return names;
}

void ColumnFollower::Follow(const DataSet* data, const DataChanges& changes)
{
    // A closing window may stay open until its work ends; without m_Closing each further change
    // would show the message again.
    if (m_Closing || !data || data != m_DataSet)
        return;
    QVector<int> now;
    QString gone;
    // The loop runs on past a lost column, so now matches the order of m_Columns: columns 2 and 5
    // that moved to 1 and 4 give {1, 4}. The message names the first one lost.
    for (ColumnReference& column : m_Columns) {
        column = column.FollowUnique(data);
        now.append(column.GetIndex());
        if (column.GetIndex() < 0 && gone.isEmpty())
            gone = column.GetName();
    }
    if (now.contains(-1)) {
        // Reading any other column under this name would show a figure that
        // is not the column's: the window goes, and says why.
        m_Closing = true;
        ColumnWatch::CloseWindow(m_Window, m_MessageParent, ColumnWatch::GoneTitle(),
                                 ColumnWatch::GoneText(gone, m_Window->windowTitle()));
        return;
    }
    if (m_Rows) {
        // The stretch is asked for afresh at each change, as the follower keeps no copy. Follow
        // alters rows, so before holds the old stretch for the message.
        const RowStretch before = m_Rows();
        RowStretch rows = before;
        if (!rows.Follow(changes)) {
            // Other rows under the same title would be figures that are not
            // the ones the window was opened on.
            m_Closing = true;
            ColumnWatch::CloseWindow(m_Window, m_MessageParent, ColumnWatch::RowsGoneTitle(),
                                     ColumnWatch::RowsGoneText(before, m_Window->windowTitle()));
            return;
        }
        if (m_RowsUpdate)
            m_RowsUpdate(now, rows, changes);
    }
    if (m_Update)
        m_Update(now, changes);
}
