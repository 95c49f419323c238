/*
 * Drives the template dialog and its resampling form through their widgets, then checks what
 * reached the pattern database, which message was reported and which modal boxes were asked for. A
 * test builds a dialog over a data set and a half-open row range, fills in the fields and starts
 * the save. The answer to a modal form has to be queued before the save, because the form opens
 * and closes inside that call. Results are read back with plain SQL, so the checks do not lean on
 * the record classes that wrote them. The database and the 40-row data set are fresh for each test
 * and each data row.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/collectionsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/patterndatabaseerror.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/Widgets/frequencylistwidgetitem.h"
#include "DataMiningTools/TemplateMatcher/Widgets/signalresamplingform.h"
#include "DataMiningTools/TemplateMatcher/Widgets/templatedialog.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "patterndatabase.h"
#include "testsupport.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Values = std::vector<double>;
using Pairs = QList<QPair<int, int>>;

// COUNT(*) yields one row whenever the statement runs, so -1 means the query itself failed. A
// missing table or closed database therefore cannot pass for an empty table in the comparisons
// with 0.
int DialogCount(const QString& table)
{
    QSqlQuery query;
    query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); // the test's own table names
    return query.next() ? query.value(0).toInt() : -1;
}

// 40 rows; X = row, Y = 2 * row, Z = (row - 20)^2 with a wiggle.
DataSet* Forty()
{
    std::vector<std::vector<double>> rows;
    // The wiggle adds 5 on rows divisible by 3, so Acc_Z is neither linear nor smooth: row 5 gives
    // 225, row 6 gives 196 + 5 = 201, and row 20 gives 0.
    for (int r = 0; r < 40; ++r)
        rows.push_back({double(r), 2.0 * r, (r - 20.0) * (r - 20.0) + (r % 3 == 0 ? 5.0 : 0.0)});
    // The caller owns the returned set; init() hands it to m_Data.
    return TestSupport::MakeDataSet({"Acc_X", "Acc_Y", "Acc_Z"}, rows);
}

// Rows run from from up to but not including to, the same convention as the CutSegment ranges
// here: 5, 15 gives the ten rows 5 to 14.
Values DialogColumnValues(DataSet* data, int attribute, int from, int to)
{
    Values v;
    for (int r = from; r < to; ++r)
        v.push_back(data->GetValue(r, attribute));
    return v;
}

// Reads the signal blob as consecutive doubles in QDataStream's default format, 8 bytes each and
// big-endian, until the bytes run out. A blob of 80 bytes gives 10 values; an empty one gives
// none.
Values Decode(const QByteArray& blob)
{
    Values v;
    QDataStream stream(blob);
    while (!stream.atEnd()) {
        double d = 0;
        stream >> d;
        v.push_back(d);
    }
    return v;
}

// One row of signal_template joined with the factor of the collection it belongs to, its blob
// already decoded.
struct StoredTemplate
{
    double factor;
    QString attribute;
    Values values;
};

// Every stored template of the only pattern, by factor and then by key.
QList<StoredTemplate> StoredTemplates()
{
    QList<StoredTemplate> found;
    QSqlQuery q;
    // Sorting by key returns the rows in the order they were stored, not by the size of the
    // factor: after the pair 1/2 the templates of factor 1.0 come before those of 0.5. The tests
    // index the list by that order.
    q.exec("SELECT c.frequency_factor, t.att_name, t.signal, t.signal_length FROM signal_template t "
           "JOIN signal_template_collection c ON t.signal_collection_id = c.id ORDER BY c.id, t.id");
    while (q.next()) {
        StoredTemplate t{q.value(0).toDouble(), q.value(1).toString(), Decode(q.value(2).toByteArray())};
        // The stored length column must agree with the number of values in the blob. A
        // disagreement is written into the attribute name, so a test comparing names fails with a
        // readable text.
        if (int(t.values.size()) != q.value(3).toInt())
            t.attribute += " (length mismatch)";
        found << t;
    }
    return found;
}

QPushButton* DialogButton(QWidget* w, const QString& name)
{
    return w->findChild<QPushButton*>(name);
}

// Fills the resampling form with the pairs (after its own 1/1) and presses Done.
void AnswerResampling(const Pairs& pairs)
{
    // Only queues the answer; the handler runs later, when the dialog under test opens its form.
    // The pairs are captured by value because the caller's list may be gone by then. An answer
    // that is queued but not used makes cleanup() fail, so call this only where the form is
    // expected to open.
    ModalSeam::PushDialogHandler([pairs](QDialog* d) {
        // The cast is unchecked: the next dialog opened after queueing has to be the resampling
        // form.
        auto* form = static_cast<SignalResamplingForm*>(d);
        for (const auto& p : pairs) {
            form->GetUpEdit()->setText(QString::number(p.first));
            form->GetDownEdit()->setText(QString::number(p.second));
            DialogButton(form, "addButton")->click();
        }
        DialogButton(form, "doneButton")->click();
        return QDialog::Accepted;
    });
}

// The numbers are positions in the dialog's list of boxes, which follows the attribute order of
// the data: 0 is Acc_X, 1 is Acc_Y, 2 is Acc_Z.
void Check(TemplateDialog& dialog, std::initializer_list<int> attributes)
{
    for (int a : attributes)
        dialog.GetAttributeBoxes().at(a)->setChecked(true);
}

// Separates the recorded questions by kind, so a test can count forms and information boxes
// independently, in the order they were asked.
QList<ModalSeam::Asked> DialogAskedOf(ModalSeam::Kind kind)
{
    QList<ModalSeam::Asked> found;
    for (const ModalSeam::Asked& a : ModalSeam::AskedQuestions()) {
        if (a.kind == kind)
            found << a;
    }
    return found;
}

} // namespace

// Lets the pair list be a column type for addColumn and QFETCH. It stands outside the unnamed
// namespace because the macro specialises a Qt template, and it takes the alias because the comma
// inside QPair<int, int> would split the macro's argument.
Q_DECLARE_METATYPE(Pairs)

class TestTemplateDialog : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds init() and cleanup() by name and runs them around each test function, and
    // around each row of a data-driven one. A slot ending in _data supplies the rows for the slot
    // of the same name without that ending, so the two must be renamed together.
    void init();
    void cleanup();

    void formAndPreviews();
    void refusals_data();
    void refusals();
    void cancelledResamplingStoresNothing();
    void storesOnePatternPerFactorAndAttribute();
    void factorsAndLengths_data();
    void factorsAndLengths();
    void smoothing_data();
    void smoothing();
    void failedStoreIsReportedAndRolledBack();
    void noCollectionIsReported();
    void selectionOutsideTheDataIsRefused();
    void selectionWithMissingSamplesIsRefused_data();
    void selectionWithMissingSamplesIsRefused();
    void templateWithMissingSamplesIsNeverStored();

    void resamplingFormRefusesFactors_data();
    void resamplingFormRefusesFactors();
    void resamplingFormListsPairs();

private:
    TestSupport::PatternDatabaseSandbox m_Database;
    // Dialogs hold this set by raw pointer. They are locals of the tests, so they are gone before
    // cleanup() resets it.
    std::unique_ptr<DataSet> m_Data;
};

// The tests rely on the opened database already holding one collection, "Templates", with key 1:
// it is the dialog's default choice and the one noCollectionIsReported() deletes.
void TestTemplateDialog::init()
{
    QVERIFY(m_Database.Open());
    m_Data.reset(Forty());
}

void TestTemplateDialog::cleanup()
{
    // An answer still queued means an expected dialog did not open. Checking here catches that
    // even in tests that do not look at the asked questions themselves.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    m_Data.reset();
    m_Database.Close();
}

void TestTemplateDialog::formAndPreviews()
{
    CollectionsDataObject birds;
    birds.SetName("Birds");
    // Inserted before the dialog is built, so that the collection box has it to list. The returned
    // key is what the box must carry as item data, since a position in the list says nothing about
    // the database key.
    const int birdsKey = birds.InsertCollection(false);
    CutSegment segment(5, 15);
    TemplateDialog dialog(m_Data.get(), &segment, nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Template Dialog"));
    auto* combo = dialog.findChild<QComboBox*>("collectionCombo");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QString("Templates"));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->itemData(1).toInt(), birdsKey);
    QVERIFY(dialog.findChild<QCheckBox*>("resampleBox")->isChecked());
    auto* smooth = dialog.findChild<QCheckBox*>("smoothBox");
    auto* window = dialog.findChild<QSpinBox*>("windowSpin");
    QVERIFY(!smooth->isChecked());
    QCOMPARE(window->value(), 8);
    QCOMPARE(window->minimum(), 0);
    QCOMPARE(window->maximum(), 99);
    QVERIFY(!window->isEnabled());
    // The window size can be edited only while smoothing is on; toggling both ways shows that the
    // link is live and not just an initial state.
    smooth->setChecked(true);
    QVERIFY(window->isEnabled());
    smooth->setChecked(false);
    QVERIFY(!window->isEnabled());

    QStringList names;
    for (QCheckBox* box : dialog.GetAttributeBoxes()) {
        names << box->text();
        QVERIFY(!box->isChecked());
    }
    QCOMPARE(names, QStringList({"Acc_X", "Acc_Y", "Acc_Z"}));
    const QList<LinePlotWidget*> previews = dialog.findChildren<LinePlotWidget*>();
    QCOMPARE(previews.size(), 3); // every attribute, checked or not
    for (LinePlotWidget* p : previews) {
        QCOMPARE(p->minimumSize(), QSize(250, 300));
        QCOMPARE(p->GetDataSet(), m_Data.get());
    }
    // Without a successful save there is no pattern to hand out.
    QVERIFY(dialog.GetPattern() == nullptr);
}

void TestTemplateDialog::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checkAttribute");
    QTest::addColumn<QString>("message");
    // The blank name shows that the name is trimmed before it is tested for emptiness. The last
    // row has a valid name, so only the missing attribute can be the cause of its message.
    QTest::newRow("empty name") << "" << true << "Error: No name entered.";
    QTest::newRow("three blanks") << "   " << true << "Error: No name entered.";
    QTest::newRow("no attribute") << "dive" << false << "Error: No data attributes selected.";
}

void TestTemplateDialog::refusals()
{
    QFETCH(QString, name);
    QFETCH(bool, checkAttribute);
    QFETCH(QString, message);
    CutSegment segment(5, 15);
    TemplateDialog dialog(m_Data.get(), &segment, nullptr);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.findChild<QLineEdit*>("nameEdit")->setText(name);
    if (checkAttribute)
        Check(dialog, {0});
    // No answer is queued here although resampling is on by default. The input therefore has to be
    // refused before the form would open, which the check for no asked questions confirms.
    DialogButton(&dialog, "saveButton")->click();
    QCOMPARE(ErrorReporter::Last().second, message);
    QCOMPARE(accepted.count(), 0);
    QVERIFY(ModalSeam::AskedQuestions().isEmpty()); // no resampling form, no success box
    QCOMPARE(DialogCount("pattern"), 0);
    QVERIFY(dialog.GetPattern() == nullptr);
}

void TestTemplateDialog::cancelledResamplingStoresNothing()
{
    CutSegment segment(5, 15);
    TemplateDialog dialog(m_Data.get(), &segment, nullptr);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.findChild<QLineEdit*>("nameEdit")->setText("dive");
    Check(dialog, {0});
    ModalSeam::PushCancel();
    // Calls the slot directly where other tests click the save button. Cancelling the form
    // abandons this save only: the dialog neither accepts nor rejects, and a cancel is not
    // reported as an error.
    dialog.addTemplate();
    QCOMPARE(DialogAskedOf(ModalSeam::Kind::Dialog).size(), 1);
    QCOMPARE(DialogAskedOf(ModalSeam::Kind::Dialog).at(0).title, QString("Resample Signal"));
    QCOMPARE(accepted.count() + rejected.count(), 0); // stays open
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(DialogCount("pattern"), 0);
}

void TestTemplateDialog::storesOnePatternPerFactorAndAttribute()
{
    CutSegment segment(5, 15); // n = 10 rows
    TemplateDialog dialog(m_Data.get(), &segment, nullptr);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    // The blanks around the name and the description are expected to be trimmed before storing, as
    // the comparisons with the pattern show.
    dialog.findChild<QLineEdit*>("nameEdit")->setText("  dive ");
    dialog.findChild<QLineEdit*>("descriptionEdit")->setText(" a steep one ");
    Check(dialog, {0, 2});
    // The form starts with 1/1, so this makes two factors. With two attributes checked, the save
    // writes one pattern, two collections and 2 * 2 = 4 templates.
    AnswerResampling({{2, 1}});
    DialogButton(&dialog, "saveButton")->click();

    QCOMPARE(accepted.count(), 1);
    const QList<ModalSeam::Asked> info = DialogAskedOf(ModalSeam::Kind::Information);
    QCOMPARE(info.size(), 1);
    QCOMPARE(info[0].title, QString("Pattern Added"));
    QCOMPARE(info[0].text, QString("Pattern succesfully uploaded to database"));
    QCOMPARE(DialogCount("pattern"), 1);
    QCOMPARE(DialogCount("signal_template_collection"), 2);
    QCOMPARE(DialogCount("signal_template"), 4);

    // Ownership passes to the caller, hence the unique_ptr; other tests delete the pointer
    // themselves.
    std::unique_ptr<PatternsDataObject> pattern(dialog.GetPattern());
    QVERIFY(pattern);
    QVERIFY(pattern->GetID() > 0);
    QCOMPARE(pattern->GetName(), QString("dive"));
    QCOMPARE(pattern->GetDescription(), QString("a steep one"));
    QCOMPARE(pattern->GetCollectionID(), 1);
    QCOMPARE(pattern->GetSignalCollectionCount(), 2);
    QVERIFY(pattern->GetSignalCollection(1)->GetID() > 0);
    // A template in memory must carry the key its collection received on insertion, not only the
    // row in the database.
    QCOMPARE(pattern->GetSignalCollection(1)->GetSignalAt(1)->GetSignalCollectionID(),
             pattern->GetSignalCollection(1)->GetID());

    const Values x = DialogColumnValues(m_Data.get(), 0, 5, 15);
    const Values z = DialogColumnValues(m_Data.get(), 2, 5, 15);
    // The order is factor 1 with Acc_X and Acc_Z, then factor 2 with Acc_X and Acc_Z, so indices 2
    // and 3 are the resampled ones.
    const QList<StoredTemplate> stored = StoredTemplates();
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored[0].factor, 1.0);
    QCOMPARE(stored[0].attribute, QString("Acc_X"));
    QCOMPARE(stored[0].values, x);
    QCOMPARE(stored[1].attribute, QString("Acc_Z"));
    QCOMPARE(stored[1].values, z);
    QCOMPARE(stored[2].factor, 2.0);
    QCOMPARE(stored[2].attribute, QString("Acc_X"));
    // Doubling puts one interpolated value into each of the 9 gaps between 10 samples: 10 + 9 =
    // 19. Acc_X starts 5, 5.5, 6, and the last original sample lands on index 2 * 9 = 18. For
    // Acc_Z, index 1 is (225 + 201) / 2 = 213.
    QCOMPARE(int(stored[2].values.size()), 19); // 2n - 1
    QCOMPARE(stored[2].values[1], 5.5);
    QCOMPARE(stored[3].values[18], z[9]);
    QCOMPARE(stored[3].values[1], (z[0] + z[1]) / 2);

    // The stored statistics are those of the stored values.
    QSqlQuery q("SELECT signal_mean, signal_sd FROM signal_template ORDER BY id LIMIT 1");
    QVERIFY(q.next());
    // The first template holds 5 to 14, whose mean is 9.5. Its squared deviations sum to 82.5, and
    // 82.5 / 10 = 8.25, so the stored deviation divides by n; dividing by n - 1 would give about
    // 9.17 under the root.
    QCOMPARE(q.value(0).toDouble(), 9.5);
    QVERIFY(std::abs(q.value(1).toDouble() - std::sqrt(8.25)) < 1e-12);
}

void TestTemplateDialog::factorsAndLengths_data()
{
    QTest::addColumn<bool>("resample");
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<QList<double>>("factors");
    QTest::addColumn<QList<int>>("lengths");
    // Each length in these rows equals floor(10 * up / down) + 1 for the 11 selected samples: 1/2
    // gives 6, 3/2 gives 16 and 1/3 gives 3 + 1 = 4. The first factor is 1.0 throughout, from the
    // form's own 1/1 or from resampling being off.
    QTest::newRow("resampling off") << false << Pairs{} << QList<double>{1.0} << QList<int>{11};
    QTest::newRow("form accepted as it opens") << true << Pairs{} << QList<double>{1.0} << QList<int>{11};
    QTest::newRow("1/2") << true << Pairs{{1, 2}} << QList<double>{1.0, 0.5} << QList<int>{11, 6};
    QTest::newRow("3/3 as 1/1") << true << Pairs{{3, 3}} << QList<double>{1.0, 1.0} << QList<int>{11, 11};
    QTest::newRow("3/2") << true << Pairs{{3, 2}} << QList<double>{1.0, 1.5} << QList<int>{11, 16};
    // The factor passes through a float, so it is about 0.33333334. That is some 3e-8 away from
    // the double 1/3, more than QCOMPARE's tolerance for doubles, so the expected value has to be
    // rounded the same way.
    QTest::newRow("1/3 in single precision") << true << Pairs{{1, 3}}
                                             << QList<double>{1.0, double(1.0f / 3.0f)} << QList<int>{11, 4};
}

void TestTemplateDialog::factorsAndLengths()
{
    QFETCH(bool, resample);
    QFETCH(Pairs, pairs);
    QFETCH(QList<double>, factors);
    QFETCH(QList<int>, lengths);
    CutSegment segment(3, 14); // n = 11
    TemplateDialog dialog(m_Data.get(), &segment, nullptr);
    dialog.findChild<QLineEdit*>("nameEdit")->setText("p");
    dialog.findChild<QCheckBox*>("resampleBox")->setChecked(resample);
    Check(dialog, {1});
    // With resampling off no form opens, and a queued answer would be left over for cleanup() to
    // fail on.
    if (resample)
        AnswerResampling(pairs);
    dialog.addTemplate();
    const QList<StoredTemplate> stored = StoredTemplates();
    QCOMPARE(stored.size(), factors.size());
    for (int i = 0; i < stored.size(); ++i) {
        QCOMPARE(stored[i].factor, factors[i]);
        QCOMPARE(int(stored[i].values.size()), lengths[i]);
        QCOMPARE(stored[i].attribute, QString("Acc_Y"));
    }
    // The size test comes first because pairs is empty in the rows that store a single template,
    // where pairs[0] would be out of range. Of the rows given, only 3/3 enters the comparison.
    if (stored.size() == 2 && pairs[0].first == pairs[0].second)
        QCOMPARE(stored[1].values, stored[0].values); // equal factors store equal values
}

void TestTemplateDialog::smoothing_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("changed");
    // A window of 2 is set here with the box unchecked, so the check box and not the number must
    // decide whether the signal is smoothed.
    QTest::newRow("off") << false << 2 << false;
    QTest::newRow("window 1 stores unsmoothed values") << true << 1 << false;
    QTest::newRow("window 0 stores unsmoothed values") << true << 0 << false;
    QTest::newRow("window 2") << true << 2 << true;
}

void TestTemplateDialog::smoothing()
{
    QFETCH(bool, smooth);
    QFETCH(int, window);
    QFETCH(bool, changed);
    CutSegment segment(0, 40);
    TemplateDialog dialog(m_Data.get(), &segment, nullptr);
    dialog.findChild<QLineEdit*>("nameEdit")->setText("p");
    // With resampling off there is one template of exactly the 40 selected values, which can be
    // compared with the raw column element by element.
    dialog.findChild<QCheckBox*>("resampleBox")->setChecked(false);
    dialog.findChild<QCheckBox*>("smoothBox")->setChecked(smooth);
    dialog.findChild<QSpinBox*>("windowSpin")->setValue(window);
    Check(dialog, {2});
    dialog.addTemplate();
    const QList<StoredTemplate> stored = StoredTemplates();
    QCOMPARE(stored.size(), 1);
    const Values raw = DialogColumnValues(m_Data.get(), 2, 0, 40);
    if (!changed) {
        QCOMPARE(stored[0].values, raw);
        return;
    }
    // The expected values come from the record's own SetSignal and SmoothSignal. This pins that
    // the dialog smooths the chosen column with the chosen window; it does not check the smoothing
    // formula. The last comparison with raw keeps the test from passing when smoothing does
    // nothing.
    SignalTemplateDataObject expected;
    QVERIFY(expected.SetSignal(m_Data.get(), 2, 0, 40));
    QVERIFY(expected.SmoothSignal(window));
    QCOMPARE(stored[0].values, Values(expected.GetData(), expected.GetData() + 40));
    QVERIFY(stored[0].values != raw);
}

void TestTemplateDialog::failedStoreIsReportedAndRolledBack()
{
    // The trigger refuses only Acc_Z, so the pattern, its collection and the Acc_X template are
    // written before the failure. RAISE(ABORT) undoes just the failing statement; the earlier rows
    // disappear only if the whole save is rolled back, which the three zero counts check.
    QVERIFY(QSqlQuery().exec("CREATE TRIGGER refuse BEFORE INSERT ON signal_template WHEN NEW.att_name = 'Acc_Z' "
                             "BEGIN SELECT RAISE(ABORT, 'no room for Acc_Z'); END"));
    CutSegment segment(5, 15);
    TemplateDialog dialog(m_Data.get(), &segment, nullptr);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.findChild<QLineEdit*>("nameEdit")->setText("dive");
    dialog.findChild<QCheckBox*>("resampleBox")->setChecked(false);
    Check(dialog, {0, 2});
    dialog.addTemplate();
    QCOMPARE(accepted.count(), 0);
    QVERIFY(DialogAskedOf(ModalSeam::Kind::Information).isEmpty());
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, QString("Error storing pattern"));
    // The database's own text has to reach the user, not just a general failure message.
    QVERIFY2(ErrorReporter::Last().second.contains("no room for Acc_Z"), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(DialogCount("pattern"), 0);
    QCOMPARE(DialogCount("signal_template_collection"), 0);
    QCOMPARE(DialogCount("signal_template"), 0);
    QVERIFY(dialog.GetPattern() == nullptr);

    // Once the database takes it, the same dialog stores the pattern.
    QVERIFY(QSqlQuery().exec("DROP TRIGGER refuse"));
    // The failed save must leave the dialog usable: the name and the checked boxes are still set,
    // and one factor with two attributes gives two templates.
    dialog.addTemplate();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(DialogCount("pattern"), 1);
    QCOMPARE(DialogCount("signal_template"), 2);
    delete dialog.GetPattern();
}

void TestTemplateDialog::noCollectionIsReported()
{
    // Deleted before the dialog is built, so its collection box comes up empty. The name and
    // attribute are valid, so the save gets as far as the database, where the foreign key from
    // pattern to collection refuses it.
    QVERIFY(CollectionsDataObject::DeleteCollection(1));
    CutSegment segment(5, 15);
    TemplateDialog dialog(m_Data.get(), &segment, nullptr);
    QCOMPARE(dialog.findChild<QComboBox*>("collectionCombo")->count(), 0);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.findChild<QLineEdit*>("nameEdit")->setText("dive");
    dialog.findChild<QCheckBox*>("resampleBox")->setChecked(false);
    Check(dialog, {0});
    dialog.addTemplate();
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(ErrorReporter::Last().first, QString("Error storing pattern"));
    QVERIFY2(ErrorReporter::Last().second.contains("FOREIGN KEY", Qt::CaseInsensitive),
             qPrintable(ErrorReporter::Last().second));
    QCOMPARE(DialogCount("pattern"), 0);
}

void TestTemplateDialog::selectionOutsideTheDataIsRefused()
{
    CutSegment segment(30, 45); // past the 40 rows
    TemplateDialog dialog(m_Data.get(), &segment, nullptr);
    dialog.findChild<QLineEdit*>("nameEdit")->setText("dive");
    Check(dialog, {0});
    dialog.addTemplate();
    // The range is checked before the resampling form opens: resampling is on by default, yet
    // nothing was asked.
    QCOMPARE(ErrorReporter::Last().first, QString("Error - Invalid Selection"));
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QCOMPARE(DialogCount("pattern"), 0);
}

void TestTemplateDialog::selectionWithMissingSamplesIsRefused_data()
{
    QTest::addColumn<QList<int>>("missingX"); // rows of Acc_X without a value; Acc_X and Acc_Z are chosen
    QTest::addColumn<QList<int>>("missingY");
    QTest::addColumn<QList<int>>("missingZ");
    QTest::addColumn<QString>("message"); // "": stored
    const QString before = "Error: The selection holds missing samples, and a template is made of values that are "
                           "there: ";
    const QString after = ". Select a stretch without them, or leave those attributes out.";
    // Messages count rows from 1 while the lists here count from 0: missing rows 7 and 12 are
    // reported as 2, the first on row 8. A single missing sample reads "on row" instead of "the
    // first on row".
    QTest::newRow("scattered") << QList<int>{7, 12} << QList<int>{} << QList<int>{}
                               << before + "\"Acc_X\" 2, the first on row 8" + after;
    QTest::newRow("in a run") << QList<int>{9, 10, 11} << QList<int>{} << QList<int>{}
                              << before + "\"Acc_X\" 3, the first on row 10" + after;
    QTest::newRow("first row") << QList<int>{5} << QList<int>{} << QList<int>{}
                               << before + "\"Acc_X\" 1, on row 6" + after;
    // Row 14 is the last one inside the half-open selection 5 to 15; row 15, used further down, is
    // already outside.
    QTest::newRow("last row") << QList<int>{14} << QList<int>{} << QList<int>{}
                              << before + "\"Acc_X\" 1, on row 15" + after;
    QList<int> whole;
    for (int r = 0; r < 40; ++r)
        whole << r;
    // All 40 values are missing, but only the 10 inside the selection are counted, and the first
    // of them is row 5, shown as 6.
    QTest::newRow("whole column") << whole << QList<int>{} << QList<int>{}
                                  << before + "\"Acc_X\" 10, the first on row 6" + after;
    // Attributes are listed in column order and separated by a semicolon, each with its own count
    // and first row.
    QTest::newRow("both attributes") << QList<int>{14} << QList<int>{} << QList<int>{6}
                                     << before + "\"Acc_X\" 1, on row 15; \"Acc_Z\" 1, on row 7" + after;
    // Outside the selection, or in an attribute left out: nothing to refuse.
    QTest::newRow("just outside") << QList<int>{4, 15} << QList<int>{} << QList<int>{} << QString();
    QTest::newRow("attribute left out") << QList<int>{} << QList<int>{8} << QList<int>{} << QString();
}

// A template is made of values that are there: a stretch that holds a
// missing sample in a chosen attribute is refused with the reason before
// the resampling form, and nothing is stored (it used to be stored with a
// mean and deviation of no value, and then found nothing).
void TestTemplateDialog::selectionWithMissingSamplesIsRefused()
{
    QFETCH(QList<int>, missingX);
    QFETCH(QList<int>, missingY);
    QFETCH(QList<int>, missingZ);
    QFETCH(QString, message);
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < 40; ++r)
        rows.push_back({missingX.contains(r) ? std::nan("") : double(r), missingY.contains(r) ? std::nan("") : 2.0 * r,
                        missingZ.contains(r) ? std::nan("") : r * 0.5});
    // Declared before the dialog so that it is destroyed after it; the dialog works on the raw
    // pointer.
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"Acc_X", "Acc_Y", "Acc_Z"}, rows));
    CutSegment segment(5, 15);
    TemplateDialog dialog(data.get(), &segment, nullptr);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.findChild<QLineEdit*>("nameEdit")->setText("dive");
    Check(dialog, {0, 2});
    // Where storing is expected, the form is answered with Done alone, leaving just 1/1. Where a
    // refusal is expected, nothing is queued, since the form must not open.
    if (message.isEmpty())
        AnswerResampling({});
    else
        dialog.findChild<QCheckBox*>("resampleBox")->setChecked(true); // the form would be asked
    DialogButton(&dialog, "saveButton")->click();
    if (!message.isEmpty()) {
        QCOMPARE(ErrorReporter::Shown().size(), 1);
        QCOMPARE(ErrorReporter::Last().first, QString("Error - Missing Samples"));
        QCOMPARE(ErrorReporter::Last().second, message);
        QCOMPARE(accepted.count(), 0);
        QVERIFY(ModalSeam::AskedQuestions().isEmpty()); // no resampling form, no success box
        QCOMPARE(DialogCount("pattern"), 0);
        QCOMPARE(DialogCount("signal_template"), 0);
        QVERIFY(dialog.GetPattern() == nullptr);
        return;
    }
    QCOMPARE(ErrorReporter::Shown().size(), 0);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(DialogCount("signal_template"), 2);
    // SQLite stores a NaN as NULL, so a mean or deviation spoilt by a missing value would show up
    // in this count.
    QSqlQuery stats("SELECT COUNT(*) FROM signal_template WHERE signal_mean IS NULL OR signal_sd IS NULL");
    QVERIFY(stats.next());
    QCOMPARE(stats.value(0).toInt(), 0);
    delete dialog.GetPattern();
}

// Whoever stores a template, one that holds a missing sample is refused by
// the record itself with the reason, and no row of its pattern is left.
void TestTemplateDialog::templateWithMissingSamplesIsNeverStored()
{
    // Row 9 lies in the range 5 to 15 but not in 10 to 15, so the same record first refuses and
    // then accepts. After the refusal it holds no data at all, not a partial copy.
    m_Data->GetItem(9)->SetValue(0, std::nan(""));
    SignalTemplateDataObject refused;
    QVERIFY(!refused.SetSignal(m_Data.get(), 0, 5, 15));
    QVERIFY(!refused.GetData());
    QVERIFY(refused.SetSignal(m_Data.get(), 0, 10, 15)); // the rows after it are whole

    PatternsDataObject pattern;
    pattern.SetCollectionID(1);
    pattern.SetName("dive");
    // Filled through SetData instead of SetSignal, so the check on reading from a data set is not
    // involved and InsertPattern itself has to refuse. The gap is at index 1, which the message
    // counts from 1 as value 2 of 4.
    auto* values = new double[4]{1.0, std::nan(""), 3.0, 4.0};
    auto* gapped = new SignalTemplateDataObject();
    gapped->SetAttributeName("Acc_X");
    gapped->SetData(values, 4);
    auto* collection = new SignalTemplateCollectionDataObject();
    collection->AddSignal(gapped);
    pattern.AddSignalCollection(collection);
    // The result is -1 instead of a key, and the reason is left in PatternDatabaseError. The
    // counts afterwards show that neither the pattern nor its collection stays behind.
    QCOMPARE(pattern.InsertPattern(true), -1);
    QCOMPARE(PatternDatabaseError::Last(),
             QString("The template of attribute \"Acc_X\" holds a missing sample (the "
                     "first is value 2 of 4); a template is made of values that are there."));
    QCOMPARE(DialogCount("pattern"), 0);
    QCOMPARE(DialogCount("signal_template_collection"), 0);
}

void TestTemplateDialog::resamplingFormRefusesFactors_data()
{
    // The columns are strings because the form reads typed text, and some rows are not numbers at
    // all.
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("down");
    QTest::newRow("zero down") << "2" << "0";
    QTest::newRow("zero up") << "0" << "1";
    QTest::newRow("negative") << "-2" << "1";
    // The first value past the upper limit; resamplingFormListsPairs() adds 1/32 to show that 32
    // itself is allowed.
    QTest::newRow("above 32") << "33" << "1";
    QTest::newRow("far above") << "100000" << "1";
    QTest::newRow("not a number") << "two" << "1";
    QTest::newRow("fraction") << "1.5" << "1";
    QTest::newRow("empty") << "" << "2";
}

void TestTemplateDialog::resamplingFormRefusesFactors()
{
    QFETCH(QString, up);
    QFETCH(QString, down);
    SignalResamplingForm form(nullptr);
    form.GetUpEdit()->setText(up);
    form.GetDownEdit()->setText(down);
    DialogButton(&form, "addButton")->click();
    QCOMPARE(ErrorReporter::Last().second, QString("Error: Up and down factors must be whole numbers from 1 to 32."));
    // A refused pair must leave the list untouched, with only the 1/1 the form starts with.
    QCOMPARE(form.GetFrequencies(), Pairs({{1, 1}}));
}

void TestTemplateDialog::resamplingFormListsPairs()
{
    SignalResamplingForm form(nullptr);
    QCOMPARE(form.windowTitle(), QString("Resample Signal"));
    QCOMPARE(form.GetList()->item(0)->text(), QString("1/1"));
    // 2/1 is entered twice on purpose: pairs are kept in the order typed and duplicates are not
    // merged. The blank put before each down factor shows that surrounding space is tolerated.
    for (const auto& p : Pairs{{2, 1}, {1, 32}, {2, 1}}) {
        form.GetUpEdit()->setText(QString::number(p.first));
        form.GetDownEdit()->setText(" " + QString::number(p.second));
        form.addFrequency();
    }
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(form.GetFrequencies(), Pairs({{1, 1}, {2, 1}, {1, 32}, {2, 1}}));
    QCOMPARE(form.GetList()->item(2)->text(), QString("1/32"));
    // Index 2 is 1/32, after the form's own 1/1 and the first 2/1. The item carries the factors as
    // numbers besides its text.
    auto* item = static_cast<FrequencyListWidgetItem*>(form.GetList()->item(2));
    QCOMPARE(item->GetUpFactor(), 1);
    QCOMPARE(item->GetDownFactor(), 32);
    QSignalSpy accepted(&form, &QDialog::accepted);
    DialogButton(&form, "doneButton")->click();
    QCOMPARE(accepted.count(), 1);
    // The first form has already been accepted, so cancelling is tried on a new one.
    SignalResamplingForm other(nullptr);
    QSignalSpy rejected(&other, &QDialog::rejected);
    DialogButton(&other, "cancelButton")->click();
    QCOMPARE(rejected.count(), 1);
}

// The .moc include after this supplies the meta-object code of the test class. It is needed
// because a class with Q_OBJECT is defined in a source file here and not in a header.
KELVORA_TEST_MAIN(TestTemplateDialog)
#include "tst_templatedialog.moc"
