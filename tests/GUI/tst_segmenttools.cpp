/*
 * Drives the segment and axis tools through their own widgets, dialogs and menu entries and checks
 * what they leave in the cut collection or the data set. Dialogs that would wait for a user are
 * answered by handlers pushed to ModalSeam beforehand, while others are built on the stack and
 * clicked directly. Most checks on cuts compare a one-line text of the segments' bounds, so a
 * wrong boundary shows up plainly in the failure message. Refusals are read back from
 * ErrorReporter or ModalSeam, whose state outlives a single test and is therefore cleared before
 * each one. The later tests go through MainWindow, so menu action, dialog and data are exercised
 * together.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/Widgets/cutautomationdialogs.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GUI/axessettingsdialog.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/mergelabelsdialog.h"
#include "GUI/segmentresizewidget.h"
#include "GUI/tableresultwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotareawidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/FileImporter/filespecificationpage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Builds two columns whose ranges are known in advance: "saw" (attribute 0) climbs 0..16 and
// starts again, "small" (attribute 1) climbs from 0.001 in steps of 0.0001 to 0.0034. With 10 rows
// "saw" gets no further than 9. The caller owns the result, and the widgets are handed the bare
// pointer.
std::unique_ptr<DataSet> SegmentToolsData(int rows)
{
    std::vector<double> a(static_cast<size_t>(rows));
    std::vector<double> b(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        a[static_cast<size_t>(i)] = double(i % 17);
        b[static_cast<size_t>(i)] = 0.001 + 0.0001 * (i % 25);
    }
    return TestSupport::MakeColumnDataSet({"saw", "small"}, {a, b});
}

// Writes the segments in list order as "start-end", with an L after labelled ones, for example
// "0-100 100-200L". An end equal to the next start means that the segments touch. RESULT and
// UNLABELED look the same here, so comparing layouts does not prove that those states were kept.
QString SegmentToolsLayout(const CutCollection& cuts)
{
    QStringList parts;
    for (int i = 0; i < cuts.GetSegmentCount(); ++i) {
        const CutSegment* s = cuts.GetSegment(i);
        parts << QString("%1-%2%3")
                     .arg(s->GetStart())
                     .arg(s->GetEnd())
                     .arg(s->GetState() == CutSegment::LABELED ? "L" : "");
    }
    return parts.join(' ');
}

// Finds the button by its object name and clicks it; the slots connected directly have run when
// this returns, so callers read the result at once. A missing button records a failure, but
// QVERIFY2 returns from this helper only: the calling test carries on.
void ClickButton(QWidget* parent, const QString& name)
{
    auto* button = parent->findChild<QPushButton*>(name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}

} // namespace

// QtTest runs each private slot as a test of its own; a slot with the same name plus "_data"
// supplies its rows, and the test body runs once per row.
class TestSegmentTools : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test and again before each data row. Several tests compare the
    // exact number of errors or questions, so entries left by an earlier row would make them fail.
    void init()
    {
        ModalSeam::SetTestMode(true);
        ModalSeam::ClearAnswers();
        ModalSeam::ClearAsked();
        ErrorReporter::Clear();
    }

    void resizeEditorShowsRangeAndBand()
    {
        SegmentResizeWidget editor;
        // Without a data set the boxes hold the toolkit's 0..99.
        editor.SetCutRange(100, 200);
        // Starting at -1, which the boxes' range of 0..99 cannot yield, shows that GetCutRange
        // really wrote both numbers.
        int from = -1, to = -1;
        editor.GetCutRange(from, to);
        // Both 100 and 200 lie above the largest value the boxes take, so each is held at 99.
        QCOMPARE(from, 99);
        QCOMPARE(to, 99);

        auto data = SegmentToolsData(1000);
        editor.resize(800, 300);
        editor.SetDataSet(data.get());
        editor.GetPlot()->ClearAndAddPlot(0);
        editor.SetPlotRange(0, 1000);
        // The range has to be given again: the boxes kept the 99 they were held at, not the
        // numbers asked for. By now the data set and the plot range reach 1000, so 100 and 200
        // fit.
        editor.SetCutRange(100, 200);
        editor.GetCutRange(from, to);
        QCOMPARE(from, 100);
        QCOMPARE(to, 200);
        // The plot's selection is the same range seen from the other side: setting the boxes must
        // move the band as well.
        QCOMPARE(editor.GetPlot()->GetSelectionFrom(), 100);
        QCOMPARE(editor.GetPlot()->GetSelectionTo(), 200);
        editor.show();
        // Pixel positions depend on the size the plot really gets, so the window is shown before
        // they are read.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        int left = 0, width = 0;
        QVERIFY(editor.GetPlot()->GetBandPixels(left, width));
        TimeAxis* axis = editor.GetPlot()->GetTimeAxis();
        // The expected left edge is worked out from the axis itself: its start point plus the
        // offset of row 100, cut to a whole pixel by the axis's own helper. No fixed pixel number
        // is used, so fonts and margins may change.
        QCOMPARE(left, TimeAxis::SafeTruncate(axis->GetStartPoint().x() + axis->IndexToPixel(100)));
        QVERIFY(width > 0);
        // Editing a box moves the band's end.
        editor.GetCutToBox()->setValue(300);
        QCOMPARE(editor.GetPlot()->GetSelectionTo(), 300);
        // Moving the plot's lower end to 50 must leave its upper end at 1000; the two boxes are
        // independent.
        editor.GetPlotFromBox()->setValue(50);
        int plotFrom = 0, plotTo = 0;
        editor.GetPlotRange(plotFrom, plotTo);
        QCOMPARE(plotFrom, 50);
        QCOMPARE(plotTo, 1000);
    }

    // The segment being resized is 200-300, between 100-200 and 300-1000. It may grow as far as
    // the start of the one before (100) and the end of the one after (1000). In "wider" the
    // neighbours give way and become 100-150 and 350-1000. At the limits they shrink to the empty
    // 100-100 and 1000-1000 but stay in the list, and 20 and 5000 are held at the same limits. A
    // start of 300 with an end of 250 changes nothing.
    void resizeFromTheTableKeepsToTheNeighbours_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("refused");
        QTest::newRow("wider") << 150 << 350 << "0-100 100-150 150-350 350-1000" << false;
        QTest::newRow("up to the far boundaries") << 100 << 1000 << "0-100 100-100 100-1000 1000-1000" << false;
        QTest::newRow("past them: held at them") << 20 << 5000 << "0-100 100-100 100-1000 1000-1000" << false;
        QTest::newRow("reversed refused") << 300 << 250 << "0-100 100-200 200-300 300-1000" << true;
    }
    // Resizes through the table's context action, with a pushed handler playing the user in the
    // dialog. Checked are the limits the dialog offers, the cuts afterwards, and that exactly one
    // of two things happened: a refresh of the table or a reported error.
    void resizeFromTheTableKeepsToTheNeighbours()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, layout);
        QFETCH(bool, refused);
        auto data = SegmentToolsData(1000);
        CutCollection cuts;
        // One segment first covers rows 0 to 1000, and each later call with a single position
        // splits the segment found there.
        cuts.InsertCut(0, 1000, CutSegment::UNLABELED);
        cuts.InsertCut(100, CutSegment::UNLABELED);
        // The returned segment is the one that begins at 200. It reaches to 1000 at first, and the
        // next split at 300 shortens it to 200-300, so the pointer must stay valid across that
        // insertion.
        CutSegment* middle = cuts.InsertCut(200, CutSegment::RESULT);
        cuts.InsertCut(300, CutSegment::UNLABELED);
        QCOMPARE(SegmentToolsLayout(cuts), QString("0-100 100-200 200-300 300-1000"));
        TableResultWidget table;
        table.SetDataSet(data.get());
        table.SetCutCollection(&cuts);
        table.AddSegment(data.get(), middle, 0, 200, 300, Qt::black);
        QSignalSpy refreshed(&table, &TableResultWidget::RemoveAndAddAll);
        // Filled in by the handler through references. If they are still -1 below, the handler
        // never reached the resize dialog.
        int shownMinimum = -1, shownMaximum = -1, plotFrom = -1, plotTo = -1;
        // The handler must be in place before the context action runs, because the action opens
        // the dialog and the handler then stands in for the user. Its return value serves as the
        // dialog's result.
        ModalSeam::PushDialogHandler([&](QDialog* dialog) {
            auto* resize = qobject_cast<SegmentResizeDialog*>(dialog);
            if (!resize)
                return int(QDialog::Rejected);
            SegmentResizeWidget* editor = resize->GetWidget();
            // The limits and the plot range are read before the boxes are changed, so they are the
            // values the dialog opened with.
            shownMinimum = editor->GetCutMinimum();
            shownMaximum = editor->GetCutMaximum();
            editor->GetPlotRange(plotFrom, plotTo);
            editor->GetCutFromBox()->setValue(from);
            editor->GetCutToBox()->setValue(to);
            ClickButton(dialog, "Save");
            return dialog->result();
        });
        // The dialog is opened and answered within this call, so the captured values and the cuts
        // can be checked straight after it.
        table.ContextAction("Resize Segment", 0);
        QCOMPARE(shownMinimum, 100);
        QCOMPARE(shownMaximum, 1000);
        // For the segment 200-300 the plot opens on 0 to 500, which leaves 200 rows of
        // surroundings on either side.
        QCOMPARE(plotFrom, 0);
        QCOMPARE(plotTo, 500);
        QCOMPARE(SegmentToolsLayout(cuts), layout);
        // A refused resize must not ask for a refresh, and it reports one error; an accepted one
        // does the reverse.
        QCOMPARE(refreshed.count(), refused ? 0 : 1);
        QCOMPARE(ErrorReporter::Shown().size(), refused ? 1 : 0);
    }

    // The labelled segments leave gaps of 4 rows (200-204) and 5 rows (300-305). A gap is closed
    // when it is smaller than the distance, so 5 closes the first and 6 closes both. The two
    // labels then meet in the middle, rounded down: 200 + 4/2 = 202 and 300 + 5/2 = 302. The
    // unlabelled segment of the gap keeps its old bounds, so it overlaps its neighbours in the
    // expected layouts.
    void mergeDistances_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<QString>("layout");
        QTest::newRow("0 restores the cuts") << 0 << "0-100 100-200L 200-204 204-300L 300-305 305-400L 400-1000";
        QTest::newRow("5 closes a gap of 4, not of 5")
            << 5 << "0-100 100-202L 200-204 202-300L 300-305 305-400L 400-1000";
        QTest::newRow("6 closes both") << 6 << "0-100 100-202L 200-204 202-302L 300-305 302-400L 400-1000";
    }
    // Merges at 6 first and only then at the row's distance, so each row starts from cuts that are
    // already merged. The result must follow from the cuts as they were when the dialog was made:
    // going from 6 to 5 reopens the gap at 300-305, and 0 brings back all the original bounds.
    void mergeDistances()
    {
        QFETCH(int, distance);
        QFETCH(QString, layout);
        CutCollection cuts;
        cuts.InsertCut(0, 1000, CutSegment::UNLABELED);
        cuts.InsertCut(100, 200, CutSegment::LABELED);
        cuts.InsertCut(204, 300, CutSegment::LABELED);
        cuts.InsertCut(305, 400, CutSegment::LABELED);
        MergeLabelsDialog dialog(nullptr, nullptr, nullptr, &cuts);
        QSignalSpy merged(&dialog, &MergeLabelsDialog::LabelsMerged);
        QSignalSpy reported(&dialog, &MergeLabelsDialog::Reported);
        dialog.GetDistanceBox()->setValue(6);
        ClickButton(&dialog, "Compute");
        dialog.GetDistanceBox()->setValue(distance);
        ClickButton(&dialog, "Compute");
        QCOMPARE(SegmentToolsLayout(cuts), layout);
        ClickButton(&dialog, "Compute"); // the same distance again changes nothing
        QCOMPARE(SegmentToolsLayout(cuts), layout);
        // The signal comes once per click, also when the distance is 0 or the cuts end up as they
        // were.
        QCOMPARE(merged.count(), 3);
        // Each Compute says what it did and closes the dialog.
        QCOMPARE(reported.count(), 3);
        // The first argument of the signal is the text for the user; the prefix names the tool it
        // came from.
        QVERIFY(reported.last().at(0).toString().startsWith(QStringLiteral("Merge Labels: ")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.GetDistanceBox()->maximum(), 10000000);
    }

    // Mirroring takes the larger magnitude for both sides: -3..5 becomes -5..5 and -8..5 becomes
    // -8..8. A minimum above 0 is not mirrored but drawn down to 0, so 2..5 becomes 0..5. A
    // minimum of exactly 0 still counts as one to mirror and gives -5..5.
    void axesMirror_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("newMinimum");
        QTest::addColumn<double>("newMaximum");
        QTest::newRow("max larger") << -3.0 << 5.0 << -5.0 << 5.0;
        QTest::newRow("min larger") << -8.0 << 5.0 << -8.0 << 8.0;
        QTest::newRow("above 0") << 2.0 << 5.0 << 0.0 << 5.0;
        QTest::newRow("at 0") << 0.0 << 5.0 << -5.0 << 5.0;
    }
    // Calls the mirroring directly on typed values, which need not match the range of the column
    // (0..9 for ten rows).
    void axesMirror()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, newMinimum);
        QFETCH(double, newMaximum);
        auto data = SegmentToolsData(10);
        AxesSettingsDialog dialog(data.get());
        dialog.GetMinimumBox(0)->setValue(minimum);
        dialog.GetMaximumBox(0)->setValue(maximum);
        dialog.mirrorValues();
        QCOMPARE(dialog.GetMinimumBox(0)->value(), newMinimum);
        QCOMPARE(dialog.GetMaximumBox(0)->value(), newMaximum);
        QVERIFY(data->GetAxisRanges().isEmpty()); // only the boxes changed
    }

    // The override 0..10 is deliberately wider than the data's 1.5..9.25, so the two ranges cannot
    // be confused. The dialog opens on the override, resetting puts the data range in the boxes,
    // and Cancel must leave the override in the data set.
    void axesResetAndCancelKeepOverride()
    {
        auto data = TestSupport::MakeColumnDataSet({"v"}, {{1.5, 9.25, 3.0}});
        // The key is the attribute's index, and the pair holds its minimum and maximum.
        data->SetAxisRanges({{0, qMakePair(0.0, 10.0)}});
        AxesSettingsDialog dialog(data.get());
        QCOMPARE(dialog.GetMinimumBox(0)->value(), 0.0);
        QCOMPARE(dialog.GetMaximumBox(0)->value(), 10.0);
        dialog.ResetValues();
        QCOMPARE(dialog.GetMinimumBox(0)->value(), 1.5);
        QCOMPARE(dialog.GetMaximumBox(0)->value(), 9.25);
        ClickButton(&dialog, "Cancel");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(data->GetAxisMin(0), 0.0);
        QCOMPARE(data->GetAxisMax(0), 10.0);
    }

    // Edits one column and saves, then checks that both columns got an override and that the
    // baselines were replaced by the state of the check boxes.
    void axesSaveWritesEveryAttribute()
    {
        auto data = SegmentToolsData(50);
        // Attribute 0 has a baseline beforehand, so that saving with its box unchecked can be seen
        // to take it away.
        data->SetBaselines({{0, true}});
        AxesSettingsDialog dialog(data.get());
        // A small channel keeps its digits when saved untouched.
        const double smallMin = dialog.GetMinimumBox(1)->value();
        // The column's minimum is 0.001. A box rounding to two decimals would hold 0.00 and fall
        // outside these bounds.
        QVERIFY(smallMin > 0.0009 && smallMin < 0.0011);
        dialog.GetMinimumBox(0)->setValue(10.0);
        dialog.GetMaximumBox(0)->setValue(20.0);
        dialog.GetBaselineBox(1)->setChecked(true);
        ClickButton(&dialog, "Save");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Two entries although only attribute 0 was edited: Save stores the untouched row as well.
        QCOMPARE(data->GetAxisRanges().size(), 2);
        QCOMPARE(data->GetAxisMin(0), 10.0); // stored as given
        QCOMPARE(data->GetAxisMax(0), 20.0);
        QCOMPARE(data->GetAxisMin(1), smallMin);
        QVERIFY(!data->HasBaseline(0)); // the dialog starts every box unchecked
        QVERIFY(data->HasBaseline(1));
    }

    // The texts carry as many decimals as the value needs and no trailing zeros, and small numbers
    // are written out: -2.5e-7 reads "-0.00000025", not in exponent form.
    void axesShowValuesAsHeld_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("minimumText");
        QTest::addColumn<QString>("maximumText");
        QTest::newRow("a file's 1012.70 .. 1013.30") << 1012.7 << 1013.3 << "1012.7"
                                                     << "1013.3";
        QTest::newRow("steps of 0.0001") << 1013.2501 << 1013.2509 << "1013.2501"
                                         << "1013.2509";
        QTest::newRow("tiny") << -2.5e-7 << 7.5e-7 << "-0.00000025"
                              << "0.00000075";
        // Beyond the boxes' usual -100000 .. 100000: step counts, a
        // position in metres.
        QTest::newRow("step counts") << 1000.0 << 1495503.0 << "1000"
                                     << "1495503";
        QTest::newRow("wide negative") << -2500000.5 << 120000.25 << "-2500000.5"
                                       << "120000.25";
    }
    // Follows one range through the dialog: shown on opening, shown again after a reset, one box
    // typed over, and finally saved. The stored numbers must equal the column's own, not a rounded
    // copy of them.
    void axesShowValuesAsHeld()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(QString, minimumText);
        QFETCH(QString, maximumText);
        // The third sample lies midway between the other two, so the column's range is exactly
        // minimum..maximum. The maximum comes first to show that the order of rows does not
        // matter.
        auto data = TestSupport::MakeColumnDataSet({"Baro"}, {{maximum, minimum, (minimum + maximum) / 2.0}});
        AxesSettingsDialog dialog(data.get());
        QDoubleSpinBox* low = dialog.GetMinimumBox(0);
        QDoubleSpinBox* high = dialog.GetMaximumBox(0);
        QCOMPARE(low->text(), minimumText);
        QCOMPARE(high->text(), maximumText);
        // Each box is wide enough to show its text whole (a line edit keeps
        // 2 px on either side).
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QDoubleSpinBox* box : {low, high}) {
            // A spin box keeps its text in a child line edit, and it is that inner width which
            // decides whether the text fits.
            const auto* edit = box->findChild<QLineEdit*>();
            QVERIFY(edit);
            QVERIFY2(edit->contentsRect().width() - 4 >= edit->fontMetrics().horizontalAdvance(box->text()),
                     qPrintable(box->text()));
        }
        // "Reset Values" shows the data range alike.
        low->setValue(0.0);
        high->setValue(1.0);
        dialog.ResetValues();
        QCOMPARE(low->text(), minimumText);
        QCOMPARE(high->text(), maximumText);
        // What is typed is taken as typed.
        high->selectAll();
        // Four decimals are typed even where the box showed one, as in the row with 1013.3, so the
        // number of decimals shown must not limit what can be entered.
        QTest::keyClicks(high, "1013.2505");
        QCOMPARE(high->text(), QString("1013.2505"));
        // Compared with == on purpose: QCOMPARE treats doubles as equal when they differ by a tiny
        // relative amount, which would hide a lost last digit.
        QVERIFY(high->value() == 1013.2505);
        high->setValue(maximum);
        // Saved untouched, the override is the data range itself.
        ClickButton(&dialog, "Save");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(data->GetAxisMin(0) == minimum);
        QVERIFY(data->GetAxisMax(0) == maximum);
    }

    // Exponent notation, typed key by key as a user types it: no key of it
    // is dropped on the way, and Save stores the number.
    void axesTakeExponentNotation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("2.55e-7") << "2.55e-7" << 2.55e-7;
        QTest::newRow("-1.5E+3") << "-1.5E+3" << -1500.0;
    }
    // On the way to "2.55e-7" the box holds "2.55e" and "2.55e-", which are no numbers yet. They
    // must be let through as unfinished, or the next key would have nothing to build on.
    void axesTakeExponentNotation()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        // The typed minimums, 2.55e-7 and -1500, both stay below the column's maximum of 1, so
        // Save has no reversed range to object to.
        auto data = TestSupport::MakeColumnDataSet({"v"}, {{-2000.0, 1.0}});
        AxesSettingsDialog dialog(data.get());
        QDoubleSpinBox* box = dialog.GetMinimumBox(0);
        const auto* edit = box->findChild<QLineEdit*>();
        QVERIFY(edit);
        box->selectAll();
        QTest::keyClicks(box, typed);
        // Checked before the text is interpreted, since interpreting may rewrite it in the box's
        // own form.
        QCOMPARE(edit->text(), typed);
        QVERIFY(box->value() == value);
        // Makes the box read its text again, as it does on Enter; the value must come through this
        // second reading unchanged.
        box->interpretText();
        QVERIFY(box->value() == value);
        ClickButton(&dialog, "Save");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(data->GetAxisMin(0) == value);
    }

    // A text typed key by key, then Enter or leaving the box: read whole,
    // a decimal comma as the decimals' mark, and saved; or refused with its
    // reason when Save is pressed, the text kept as typed and marked, and
    // nothing saved: never the number read on the way to it (10000 of
    // "1e400"), never digits run together (15 of "1,5").
    void axesTypedTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter"); // Enter, else the box loses the focus
        QTest::addColumn<bool>("saved");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("reason");
        // Thirty digits make about 1.2e29, which a double can hold, so this text is refused for
        // the box's range. 1e400 exceeds the largest double, about 1.8e308, and gets the other
        // reason.
        const QString thirty = QStringLiteral("123456789012345678901234567890");
        QTest::newRow("1,5") << "1,5" << true << true << 1.5 << "";
        QTest::newRow("2,55e-7") << "2,55e-7" << false << true << 2.55e-7 << "";
        QTest::newRow("1.5e3") << "1.5e3" << true << true << 1500.0 << "";
        QTest::newRow("1e400, Enter") << "1e400" << true << false << 0.0 << "it is too large to hold";
        QTest::newRow("1e400, left") << "1e400" << false << false << 0.0 << "it is too large to hold";
        QTest::newRow("-1e400") << "-1e400" << true << false << 0.0 << "it is too large to hold";
        QTest::newRow("30 digits") << thirty << false << false << 0.0 << "it lies outside -100000 .. 100000";
        QTest::newRow("empty") << "" << false << false << 0.0 << "nothing is typed";
        QTest::newRow("blanks") << "   " << true << false << 0.0 << "nothing is typed";
        QTest::newRow("51.1234567 N") << "51.1234567 N" << true << false << 0.0 << "it is no number";
        // Comma and point both count as decimal marks, so this text has two of them and is refused
        // rather than read as 1000.5.
        QTest::newRow("grouped 1,000.5") << "1,000.5" << false << false << 0.0
                                         << "it holds more than one decimal mark (digits are not grouped)";
    }
    // Types into the maximum box, ends the entry by Enter or by leaving the box, and then presses
    // Save. Accepted rows stop after checking the stored value; refused ones go on to check the
    // message and that a corrected text can still be saved.
    void axesTypedTexts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(bool, saved);
        QFETCH(double, value);
        QFETCH(QString, reason);
        auto data = TestSupport::MakeColumnDataSet({"v"}, {{-2000.0, 1.0}});
        AxesSettingsDialog dialog(data.get());
        ExactSpinBox* box = dialog.GetMaximumBox(0);
        auto* edit = box->findChild<QLineEdit*>();
        QVERIFY(edit);
        box->selectAll();
        // Typing an empty string sends no key at all, so the selected text has to be deleted
        // explicitly.
        if (typed.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, typed);
        QCOMPARE(edit->text(), typed); // no key dropped
        if (enter) {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            // The dialog is not shown in this test and the box has no real focus to lose, so the
            // event is sent to it directly.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &out);
        }
        ClickButton(&dialog, "Save");
        if (saved) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(data->GetAxisMax(0) == value);
            // An accepted text must not bring up a message on the way.
            QVERIFY(ModalSeam::AskedQuestions().isEmpty());
            return;
        }
        QVERIFY(dialog.result() != QDialog::Accepted);
        // No range is stored at all: the minimum, which was valid, is not saved by itself.
        QVERIFY(data->GetAxisRanges().isEmpty());
        QCOMPARE(edit->text(), typed);
        QCOMPARE(edit->toolTip(), reason);
        // One message in total, counting both the end of the entry and the press of Save.
        QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
        // The message quotes the trimmed text, so the row of blanks shows a pair of quotes with
        // nothing between them, while the box itself keeps the blanks.
        QCOMPARE(ModalSeam::AskedQuestions().last().text,
                 QString("Invalid Max of v \"%1\": %2.").arg(typed.trimmed(), reason));
        // Typed again as a number, the mark goes and Save stores it.
        box->selectAll();
        // The comma is read as the decimal mark, giving 12.25, a number that binary floating point
        // holds exactly.
        QTest::keyClicks(box, "12,25");
        QCOMPARE(edit->toolTip(), QString());
        ClickButton(&dialog, "Save");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(data->GetAxisMax(0) == 12.25);
    }

    // A column of nothing but missing samples has no range: its row says
    // so in place of the boxes (no 3.40282e+38 anywhere, no box range up to
    // it), and Save gives it none while the others are stored.
    void axesColumnWithoutValues()
    {
        const double nan = std::nan("");
        auto data = TestSupport::MakeColumnDataSet({"v", "gaps"}, {{1.0, 5.0}, {nan, nan}});
        AxesSettingsDialog dialog(data.get());
        // The accessors still count by attribute index and return null for a row without boxes, so
        // callers have to check before using the pointer.
        QVERIFY(dialog.GetMinimumBox(1) == nullptr);
        QVERIFY(dialog.GetMaximumBox(1) == nullptr);
        // The neighbouring column keeps the usual upper limit of 100000; a column without values
        // must not widen it.
        QCOMPARE(dialog.GetMaximumBox(0)->maximum(), 100000.0);
        bool said = false;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            said = said || label->text() == AxesSettingsDialog::NoValuesText();
        QVERIFY(said);
        // Looks at each spin box in the dialog, whichever row it belongs to, for the limits of a
        // range that was never filled in.
        for (const QDoubleSpinBox* box : dialog.findChildren<QDoubleSpinBox*>())
            QVERIFY2(!box->text().contains("e+38") && box->maximum() < 1e30, qPrintable(box->text()));
        // Both must pass over the row that has no boxes. For the other column the reset gives
        // 1..5, and mirroring draws the minimum above 0 down to 0, so 0..5 is what Save stores.
        dialog.ResetValues();
        dialog.mirrorValues();
        QCOMPARE(dialog.GetMinimumBox(0)->value(), 0.0);
        ClickButton(&dialog, "Save");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(data->GetAxisRanges().contains(0));
        QVERIFY(!data->GetAxisRanges().contains(1));
        QCOMPARE(data->GetAxisMax(0), 5.0);
    }

    // A derived column (a mean: -0.5932 / 11) shows as a file's column does,
    // without noise digits, keeps every digit it holds unless typed over,
    // and its row lines up with the file's.
    void axesShowDerivedColumnLikeFileColumn()
    {
        auto data = TestSupport::MakeColumnDataSet({"Baro"}, {{1012.7, 1013.3}});
        const double mean = -0.5932 / 11.0;
        QVERIFY(data->AddAttributeColumn("Mean", Other, {mean, 0.25}));
        // The column joined after the data set was built, so the ranges are computed anew before
        // the dialog reads them.
        data->ComputeMinMax();
        AxesSettingsDialog dialog(data.get());
        QDoubleSpinBox* derived = dialog.GetMinimumBox(1);
        QCOMPARE(dialog.GetMinimumBox(0)->text(), QString("1012.7"));
        // The text shows 15 significant digits, fewer than a double may need to be restored
        // exactly. The box therefore has to keep the value itself and not derive it from its text.
        QCOMPARE(derived->text(), QString("-0.0539272727272727"));
        QCOMPARE(dialog.GetMaximumBox(1)->text(), QString("0.25"));
        QVERIFY(derived->value() == mean);
        // Its own text read back (Enter in the box) is the value held.
        derived->interpretText();
        QVERIFY(derived->value() == mean);

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Compares the two rows side by side, the minimum boxes first and then the maximum boxes.
        for (int side = 0; side < 2; ++side) {
            QDoubleSpinBox* file = side == 0 ? dialog.GetMinimumBox(0) : dialog.GetMaximumBox(0);
            QDoubleSpinBox* other = side == 0 ? dialog.GetMinimumBox(1) : dialog.GetMaximumBox(1);
            // Positions are mapped to the dialog so that they can be compared whichever parent
            // each box has.
            QCOMPARE(other->mapTo(&dialog, QPoint(0, 0)).x(), file->mapTo(&dialog, QPoint(0, 0)).x());
            QCOMPARE(other->width(), file->width());
        }
        ClickButton(&dialog, "Save");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(data->GetAxisMin(1) == mean);
    }

    // Runs three menu entries one after another on the same window, each with a handler pushed
    // just before its action is triggered. The cuts made by the first are the ones the second
    // works on.
    void menuEntriesOpenTheTools()
    {
        MainWindow w;
        w.resize(1100, 800);
        // After release() the test no longer frees the data set; from here on it is reached
        // through the window.
        w.SetDataSet(SegmentToolsData(1000).release());
        CutCollection* cuts = w.GetCutCollection();

        // Automatic cuts from the submenu.
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* periodic = qobject_cast<PeriodicCutDialog*>(dialog);
            if (!periodic)
                return int(QDialog::Rejected);
            periodic->GetSizeBox()->setValue(250);
            return int(QDialog::Accepted);
        });
        // With 1000 rows and a size of 250 the cuts fall at 250, 500 and 750, which makes four
        // segments.
        w.FindAction("Periodic")->trigger();
        QCOMPARE(SegmentToolsLayout(*cuts), QString("0-250 250-500 500-750 750-1000"));
        QVERIFY(w.HasUnsavedSegments());

        // Merge Labels.
        cuts->GetSegment(1)->SetState(CutSegment::LABELED);
        cuts->GetSegment(2)->SetState(CutSegment::LABELED);
        bool sawMerge = false;
        ModalSeam::PushDialogHandler([&](QDialog* dialog) {
            auto* merge = qobject_cast<MergeLabelsDialog*>(dialog);
            // Records that the action opened the right dialog, which the Rejected returned below
            // would not tell.
            sawMerge = merge != nullptr;
            if (merge)
                ClickButton(merge, "Compute");
            return int(QDialog::Rejected);
        });
        w.FindAction("Merge Labels")->trigger();
        QVERIFY(sawMerge);
        // Touching labels leave no gap under the distance of 0: said so.
        QCOMPARE(w.statusBar()->currentMessage(),
                 QString("Merge Labels: no two labelled segments lie less than 0 time steps apart; nothing merged. "
                         "Raise the merge distance to join them."));

        // Axes Settings: a reversed range is refused and the dialog stays
        // open; corrected, the ranges and the baseline are saved and paint.
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* axes = qobject_cast<AxesSettingsDialog*>(dialog);
            if (!axes)
                return int(QDialog::Rejected);
            // Row 0 is reversed (10 to 2) and row 1 has no extent (5 to 5). Were Save to accept
            // this, the handler would return at once and the check for a maximum of 12 would fail.
            axes->GetMinimumBox(0)->setValue(10.0);
            axes->GetMaximumBox(0)->setValue(2.0);
            axes->GetMinimumBox(1)->setValue(5.0);
            axes->GetMaximumBox(1)->setValue(5.0);
            axes->GetBaselineBox(0)->setChecked(true);
            ClickButton(axes, "Save");
            if (axes->result() == QDialog::Accepted)
                return int(QDialog::Accepted);
            axes->GetMaximumBox(0)->setValue(12.0);
            axes->GetMaximumBox(1)->setValue(6.0);
            ClickButton(axes, "Save");
            return axes->result();
        });
        w.FindAction("Axes Settings")->trigger();
        QCOMPARE(w.GetDataSet()->GetAxisMin(0), 10.0);
        QCOMPARE(w.GetDataSet()->GetAxisMax(0), 12.0);
        QVERIFY(w.GetDataSet()->HasBaseline(0));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Rendering the plot takes it through painting with the new ranges and the baseline. Only
        // that a picture comes out is checked, not what it shows.
        QVERIFY(!w.GetLinePlotWidget()->grab().isNull());
    }

    // The example file opened as a user would, then every method of the
    // "Automatic Cuts" menu run with its dialog as it opens ("Compute").
    void automaticCutsOnTheExampleFile_data()
    {
        // The counts are lower bounds, not exact results. For the periodic cuts, 3000 rows in
        // steps of 400 give seven full segments and a shorter one, hence 8.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("atLeast"); // segments afterwards
        QTest::newRow("pip") << "Perceptually Important Points" << 10;
        QTest::newRow("periodic, size 400") << "Periodic" << 8;
        QTest::newRow("sharp transitions") << "Sharp Transitions" << 2;
        QTest::newRow("minima and maxima") << "Local Minima and Maxima" << 100;
    }
    // Imports the file through the wizard, runs one method from the menu, and checks the cuts by
    // rules that hold whichever method made them.
    void automaticCutsOnTheExampleFile()
    {
        QFETCH(QString, entry);
        QFETCH(int, atLeast);
        MainWindow w;
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* wizard = qobject_cast<FileImportWizard*>(dialog);
            if (!wizard)
                return int(QDialog::Rejected);
            // The answer is queued before the click because locating the file asks for a path, and
            // the answer takes the place of the file dialog.
            ModalSeam::PushAnswer(QDir(KELVORA_SOURCE_DIR).filePath("examples/logger-40hz-preset1.txt"));
            wizard->GetSpecificationPage()->findChild<QPushButton*>("locateButton")->click();
            wizard->GetSpecificationPage()->findChild<QPushButton*>("importButton")->click();
            wizard->accept();
            return wizard->result();
        });
        w.FindAction("Open Data File")->trigger();
        QVERIFY(w.GetDataSet());
        QCOMPARE(w.GetDataSet()->GetItemCount(), 3000);
        // A freshly opened file is one segment over the whole range, so the smallest bound of 2
        // already proves that a cut was made.
        QCOMPARE(w.GetCutCollection()->GetSegmentCount(), 1);
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            // The PIP defaults (Euclidean distance) and the variance threshold
            // 0.1 find nothing on a channel that varies by thousandths: a user
            // picks the vertical distance and ten partitions, or threshold 0.
            if (auto* pip = qobject_cast<PipCutDialog*>(dialog)) {
                pip->GetMeasureBox()->setCurrentIndex(1);
                pip->GetPartitionsBox()->setValue(10);
            }
            if (auto* variance = qobject_cast<LocalVarianceDialog*>(dialog))
                variance->GetThresholdBox()->setValue(0.0);
            // Reached for each method's dialog; the ones not adjusted above are computed with the
            // values they opened with.
            ClickButton(dialog, "Compute");
            return dialog->result();
        });
        w.FindAction(entry)->trigger();
        QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
        const CutCollection* cuts = w.GetCutCollection();
        QVERIFY2(cuts->GetSegmentCount() >= atLeast, qPrintable(QString::number(cuts->GetSegmentCount())));
        // Still one tiling of the rows, without empty segments.
        int row = 0;
        for (int i = 0; i < cuts->GetSegmentCount(); ++i) {
            // Each segment must start where the one before ended and be at least one row long; the
            // last end is compared with the number of rows after the loop.
            QCOMPARE(cuts->GetSegment(i)->GetStart(), row);
            QVERIFY(cuts->GetSegment(i)->GetEnd() > row);
            row = cuts->GetSegment(i)->GetEnd();
        }
        QCOMPARE(row, 3000);
    }
};

// The .moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
KELVORA_TEST_MAIN(TestSegmentTools)
#include "tst_segmenttools.moc"
