#ifndef COLUMNWATCH_H
#define COLUMNWATCH_H

#include "DataHandler/columnreference.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>

class ColumnFollower;
class DataSet;

// How a tool window keeps showing the columns it was opened on. Steps add,
// replace, remove and restore columns of the data set while windows are
// open, and every column after a removed one moves down a place: a window
// that kept bare indices would then read a neighbour under the old name.
//
// The main window owns one watch and calls ColumnsChanged after every
// change of columns; a factory (ToolWindowContext::columns) hands the
// columns its window shows to Follow. The watch knows each column by the
// name it had when chosen (ColumnReference::FollowUnique) and, after every
// change, gives the window the columns' indices now, in the order given,
// whether or not they moved (so the window may refresh its names, ranges
// and lists). When one of them is no longer in the data set (or two
// columns now carry its name) the window closes and the user is told which
// column went. The watch owns nothing; a follower lives as long as its
// window. Each change costs a pass over the names per followed column.
class ColumnWatch : public QObject
{
    Q_OBJECT
public:
    // `messageParent` carries the message of a window that closed.
    explicit ColumnWatch(QWidget* messageParent, QObject* parent = nullptr);

    using Apply = std::function<void(const QVector<int>& columns)>;
    // The follower of `window` (its child): columns of `data` by index, now.
    ColumnFollower* Follow(QWidget* window, const DataSet* data, const QVector<int>& columns, Apply apply);

    // The watch of the main window `widget` sits in (null outside one):
    // for windows a panel or menu of the main window opens by itself.
    static ColumnWatch* Of(const QWidget* widget);

    // "The column "<name>" that "<window>" shows is no longer in the data
    // set; the window was closed."
    static QString GoneTitle();
    static QString GoneText(const QString& column, const QString& window);

public slots:
    void ColumnsChanged(const DataSet* data);

signals:
    void Changed(const DataSet* data);

private:
    QPointer<QWidget> m_MessageParent;
};

// What ColumnWatch::Follow made for one window.
class ColumnFollower : public QObject
{
    Q_OBJECT
public:
    ColumnFollower(QWidget* window, const DataSet* data, const QVector<int>& columns, ColumnWatch::Apply apply,
                   QWidget* messageParent);
    // A new choice of columns (the user picked another column in the window).
    void SetColumns(const QVector<int>& columns);
    // The names of the followed columns, in order.
    QStringList GetNames() const;

public slots:
    void Follow(const DataSet* data);

private:
    QWidget* m_Window;
    const DataSet* m_DataSet;
    QVector<ColumnReference> m_Columns;
    ColumnWatch::Apply m_Apply;
    QPointer<QWidget> m_MessageParent;
    bool m_Closing = false;
};

#endif // COLUMNWATCH_H
