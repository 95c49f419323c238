/*
 * Drives the windows over the pattern database and checks what the user would see against what the
 * database holds. Each test stores rows through the data objects, opens a window, calls its slots
 * or emits its list signals, and then compares list texts, row counts read by SQL, and the
 * messages recorded by ErrorReporter and ModalSeam. init() opens the shared database sandbox
 * before a test and cleanup() closes it afterwards. Calls that open a modal dialog or ask a
 * question need their handler or answer queued in ModalSeam beforehand. The last two tests make
 * the database refuse access, through a second connection's lock or a read-only reopening.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/collectionsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/searchrundialog.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/selectpatternspage.h"
#include "DataMiningTools/TemplateMatcher/Widgets/addcollectionform.h"
#include "DataMiningTools/TemplateMatcher/Widgets/databasecontrolpanel.h"
#include "DataMiningTools/TemplateMatcher/Widgets/idlistwidgetitem.h"
#include "DataMiningTools/TemplateMatcher/Widgets/templatedialog.h"
#include "DataMiningTools/TemplateMatcher/matchresult.h"
#include "DataMiningTools/TemplateMatcher/Widgets/viewpatternform.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/oldlineplotwidget.h"
#include "patterndatabase.h"
#include "templatebuilder.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QErrorMessage>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Returns -1 when the query yields no row, so a misspelt or missing table cannot pass for an empty
// one in the comparisons with 0.
int WindowsCount(const QString& table)
{
    // A query made without a connection uses the default one, which is also the connection the
    // tests reopen or look up by QSqlDatabase::database().
    QSqlQuery query;
    query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); // the test's own table names
    return query.next() ? query.value(0).toInt() : -1;
}

// Collects the texts in row order, so comparing the result with a literal list checks the order
// and the number of entries too.
QStringList Texts(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The cast is unchecked: the row must exist and the list must be one that is filled with
// IDListWidgetItem entries.
int KeyAt(QListWidget* list, int row)
{
    return static_cast<IDListWidgetItem*>(list->item(row))->GetID();
}

// Yields null when no button has that object name, and the caller clicks the result directly, so a
// renamed button in the form needs the name changed here as well.
QPushButton* Button(QWidget* w, const QString& name)
{
    return w->findChild<QPushButton*>(name);
}

// Returns the key of the new row. A fresh database already holds the "Templates" collection, whose
// key the tests use as the literal 1, so a collection added here comes second and is found at row
// 1 of the lists.
int AddCollection(const QString& name)
{
    CollectionsDataObject c;
    c.SetName(name);
    return c.InsertCollection(false);
}

SignalTemplateDataObject* ListedTemplate(const QString& attribute, std::initializer_list<double> values)
{
    return TemplateBuilder::Make(attribute, values, false);
}

// A pattern stored at the factors given, each with templates of Acc_X and Acc_Z.
int StoreScaledPattern(int collection, const QString& name, std::initializer_list<double> factors)
{
    // With factors {1.0, 2.0} this stores one pattern row, two signal_template_collection rows and
    // four signal_template rows, two for each factor. The row counts expected by the tests follow
    // from this.
    PatternsDataObject pattern;
    pattern.SetCollectionID(collection);
    pattern.SetName(name);
    pattern.SetDescription(name + " description");
    for (double f : factors)
        pattern.AddSignalCollection(
            TemplateBuilder::Collection(f, {ListedTemplate("Acc_X", {1, 2, 3}), ListedTemplate("Acc_Z", {4, 5, 6})}));
    // The whole tree of collections and templates goes in with this one call; the result is the
    // pattern's key, which is above 0 when the insert worked.
    return pattern.InsertPattern(true);
}

// Filters the record of everything asked so far. The record grows during a test and reading it
// does not empty it, so a size of 1 after two actions means that only one of them showed such a
// box.
QList<ModalSeam::Asked> AskedOf(ModalSeam::Kind kind)
{
    QList<ModalSeam::Asked> found;
    for (const ModalSeam::Asked& a : ModalSeam::AskedQuestions()) {
        if (a.kind == kind)
            found << a;
    }
    return found;
}

// Selecting a row does not emit itemActivated, so the signal is sent by hand, as a double click or
// Enter would send it. The current row is set first because later slots, such as viewPattern(), go
// by the current entry. The row must exist, or a null item is emitted.
void Activate(QListWidget* list, int row)
{
    list->setCurrentRow(row);
    emit list->itemActivated(list->item(row));
}

} // namespace

// QtTest runs init() and cleanup() around each test function, and for a data-driven one around
// each of its rows, so every row starts with a newly opened database.
class TestPatternDatabaseWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void freshDatabaseListsTemplates();
    void addingCollectionTrimsTheName();
    void blankNameKeepsTheFormOpen();
    void editingWithoutChangesStillUpdates();
    void failedCollectionWriteIsReported_data();
    void failedCollectionWriteIsReported();
    void deletingCollectionAsksFirstAndCascades();
    void buttonsWithoutCurrentEntryDoNothing();
    void patternsOfActivatedCollection();
    void viewingAndDeletingPatterns();
    void patternFormListsFactorsAndTemplates();
    void patternFormDeletes();
    void patternFormSaveAndResampleStoreNothing();
    void patternFormOfVanishedPattern();
    void viewSignalPlotsTheValues();
    void viewSignalDrawsAConstantTemplate_data();
    void viewSignalDrawsAConstantTemplate();
    void damagedTemplateIsReportedAndLeftOut();
    void damagedTemplateMessageClosesWhileTheFormIsOpen();
    void lockedDatabaseIsToldInEveryWindow_data();
    void lockedDatabaseIsToldInEveryWindow();
    void refusedWritesAreToldAndTheRowsStay_data();
    void refusedWritesAreToldAndTheRowsStay();

private:
    // One sandbox serves the whole run and is opened and closed per test. The two tests about
    // refused access close and reopen it themselves to get a connection with a short busy timeout.
    TestSupport::PatternDatabaseSandbox m_Database;
};

void TestPatternDatabaseWindows::init()
{
    // When this fails QtTest skips the test function, so no test runs without its database.
    QVERIFY(m_Database.Open());
}

void TestPatternDatabaseWindows::cleanup()
{
    // An answer still queued means that a window never asked the question the test had prepared
    // for, which the test's own checks might not notice.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    m_Database.Close();
}

void TestPatternDatabaseWindows::freshDatabaseListsTemplates()
{
    DatabaseControlPanel panel(nullptr);
    QCOMPARE(panel.windowTitle(), QString("Database Control Panel"));
    QListWidget* collections = panel.GetCollectionsList();
    // "Templates" is there without any insert by the test. That is why other tests count one
    // collection more than they add.
    QCOMPARE(Texts(collections), QStringList({"Templates"}));
    QVERIFY(collections->item(0)->isSelected());
    QCOMPARE(panel.GetPatternsList()->count(), 0);
    QStringList buttons;
    for (QPushButton* b : panel.findChildren<QPushButton*>())
        buttons << b->text();
    // findChildren() follows the object tree, so sorting keeps the check independent of the
    // layout. "Delete" appears twice, once for collections and once for patterns.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"Add", "Delete", "Delete", "Edit", "View"}));
}

void TestPatternDatabaseWindows::addingCollectionTrimsTheName()
{
    DatabaseControlPanel panel(nullptr);
    QString title;
    // Queued before addCollection(), which opens the form and returns only once it has been dealt
    // with. The title is copied out so that it can be compared in the test function itself.
    ModalSeam::PushDialogHandler([&title](QDialog* d) {
        title = d->windowTitle();
        d->findChild<QLineEdit*>("nameEdit")->setText("  Birds  ");
        d->findChild<QLineEdit*>("descriptionEdit")->setText(" sea birds ");
        // Clicking the button found by its text also checks that it is connected to the saving
        // slot; calling saveCollection() directly would not.
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (b->text() == "Save")
                b->click();
        }
        // The list is refilled and the success box shown although the handler hands back Rejected,
        // so neither may depend on this value.
        return QDialog::Rejected;
    });
    panel.addCollection();
    QCOMPARE(title, QString("Add Collection"));
    QCOMPARE(Texts(panel.GetCollectionsList()), QStringList({"Templates", "Birds"}));
    // Reading the row back by the key held in the list entry checks that the entry carries the
    // right key, and that the trimming happened before storing rather than only in the display.
    // The caller owns the object returned.
    std::unique_ptr<CollectionsDataObject> stored(CollectionsDataObject::GetCollection(KeyAt(panel.GetCollectionsList(), 1), false));
    QVERIFY(stored);
    QCOMPARE(stored->GetName(), QString("Birds"));
    QCOMPARE(stored->GetDescription(), QString("sea birds"));
    const QList<ModalSeam::Asked> info = AskedOf(ModalSeam::Kind::Information);
    QCOMPARE(info.size(), 1);
    QCOMPARE(info[0].title, QString("Collection Added"));
    QCOMPARE(info[0].text, QString("Collection succesfully added"));
}

void TestPatternDatabaseWindows::blankNameKeepsTheFormOpen()
{
    AddCollectionForm form(nullptr);
    QSignalSpy accepted(&form, &QDialog::accepted);
    // Three spaces trim down to nothing, so this takes the same path as an empty name while the
    // field itself is not empty.
    form.findChild<QLineEdit*>("nameEdit")->setText("   ");
    form.saveCollection();
    QCOMPARE(ErrorReporter::Last().second, QString("Error: No name entered"));
    QCOMPARE(accepted.count(), 0);
    // The one row is "Templates"; a blank collection would make it two.
    QCOMPARE(WindowsCount("pattern_collection"), 1);
    // Cancel rejects.
    QSignalSpy rejected(&form, &QDialog::rejected);
    form.cancel();
    QCOMPARE(rejected.count(), 1);
}

void TestPatternDatabaseWindows::editingWithoutChangesStillUpdates()
{
    const int birds = AddCollection("Birds");
    DatabaseControlPanel panel(nullptr);
    panel.GetCollectionsList()->setCurrentRow(1);
    QString shown;
    // The handler saves the form exactly as it was filled. An update that changes no value must
    // still count as a success and not be mistaken for a row that was not found.
    ModalSeam::PushDialogHandler([&shown](QDialog* d) {
        shown = d->findChild<QLineEdit*>("nameEdit")->text();
        // The cast holds because editCollection() opens an AddCollectionForm, the same form that
        // is used for adding.
        static_cast<AddCollectionForm*>(d)->saveCollection();
        return QDialog::Rejected;
    });
    panel.editCollection();
    QCOMPARE(shown, QString("Birds"));
    const QList<ModalSeam::Asked> info = AskedOf(ModalSeam::Kind::Information);
    QCOMPARE(info.size(), 1);
    QCOMPARE(info[0].title, QString("Collection Updated"));
    QCOMPARE(info[0].text, QString("Collection succesfully updated"));
    std::unique_ptr<CollectionsDataObject> stored(CollectionsDataObject::GetCollection(birds, false));
    QCOMPARE(stored->GetName(), QString("Birds"));

    // A changed name is stored and listed.
    panel.GetCollectionsList()->setCurrentRow(1);
    ModalSeam::PushDialogHandler([](QDialog* d) {
        // The trailing space shows that an edited name is trimmed in the same way as a new one.
        d->findChild<QLineEdit*>("nameEdit")->setText("Seabirds ");
        static_cast<AddCollectionForm*>(d)->saveCollection();
        return QDialog::Rejected;
    });
    panel.editCollection();
    QCOMPARE(Texts(panel.GetCollectionsList()), QStringList({"Templates", "Seabirds"}));
}

void TestPatternDatabaseWindows::failedCollectionWriteIsReported_data()
{
    // The flag decides whether the form is given a collection, and thereby which of the two
    // triggers refuses the write.
    QTest::addColumn<bool>("editing");
    QTest::newRow("insert") << false;
    QTest::newRow("update") << true;
}

void TestPatternDatabaseWindows::failedCollectionWriteIsReported()
{
    QFETCH(bool, editing);
    const int birds = AddCollection("Birds");
    // RAISE(ABORT) makes the statement fail with the given text and undoes what it had done. The
    // triggers are created after "Birds" is stored, since its own insert would be refused too.
    QVERIFY(QSqlQuery().exec("CREATE TRIGGER refuse_insert BEFORE INSERT ON pattern_collection "
                             "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    QVERIFY(QSqlQuery().exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON pattern_collection "
                             "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    // Declared before the form, so it is destroyed after it; the form is handed a plain pointer to
    // it.
    std::unique_ptr<CollectionsDataObject> collection(CollectionsDataObject::GetCollection(birds, false));
    AddCollectionForm form(nullptr);
    // Without a collection, saving inserts a new row; with one, it updates that row.
    if (editing)
        form.SetCollection(collection.get());
    QSignalSpy accepted(&form, &QDialog::accepted);
    form.findChild<QLineEdit*>("nameEdit")->setText("Fish");
    form.saveCollection();
    QCOMPARE(accepted.count(), 0); // the form stays open with the user's text
    QCOMPARE(form.findChild<QLineEdit*>("nameEdit")->text(), QString("Fish"));
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QVERIFY2(ErrorReporter::Last().second.startsWith("Error: "), qPrintable(ErrorReporter::Last().second));
    // The database's own words must reach the user, not just a general sentence saying that saving
    // did not work.
    QVERIFY2(ErrorReporter::Last().second.contains("disk says no"), qPrintable(ErrorReporter::Last().second));
    QVERIFY(AskedOf(ModalSeam::Kind::Information).isEmpty()); // no success box
    // "Templates" and "Birds": the refused insert added nothing and the refused update removed
    // nothing.
    QCOMPARE(WindowsCount("pattern_collection"), 2);
    std::unique_ptr<CollectionsDataObject> stored(CollectionsDataObject::GetCollection(birds, false));
    QCOMPARE(stored->GetName(), QString("Birds"));
}

void TestPatternDatabaseWindows::deletingCollectionAsksFirstAndCascades()
{
    const int birds = AddCollection("Birds");
    // Two factors with two templates each give the four signal_template rows that are counted
    // below.
    const int pattern = StoreScaledPattern(birds, "dive", {1.0, 2.0});
    QVERIFY(pattern > 0);
    DatabaseControlPanel panel(nullptr);
    panel.GetCollectionsList()->setCurrentRow(1);

    // The first round answers No and must leave every row in place. The answer has to be queued
    // before the call that asks.
    ModalSeam::PushAnswer(int(QMessageBox::No));
    panel.deleteCollection();
    QList<ModalSeam::Asked> questions = AskedOf(ModalSeam::Kind::Question);
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions[0].text.startsWith("Are you sure"), qPrintable(questions[0].text));
    QVERIFY(questions[0].text.contains("Birds"));
    QCOMPARE(WindowsCount("pattern_collection"), 2);
    QCOMPARE(WindowsCount("signal_template"), 4);
    QVERIFY(AskedOf(ModalSeam::Kind::Information).isEmpty());

    // No new selection is made here: after the No, "Birds" must still be the current entry, or
    // this call would have nothing to delete.
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    panel.deleteCollection();
    // Deleting the collection takes the pattern, its signal collections and their templates with
    // it. Only "Templates" is left in the four tables.
    QCOMPARE(WindowsCount("pattern_collection"), 1);
    QCOMPARE(WindowsCount("pattern"), 0);
    QCOMPARE(WindowsCount("signal_template_collection"), 0);
    QCOMPARE(WindowsCount("signal_template"), 0);
    QVERIFY(PatternsDataObject::GetPattern(pattern, false) == nullptr);
    const QList<ModalSeam::Asked> info = AskedOf(ModalSeam::Kind::Information);
    // One box for two calls: the refused round showed none.
    QCOMPARE(info.size(), 1);
    QCOMPARE(info[0].title, QString("Collection Deleted"));
    QCOMPARE(info[0].text, QString("Collection succesfully deleted"));
    QCOMPARE(Texts(panel.GetCollectionsList()), QStringList({"Templates"}));
}

void TestPatternDatabaseWindows::buttonsWithoutCurrentEntryDoNothing()
{
    // Gives the panel something it could delete by mistake, so that the unchanged count at the end
    // means something.
    StoreScaledPattern(1, "dive", {1.0});
    DatabaseControlPanel panel(nullptr);
    QVERIFY(panel.GetCollectionsList()->currentItem() == nullptr); // selected, not current
    panel.editCollection();
    panel.deleteCollection();
    panel.viewPattern();
    panel.deletePattern();
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QCOMPARE(WindowsCount("pattern"), 1);
}

void TestPatternDatabaseWindows::patternsOfActivatedCollection()
{
    const int birds = AddCollection("Birds");
    // Goes into the collection with key 1, which is "Templates" at row 0, to show that the two
    // collections' patterns are not mixed.
    StoreScaledPattern(1, "walk", {1.0});
    StoreScaledPattern(birds, "dive", {1.0});
    StoreScaledPattern(birds, "glide", {1.0});
    DatabaseControlPanel panel(nullptr);
    QListWidget* patterns = panel.GetPatternsList();
    Activate(panel.GetCollectionsList(), 1);
    QCOMPARE(Texts(patterns), QStringList({"dive", "glide"}));
    QCOMPARE(patterns->currentRow(), 0);
    QVERIFY(patterns->item(0)->isSelected());
    // Activating another collection must replace the entries, not append to them: one "walk"
    // remains of the earlier "dive" and "glide".
    Activate(panel.GetCollectionsList(), 0);
    QCOMPARE(Texts(patterns), QStringList({"walk"}));
}

void TestPatternDatabaseWindows::viewingAndDeletingPatterns()
{
    // The factors are stored as 1.0 and 0.5, but the form is expected to list them in ascending
    // order, as "0.5" and "1".
    const int dive = StoreScaledPattern(1, "dive", {1.0, 0.5});
    StoreScaledPattern(1, "glide", {1.0});
    DatabaseControlPanel panel(nullptr);
    Activate(panel.GetCollectionsList(), 0);
    QListWidget* patterns = panel.GetPatternsList();
    QCOMPARE(KeyAt(patterns, 0), dive);

    ModalSeam::PushDialogHandler([](QDialog* d) {
        // On failure QCOMPARE and QVERIFY leave the enclosing function with a plain return, which
        // does not fit a handler that has to return a value. The inner lambda returns nothing and
        // takes that return, and the handler still answers the dialog.
        [&] {
            QCOMPARE(d->windowTitle(), QString("Edit Pattern"));
            QCOMPARE(d->findChild<QLineEdit*>("nameEdit")->text(), QString("dive"));
            QCOMPARE(d->findChild<QLineEdit*>("descriptionEdit")->text(), QString("dive description"));
            QCOMPARE(Texts(static_cast<ViewPatternForm*>(d)->GetTemplateList()), QStringList({"0.5", "1"}));
        }();
        return QDialog::Rejected;
    });
    panel.viewPattern();
    QCOMPARE(Texts(patterns), QStringList({"dive", "glide"})); // refilled from the current collection

    // Viewing refilled the list, so the row is chosen anew instead of relying on what the refill
    // left current.
    patterns->setCurrentRow(0);
    panel.deletePattern();
    QCOMPARE(Texts(patterns), QStringList({"glide"}));
    QCOMPARE(WindowsCount("signal_template"), 2); // dive's four are gone
    // One box in all: viewing a pattern and rejecting the form reports nothing, only the deletion
    // does. No answer is queued either, since deleting a pattern asks no question.
    const QList<ModalSeam::Asked> info = AskedOf(ModalSeam::Kind::Information);
    QCOMPARE(info.size(), 1);
    QCOMPARE(info[0].title, QString("Pattern Deleted"));
    QCOMPARE(info[0].text, QString("Pattern succesfully deleted"));
}

void TestPatternDatabaseWindows::patternFormListsFactorsAndTemplates()
{
    // A third is shown with six significant digits, as "0.333333". The factors are stored out of
    // order so that the ascending order of the list is really tested.
    const int id = StoreScaledPattern(1, "flap", {1.0 / 3.0, 1.5, 1.0});
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(id, false));
    ViewPatternForm form(nullptr);
    // The form works on the caller's pattern, which is declared first and so outlives it.
    form.SetPattern(pattern.get());
    QCOMPARE(Texts(form.GetTemplateList()), QStringList({"0.333333", "1", "1.5"}));
    QVERIFY(form.GetTemplateList()->item(0)->isSelected());
    QCOMPARE(form.GetSignalList()->count(), 0); // until a collection is activated
    // Row 2 is the factor 1.5 after sorting, although it was stored second.
    Activate(form.GetTemplateList(), 2);
    QCOMPARE(Texts(form.GetSignalList()), QStringList({"Acc_X", "Acc_Z"}));
    QVERIFY(form.GetSignalList()->item(0)->isSelected());
}

void TestPatternDatabaseWindows::patternFormDeletes()
{
    const int id = StoreScaledPattern(1, "flap", {1.0, 2.0});
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(id, false));
    ViewPatternForm form(nullptr);
    form.SetPattern(pattern.get());
    Activate(form.GetTemplateList(), 0);
    // Row 0 is Acc_X. The deletion goes by the current row of the signal list, which is only
    // filled once a factor has been activated.
    form.GetSignalList()->setCurrentRow(0);
    form.deleteSignal();
    QCOMPARE(Texts(form.GetSignalList()), QStringList({"Acc_Z"}));
    // Two factors with two templates make four, less the one just deleted.
    QCOMPARE(WindowsCount("signal_template"), 3);

    // Row 1 is factor 2. What remains afterwards is factor 1 with its Acc_Z template alone, hence
    // the single signal_template row expected below.
    form.GetTemplateList()->setCurrentRow(1);
    form.deleteTemplate();
    QCOMPARE(Texts(form.GetTemplateList()), QStringList({"1"}));
    QCOMPARE(WindowsCount("signal_template_collection"), 1);
    QCOMPARE(WindowsCount("signal_template"), 1); // the factor-2 templates went with their collection

    // The boxes come out in the order they were shown, so this checks both texts and that each
    // deletion reported once.
    QStringList titles;
    for (const ModalSeam::Asked& a : AskedOf(ModalSeam::Kind::Information))
        titles << a.title + ": " + a.text;
    QCOMPARE(titles, QStringList({"Signal Template Deleted: Signal template succesfully deleted",
                                  "Signal Collection Deleted: Signal Collection succesfully deleted"}));
}

void TestPatternDatabaseWindows::patternFormSaveAndResampleStoreNothing()
{
    const int id = StoreScaledPattern(1, "flap", {1.0});
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(id, false));
    ViewPatternForm form(nullptr);
    form.SetPattern(pattern.get());
    // The new name exists only in the line edit. Saving must close the form as accepted and yet
    // leave the stored name at "flap".
    form.findChild<QLineEdit*>("nameEdit")->setText("renamed");
    form.GetTemplateList()->setCurrentRow(0);
    form.resampleTempate();
    // One factor and two templates, as stored: resampling added no rows and replaced none by a
    // different number.
    QCOMPARE(WindowsCount("signal_template_collection"), 1);
    QCOMPARE(WindowsCount("signal_template"), 2);
    QSignalSpy accepted(&form, &QDialog::accepted);
    Button(&form, "saveButton")->click();
    QCOMPARE(accepted.count(), 1);
    // Loaded afresh by key, because the pattern object that the form was given says nothing about
    // the stored row.
    std::unique_ptr<PatternsDataObject> stored(PatternsDataObject::GetPattern(id, false));
    QCOMPARE(stored->GetName(), QString("flap"));
}

void TestPatternDatabaseWindows::patternFormOfVanishedPattern()
{
    // The panel lists the pattern before it is deleted through the data object, so its list holds
    // a key that no longer leads to a row.
    const int id = StoreScaledPattern(1, "flap", {1.0});
    DatabaseControlPanel panel(nullptr);
    Activate(panel.GetCollectionsList(), 0);
    QVERIFY(PatternsDataObject::DeletePattern(id)); // gone behind the panel's back
    ModalSeam::PushDialogHandler([](QDialog* d) {
        [&] {
            // A null QString equals an empty one, so this accepts either. The form must open empty
            // instead of working on a missing pattern.
            QCOMPARE(d->findChild<QLineEdit*>("nameEdit")->text(), QString());
            QCOMPARE(static_cast<ViewPatternForm*>(d)->GetTemplateList()->count(), 0);
        }();
        return QDialog::Rejected;
    });
    panel.viewPattern();
    // After the form closes the panel reads the collection again, and the stale entry disappears.
    QCOMPARE(panel.GetPatternsList()->count(), 0);
}

void TestPatternDatabaseWindows::viewSignalPlotsTheValues()
{
    const int id = StoreScaledPattern(1, "flap", {1.0});
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(id, false));
    ViewPatternForm form(nullptr);
    form.SetPattern(pattern.get());
    Activate(form.GetTemplateList(), 0);
    // Row 1 is Acc_Z, whose values 4, 5, 6 differ from Acc_X's 1, 2, 3, so the first plotted value
    // tells which template was taken.
    form.GetSignalList()->setCurrentRow(1);
    // Set as the last step of the handler. It stays false if no dialog was opened or if a check in
    // the handler stopped early.
    bool plotted = false;
    ModalSeam::PushDialogHandler([&plotted](QDialog* d) {
        [&] {
            QCOMPARE(d->size(), QSize(500, 300));
            auto* plot = dynamic_cast<OldLinePlotWidget*>(d);
            QVERIFY(plot);
            // The plot shows attribute 0 although the template was at row 1 of the list, so the
            // index belongs to the plotted data and not to the list.
            QCOMPARE(plot->GetAttributeID(), 0);
            QVERIFY(plot->GetData());
            QCOMPARE(plot->GetData()[0], 4.0); // the first value of the Acc_Z template
            QCOMPARE(d->windowTitle(), QString("Acc_Z"));
            plotted = true;
        }();
        return QDialog::Rejected;
    });
    form.viewSignal();
    QVERIFY(plotted);
}

void TestPatternDatabaseWindows::viewSignalDrawsAConstantTemplate_data()
{
    QTest::addColumn<std::vector<double>>("values");
    // Selects which set of geometry checks a row gets: one level line for a constant template, or
    // a climb from the bottom edge to the top edge.
    QTest::addColumn<bool>("constant");
    // The counterpart with a real span. It shows that the pixel checks find an ordinary line where
    // it should be.
    QTest::newRow("rising") << std::vector<double>{1, 2, 3, 4, 5, 6} << false;
    QTest::newRow("constant") << std::vector<double>(20, 2.5) << true;
    // Zero and a negative value have the same zero span as 2.5 but a different number at the tick.
    QTest::newRow("constant 0") << std::vector<double>(20, 0.0) << true;
    QTest::newRow("constant, negative") << std::vector<double>(20, -1013.25) << true;
}

// "View Signal" plots a template stored from a constant stretch as a line,
// as every plot draws a zero span: on the bottom edge of the value axis,
// with its one tick number. That edge lay on the window's edge, outside the
// picture, and the plot showed nothing but its grid.
void TestPatternDatabaseWindows::viewSignalDrawsAConstantTemplate()
{
    QFETCH(std::vector<double>, values);
    QFETCH(bool, constant);
    // Built by hand because StoreScaledPattern() has fixed values. The key used for loading is the
    // one that the object carries after InsertPattern().
    PatternsDataObject stored;
    stored.SetCollectionID(1);
    stored.SetName("rest");
    stored.AddSignalCollection(TemplateBuilder::Collection(1.0, {TemplateBuilder::Make("Depth", values, false)}));
    QVERIFY(stored.InsertPattern(true) > 0);
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(stored.GetID(), false));
    ViewPatternForm form(nullptr);
    form.SetPattern(pattern.get());
    Activate(form.GetTemplateList(), 0);
    form.GetSignalList()->setCurrentRow(0);
    // Stays empty if the handler never runs or the dialog is not the expected plot; the size
    // comparison after viewSignal() then fails.
    QImage image;
    int left = 0, right = 0;
    // Only takes the picture and the plot's bounds while the dialog exists. The checks follow
    // outside, where a failing one can leave the test function directly.
    ModalSeam::PushDialogHandler([&](QDialog* d) {
        auto* plot = dynamic_cast<OldLinePlotWidget*>(d);
        if (plot) {
            // grab() renders the widget without it having to be on screen, and the fixed format
            // gives plain RGB pixels for the brightness test.
            image = d->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The value axis stands at the left margin, and the plot area ends at the right
            // padding. Both are read from the widget so that the scan follows its layout.
            left = plot->GetMargin();
            right = plot->width() - plot->GetRightPadding();
        }
        return QDialog::Rejected;
    });
    form.viewSignal();
    QCOMPARE(image.size(), QSize(500, 300));
    // The line and the axes are black; the grid is faint.
    auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 100; };
    // Rows are gathered from top to bottom, so first() is the highest dark pixel of a column and
    // last() the lowest.
    auto darkRows = [&](int x) {
        QList<int> rows;
        for (int y = 0; y < image.height(); ++y)
            if (dark(x, y))
                rows << y;
        return rows;
    };
    // Every pixel column of the plot shows the line, within the picture.
    int bottom = -1;
    // Starts two pixels in, clear of the axis line at the margin, and ends at right - 2, the same
    // column that is examined as the last one below.
    for (int x = left + 2; x < right - 1; ++x) {
        const QList<int> rows = darkRows(x);
        QVERIFY2(!rows.isEmpty(), qPrintable(QString("nothing drawn at x %1").arg(x)));
        if (constant) {
            // One row all along: the bottom edge of the value axis.
            QCOMPARE(rows.size(), 1);
            // The first column fixes the row and every later one must match it, so a sloping or
            // broken line is caught as well as a missing one.
            if (bottom < 0)
                bottom = rows.first();
            QCOMPARE(rows.first(), bottom);
        }
    }
    const QList<int> first = darkRows(left + 2), last = darkRows(right - 2);
    if (!constant) {
        // From the bottom edge at the first value to the top edge at the last.
        QVERIFY(first.last() > image.height() - 15);
        QVERIFY(last.first() < 15);
        return;
    }
    // For 300 rows this allows 286 to 299: close to the lower edge, but still inside the picture.
    QVERIFY2(bottom > image.height() - 15 && bottom < image.height(), qPrintable(QString::number(bottom)));
    // The value is numbered at its tick, left of the axis.
    int numbered = 0;
    // Looks at a band around the line's row, clipped to the image: for a line at row 295 these are
    // rows 285 to 299. Stopping six pixels short of the margin keeps the axis out of the count.
    for (int x = 0; x < left - 6; ++x)
        for (int y = bottom - 10; y <= std::min(bottom + 4, image.height() - 1); ++y)
            numbered += dark(x, y) ? 1 : 0;
    // A few stray dark pixels are not enough; at least five must be found for the number to count
    // as drawn.
    QVERIFY2(numbered > 4, qPrintable(QString::number(numbered)));
}

// A template whose stored length its blob cannot hold (the row that used to
// ask for 16 GiB) is named to the user and the rest of the form works.
void TestPatternDatabaseWindows::damagedTemplateIsReportedAndLeftOut()
{
    const int id = StoreScaledPattern(1, "flap", {1.0});
    // Only the length column is changed, to the largest 32-bit signed integer, while the blob
    // keeps its three values. The two therefore contradict each other.
    QVERIFY(QSqlQuery("UPDATE signal_template SET signal_length = 2147483647 WHERE att_name = 'Acc_X'").exec());
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(id, false));
    ViewPatternForm form(nullptr);
    form.SetPattern(pattern.get());
    // Starts the count at zero, so the sizes checked from here on belong to the loading of
    // templates alone.
    ErrorReporter::Clear();
    Activate(form.GetTemplateList(), 0);
    // The damaged template is dropped on its own, and the one after it in the same collection is
    // still listed.
    QCOMPARE(Texts(form.GetSignalList()), QStringList({"Acc_Z"}));
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, QString("Pattern database"));
    QVERIFY2(ErrorReporter::Last().second.contains("\"Acc_X\" was left out"), qPrintable(ErrorReporter::Last().second));
    QVERIFY2(ErrorReporter::Last().second.contains("(2147483647)"), qPrintable(ErrorReporter::Last().second));

    // Reloading reports it again; a sound template still plots.
    Activate(form.GetTemplateList(), 0);
    // One report for each load: a template left out once is not silently skipped the next time.
    QCOMPARE(ErrorReporter::Shown().size(), 2);
    // Row 0 is Acc_Z here, because Acc_X never entered the list.
    form.GetSignalList()->setCurrentRow(0);
    bool plotted = false;
    ModalSeam::PushDialogHandler([&plotted](QDialog*) {
        plotted = true;
        return QDialog::Rejected;
    });
    form.viewSignal();
    QVERIFY(plotted);
    // Plotting the remaining template must not bring up the message about the other one again.
    QCOMPARE(ErrorReporter::Shown().size(), 2);
}

// "Edit Pattern" reports a damaged template while it fills itself, before it
// runs modally. The message was placed away from the form and put on screen
// before it, so the modal form opened over it and covered its OK. Once the
// form is on screen the message must be shown again over it.
void TestPatternDatabaseWindows::damagedTemplateMessageClosesWhileTheFormIsOpen()
{
    const int id = StoreScaledPattern(1, "flap", {1.0});
    // The same contradiction as in the previous test, but here the form is opened through the
    // panel, so it loads its templates before it is shown.
    QVERIFY(QSqlQuery("UPDATE signal_template SET signal_length = 2147483647 WHERE att_name = 'Acc_X'").exec());
    DatabaseControlPanel panel(nullptr);
    Activate(panel.GetCollectionsList(), 0);
    QCOMPARE(KeyAt(panel.GetPatternsList(), 0), id);

    // Real message boxes, as a user sees them; the form itself is answered.
    ModalSeam::SetTestMode(false);
    // Puts test mode back however the function is left, including the early return of a failing
    // check. Otherwise the tests that follow would open real boxes and wait for a user.
    struct Restore
    {
        ~Restore() { ModalSeam::SetTestMode(true); }
    } restore;
    bool closed = false;
    ModalSeam::PushDialogHandler([&closed](QDialog* form) {
        [&] {
            QCOMPARE(form->windowTitle(), QString("Edit Pattern"));
            // A guarded pointer, since closing the message may also delete it. Finding it among
            // the form's children shows that it belongs to the form and not to the panel.
            QPointer<QErrorMessage> message = form->findChild<QErrorMessage*>();
            QVERIFY(message);
            QVERIFY(message->isVisible());
            // The message is already visible when the spy starts, so its first showing is not
            // counted. A visible widget has a native window, which makes the handle usable here.
            QSignalSpy shown(message->windowHandle(), &QWindow::visibleChanged);
            // What exec() does before its loop.
            form->setWindowModality(Qt::ApplicationModal);
            // show() returns at once, unlike exec(), so the handler can go on and act as the user
            // while the modal form is open.
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            // Handles the events left over from showing the form, so that a message raised again
            // in response to them is in place before it is checked.
            QCoreApplication::processEvents();
            // On the form, and put on screen again after it, so above it.
            QVERIFY(message->isVisible());
            // The centre of the message must lie within the form; the message need not fit into it
            // completely.
            QVERIFY2(form->geometry().contains(message->geometry().center()),
                     qPrintable(QStringLiteral("message at %1,%2, form at %3,%4")
                                    .arg(message->x())
                                    .arg(message->y())
                                    .arg(form->x())
                                    .arg(form->y())));
            // Two changes of visibility are one hiding and one showing again. A count of 0 would
            // mean that the message was left where it was, beneath the form.
            QCOMPARE(shown.count(), 2);
            QVERIFY(QTest::qWaitForWindowExposed(message));
            auto* ok = message->findChild<QPushButton*>();
            QVERIFY(ok);
            // Through the window system, where a modal window blocks others.
            QTest::mouseClick(message->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              ok->mapTo(message, ok->rect().center()));
            // The pointer is tested first, because it turns null if the click deleted the message.
            closed = !message || !message->isVisible();
        }();
        // Takes the form off the screen again, since it was shown here without an exec() that
        // would hide it at the end.
        form->hide();
        return int(QDialog::Rejected);
    });
    panel.viewPattern();
    QVERIFY(closed);
    QCOMPARE(ErrorReporter::Last().first, QString("Pattern database"));
}

// Another program holds the pattern database (an exclusive lock of a second
// connection, kept past the busy timeout): every window that asks for
// collections, patterns or templates says so in its own window and leaves
// the list it would fill off, never showing "none" as the answer; once the
// lock goes, asking again lists them.
void TestPatternDatabaseWindows::lockedDatabaseIsToldInEveryWindow_data()
{
    QTest::addColumn<QString>("window");
    // The names double as keys for the chain of conditions in the test. A new one needs its own
    // branch there, or it ends up in the final else, which runs the search.
    for (const char* window : {"Template Database", "Template Database patterns", "Edit Pattern",
                               "Edit Pattern templates", "Select Patterns", "Select Patterns patterns",
                               "Template Dialog", "Template Search"})
        QTest::newRow(window) << QString(window);
}

void TestPatternDatabaseWindows::lockedDatabaseIsToldInEveryWindow()
{
    QFETCH(QString, window);
    // Reopened with a short timeout so that each refused access gives up soon. The timeout has to
    // be set before Open(), as it is meant for the connection made there.
    m_Database.Close();
    SetPatternDatabaseBusyTimeoutForTesting(50);
    const bool opened = m_Database.Open();
    // Put back before the result is checked, so that a failed Open() cannot leave the short
    // timeout to later tests.
    SetPatternDatabaseBusyTimeoutForTesting(5000);
    QVERIFY(opened);
    const int walks = AddCollection("Walks");
    const int step = StoreScaledPattern(walks, "Step", {1.0});
    QVERIFY(step > 0);

    // Windows open already when the lock is taken ask again then.
    DatabaseControlPanel panel(nullptr);
    // The page keeps the address of this vector, so it has to be declared before the page and
    // outlive it.
    QVector<int> ids;
    SelectPatternsPage page(&ids);
    page.initializePage();
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(step, false));
    ViewPatternForm form(nullptr);
    form.SetPattern(pattern.get());
    QCOMPARE(Texts(panel.GetCollectionsList()), QStringList({"Templates", "Walks"}));
    QCOMPARE(form.GetTemplateList()->count(), 1);
    // Drops whatever opening the windows may have reported; from here on a report can only stem
    // from the lock.
    ErrorReporter::Clear();

    const QString file = QSqlDatabase::database().databaseName();
    // A connection with its own name leaves the default one, used by the windows, in place. Both
    // open the same file, so the lock of one shuts out the other.
    QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
    holder.setDatabaseName(file);
    QVERIFY(holder.open());
    // BEGIN EXCLUSIVE takes the lock at once rather than at the first write, and the test relies
    // on it keeping readers out as well.
    QVERIFY(QSqlQuery(holder).exec("BEGIN EXCLUSIVE"));

    // Owns the window when a branch creates its own under the lock. The branches that use the
    // panel, form or page from above leave it empty.
    std::unique_ptr<QWidget> made;
    QWidget* answer = nullptr; // the list or box that would show the answer
    // Stays empty for "Template Dialog" and "Template Search", whose test ends once the message
    // has been checked.
    std::function<void()> askAgain;
    if (window == "Template Database") {
        // Built while the lock is held, because the constructor is what fills the collection list.
        auto* opener = new DatabaseControlPanel(nullptr);
        made.reset(opener);
        answer = opener->GetCollectionsList();
        askAgain = [opener] { opener->populateListWidget(); };
    } else if (window == "Template Database patterns") {
        // Row 1, "Walks", was listed before the lock was taken; only its patterns have to be read
        // now.
        Activate(panel.GetCollectionsList(), 1);
        answer = panel.GetPatternsList();
        askAgain = [&panel] { Activate(panel.GetCollectionsList(), 1); };
    } else if (window == "Edit Pattern") {
        form.populateTemplateList();
        answer = form.GetTemplateList();
        askAgain = [&form] { form.populateTemplateList(); };
    } else if (window == "Edit Pattern templates") {
        Activate(form.GetTemplateList(), 0);
        answer = form.GetSignalList();
        askAgain = [&form] { Activate(form.GetTemplateList(), 0); };
    } else if (window == "Select Patterns") {
        page.initializePage();
        answer = page.GetCollectionsList();
        askAgain = [&page] { page.initializePage(); };
    } else if (window == "Select Patterns patterns") {
        // This page answers to a click on a collection, not to its activation, so the helper
        // Activate() does not fit here.
        emit page.GetCollectionsList()->itemClicked(page.GetCollectionsList()->item(1));
        answer = page.GetPatternsList();
        askAgain = [&page] { emit page.GetCollectionsList()->itemClicked(page.GetCollectionsList()->item(1)); };
    } else if (window == "Template Dialog") {
        auto* dialog = new TemplateDialog(nullptr, nullptr, nullptr);
        made.reset(dialog);
        answer = dialog->findChild<QComboBox*>("collectionCombo");
        // Without a collection to go to, the pattern is not stored.
        dialog->findChild<QLineEdit*>("nameEdit")->setText("Step");
        dialog->addTemplate();
        // One report comes from filling the combo box as the dialog opens and one from trying to
        // store. Both must give the same text.
        QCOMPARE(ErrorReporter::Shown().size(), 2);
        QCOMPARE(ErrorReporter::Shown().at(1), ErrorReporter::Shown().at(0));
    } else {
        // The search asks nothing about a pattern it could not read.
        QVERIFY(!SearchRunDialog::AskAndRun(nullptr, nullptr, nullptr, CutSegment::UNLABELED, step));
        QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    }
    QVERIFY(!ErrorReporter::Shown().isEmpty());
    QCOMPARE(ErrorReporter::Last().first, QString("Pattern database"));
    const QString told = ErrorReporter::Last().second;
    // Compared as a prefix only: what stands after the opening bracket is left to the driver.
    QVERIFY2(told.startsWith("The pattern database \"" + file
                             + "\" cannot be used: it is in use by another program; close it and start again ("),
             qPrintable(told));
    // A disabled list tells "could not be read" apart from "there are none". The search has no
    // such widget and leaves the pointer null.
    if (answer)
        QVERIFY(!answer->isEnabled());

    QVERIFY(QSqlQuery(holder).exec("ROLLBACK"));
    holder.close();
    // The handle has to be let go before removeDatabase(), because Qt warns about a connection
    // that is removed while still in use.
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase("holder");
    if (!askAgain)
        return;
    // Asking again after the lock has gone must add no report, enable the list and fill it, all in
    // the same window.
    const int reports = ErrorReporter::Shown().size();
    askAgain();
    QCOMPARE(ErrorReporter::Shown().size(), reports);
    QVERIFY(answer->isEnabled());
    // The cast cannot give null here: the combo box belongs to a branch without askAgain, which
    // has returned already, and the others all use a QListWidget.
    QVERIFY(qobject_cast<QListWidget*>(answer)->count() > 0);
}

// A delete or save the database refuses, because another program holds the
// file (a second connection's exclusive lock, past a short busy timeout) or
// because the file is read-only, is told in the window that asked, with
// the reason; no success box is shown, the rows stay in the database and the
// window's list still shows them.
void TestPatternDatabaseWindows::refusedWritesAreToldAndTheRowsStay_data()
{
    // The action that attempts the write. The test compares the same strings, so a new entry needs
    // a matching branch there.
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("told"); // what the report says before the reason
    const QList<QPair<QString, QString>> roads{
        {"Delete Pattern", "Error: The pattern could not be deleted: "},
        {"Delete Collection", "Error: The collection could not be deleted: "},
        {"Edit Pattern Delete collection", "Error: The signal collection could not be deleted: "},
        {"Edit Pattern Delete template", "Error: The signal template could not be deleted: "},
        {"Add Collection", "Error: The collection could not be added: "},
        {"Edit Collection", "Error: The collection could not be updated: "},
        {"Template Dialog", "Error: The pattern could not be stored in the database: "}};
    // Seven actions with two kinds of refusal make 14 rows, each with its own database.
    for (const char* store : {"locked", "read-only"})
        for (const auto& road : roads)
            QTest::addRow("%s, %s", qPrintable(road.first), store) << road.first << QString(store) << road.second;
}

void TestPatternDatabaseWindows::refusedWritesAreToldAndTheRowsStay()
{
    QFETCH(QString, road);
    QFETCH(QString, store);
    QFETCH(QString, told);
    m_Database.Close();
    // As in the lock test above, the short timeout covers only this opening and is restored before
    // anything can fail.
    SetPatternDatabaseBusyTimeoutForTesting(50);
    const bool opened = m_Database.Open();
    SetPatternDatabaseBusyTimeoutForTesting(5000);
    QVERIFY(opened);
    const int walks = AddCollection("Walks");
    QVERIFY(StoreScaledPattern(walks, "Step", {1.0, 2.0}) > 0);
    // Counts all four tables at once, so that a partly completed delete or insert shows up as well
    // as a complete one.
    auto counts = [] {
        return QList<int>{WindowsCount("pattern_collection"), WindowsCount("pattern"),
                          WindowsCount("signal_template_collection"), WindowsCount("signal_template")};
    };
    const QList<int> before = counts();
    // "Templates" and "Walks", one pattern, its two factors, and two templates for each. The extra
    // brackets keep the macro from splitting the list at its commas.
    QCOMPARE(before, (QList<int>{2, 1, 2, 4}));

    // The windows as a user has them open when the write is refused.
    DatabaseControlPanel panel(nullptr);
    Activate(panel.GetCollectionsList(), 1);
    std::unique_ptr<PatternsDataObject> pattern(
        PatternsDataObject::GetPattern(KeyAt(panel.GetPatternsList(), 0), false));
    ViewPatternForm form(nullptr);
    form.SetPattern(pattern.get());
    Activate(form.GetTemplateList(), 0);
    std::unique_ptr<CollectionsDataObject> collection(CollectionsDataObject::GetCollection(walks, false));
    AddCollectionForm collectionForm(nullptr);
    // "Add Collection" leaves the form without a collection and so inserts; both actions share the
    // last branch below.
    if (road == "Edit Collection")
        collectionForm.SetCollection(collection.get());
    // The data set and the segment are declared before the dialog that takes their addresses, so
    // they outlive it.
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"Acc_X"}, {{1}, {3}, {2}, {5}}));
    CutSegment segment(0, 4);
    TemplateDialog dialog(data.get(), &segment, nullptr);
    // Nothing may have been reported while the windows opened; the single report expected below is
    // then the one for the refused write.
    QCOMPARE(ErrorReporter::Shown().size(), 0);

    const QString file = QSqlDatabase::database().databaseName();
    // Remains an invalid handle in the read-only case, where no second connection is needed.
    QSqlDatabase holder;
    if (store == "locked") {
        holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
        holder.setDatabaseName(file);
        QVERIFY(holder.open());
        QVERIFY(QSqlQuery(holder).exec("BEGIN EXCLUSIVE"));
    } else {
        // Reopens the default connection, the one the windows use. Connect options take effect
        // only on opening, so it has to be closed before they are set.
        QSqlDatabase db = QSqlDatabase::database();
        db.close();
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        QVERIFY(db.open());
    }

    QListWidget* list = nullptr; // the list that still shows the rows
    QStringList shown;
    if (road == "Delete Pattern") {
        list = panel.GetPatternsList();
        // Taken before the attempt, to be compared with the list after it: an entry must not
        // vanish when its row is still stored.
        shown = Texts(list);
        list->setCurrentRow(0);
        panel.deletePattern();
    } else if (road == "Delete Collection") {
        list = panel.GetCollectionsList();
        shown = Texts(list);
        list->setCurrentRow(1);
        // Deleting a collection asks first, so the Yes is needed to get as far as the write. The
        // other deletions here ask nothing, and an unused answer would fail cleanup().
        ModalSeam::PushAnswer(int(QMessageBox::Yes));
        panel.deleteCollection();
    } else if (road == "Edit Pattern Delete collection") {
        list = form.GetTemplateList();
        shown = Texts(list);
        list->setCurrentRow(0);
        form.deleteTemplate();
    } else if (road == "Edit Pattern Delete template") {
        list = form.GetSignalList();
        shown = Texts(list);
        list->setCurrentRow(0);
        form.deleteSignal();
    } else if (road == "Template Dialog") {
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.findChild<QLineEdit*>("nameEdit")->setText("Hop");
        dialog.findChild<QCheckBox*>("resampleBox")->setChecked(false);
        // Ticks an attribute so that the dialog has a template to store and gets as far as the
        // database.
        dialog.GetAttributeBoxes().at(0)->setChecked(true);
        dialog.addTemplate();
        QCOMPARE(accepted.count(), 0);
        // No pattern may be handed on to whoever opened the dialog when none was stored.
        QVERIFY(dialog.GetPattern() == nullptr);
    } else {
        QSignalSpy accepted(&collectionForm, &QDialog::accepted);
        collectionForm.findChild<QLineEdit*>("nameEdit")->setText("Runs");
        collectionForm.saveCollection();
        QCOMPARE(accepted.count(), 0); // the form stays open with the user's text
        QCOMPARE(collectionForm.findChild<QLineEdit*>("nameEdit")->text(), QString("Runs"));
    }

    QCOMPARE(ErrorReporter::Shown().size(), 1);
    const QString reason =
        store == "locked"
            ? "the pattern database \"" + file
                  + "\" is in use by another program; close that program and try again (database is locked)."
            : "the pattern database \"" + file + "\" is read-only (attempt to write a readonly database).";
    // The whole text is compared here, unlike in the lock test: what was attempted, then the file
    // with the cause and advice, then the driver's words in brackets.
    QCOMPARE(ErrorReporter::Last().second, told + reason);
    QVERIFY(AskedOf(ModalSeam::Kind::Information).isEmpty()); // no success box
    if (list)
        QCOMPARE(Texts(list), shown);

    // The lock must go before the rows are counted, since a refused read would give -1. A
    // read-only connection can still read, so it needs no such step.
    if (store == "locked") {
        QVERIFY(QSqlQuery(holder).exec("ROLLBACK"));
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase("holder");
    }
    QCOMPARE(counts(), before);
    // "Edit Collection" would have turned the name into "Runs", and "Delete Collection" would have
    // left nothing to load.
    std::unique_ptr<CollectionsDataObject> stored(CollectionsDataObject::GetCollection(walks, false));
    QVERIFY(stored);
    QCOMPARE(stored->GetName(), QString("Walks"));
}

// The class with Q_OBJECT is declared in a .cpp file, so its generated meta-object code has to be
// included after it, at the end of the same file.
KELVORA_TEST_MAIN(TestPatternDatabaseWindows)
#include "tst_patterndatabasewindows.moc"
