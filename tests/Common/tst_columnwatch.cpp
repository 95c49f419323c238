#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "testmain.h"
#include "testsupport.h"

#include <QPointer>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using ColumnChange = std::function<void(DataSet*)>;

// Four rows of "a" .. "d"; each column's values tell it apart.
std::unique_ptr<DataSet> FourColumns()
{
    return TestSupport::MakeColumnDataSet({"a", "b", "c", "d"},
                                          {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}});
}

void AppendColumn(DataSet* data, const QString& name, double value)
{
    data->AddAttributeColumn(name, Other, std::vector<double>(size_t(data->GetItemCount()), value));
}

} // namespace

Q_DECLARE_METATYPE(ColumnChange)

class TestColumnWatch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void windowKeepsItsColumns_data();
    void windowKeepsItsColumns();
    void newChoiceIsFollowed();
    void otherDataSetIsNoneOfItsBusiness();
    void panelFindsItsWindowsWatch();
    void watchedSetIsAnnouncedOncePerBurst();
    void windowOverRowsFollowsThemOrCloses();
};

void TestColumnWatch::init()
{
    ModalSeam::SetTestMode(true);
    ErrorReporter::Clear();
}

void TestColumnWatch::windowKeepsItsColumns_data()
{
    QTest::addColumn<ColumnChange>("change");
    // Where "d" and "b" (followed in that order) are afterwards; empty
    // when the window must close.
    QTest::addColumn<QVector<int>>("now");
    QTest::addColumn<QString>("gone");
    QTest::addColumn<double>("bValue"); // what the window reads as "b" then

    QTest::newRow("nothing moved") << ColumnChange([](DataSet*) {}) << QVector<int>{3, 1} << QString() << 2.0;
    QTest::newRow("a column appended") << ColumnChange([](DataSet* d) { AppendColumn(d, "e", 5); })
                                       << QVector<int>{3, 1} << QString() << 2.0;
    QTest::newRow("the first removed") << ColumnChange([](DataSet* d) { d->RemoveAttribute("a"); })
                                       << QVector<int>{2, 0} << QString() << 2.0;
    QTest::newRow("a step replaced 'c' by removing and appending") << ColumnChange([](DataSet* d) {
        d->RemoveAttribute("c");
        AppendColumn(d, "c", 30);
    }) << QVector<int>{2, 1} << QString() << 2.0;
    QTest::newRow("'b' itself replaced by removing and appending") << ColumnChange([](DataSet* d) {
        d->RemoveAttribute("b");
        AppendColumn(d, "b", 20);
    }) << QVector<int>{2, 3} << QString() << 20.0;
    QTest::newRow("a cancelled run put everything back") << ColumnChange([](DataSet* d) {
        const quint64 run = d->BeginColumnCheckpoint();
        d->RemoveAttribute("a");
        d->RemoveAttribute("b");
        AppendColumn(d, "b", 20);
        AppendColumn(d, "x", 9);
        d->RestoreColumnCheckpoint(run);
    }) << QVector<int>{3, 1} << QString() << 2.0;
    QTest::newRow("'b' went") << ColumnChange([](DataSet* d) { d->RemoveAttribute("b"); }) << QVector<int>()
                              << QString("b") << 0.0;
    // Which of the two it was cannot be told: none is read in its place.
    QTest::newRow("two columns now named 'd'") << ColumnChange([](DataSet* d) {
        d->RemoveAttribute("a");
        d->RemoveAttribute("b");
        AppendColumn(d, "d", 40);
    }) << QVector<int>() << QString("d") << 0.0;
}

// A window opened on "d" and "b" is told where they are after every change
// of columns (the same column's values there), or closes and says which
// of its columns went.
void TestColumnWatch::windowKeepsItsColumns()
{
    QFETCH(ColumnChange, change);
    QFETCH(QVector<int>, now);
    QFETCH(QString, gone);
    QFETCH(double, bValue);
    auto data = FourColumns();
    QWidget owner;
    ColumnWatch watch(&owner);
    QPointer<QWidget> window = new QWidget();
    window->setWindowTitle("Heading View");
    QList<QVector<int>> told;
    QVERIFY(watch.Follow(window, data.get(), {3, 1}, [&told](const QVector<int>& columns) { told << columns; }));
    const double d = data->GetValue(0, 3);

    change(data.get());
    watch.ColumnsChanged(data.get());
    if (gone.isEmpty()) {
        QCOMPARE(told, QList<QVector<int>>{now});
        QCOMPARE(data->GetAttributeName(now[0]), QString("d"));
        QCOMPARE(data->GetAttributeName(now[1]), QString("b"));
        QCOMPARE(data->GetValue(0, now[0]), d);
        // A column replaced under its name is that name's column now.
        QCOMPARE(data->GetValue(0, now[1]), bValue);
        QVERIFY(ErrorReporter::Shown().isEmpty());
        QVERIFY(window);
        delete window.data();
        return;
    }
    QVERIFY(told.isEmpty());
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, ColumnWatch::GoneTitle());
    QCOMPARE(ErrorReporter::Last().second, ColumnWatch::GoneText(gone, "Heading View"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    // Once closed it is told nothing more.
    watch.ColumnsChanged(data.get());
    QCOMPARE(ErrorReporter::Shown().size(), 1);
}

// The user picked another column in the window: that one is followed now.
void TestColumnWatch::newChoiceIsFollowed()
{
    auto data = FourColumns();
    ColumnWatch watch(nullptr);
    QWidget window;
    QVector<int> last;
    ColumnFollower* follower = watch.Follow(&window, data.get(), {0}, [&last](const QVector<int>& c) { last = c; });
    follower->SetColumns({2});
    QCOMPARE(follower->GetNames(), QStringList{"c"});
    data->RemoveAttribute("b");
    watch.ColumnsChanged(data.get());
    QCOMPARE(last, QVector<int>{1});
    data->RemoveAttribute("a");
    watch.ColumnsChanged(data.get());
    QCOMPARE(last, QVector<int>{0});
}

void TestColumnWatch::otherDataSetIsNoneOfItsBusiness()
{
    auto data = FourColumns();
    auto other = FourColumns();
    ColumnWatch watch(nullptr);
    QWidget window;
    int calls = 0;
    watch.Follow(&window, data.get(), {1}, [&calls](const QVector<int>&) { ++calls; });
    other->RemoveAttribute("b");
    watch.ColumnsChanged(other.get());
    QCOMPARE(calls, 0);
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

// A panel deep in the main window opens windows of its own: it finds the
// window's watch, and none outside a window that has one.
void TestColumnWatch::panelFindsItsWindowsWatch()
{
    QWidget window;
    auto* panel = new QWidget(new QWidget(&window));
    QVERIFY(!ColumnWatch::Of(panel));
    auto* watch = new ColumnWatch(&window, &window);
    QCOMPARE(ColumnWatch::Of(panel), watch);
    QCOMPARE(ColumnWatch::Of(&window), watch);
    QWidget elsewhere;
    QVERIFY(!ColumnWatch::Of(&elsewhere));
    QVERIFY(!ColumnWatch::Of(nullptr));
}

// The main window's set is watched: whatever changes it reaches the windows
// once the step has given the event loop back, once per burst, with what
// changed; Announce says it at once.
void TestColumnWatch::watchedSetIsAnnouncedOncePerBurst()
{
    auto data = FourColumns();
    ColumnWatch watch(nullptr);
    watch.Watch(data.get());
    QWidget window;
    QVector<QVector<int>> columns;
    QVector<DataChanges> told;
    watch.Follow(&window, data.get(), {3, 1}, [&](const QVector<int>& now, const DataChanges& changes) {
        columns << now;
        told << changes;
    });
    int everyChange = 0;
    connect(&watch, &ColumnWatch::Changed, this, [&everyChange] { ++everyChange; });

    const std::vector<double> values{7, 7, 7, 7};
    data->SetColumnValues(1, values.data(), 4);
    data->GetItem(2)->SetValue(3, 9);
    data->RemoveAttribute("a");
    QVERIFY(told.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(told.size(), 1);
    QCOMPARE(everyChange, 1);
    QCOMPARE(columns.last(), (QVector<int>{2, 0}));
    QCOMPARE(told.last().GetValueColumns(), (QVector<int>{0, 2}));
    QVERIFY(told.last().ColumnsChanged());
    QVERIFY(told.last().Touches(columns.last()));

    // Nothing more to say: nothing is said.
    watch.Announce();
    QCoreApplication::processEvents();
    QCOMPARE(told.size(), 1);

    data->InsertItems(0, 2);
    watch.Announce();
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.last().MapRow(0), 2);
    QVERIFY(!told.last().ColumnsChanged());
    QCoreApplication::processEvents();
    QCOMPARE(told.size(), 2);

    // A set that goes is no longer watched.
    data.reset();
    QVERIFY(!watch.GetWatched());
    QCoreApplication::processEvents();
    QCOMPARE(told.size(), 2);
}

// A plot of rows 1 .. 3 of "b": rows put in front move it, and when its
// rows go the window closes and names them.
void TestColumnWatch::windowOverRowsFollowsThemOrCloses()
{
    auto data = FourColumns();
    ColumnWatch watch(nullptr);
    watch.Watch(data.get());
    auto* window = new QWidget();
    window->setWindowTitle("Rows 1 - 3");
    QPointer<QWidget> alive(window);
    RowStretch shown(1, 3);
    QVector<int> column;
    watch.Follow(
        window, data.get(), {1}, [&shown] { return shown; },
        [&](const QVector<int>& now, const RowStretch& rows, const DataChanges&) {
            column = now;
            shown = rows;
        });
    data->InsertItems(0, 2);
    data->RemoveAttribute("a");
    watch.Announce();
    QCOMPARE(column, QVector<int>{0});
    QCOMPARE(shown, RowStretch(3, 5));
    QVERIFY(ErrorReporter::Shown().isEmpty());

    // Rows removed from around it (a cancelled merge) take them all.
    DataChanges removed;
    removed.AddRows(2, 4, false);
    emit watch.DataChanged(data.get(), removed);
    QTRY_VERIFY(!alive);
    QCOMPARE(ErrorReporter::Last(),
             qMakePair(ColumnWatch::RowsGoneTitle(), ColumnWatch::RowsGoneText(RowStretch(3, 5), "Rows 1 - 3")));
}

KELVORA_TEST_MAIN(TestColumnWatch)
#include "tst_columnwatch.moc"
