// A bookmark stack's editing model without any graphics item: what an edit
// of rows does to the tree and what the items must then put in step (plots,
// markers, connections), where a nested stack and a marker go, and the
// rules of geometry, modes and overlay state.
#include "TemporalLens/bookmarkrangetree.h"
#include "TemporalLens/bookmarkstackmodel.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "testmain.h"

#include <QtTest>
#include <map>

namespace {

using Model = BookmarkStackModel;

// A scene of 1000 rows: first-level stacks A (100..300) and F (990..1000);
// below A: B (105..200, 5 rows after A's start) and D (250..290); below B: C.
struct ModelScene
{
    // The row count is the upper limit of an edit. F already ends at row 1000, so one key step of
    // 10 to the right would end at 1010 and is refused.
    BookmarkRangeTree tree{1000};
    // The map iterates in letter order, and AllRows relies on that: the expected strings list A,
    // B, C, D, F whatever ids the tree hands out.
    std::map<QChar, int> ids;

    // A parent has to be added before its children, because AddStack takes the parent's id, which
    // is read back from ids.
    ModelScene()
    {
        ids['A'] = tree.AddStack(BookmarkRangeTree::kRoot, 100, 300);
        ids['B'] = tree.AddStack(ids['A'], 105, 200);
        ids['C'] = tree.AddStack(ids['B'], 160, 180);
        ids['D'] = tree.AddStack(ids['A'], 250, 290);
        ids['F'] = tree.AddStack(BookmarkRangeTree::kRoot, 990, 1000);
    }
    // The model gets a copy of the id and rows as the tree holds them now. A later edit of the
    // tree does not reach this copy, so take the model before the edit whose old first row is
    // needed. An unknown name throws from at().
    Model ModelOf(QChar name) const
    {
        Model model;
        const int id = ids.at(name);
        model.SetRangeId(id);
        model.SetRows(tree.GetFirst(id), tree.GetLast(id));
        return model;
    }
    // Reverse lookup by linear search. An id outside the scene becomes "?", so a wrong id shows up
    // as a readable text mismatch instead of stopping the test.
    QString Name(int id) const
    {
        for (const auto& entry : ids)
            if (entry.second == id)
                return QString(entry.first);
        return QStringLiteral("?");
    }
    // "B:115-210 C:170-190", in the given order.
    QString Listed(const std::vector<Model::Rows>& rows) const
    {
        // With no rows the join gives an empty string, which is what "" in the shown and below
        // columns stands for.
        QStringList parts;
        for (const Model::Rows& r : rows)
            parts << QStringLiteral("%1:%2-%3").arg(Name(r.id)).arg(r.first).arg(r.last);
        return parts.join(QLatin1Char(' '));
    }
    // Every stack's rows in the tree.
    QString AllRows() const
    {
        std::vector<Model::Rows> rows;
        for (const auto& entry : ids)
            rows.push_back({entry.second, tree.GetFirst(entry.second), tree.GetLast(entry.second)});
        return Listed(rows);
    }
};

// The root plot's axis with the scene's defaults (650 px for 651 rows, one
// pixel a row, from x 40).
TimeAxis ModelRootAxis()
{
    TimeAxis axis;
    axis.SetStartPoint(QPointF(40, 191));
    axis.SetEndPoint(QPointF(690, 191));
    // 651 rows have 650 gaps between them, so 650 px make exactly one pixel a row.
    axis.SetNumberOfItems(651);
    return axis;
}

// A stack's axis: its whole width, one pixel a row for width + 1 rows.
TimeAxis ModelStackAxis(float width)
{
    TimeAxis axis;
    axis.SetStartPoint(QPointF(0, 200));
    axis.SetEndPoint(QPointF(width, 200));
    // The cast drops a fraction, so the scale is exactly one pixel a row just for whole widths,
    // such as 695 px for 696 rows.
    axis.SetNumberOfItems(int(width) + 1);
    return axis;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot named with the suffix _data fills the
// table for its namesake, which then runs once per row of that table; slots without such a partner
// run once.
class TestBookmarkStackModel : public QObject
{
    Q_OBJECT

private slots:
    void rowEditsKeepTheBranchInStep_data();
    void rowEditsKeepTheBranchInStep();
    void nestedStackUnderABand_data();
    void nestedStackUnderABand();
    void markerOverTheRows();
    void modes_data();
    void modes();
    void handlesOnSelection_data();
    void handlesOnSelection();
    void overlayState();
    void geometry_data();
    void geometry();
    void layersAndBands();
};

void TestBookmarkStackModel::rowEditsKeepTheBranchInStep_data()
{
    // edit: "left", "right" (arrow keys in mode), "move f t" (marker drag,
    // delta = f - first row), "resize f t" (marker resize). shown: plots
    // with new rows; below: markers placed again with their connections'
    // rows, parents first; incoming: the stack's own connection.
    QTest::addColumn<QString>("stack");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("mode");
    // When this is false the test stops after comparing the tree, so the shown, ownMarker, below
    // and incoming values of a refused row are mere fillers.
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("ownMarker");
    QTest::addColumn<QString>("below");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("after");
    // A refused edit must leave every stack as the scene built it, which is why the refused rows
    // all share this text as their "after" value.
    const QString unchanged = "A:100-300 B:105-200 C:160-180 D:250-290 F:990-1000";
    // The step is 10 rows. C moves along with B, so its rows counted from B's start stay 55-75
    // (170 - 115 and 190 - 115), while B counted from A becomes 15-110. The sibling D does not
    // move.
    QTest::newRow("right moves a nested stack with its branch")
        << "B"
        << "right" << 0 << true << "B:115-210 C:170-190" << true << "C:55-75"
        << "B:15-110"
        << "A:100-300 B:115-210 C:170-190 D:250-290 F:990-1000";
    // B starts 5 rows after A, so a step of 10 would put it at 95, before A's 100. A key move that
    // does not fit is refused whole, not shortened to the 5 rows left.
    QTest::newRow("left past the parent's start is refused") << "B"
                                                             << "left" << 0 << false << "" << false << ""
                                                             << "" << unchanged;
    // The two lists differ in order: below goes level by level, B and D before C, while shown has
    // C right after B. Since the whole branch shifts together, the rows relative to each parent
    // stay the same. A first-level stack's own connection counts from row 0, hence A:90-290.
    QTest::newRow("left on a first-level stack moves everything below")
        << "A"
        << "left" << 0 << true << "A:90-290 B:95-190 C:150-170 D:240-280" << true << "B:5-100 D:150-190 C:55-75"
        << "A:90-290"
        << "A:90-290 B:95-190 C:150-170 D:240-280 F:990-1000";
    QTest::newRow("right past the data's end is refused") << "F"
                                                          << "right" << 0 << false << "" << false << ""
                                                          << "" << unchanged;
    QTest::newRow("left of the last rows") << "F"
                                           << "left" << 0 << true << "F:980-990" << true << ""
                                           << "F:980-990"
                                           << "A:100-300 B:105-200 C:160-180 D:250-290 F:980-990";
    QTest::newRow("mode 1 takes no keys") << "B"
                                          << "right" << 1 << false << "" << false << ""
                                          << "" << unchanged;
    QTest::newRow("mode 2 does not move") << "B"
                                          << "right" << 2 << false << "" << false << ""
                                          << "" << unchanged;
    QTest::newRow("mode 3 does not move") << "A"
                                          << "left" << 3 << false << "" << false << ""
                                          << "" << unchanged;
    // The delta is 110 - 105 = 5, and C follows by the same 5 rows. ownMarker is false because the
    // drag has already put the marker at these rows.
    QTest::newRow("marker drag inside leaves the marker where it was put")
        << "B"
        << "move 110 205" << 0 << true << "B:110-205 C:165-185" << false << "C:55-75"
        << "B:10-105"
        << "A:100-300 B:110-205 C:165-185 D:250-290 F:990-1000";
    // The dragged rows 280-380 are pushed back by 80 to end at A's 300. C is fitted by itself: the
    // full delta of 175 would give 335-355, and it ends at 280-300 with its length of 20 kept. Its
    // offset within B therefore grows from 55 to 80, and the marker has to be placed again because
    // B did not stay where the drag left it.
    QTest::newRow("marker drag past the parent's end is fitted, marker too")
        << "B"
        << "move 280 380" << 0 << true << "B:200-300 C:280-300" << true << "C:80-100"
        << "B:100-200"
        << "A:100-300 B:200-300 C:280-300 D:250-290 F:990-1000";
    // A resize leaves the nested stack's rows alone, so C is missing from shown. Its marker still
    // has to be placed again, because B's start moved from 105 to 100 and C's offset from 55 to
    // 60. Starting exactly on the parent's first row is allowed.
    QTest::newRow("marker resize holding the nested stack")
        << "B"
        << "resize 100 250" << 0 << true << "B:100-250" << false << "C:60-80"
        << "B:0-150"
        << "A:100-300 B:100-250 C:160-180 D:250-290 F:990-1000";
    // The new rows lie inside A, but C starts at 160, before the new start of 170, and that alone
    // refuses the resize.
    QTest::newRow("marker resize cutting off a nested stack is refused")
        << "B"
        << "resize 170 200" << 0 << false << "" << false << ""
        << "" << unchanged;
    // C would still be held by 150-320, so the refusal comes from A's end at 300. Unlike a drag, a
    // resize is not fitted to the parent.
    QTest::newRow("marker resize past the parent's end is refused")
        << "B"
        << "resize 150 320" << 0 << false << "" << false << ""
        << "" << unchanged;
}

void TestBookmarkStackModel::rowEditsKeepTheBranchInStep()
{
    QFETCH(QString, stack);
    QFETCH(QString, edit);
    QFETCH(int, mode);
    QFETCH(bool, accepted);
    ModelScene scene;
    // The model is const: the edits below change scene.tree and report through step, while the
    // model keeps the rows from before the edit.
    const Model model = scene.ModelOf(stack.at(0));
    const QStringList words = edit.split(QLatin1Char(' '));
    Model::InStep step;
    bool done = false;
    if (words.at(0) == "left" || words.at(0) == "right") {
        const int key = words.at(0) == "left" ? Qt::Key_Left : Qt::Key_Right;
        done = model.KeyMove(scene.tree, key, mode, step);
    } else {
        const int from = words.at(1).toInt();
        const int to = words.at(2).toInt();
        if (words.at(0) == "move") {
            // Move returns its result directly and has no way to refuse, so done is set by hand.
            // The delta is measured from the old first row: for "move 280 380" on B it is 280 -
            // 105 = 175.
            step = model.Move(scene.tree, from, to, from - model.GetFirstRow());
            done = true;
        } else {
            done = model.Resize(scene.tree, from, to, step);
        }
    }
    QCOMPARE(done, accepted);
    // Compared before the early return, so that refused edits are also checked for leaving the
    // tree untouched.
    QTEST(scene.AllRows(), "after");
    if (!accepted)
        return;
    QTEST(scene.Listed(step.shown), "shown");
    QTEST(step.ownMarker, "ownMarker");
    QTEST(scene.Listed(step.below), "below");
    // The single connection is wrapped in a one-element list so that Listed can format it like the
    // others.
    QTEST(scene.Listed({step.incoming}), "incoming");
}

void TestBookmarkStackModel::nestedStackUnderABand_data()
{
    // A first-level stack of rows 1000..1695, 695 px wide at x 10 (a pixel
    // a row), zoom 3; a band's rows give the nested stack.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("connection");
    QTest::addColumn<int>("markerX");
    QTest::addColumn<int>("markerWidth");
    QTest::addColumn<float>("stackX");
    QTest::addColumn<float>("stackWidth");
    // The marker starts at the stack's x plus the row offset, 10 + 100 = 110, and is 50 px wide.
    // The nested stack is 50 * 3 = 150 px wide and centred under the marker: 110 + 25 - 75 = 60.
    QTest::newRow("inside") << 1100 << 1150 << "1100-1150"
                            << "100-150" << 110 << 50 << 60.0f << 150.0f;
    QTest::newRow("reversed") << 1150 << 1100 << "1100-1150"
                              << "100-150" << 110 << 50 << 60.0f << 150.0f;
    // The rows are cut at 1695 before anything is placed, so the width is 95 * 3 = 285 and not
    // three times the 200 rows asked for. Centred, that gives 610 + 47.5 - 142.5 = 515.
    QTest::newRow("past the end") << 1600 << 1800 << "1600-1695"
                                  << "600-695" << 610 << 95 << 515.0f << 285.0f;
    // Centring can put the nested stack left of its parent: 10 + 25 - 75 = -40, with no limit at
    // 0.
    QTest::newRow("before the start") << 900 << 1050 << "1000-1050"
                                      << "0-50" << 10 << 50 << -40.0f << 150.0f;
}

void TestBookmarkStackModel::nestedStackUnderABand()
{
    QFETCH(int, from);
    QFETCH(int, to);
    // The tree has far more rows than the stack, so the cut at 1695 in the table comes from the
    // stack's own end and not from the end of the data.
    BookmarkRangeTree tree(5000);
    Model model;
    model.SetRangeId(tree.AddStack(BookmarkRangeTree::kRoot, 1000, 1695));
    model.SetRows(1000, 1695);
    TimeAxis axis = ModelStackAxis(695.0f);
    Model::NewNested nested;
    QVERIFY(model.AddNested(tree, axis, 10.0f, 3.0f, from, to, nested));
    QCOMPARE(tree.GetParent(nested.rows.id), model.GetRangeId());
    QTEST(QStringLiteral("%1-%2").arg(nested.rows.first).arg(nested.rows.last), "rows");
    // The connection carries the nested stack's id, but its rows count from the parent's first
    // row: 1100-1150 in a stack starting at 1000 becomes 100-150.
    QCOMPARE(nested.connection.id, nested.rows.id);
    QTEST(QStringLiteral("%1-%2").arg(nested.connection.first).arg(nested.connection.last), "connection");
    // QTEST fetches the column with the type of the actual value, so the declared column types
    // must match these fields: int for the marker, float for the stack.
    QTEST(nested.place.markerX, "markerX");
    QTEST(nested.place.markerWidth, "markerWidth");
    QTEST(nested.place.stackX, "stackX");
    QTEST(nested.place.stackWidth, "stackWidth");

    // A stack the tree does not hold makes nothing.
    Model gone;
    gone.SetRangeId(99);
    QVERIFY(!gone.AddNested(tree, axis, 10.0f, 3.0f, from, to, nested));
}

void TestBookmarkStackModel::markerOverTheRows()
{
    Model model;
    model.SetRows(100, 250);
    TimeAxis root = ModelRootAxis();
    // On the root the marker keeps the plot's padding (9) free above and below.
    Model::MarkerPlace place = model.MarkerOnRoot(root, QRectF(0, 0, 700, 200), 9);
    // Row 100 lies at 40 + 100 = 140 on the axis. The position carries the x and the rectangle
    // starts at 0, with a height of 200 - 2 * 9 = 182.
    QCOMPARE(place.pos, QPointF(140, 0));
    QCOMPARE(place.rect, QRectF(0, 9, 150, 182));
    // On a parent stack at x 20 showing rows 100..400: the whole height, cut
    // to a whole pixel.
    model.SetRows(150, 180);
    TimeAxis parent = ModelStackAxis(300.0f);
    // The second argument is the parent's first row: 150 - 100 = 50 px along the axis, plus the
    // parent's x of 20, gives 70. The height 200.7 is cut to 200, not rounded up to 201.
    place = model.MarkerOnStack(parent, 100, QRectF(20, 0, 300, 200.7));
    QCOMPARE(place.pos, QPointF(70, 0));
    QCOMPARE(place.rect, QRectF(0, 0, 30, 200));
}

void TestBookmarkStackModel::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("input");
    QTest::addColumn<bool>("drag");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("0: everything") << 0 << true << true << true << -10 << 10;
    QTest::newRow("1: no input") << 1 << false << false << true << 0 << 0;
    // Taking input does not imply being movable: this mode accepts input but refuses dragging,
    // removal and arrow keys. Mode 1 is the reverse case, removable without taking input.
    QTest::newRow("2: fixed in place") << 2 << true << false << false << 0 << 0;
    QTest::newRow("3: no keys") << 3 << true << true << true << 0 << 0;
}

void TestBookmarkStackModel::modes()
{
    QFETCH(int, mode);
    QTEST(Model::TakesInput(mode), "input");
    QTEST(Model::Removable(mode), "remove");
    QTEST(Model::KeyStep(Qt::Key_Left, mode), "left");
    QTEST(Model::KeyStep(Qt::Key_Right, mode), "right");
    QCOMPARE(Model::KeyStep(Qt::Key_Up, mode), 0);
    Model model;
    // StartDrag both returns the answer and stores it, so the two checks must agree. EndDrag then
    // has to leave dragging off even in modes where it was refused.
    QTEST(model.StartDrag(mode), "drag");
    QTEST(model.IsDragEnabled(), "drag");
    model.EndDrag();
    QVERIFY(!model.IsDragEnabled());
}

void TestBookmarkStackModel::handlesOnSelection_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("underMouse");
    QTest::addColumn<int>("change");
    // The enum values are cast to int so that the column can use a built-in type that QTest can
    // store and print.
    const int hide = int(Model::HandleChange::Hide);
    const int show = int(Model::HandleChange::Show);
    const int keep = int(Model::HandleChange::Keep);
    QTest::newRow("selected") << 0 << true << false << show;
    QTest::newRow("selected under the pointer") << 0 << true << true << show;
    QTest::newRow("deselected") << 0 << false << false << hide;
    // Losing the selection does not hide handles that are under the pointer. In mode 0 the pointer
    // matters just for this case; a selected stack shows them either way.
    QTest::newRow("deselected while in use") << 0 << false << true << keep;
    QTest::newRow("mode 2 selected") << 2 << true << false << hide;
    // Mode 2 takes precedence over the pointer: where mode 0 would keep the handles, they are
    // hidden.
    QTest::newRow("mode 2 in use") << 2 << false << true << hide;
}

void TestBookmarkStackModel::handlesOnSelection()
{
    QFETCH(int, mode);
    QFETCH(bool, selected);
    QFETCH(bool, underMouse);
    QTEST(int(Model::OnSelection(mode, selected, underMouse)), "change");
}

void TestBookmarkStackModel::overlayState()
{
    Model dropped;
    QCOMPARE(dropped.GetColor(), QColor(Qt::black));
    QVERIFY(dropped.GetShowGrid() && !dropped.IsOverlaid() && !dropped.IsOverlayPrimary());
    // Both ways of joining make the stack overlaid, but the dropped one keeps its grid while the
    // target, below, gives its own up.
    dropped.JoinAsDropped();
    dropped.SetColor(Model::OverlayColor(0));
    dropped.SetOverlayPrimary(true);
    QVERIFY(dropped.IsOverlaid() && dropped.GetShowGrid() && dropped.IsOverlayPrimary());
    QCOMPARE(dropped.GetColor(), QColor(Qt::red));

    Model target;
    target.JoinAsTarget();
    target.SetColor(Model::OverlayColor(1));
    QVERIFY(target.IsOverlaid() && !target.GetShowGrid());
    QCOMPARE(target.GetColor(), QColor(Qt::green));
    // The sixteen colours repeat for larger groups.
    QCOMPARE(Model::OverlayColor(17), Model::OverlayColor(1));

    // Leaving the group makes a stack single again.
    dropped.SetOverlaid(false);
    QCOMPARE(dropped.GetColor(), QColor(Qt::black));
    QVERIFY(dropped.GetShowGrid() && !dropped.IsOverlaid() && !dropped.IsOverlayPrimary());
    // Overlaid again, it keeps its colour and primary state and drops the grid.
    target.SetOverlayPrimary(true);
    // The target never left its group, so this also checks that a repeated call does not reset the
    // green colour or the primary state.
    target.SetOverlaid(true);
    QVERIFY(target.IsOverlaid() && !target.GetShowGrid() && target.IsOverlayPrimary());
    QCOMPARE(target.GetColor(), QColor(Qt::green));
}

void TestBookmarkStackModel::geometry_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("handles"); // left, right, top, bottom
    // Each handle sits at the middle of its side: x 10 + 50 = 60 for top and bottom, y 20 + 20 =
    // 40 for left and right.
    QTest::newRow("plain") << QRectF(10, 20, 100, 40) << true << "10,40 110,40 60,20 60,60";
    QTest::newRow("just wide enough") << QRectF(0, 0, 5.5, 200) << true << "0,100 5.5,100 2.75,0 2.75,200";
    // The limit is exclusive: exactly 5 px is refused, 5.5 accepted. The next row shows the same
    // limit for the height.
    QTest::newRow("5 px wide") << QRectF(0, 0, 5, 200) << false << "0,100 5,100 2.5,0 2.5,200";
    QTest::newRow("5 px high") << QRectF(0, 0, 300, 5) << false << "0,2.5 300,2.5 150,0 150,5";
    // The rectangle is not normalised: a negative width is refused, and the right handle lands at
    // -50, left of the left one. Handle positions are worked out for refused rectangles too.
    QTest::newRow("inside out") << QRectF(0, 0, -50, 200) << false << "0,100 -50,100 -25,0 -25,200";
}

void TestBookmarkStackModel::geometry()
{
    QFETCH(QRectF, rect);
    QTEST(Model::AcceptsRect(rect), "accepted");
    QStringList handles;
    // The text depends on the order in which HandlePositions returns its points, which has to be
    // left, right, top, bottom.
    for (const QPointF& p : Model::HandlePositions(rect))
        handles << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    QTEST(handles.join(QLatin1Char(' ')), "handles");
}

void TestBookmarkStackModel::layersAndBands()
{
    // The nested row of a 200 px stack with the default spacing starts
    // 240 px below its top; a new height keeps x and width, top at 0.
    QCOMPARE(Model::NestedRowY(QRectF(0, 0, 300, 200), 40), 240.0f);
    // The spacing is added to the bottom edge, so the rectangle's own top counts as well: 10 +
    // 200.5 + 40 = 250.5.
    QCOMPARE(Model::NestedRowY(QRectF(0, 10, 300, 200.5), 40), 250.5f);
    QCOMPARE(Model::WithHeight(QRectF(10, 20, 100, 40), 250), QRectF(10, 0, 100, 250));
    // "Add Stack" needs a band wider than 5 px.
    QVERIFY(Model::OffersAddStack(QRectF(0, 0, 5.5, 10)));
    QVERIFY(!Model::OffersAddStack(QRectF(0, 0, 5, 10)));
    // The width is compared with its sign, so 30 px drawn leftwards does not count as wider than
    // 5.
    QVERIFY(!Model::OffersAddStack(QRectF(40, 0, -30, 10)));
    // The rows under a band are ordered and cut to the stack's rows.
    Model model;
    model.SetRows(1000, 1695);
    TimeAxis axis = ModelStackAxis(695.0f);
    int from = 0;
    int to = 0;
    model.BandRows(axis, 10.0f, QRectF(110, 0, 50, 200), from, to);
    QCOMPARE(QStringLiteral("%1-%2").arg(from).arg(to), QStringLiteral("1100-1150"));
    // The same band drawn from right to left: 160 - 50 = 110, so the ends arrive reversed and must
    // come out in ascending order.
    model.BandRows(axis, 10.0f, QRectF(160, 0, -50, 200), from, to);
    QCOMPARE(QStringLiteral("%1-%2").arg(from).arg(to), QStringLiteral("1100-1150"));
    // The left edge gives 1000 + 650 - 10 = 1640. The right edge would give 1740 and is cut to the
    // stack's last row, 1695.
    model.BandRows(axis, 10.0f, QRectF(650, 0, 100, 200), from, to);
    QCOMPARE(QStringLiteral("%1-%2").arg(from).arg(to), QStringLiteral("1640-1695"));
}

// The moc include after this line is needed because the Q_OBJECT class is declared in a source
// file and not in a header.
KELVORA_TEST_MAIN(TestBookmarkStackModel)
#include "tst_bookmarkstackmodel.moc"
