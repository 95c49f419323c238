#ifndef COLUMNWATCH_H
#define COLUMNWATCH_H

#include "DataHandler/columnreference.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/rowstretch.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <cstddef>
#include <functional>

class ColumnFollower;
class DataSet;

// How the windows that show the data set hear of its changes, and keep
// showing the columns they were opened on. Steps rewrite values, add,
// replace, remove and restore columns and insert rows while windows are
// open; every column after a removed one moves down a place, and a window
// that kept bare indices, ranges or pictures would show figures that are no
// longer the data's.
//
// The main window owns one watch and has it watch its current data set
// (Watch): the set records every change (DataSet::AddObserver) and the watch
// announces what changed once per burst of changes, from the event loop, or
// at once when asked (Announce). A window follows through Follow: the
// watch knows each of its columns by the name it had when chosen
// (ColumnReference::FollowUnique) and, after every change, gives the window
// the columns' indices now, in the order given, whether or not they moved,
// and what changed (DataChanges): the window then draws from the data as it
// now is (ranges, row axes, cached pictures). When one of its columns is no
// longer in the data set (or two columns now carry its name) the window
// closes and the user is told which column went. A window over a stretch
// of rows follows it the same way (RowStretch): the stretch moves with its
// rows, and the window closes, saying which rows went, when none is left.
// A window that shows no column of its own listens to DataChanged. The
// watch owns nothing; a follower lives as long as its window. Each change
// costs a pass over the names per followed column.
class ColumnWatch : public QObject, private DataSetObserver
{
    Q_OBJECT
public:
    // `messageParent` carries the message of a window that closed.
    explicit ColumnWatch(QWidget* messageParent, QObject* parent = nullptr);
    ~ColumnWatch() override;

    // The set whose changes this watch announces (null: none).
    void Watch(DataSet* data);
    DataSet* GetWatched() const { return m_Watched; }

    using Apply = std::function<void(const QVector<int>& columns)>;
    using Update = std::function<void(const QVector<int>& columns, const DataChanges& changes)>;
    // The follower of `window` (its child): columns of `data` by index, now.
    ColumnFollower* Follow(QWidget* window, const DataSet* data, const QVector<int>& columns, Apply apply);
    ColumnFollower* Follow(QWidget* window, const DataSet* data, const QVector<int>& columns, Update update);
    // A window that only closes when its columns go.
    ColumnFollower* Follow(QWidget* window, const DataSet* data, const QVector<int>& columns, std::nullptr_t)
    {
        return Follow(window, data, columns, Update());
    }
    // A window over a stretch of rows (a segment's plot, a ball over a
    // segment): `rows` tells the stretch it shows when a change comes (it
    // may have taken another since), the watch moves it with its rows
    // (RowStretch::Follow) and hands it to `update` with the columns; when
    // none of its rows is left the window closes and says which rows went.
    using Rows = std::function<RowStretch()>;
    using RowsUpdate =
        std::function<void(const QVector<int>& columns, const RowStretch& rows, const DataChanges& changes)>;
    ColumnFollower* Follow(QWidget* window, const DataSet* data, const QVector<int>& columns, Rows rows,
                           RowsUpdate update);

    // The watch of the main window `widget` sits in (null outside one):
    // for windows a panel or menu of the main window opens by itself.
    static ColumnWatch* Of(const QWidget* widget);

    // "The column "<name>" that "<window>" shows is no longer in the data
    // set; the window was closed."
    static QString GoneTitle();
    static QString GoneText(const QString& column, const QString& window);
    // "The rows <from> - <to> that "<window>" shows are no longer in the
    // data set; the window was closed."
    static QString RowsGoneTitle();
    static QString RowsGoneText(const RowStretch& rows, const QString& window);
    // "The values or rows that "<window>" found its results in changed; the
    // window was closed." (results that cannot be placed on the data of
    // now, a motif search's).
    static QString ChangedTitle();
    static QString ChangedText(const QString& window);
    // Closes a window that can no longer show what it showed, with the
    // message (always shown, over `messageParent`).
    static void CloseWindow(QWidget* window, QWidget* messageParent, const QString& title, const QString& text);

public slots:
    // Announces the watched set's changes now rather than from the event
    // loop (nothing when there are none).
    void Announce();
    // For a set this watch does not watch (tests, a window of its own set):
    // announces that anything of `data` may have changed. For the watched
    // set, Announce.
    void ColumnsChanged(const DataSet* data);

signals:
    void DataChanged(const DataSet* data, const DataChanges& changes);
    // Every announcement, for listeners that redo everything.
    void Changed(const DataSet* data);

private:
    void DataSetChanged(DataSet* data) override;
    void DataSetDeleted(DataSet* data) override;
    void Emit(const DataSet* data, const DataChanges& changes);

    QPointer<QWidget> m_MessageParent;
    DataSet* m_Watched = nullptr;
    bool m_Scheduled = false;
};

// What ColumnWatch::Follow made for one window.
class ColumnFollower : public QObject
{
    Q_OBJECT
public:
    ColumnFollower(QWidget* window, const DataSet* data, const QVector<int>& columns, ColumnWatch::Update update,
                   QWidget* messageParent);
    // The window's stretch of rows, followed before `update` is called
    // (ColumnWatch::Follow with rows).
    void SetRows(ColumnWatch::Rows rows, ColumnWatch::RowsUpdate update);
    // A new choice of columns (the user picked another column in the window).
    void SetColumns(const QVector<int>& columns);
    // The names of the followed columns, in order.
    QStringList GetNames() const;

public slots:
    void Follow(const DataSet* data, const DataChanges& changes);

private:
    QWidget* m_Window;
    const DataSet* m_DataSet;
    QVector<ColumnReference> m_Columns;
    ColumnWatch::Update m_Update;
    ColumnWatch::Rows m_Rows;
    ColumnWatch::RowsUpdate m_RowsUpdate;
    QPointer<QWidget> m_MessageParent;
    bool m_Closing = false;
};

#endif // COLUMNWATCH_H
