/*
 * Checks the pattern database against real SQLite files: how a start creates, accepts or refuses
 * the file, and how collections, patterns, factors and templates are stored, loaded and deleted.
 * Each case gets a new temporary folder through the settings path, so InitPatternDatabase() has to
 * run, or a file has to be prepared there, before anything is stored. Rows hang together as
 * collection, pattern, factor and template, each child holding its parent's key. The cases share
 * SQLite's default connection and the list of skipped rows in PatternDatabaseError, so they close
 * the first before hashing or restarting and empty the second before counting. Failures are
 * checked from both sides: the value or message returned, and what is left in the tables or the
 * file.
 */
#include "DataMiningTools/TemplateMatcher/Data/collectionsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/patterndatabaseerror.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "patterndatabase.h"
#include "templatebuilder.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cmath>
#include <dlfcn.h>
#include <limits>
#include <memory>

namespace {

// Counts on the default connection. It gives -1 when the query yields no row, as for a table that
// does not exist, so a check against 0 tells an empty table from a missing one.
int Count(const QString& table)
{
    QSqlQuery query;
    query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); // the test's own table names
    return query.next() ? query.value(0).toInt() : -1;
}

// Returns a raw pointer: a test either wraps it in a unique_ptr or passes it on to Factor().
SignalTemplateDataObject* DatabaseTemplate(const QString& attribute, std::initializer_list<double> values)
{
    return TemplateBuilder::Make(attribute, values, false);
}

// The tests hand the result straight to AddSignalCollection() and keep no pointer to it.
SignalTemplateCollectionDataObject* Factor(double factor, std::initializer_list<SignalTemplateDataObject*> signalList)
{
    return TemplateBuilder::Collection(factor, signalList);
}

// Runs statements on a database file through a connection of its own.
bool Prepare(const QString& file, const QStringList& statements)
{
    // The connection and its query live in an inner block because QSqlDatabase::removeDatabase()
    // wants no object still using the name; otherwise Qt warns and the queries stop working.
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        // The first failing statement turns ok false, and the short circuit keeps the later ones
        // from running.
        for (const QString& s : statements)
            ok = ok && q.exec(s);
        db.close();
    }
    QSqlDatabase::removeDatabase("setup");
    return ok;
}

// Covers the whole content, so two equal hashes around a start show that not one byte of the file
// was changed.
QByteArray Hash(const QString& file)
{
    return QCryptographicHash::hash(TestSupport::ReadFile(file), QCryptographicHash::Sha256);
}

// Set when this program runs with tests/support/failingcalls.cpp preloaded:
// makes the system's fdatasync() fail for the files of a folder with the
// error given, as a file system without the call (or a failing one) does.
using SyncFailure = void (*)(const char* call, const char* folder, int error);
// Looks the function up among the symbols already loaded into the process. Without the preloaded
// library dlsym() gives null, which the callers use as the test for "not preloaded".
SyncFailure PreloadedSyncFailure()
{
    return reinterpret_cast<SyncFailure>(dlsym(RTLD_DEFAULT, "KelvoraFailCallsForTesting"));
}

// Overwrites the first byte of a table's root page (its page type) in a
// closed database file.
bool DamageRootPage(const QString& file, const QString& table)
{
    // Both numbers start at 0, so a database that does not open or a table that is not found ends
    // in the guard below and nothing is written.
    int root = 0;
    int pageSize = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "pages");
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            // sqlite_master records for each table the number of the page its tree starts on. The
            // name is compared exactly here, so it has to be given in the letter case it was
            // created with.
            q.prepare("SELECT rootpage FROM sqlite_master WHERE name = ?");
            q.addBindValue(table);
            if (q.exec() && q.next())
                root = q.value(0).toInt();
            QSqlQuery size("PRAGMA page_size", db);
            if (size.next())
                pageSize = size.value(0).toInt();
        }
        db.close();
    }
    // SQLite has to be done with the file before its bytes are changed directly.
    QSqlDatabase::removeDatabase("pages");
    // Pages count from 1: with 4096-byte pages, root page 3 starts at (3 - 1) * 4096 = 8192. Page
    // 1 is ruled out because it begins with the file header, so its first byte is not a page type.
    // The cast to qint64 keeps the product from overflowing an int.
    QFile bytes(file);
    if (root < 2 || pageSize <= 0 || !bytes.open(QIODevice::ReadWrite) || !bytes.seek(qint64(root - 1) * pageSize))
        return false;
    // The byte may still sit in QFile's buffer here; the destructor of the local file object
    // writes it out as the function returns.
    return bytes.write("\xff", 1) == 1;
}

} // namespace

// QtTest runs init() and cleanup() around each case, and around each row of a case that has a
// _data function, so no case sees the database of another. A failed check returns from its
// function at once, which is why closing and removing are left to cleanup().
class TestPatternDatabase : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstStartCreatesSchemaInMissingFolders();
    void secondStartAddsNothing();
    void tablesInOtherLetterCaseCount();
    void partialSchemaIsAnErrorAndLeftAlone();
    void rowInsertHelpers();

    void collections();
    void templateRowAndBlob();
    void patternLoadsWholeInFactorOrder();
    void insertPatternWithoutSignals();
    void failedChildInsertLeavesNoRows_data();
    void failedChildInsertLeavesNoRows();
    void patternOfUnknownCollectionIsRefused();
    void deletesCascade();
    void blobMustHoldItsLength_data();
    void blobMustHoldItsLength();
    void hostileTemplateRowsAreLeftOut_data();
    void hostileTemplateRowsAreLeftOut();
    void factorWithOnlyDamagedTemplatesIsDropped();
    void hostileSchemasAreRefusedNamingTheFile_data();
    void hostileSchemasAreRefusedNamingTheFile();
    void emptyFileBecomesAFreshDatabase();
    void interruptedCreationLeavesNoTables();
    void startSaysWhatIsWrong_data();
    void startSaysWhatIsWrong();
    void templatesSaveWhereSyncIsNotSupported_data();
    void templatesSaveWhereSyncIsNotSupported();
    void syncRefusalsRunWithTheFailingCallsPreloaded();

private:
    // Has to name the file InitPatternDatabase() derives from the settings path set in init(). The
    // first case checks that the two agree; cases that prepare a file beforehand depend on it.
    QString DatabaseFile() const { return m_Dir->path() + "/deep/er/Kelvora/pattern_db.sqlite"; }
    void CloseDatabase();
    // Owns the folder of the running case; resetting it deletes the folder with the database
    // inside.
    std::unique_ptr<QTemporaryDir> m_Dir;
};

void TestPatternDatabase::init()
{
    // Every case gets its own settings folder, several levels that do not exist yet.
    m_Dir.reset(new QTemporaryDir());
    // This setting is static and affects QSettings objects created from now on, so it has to come
    // before InitPatternDatabase() looks for its folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_Dir->path() + "/deep/er");
}

// Also called in the middle of a case, to play the end of a program run before the next start, or
// to have SQLite let go of the file before it is hashed.
void TestPatternDatabase::CloseDatabase()
{
    TestSupport::CloseDefaultDatabase();
}

void TestPatternDatabase::cleanup()
{
    // The connection goes first, while the file it has open still exists in the folder.
    CloseDatabase();
    m_Dir.reset();
}

void TestPatternDatabase::firstStartCreatesSchemaInMissingFolders()
{
    QVERIFY(!QFile::exists(DatabaseFile()));
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    QVERIFY(QFile::exists(DatabaseFile()));
    // The folder comes back with its closing slash, so a file name can be appended directly.
    QCOMPARE(PatternDatabaseFolder(), m_Dir->path() + "/deep/er/Kelvora/");
    QStringList tables = QSqlDatabase::database().tables();
    // Sorted because the order in which the driver lists tables is not part of what is checked.
    tables.sort();
    QCOMPARE(tables, QStringList({"pattern", "pattern_collection", "signal_template", "signal_template_collection"}));
    // The unique_ptr frees the list alone; the objects in it need the qDeleteAll() below.
    std::unique_ptr<QList<CollectionsDataObject*>> all(CollectionsDataObject::GetAllCollections());
    QVERIFY(all);
    QCOMPARE(all->size(), 1);
    QCOMPARE(all->at(0)->GetName(), QString("Templates"));
    QCOMPARE(all->at(0)->GetDescription(), QString("Collection of templates"));
    qDeleteAll(*all);
    // SQLite enforces foreign keys only while this is on, and the setting belongs to the
    // connection, not to the file, so a start has to switch it on again each time.
    QSqlQuery pragma("PRAGMA foreign_keys");
    QVERIFY(pragma.next());
    QCOMPARE(pragma.value(0).toInt(), 1);
}

// The default row "Templates" belongs to the creation of the schema: had the second start added it
// again, the count would be 2.
void TestPatternDatabase::secondStartAddsNothing()
{
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    CloseDatabase();
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    QCOMPARE(Count("pattern_collection"), 1);
}

// SQLite compares table names without regard to letter case, so a start that compared them exactly
// would take these four for missing. Count() reaches the upper-case table by its lower-case name
// for the same reason.
void TestPatternDatabase::tablesInOtherLetterCaseCount()
{
    // SQLite creates a missing file but not missing folders, so the path has to exist before
    // Prepare() opens the database.
    QVERIFY(QDir().mkpath(QFileInfo(DatabaseFile()).path()));
    QVERIFY(Prepare(DatabaseFile(),
                    {"CREATE TABLE PATTERN_COLLECTION(id integer primary key, name varchar, desc varchar)",
                     "CREATE TABLE PATTERN(id integer primary key, collec_id integer, name varchar, desc varchar)",
                     "CREATE TABLE Signal_Template_Collection(id integer primary key, pattern_id integer, "
                     "frequency_factor float)",
                     "CREATE TABLE SIGNAL_TEMPLATE(id integer primary key, signal_collection_id integer, signal "
                     "mediumblob, signal_length integer, signal_mean float, signal_sd float, att_name varchar)"}));
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    QCOMPARE(Count("pattern_collection"), 0); // nothing created, no default row added
}

void TestPatternDatabase::partialSchemaIsAnErrorAndLeftAlone()
{
    QVERIFY(QDir().mkpath(QFileInfo(DatabaseFile()).path()));
    QVERIFY(Prepare(DatabaseFile(), {"create table pattern_collection(id integer primary key, name varchar, desc varchar)",
                                     "insert into pattern_collection(name, desc) values ('mine', 'kept')"}));
    // Taken after Prepare() has closed its connection, so the prepared table and its row are in
    // the file.
    const QByteArray before = Hash(DatabaseFile());
    const QSqlError error = InitPatternDatabase();
    QVERIFY(error.type() != QSqlError::NoError);
    QVERIFY2(error.text().contains("pattern_collection"), qPrintable(error.text()));
    // Closing comes before the second hash so that anything the start still had to write would
    // show in it.
    CloseDatabase();
    QCOMPARE(Hash(DatabaseFile()), before);
}

// Each helper returns the key of the row it added, and that key is the parent for the next call:
// collection, then pattern, then factor, then template. The last row is read back through the data
// object to show that both sides agree on the columns.
void TestPatternDatabase::rowInsertHelpers()
{
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    QSqlQuery query;
    const int collection = AddCollectionRow(query, "Birds", "all birds").toInt();
    QCOMPARE(collection, 2); // after "Templates"
    const int pattern = AddPatternRow(query, collection, "dive", "a dive").toInt();
    QVERIFY(pattern > 0);
    const int factor = AddSignalCollectionRow(query, pattern, 0.5).toInt();
    QVERIFY(factor > 0);
    // The mean and deviation passed below fit these values: (1 + 2) / 2 = 1.5, and both values lie
    // 0.5 from it.
    const double values[] = {1, 2};
    const int signal = AddSignalTemplateRow(query, factor, SignalTemplateDataObject::EncodeSignal(values, 2), 2,
                                            1.5, 0.5, "Acc_X").toInt();
    std::unique_ptr<SignalTemplateDataObject> loaded(SignalTemplateDataObject::GetSignal(signal));
    QVERIFY(loaded);
    QCOMPARE(loaded->GetSignalLength(), 2);
    QCOMPARE(loaded->GetData()[1], 2.0);
    QCOMPARE(loaded->GetAttributeName(), QString("Acc_X"));
}

void TestPatternDatabase::collections()
{
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    // Removes the default "Templates" row so that the table is empty and the first key can be
    // predicted.
    QSqlQuery("DELETE FROM pattern_collection").exec();
    // SQLite has this table only when some table uses AUTOINCREMENT; the result is not checked, so
    // its absence does no harm here.
    QSqlQuery("DELETE FROM sqlite_sequence").exec();

    CollectionsDataObject birds;
    birds.SetName("Birds");
    // Holds both kinds of quotes and a complete statement, so text pasted into the SQL would break
    // the insert or drop a table. Count("pattern") below would then give -1 instead of 0.
    birds.SetDescription("it's \"quoted\"; DROP TABLE pattern;");
    QCOMPARE(birds.InsertCollection(true), 1); // first key of an empty table
    QCOMPARE(birds.GetID(), 1);
    QCOMPARE(Count("pattern"), 0); // the text went in as a value, not as SQL

    birds.SetName("Seabirds");
    QVERIFY(birds.UpdateCollection());
    std::unique_ptr<CollectionsDataObject> loaded(CollectionsDataObject::GetCollection(1, true));
    QVERIFY(loaded);
    QCOMPARE(loaded->GetName(), QString("Seabirds"));
    QCOMPARE(loaded->GetDescription(), birds.GetDescription());
    QCOMPARE(loaded->GetPatternCount(), 0);
    // An unknown key yields null and not an empty object, so callers have to check the pointer.
    QVERIFY(CollectionsDataObject::GetCollection(42, true) == nullptr);

    CollectionsDataObject byHand; // id -1: loading does not touch the database
    byHand.LoadPatterns();
    QCOMPARE(byHand.GetPatternCount(), 0);

    // Stored after the collection was loaded above, so the collection is fetched again to see the
    // pattern.
    PatternsDataObject dive;
    dive.SetCollectionID(1);
    dive.SetName("dive");
    QVERIFY(dive.InsertPattern(false) > 0);
    std::unique_ptr<CollectionsDataObject> withPatterns(CollectionsDataObject::GetCollection(1, true));
    QCOMPARE(withPatterns->GetPatternCount(), 1);
    QCOMPARE(withPatterns->GetPattern(0)->GetName(), QString("dive"));
    QCOMPARE(withPatterns->GetPattern(0)->GetCollectionID(), 1);
    QCOMPARE(withPatterns->GetPattern(0)->GetSignalCollectionCount(), 0); // not loaded below the pattern
    // Called again on an object whose patterns are already loaded: the count stays 1, where a
    // second read would have doubled it.
    withPatterns->LoadPatterns(); // one-shot
    QCOMPARE(withPatterns->GetPatternCount(), 1);
}

void TestPatternDatabase::templateRowAndBlob()
{
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    QSqlQuery setup;
    // Key 1 is the "Templates" row that the start has just added to the new database.
    const int pattern = AddPatternRow(setup, 1, "p", "").toInt();
    const int factor = AddSignalCollectionRow(setup, pattern, 1.0).toInt();
    std::unique_ptr<SignalTemplateDataObject> signal(DatabaseTemplate("Acc_Z", {1.0, 2.0, 3.0, 4.0}));
    signal->SetSignalCollectionID(factor);
    const int id = signal->InsertSignal();
    QVERIFY(id > 0);
    // The mean is 10 / 4 = 2.5. The squared distances 2.25, 0.25, 0.25 and 2.25 add up to 5, and 5
    // / 4 = 1.25: the deviation divides by the number of values, not by one less.
    QCOMPARE(signal->GetMean(), 2.5);
    QCOMPARE(signal->GetStandardDeviation(), std::sqrt(1.25));

    QSqlQuery row;
    row.prepare("SELECT signal, signal_length, signal_mean, signal_sd, att_name, signal_collection_id "
                "FROM signal_template WHERE id = ?");
    row.addBindValue(id);
    QVERIFY(row.exec() && row.next());
    const QByteArray blob = row.value(0).toByteArray();
    // Four doubles of 8 bytes each. The next two checks fix the byte order, highest byte first:
    // 1.0 is 3FF0 and zeros, and 4.0, the fourth value, starts at 3 * 8 = 24. A change here would
    // make stored databases unreadable.
    QCOMPARE(blob.size(), 32);
    QCOMPARE(blob.left(8), QByteArray::fromHex("3FF0000000000000"));
    QCOMPARE(blob.mid(24, 8), QByteArray::fromHex("4010000000000000"));
    QCOMPARE(row.value(1).toInt(), 4);
    QCOMPARE(row.value(2).toDouble(), 2.5);
    QCOMPARE(row.value(4).toString(), QString("Acc_Z"));
    QCOMPARE(row.value(5).toInt(), factor);

    SignalTemplateDataObject empty; // no values: refused, nothing executed
    QCOMPARE(empty.InsertSignal(), -1);
    // The one row is the template inserted above, so the refused one left nothing behind.
    QCOMPARE(Count("signal_template"), 1);

    std::unique_ptr<SignalTemplateDataObject> loaded(SignalTemplateDataObject::GetSignal(id));
    QVERIFY(loaded);
    QCOMPARE(loaded->GetSignalLength(), 4);
    QCOMPARE(loaded->GetData()[3], 4.0);
    QCOMPARE(loaded->GetSignalCollectionID(), factor);
    QVERIFY(SignalTemplateDataObject::GetSignal(id + 100) == nullptr);
    QVERIFY(SignalTemplateDataObject::DeleteSignal(id));
    QVERIFY(SignalTemplateDataObject::DeleteSignal(id)); // a key that is gone: still true
    QCOMPARE(Count("signal_template"), 0);
}

// The factors go in as 2.0, 0.5, 1.0 and have to come back as 0.5, 1.0, 2.0: loading orders by the
// factor, not by the key. The templates within a factor keep Acc_X before Acc_Z.
void TestPatternDatabase::patternLoadsWholeInFactorOrder()
{
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    PatternsDataObject pattern;
    pattern.SetCollectionID(1);
    pattern.SetName("flap");
    pattern.SetDescription("wing beats");
    pattern.AddSignalCollection(Factor(2.0, {DatabaseTemplate("Acc_X", {1, 2}), DatabaseTemplate("Acc_Z", {3, 4})}));
    pattern.AddSignalCollection(Factor(0.5, {DatabaseTemplate("Acc_X", {5}), DatabaseTemplate("Acc_Z", {6})}));
    pattern.AddSignalCollection(
        Factor(1.0, {DatabaseTemplate("Acc_X", {7, 8, 9}), DatabaseTemplate("Acc_Z", {10, 11, 12})}));
    const int id = pattern.InsertPattern(true);
    QVERIFY(id > 0);
    QCOMPARE(pattern.GetID(), id);
    // Three factors with two templates each make six template rows.
    QCOMPARE(Count("signal_template_collection"), 3);
    QCOMPARE(Count("signal_template"), 6);

    std::unique_ptr<PatternsDataObject> loaded(PatternsDataObject::GetPattern(id, true));
    QVERIFY(loaded);
    QCOMPARE(loaded->GetName(), QString("flap"));
    QCOMPARE(loaded->GetDescription(), QString("wing beats"));
    QCOMPARE(loaded->GetSignalCollectionCount(), 3);
    const double factors[] = {0.5, 1.0, 2.0};
    for (int i = 0; i < 3; ++i) {
        SignalTemplateCollectionDataObject* c = loaded->GetSignalCollection(i);
        QCOMPARE(c->GetFrequencyFactor(), factors[i]);
        QCOMPARE(c->GetPatternID(), id);
        QCOMPARE(c->GetSignalCount(), 2);
        QCOMPARE(c->GetSignalAt(1)->GetAttributeName(), QString("Acc_Z"));
        QCOMPARE(c->GetSignalAt(1)->GetSignalCollectionID(), c->GetID());
    }
    // After ordering, index 1 is the factor 1.0, which was added last. Its Acc_Z holds 10, 11, 12,
    // so the third value is 12 and the mean 33 / 3 = 11.
    QCOMPARE(loaded->GetSignalCollection(1)->GetSignalAt(1)->GetData()[2], 12.0);
    QCOMPARE(loaded->GetSignalCollection(1)->GetSignalAt(1)->GetMean(), 11.0);

    std::unique_ptr<PatternsDataObject> bare(PatternsDataObject::GetPattern(id, false));
    // With false the pattern row is read but its factors are not, so a count of 0 here does not
    // mean that none are stored.
    QCOMPARE(bare->GetSignalCollectionCount(), 0);
    std::unique_ptr<QList<PatternsDataObject*>> all(PatternsDataObject::GetAllPatterns());
    QCOMPARE(all->size(), 1);
    QCOMPARE(all->at(0)->GetCollectionID(), 1);
    QCOMPARE(all->at(0)->GetSignalCollectionCount(), 3);
    qDeleteAll(*all);
    QVERIFY(PatternsDataObject::GetPattern(id + 1, true) == nullptr);
}

// The pattern does hold a factor with a template, but false stores the pattern row alone; the
// children are left out without an error.
void TestPatternDatabase::insertPatternWithoutSignals()
{
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    PatternsDataObject pattern;
    pattern.SetCollectionID(1);
    pattern.AddSignalCollection(Factor(1.0, {DatabaseTemplate("Acc_X", {1})}));
    QVERIFY(pattern.InsertPattern(false) > 0);
    QCOMPARE(Count("pattern"), 1);
    QCOMPARE(Count("signal_template_collection"), 0);
    QCOMPARE(Count("signal_template"), 0);
}

// The two rows fail at different places: an empty template is refused by InsertSignal() itself,
// while the other is turned down by a trigger in the database.
void TestPatternDatabase::failedChildInsertLeavesNoRows_data()
{
    QTest::addColumn<bool>("emptyTemplate");
    QTest::newRow("a template without values") << true;
    QTest::newRow("the database refuses the last template") << false;
}

void TestPatternDatabase::failedChildInsertLeavesNoRows()
{
    QFETCH(bool, emptyTemplate);
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    // RAISE(ABORT) undoes just the statement that hit the trigger and leaves the transaction open.
    // The rows written before it disappear only if InsertPattern() rolls back itself.
    QVERIFY(QSqlQuery().exec("CREATE TRIGGER refuse BEFORE INSERT ON signal_template WHEN NEW.att_name = 'bad' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    PatternsDataObject pattern;
    pattern.SetCollectionID(1);
    // The first factor is sound and the bad template comes last in the second, so that there are
    // earlier rows to take back when the failure strikes.
    pattern.AddSignalCollection(Factor(1.0, {DatabaseTemplate("Acc_X", {1, 2}), DatabaseTemplate("Acc_Y", {3, 4})}));
    if (emptyTemplate)
        pattern.AddSignalCollection(Factor(2.0, {DatabaseTemplate("Acc_X", {1}), new SignalTemplateDataObject()}));
    else
        pattern.AddSignalCollection(Factor(2.0, {DatabaseTemplate("Acc_X", {1}), DatabaseTemplate("bad", {2})}));
    QCOMPARE(pattern.InsertPattern(true), -1);
    QCOMPARE(pattern.GetID(), -1);
    QCOMPARE(Count("pattern"), 0);
    QCOMPARE(Count("signal_template_collection"), 0);
    QCOMPARE(Count("signal_template"), 0);
    // Objects from the sound first factor may have been given keys before the failure. They have
    // to be back at -1, or they would name rows that no longer exist.
    QCOMPARE(pattern.GetSignalCollection(0)->GetID(), -1);
    QCOMPARE(pattern.GetSignalCollection(0)->GetSignalAt(0)->GetID(), -1);
    // The connection is usable afterwards: no transaction left open.
    PatternsDataObject next;
    next.SetCollectionID(1);
    next.AddSignalCollection(Factor(1.0, {DatabaseTemplate("Acc_X", {1})}));
    QVERIFY(next.InsertPattern(true) > 0);
    QCOMPARE(Count("signal_template"), 1);
}

void TestPatternDatabase::patternOfUnknownCollectionIsRefused()
{
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    PatternsDataObject pattern;
    pattern.SetCollectionID(99);
    // A value other than the default -1, so that an id kept on failure can be told from one that
    // was reset.
    pattern.SetID(5);
    QCOMPARE(pattern.InsertPattern(false), -1);
    QCOMPARE(pattern.GetID(), 5); // the record keeps its id on failure
    QCOMPARE(Count("pattern"), 0);
}

// Each of the two patterns has one factor with two templates, which makes 4 template rows.
// Deleting one pattern leaves 1 pattern, 1 factor and 2 templates; deleting the collection then
// takes the rest.
void TestPatternDatabase::deletesCascade()
{
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    CollectionsDataObject birds;
    birds.SetName("Birds");
    const int collection = birds.InsertCollection(false);
    int patternIds[2];
    for (int i = 0; i < 2; ++i) {
        PatternsDataObject pattern;
        pattern.SetCollectionID(collection);
        pattern.AddSignalCollection(Factor(1.0, {DatabaseTemplate("Acc_X", {1, 2}), DatabaseTemplate("Acc_Z", {3})}));
        patternIds[i] = pattern.InsertPattern(true);
        QVERIFY(patternIds[i] > 0);
    }
    QCOMPARE(Count("signal_template"), 4);
    QVERIFY(PatternsDataObject::DeletePattern(patternIds[0]));
    QCOMPARE(Count("pattern"), 1);
    QCOMPARE(Count("signal_template_collection"), 1);
    QCOMPARE(Count("signal_template"), 2);
    QVERIFY(CollectionsDataObject::DeleteCollection(collection));
    QCOMPARE(Count("pattern"), 0);
    QCOMPARE(Count("signal_template_collection"), 0);
    QCOMPARE(Count("signal_template"), 0);
    QCOMPARE(Count("pattern_collection"), 1); // "Templates" stays
    // Deleting a key that does not exist counts as success, as for a single template: the result
    // says that no statement failed, not that a row was removed.
    QVERIFY(CollectionsDataObject::DeleteCollection(12345));
    QVERIFY(SignalTemplateCollectionDataObject::DeleteSignalTemplate(12345));
}

void TestPatternDatabase::blobMustHoldItsLength_data()
{
    QTest::addColumn<QByteArray>("blob");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("read");
    const double values[] = {1.5, -2.0};
    // Two values take 16 bytes. The rows below differ from that in one way each: length 4 would
    // need 32 bytes, three stray bytes make 19, and length 1 accounts for only 8.
    const QByteArray two = SignalTemplateDataObject::EncodeSignal(values, 2);
    QTest::newRow("exact") << two << 2 << true;
    QTest::newRow("short blob") << two << 4 << false;
    QTest::newRow("stray bytes after the values") << two + QByteArray("xyz") << 2 << false;
    QTest::newRow("one more value than claimed") << two << 1 << false;
    // 2147483647 values would need 17179869176 bytes, a product that does not fit in 32 bits;
    // computed there it could wrap round to a small size.
    QTest::newRow("huge length, one value") << two.left(8) << std::numeric_limits<int>::max() << false;
    QTest::newRow("negative length") << two << -2 << false;
    QTest::newRow("zero length, empty blob") << QByteArray() << 0 << false;
}

// A length that the blob does not hold is never used to size the array.
void TestPatternDatabase::blobMustHoldItsLength()
{
    QFETCH(QByteArray, blob);
    QFETCH(int, length);
    QFETCH(bool, read);
    SignalTemplateDataObject signal;
    const double old[] = {9.0};
    // The object starts with one value so that a refused blob can be seen to clear it. A caller
    // then finds length 0 and null data, not values left from before.
    signal.SetData(new double[1]{old[0]}, 1);
    QCOMPARE(signal.ReadSignalBlob(blob, length), read);
    if (read) {
        QCOMPARE(signal.GetSignalLength(), 2);
        QCOMPARE(signal.GetData()[0], 1.5);
        QCOMPARE(signal.GetData()[1], -2.0);
    } else {
        QCOMPARE(signal.GetSignalLength(), 0);
        QVERIFY(!signal.GetData());
    }
}

void TestPatternDatabase::hostileTemplateRowsAreLeftOut_data()
{
    QTest::addColumn<QVariant>("length");
    QTest::addColumn<QVariant>("blob");
    QTest::addColumn<bool>("kept");
    const double one[] = {0.25};
    // One encoded value is 8 bytes, so length 1 is the one that fits this blob.
    const QByteArray eight = SignalTemplateDataObject::EncodeSignal(one, 1);
    QTest::newRow("length far past the blob") << QVariant(2147483647) << QVariant(eight) << false;
    // Cut to an int this would read as 1 and pass.
    QTest::newRow("length past int, low bits 1") << QVariant(qlonglong(8589934593LL)) << QVariant(eight) << false;
    QTest::newRow("negative length") << QVariant(-1) << QVariant(eight) << false;
    QTest::newRow("zero length") << QVariant(0) << QVariant(QByteArray()) << false;
    QTest::newRow("blob not a multiple of 8") << QVariant(1) << QVariant(eight + "abcd") << false;
    // SQLite's integer column takes text it cannot convert and stores it as text, so the type has
    // to be checked on reading.
    QTest::newRow("length is text") << QVariant(QString("many")) << QVariant(eight) << false;
    // A null QVariant is bound as SQL NULL, which is different from the empty blob in the row for
    // length zero.
    QTest::newRow("no blob") << QVariant(1) << QVariant(QVariant::ByteArray) << false;
    const double nan[] = {std::numeric_limits<double>::quiet_NaN()};
    // A value is not a size: the row is whole and loads as stored.
    QTest::newRow("NaN value") << QVariant(1) << QVariant(SignalTemplateDataObject::EncodeSignal(nan, 1)) << true;
    QTest::newRow("sound row") << QVariant(1) << QVariant(eight) << true;
}

// A damaged row is left out with a reason; its neighbours load.
void TestPatternDatabase::hostileTemplateRowsAreLeftOut()
{
    QFETCH(QVariant, length);
    QFETCH(QVariant, blob);
    QFETCH(bool, kept);
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    QSqlQuery setup;
    const int pattern = AddPatternRow(setup, 1, "dive", "").toInt();
    const int factor = AddSignalCollectionRow(setup, pattern, 1.0).toInt();
    const double values[] = {1.0, 2.0};
    // The sound neighbour, stored first, so that it is expected at index 0 whether or not the
    // second template loads.
    AddSignalTemplateRow(setup, factor, SignalTemplateDataObject::EncodeSignal(values, 2), 2, 1.5, 0.5, "Acc_X");
    // Written as plain SQL with bound QVariants, so that text, NULL and a length past the range of
    // int reach the column as they are.
    QVERIFY(setup.prepare("INSERT INTO signal_template (signal_collection_id, signal, signal_length, signal_mean, "
                          "signal_sd, att_name) VALUES (?, ?, ?, 0, 0, 'Acc_Y')"));
    setup.addBindValue(factor);
    setup.addBindValue(blob);
    setup.addBindValue(length);
    QVERIFY2(setup.exec(), qPrintable(setup.lastError().text()));
    const int hostile = setup.lastInsertId().toInt();
    // Taking the notes also empties the list, so what is counted below comes from this load alone.
    PatternDatabaseError::TakeSkipped();

    std::unique_ptr<PatternsDataObject> loaded(PatternsDataObject::GetPattern(pattern, true));
    QVERIFY(loaded);
    QCOMPARE(loaded->GetSignalCollectionCount(), 1);
    SignalTemplateCollectionDataObject* collection = loaded->GetSignalCollection(0);
    QCOMPARE(collection->GetSignalCount(), kept ? 2 : 1);
    QCOMPARE(collection->GetSignalAt(0)->GetAttributeName(), QString("Acc_X"));
    QCOMPARE(collection->GetSignalAt(0)->GetData()[1], 2.0);
    // Taken before GetSignal() reads the same row by itself, because that read adds a note of its
    // own.
    const QStringList skipped = PatternDatabaseError::TakeSkipped();
    std::unique_ptr<SignalTemplateDataObject> alone(SignalTemplateDataObject::GetSignal(hostile));
    QCOMPARE(alone != nullptr, kept);
    if (kept) {
        QVERIFY(skipped.isEmpty());
        QCOMPARE(alone->GetSignalLength(), 1);
    } else {
        QCOMPARE(skipped.size(), 1);
        QVERIFY2(skipped.at(0).contains("\"Acc_Y\"") && skipped.at(0).contains("left out"),
                 qPrintable(skipped.at(0)));
        QCOMPARE(PatternDatabaseError::TakeSkipped().size(), 1); // GetSignal's own note
    }
}

// A search needs every factor to hold templates: a factor whose templates
// were all left out goes, the sound ones stay.
void TestPatternDatabase::factorWithOnlyDamagedTemplatesIsDropped()
{
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    QSqlQuery setup;
    const int pattern = AddPatternRow(setup, 1, "dive", "").toInt();
    const int damaged = AddSignalCollectionRow(setup, pattern, 0.5).toInt();
    const int sound = AddSignalCollectionRow(setup, pattern, 2.0).toInt();
    // A factor stored without any templates, to be told apart from one that lost its templates on
    // loading.
    const int empty = AddSignalCollectionRow(setup, pattern, 3.0).toInt();
    const double values[] = {1.0, 2.0};
    // The blob holds one value while the length claims 2147483647, so the only template of factor
    // 0.5 is left out and the factor goes with it.
    AddSignalTemplateRow(setup, damaged, SignalTemplateDataObject::EncodeSignal(values, 1), 2147483647, 0, 0, "Acc_X");
    AddSignalTemplateRow(setup, sound, SignalTemplateDataObject::EncodeSignal(values, 2), 2, 1.5, 0.5, "Acc_X");
    PatternDatabaseError::TakeSkipped();

    std::unique_ptr<PatternsDataObject> loaded(PatternsDataObject::GetPattern(pattern, true));
    QVERIFY(loaded);
    QCOMPARE(loaded->GetSignalCollectionCount(), 2); // the stored empty factor is left to the search to refuse
    // Ordered by factor, 0.5 is gone, 2.0 moves up to index 0 and the empty 3.0 follows at index
    // 1.
    QCOMPARE(loaded->GetSignalCollection(0)->GetID(), sound);
    QCOMPARE(loaded->GetSignalCollection(0)->GetSignalCount(), 1);
    QCOMPARE(loaded->GetSignalCollection(1)->GetID(), empty);
    // One note for the damaged template; dropping its factor adds no second one.
    QCOMPARE(PatternDatabaseError::TakeSkipped().size(), 1);
}

// The reasons are parts of the message, looked for with contains(). A closing full stop in a
// reason also shows that the list of missing names ends there.
void TestPatternDatabase::hostileSchemasAreRefusedNamingTheFile_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QByteArray>("content"); // raw bytes, when there are no statements
    QTest::addColumn<QString>("reason");
    const QString collection = "create table pattern_collection(id integer primary key, name varchar, desc varchar)";
    const QString pattern = "create table pattern(id integer primary key, collec_id integer, name varchar, desc varchar)";
    const QString factor =
        "create table signal_template_collection(id integer primary key, pattern_id integer, frequency_factor float)";
    const QString signal = "create table signal_template(id integer primary key, signal_collection_id integer, "
                           "signal mediumblob, signal_length integer, signal_mean float, signal_sd float, att_name varchar)";
    QTest::newRow("one table") << QStringList{collection} << QByteArray() << "lacks pattern, signal_template_collection";
    QTest::newRow("three tables") << QStringList{collection, pattern, factor} << QByteArray()
                                  << "lacks signal_template.";
    QTest::newRow("template without its length")
        << QStringList{collection, pattern, factor,
                       "create table signal_template(id integer primary key, signal_collection_id integer, signal "
                       "mediumblob, signal_mean float, signal_sd float, att_name varchar)"}
        << QByteArray() << "table signal_template lacks the column(s) signal_length";
    // Both faulty tables have to be named in one message, with their missing columns in schema
    // order. The table pattern has id and name, so just collec_id and desc are listed for it.
    QTest::newRow("two tables with wrong columns")
        << QStringList{collection, "create table pattern(id integer primary key, name varchar)", factor,
                       "create table signal_template(a, b)"}
        << QByteArray()
        << "table pattern lacks the column(s) collec_id, desc; table signal_template lacks the column(s) id, "
           "signal_collection_id, signal, signal_length, signal_mean, signal_sd, att_name.";
    QTest::newRow("not a database") << QStringList() << QByteArray("time,lat,long\n1,2,3\n" + QByteArray(4096, 'x'))
                                    << "it is not a database Kelvora can read";
    // The length 24 is given because the text contains a zero byte, where QByteArray would
    // otherwise stop. It covers the 16 bytes SQLite recognises its files by, 7 bytes of text and
    // the literal's final zero, so the file looks like a database until the rest of the header is
    // read.
    QTest::newRow("damaged header") << QStringList() << QByteArray("SQLite format 3\0garbage", 24) + QByteArray(1000, '\xff')
                                    << "it is not a database Kelvora can read";
}

// Refused at start, before any store could fail; the message names the file
// and what to do; the file is left as it was.
void TestPatternDatabase::hostileSchemasAreRefusedNamingTheFile()
{
    QFETCH(QStringList, statements);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkpath(QFileInfo(DatabaseFile()).path()));
    if (statements.isEmpty()) {
        // The QFile ends with this block, which writes out its buffer before the file is hashed
        // below.
        QFile file(DatabaseFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else {
        QVERIFY(Prepare(DatabaseFile(), statements));
    }
    const QByteArray before = Hash(DatabaseFile());
    const QSqlError error = InitPatternDatabase();
    QVERIFY(error.type() != QSqlError::NoError);
    QVERIFY2(error.text().contains(reason), qPrintable(error.text()));
    // The path is expected in quotes, as the user needs the whole of it to find the file.
    QVERIFY2(error.text().contains("\"" + DatabaseFile() + "\""), qPrintable(error.text()));
    QVERIFY2(error.text().contains("Move the file aside"), qPrintable(error.text()));
    CloseDatabase();
    QCOMPARE(Hash(DatabaseFile()), before);
}

// A zero-byte file is what an interrupted first start can leave: it is made
// into a fresh database, not refused.
void TestPatternDatabase::emptyFileBecomesAFreshDatabase()
{
    QVERIFY(QDir().mkpath(QFileInfo(DatabaseFile()).path()));
    QFile file(DatabaseFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Nothing was written, so the file exists with a size of zero.
    file.close();
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    QCOMPARE(Count("pattern_collection"), 1);
    QCOMPARE(Count("signal_template"), 0);
}

// The fourth table cannot be made (its name is taken by an index): the three
// before it are not left behind, so the next start is not blocked by them.
void TestPatternDatabase::interruptedCreationLeavesNoTables()
{
    QVERIFY(QDir().mkpath(QFileInfo(DatabaseFile()).path()));
    // SQLite keeps tables and indexes in one set of names, so creating a table called
    // signal_template fails while this index exists. The unrelated table other has to survive the
    // refused start.
    QVERIFY(Prepare(DatabaseFile(), {"create table other(x)", "create index signal_template on other(x)"}));
    const QSqlError error = InitPatternDatabase();
    QVERIFY(error.type() != QSqlError::NoError);
    QVERIFY2(error.text().contains(DatabaseFile()), qPrintable(error.text()));
    QVERIFY2(error.text().contains("nothing was added"), qPrintable(error.text()));
    // The default connection is still open after the failed start and can be asked what the file
    // holds.
    QStringList tables = QSqlDatabase::database().tables();
    QCOMPARE(tables, QStringList({"other"}));

    // With the obstacle gone the next start makes everything.
    QSqlQuery("drop index signal_template").exec();
    // The failed start left its connection open; it is closed so that the next call is a start of
    // its own.
    CloseDatabase();
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    QCOMPARE(Count("pattern_collection"), 1);
    QCOMPARE(Count("signal_template"), 0);
}

// What start-up says names what is wrong, and the file is left as it was.
// A healthy file that another program holds locked is no reason to move it
// aside (a user who does so loses every template): the message says to close
// the other program, and once it has, the file opens.
void TestPatternDatabase::startSaysWhatIsWrong_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("movesAside"); // advises moving the file aside
    QTest::newRow("locked by another connection")
        << "locked"
        << "it is in use by another program; close it and start again (database is locked)." << false;
    QTest::newRow("a folder of its name") << "folder"
                                          << "it is a folder, not a file." << false;
    // The reason stops at the opening bracket because the check compares the beginning of the
    // message; the details that follow are left open.
    QTest::newRow("a damaged table page") << "damaged"
                                          << "it is damaged (" << true;
}

void TestPatternDatabase::startSaysWhatIsWrong()
{
    QFETCH(QString, situation);
    QFETCH(QString, reason);
    QFETCH(bool, movesAside);
    const QString file = DatabaseFile();
    if (situation == "folder") {
        // Makes a directory at the very path where the database file belongs.
        QVERIFY(QDir().mkpath(file));
    } else {
        // The other two situations begin with a healthy database made by a normal start, so that
        // the lock or the damaged page is the one thing wrong with it.
        QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
        CloseDatabase();
    }
    if (situation == "damaged")
        QVERIFY(DamageRootPage(file, "pattern_collection"));
    // A folder has no content to hash; for that situation the case ends before the comparison.
    const QByteArray before = situation == "folder" ? QByteArray() : Hash(file);
    {
        // Added in every situation, though opened just for the lock, so that closing and removing
        // it below need no case of their own.
        QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
        if (situation == "locked") {
            holder.setDatabaseName(file);
            QVERIFY(holder.open());
            // Takes the lock at once, where a plain BEGIN would wait for the first read or write.
            QVERIFY(QSqlQuery(holder).exec("BEGIN EXCLUSIVE"));
        }
        // The start would otherwise wait out the full busy time on the lock. The longer time is
        // set again before the first check, since a failing check returns from the function and
        // would leave the short one to the cases that follow.
        SetPatternDatabaseBusyTimeoutForTesting(50);
        const QSqlError error = InitPatternDatabase();
        SetPatternDatabaseBusyTimeoutForTesting(5000);
        QVERIFY(error.type() != QSqlError::NoError);
        QVERIFY2(error.text().startsWith("The pattern database \"" + file + "\" cannot be used: " + reason),
                 qPrintable(error.text()));
        QCOMPARE(error.text().contains("Move the file aside"), movesAside);
        if (situation == "locked") {
            // Not even one of these words may appear, since a user could read it as advice to put
            // a healthy file away.
            for (const char* word : {"rename", "delete", "Move", "move"})
                QVERIFY2(!error.text().contains(word), qPrintable(error.text()));
            // Gives up the lock, so that the file can be read below and opened by the start at the
            // end.
            QVERIFY(QSqlQuery(holder).exec("ROLLBACK"));
        }
        holder.close();
    }
    QSqlDatabase::removeDatabase("holder");
    CloseDatabase();
    if (situation == "folder") {
        QVERIFY(QFileInfo(file).isDir());
        return;
    }
    QCOMPARE(Hash(file), before);
    if (situation == "locked") {
        // The same file, untouched, opens once the lock is gone and still has its one collection.
        QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
        QCOMPARE(Count("pattern_collection"), 1);
    }
}

// Where the file system answers sync with "not supported" (some FUSE and
// shared-folder drivers), the database is made and templates are stored,
// as the data files save there; a sync that fails for another reason
// still fails the save, which stores nothing. The rows other than the
// first need the system's fdatasync() to answer so: only in the run of this
// program with a library preloaded that makes it (started by
// syncRefusalsRunWithTheFailingCallsPreloaded).
void TestPatternDatabase::templatesSaveWhereSyncIsNotSupported_data()
{
    QTest::addColumn<int>("syncError"); // what fdatasync() says in the database's folder; 0: nothing
    QTest::addColumn<bool>("saves");
    QTest::newRow("sync works") << 0 << true;
    // Without the library no error can be produced, so the run has just the first row. The others
    // are covered by the second run of the program.
    if (!PreloadedSyncFailure())
        return;
    // The first three errors mean that this file system cannot sync, and the save goes on. EIO
    // means that a sync was tried and went wrong, so the data may not be on disk and the save has
    // to fail.
    QTest::newRow("sync not supported") << int(EOPNOTSUPP) << true;
    QTest::newRow("no sync call") << int(ENOSYS) << true;
    QTest::newRow("file cannot be synced") << int(EINVAL) << true;
    QTest::newRow("sync fails") << int(EIO) << false;
}

void TestPatternDatabase::templatesSaveWhereSyncIsNotSupported()
{
    QFETCH(int, syncError);
    QFETCH(bool, saves);
    const QString folder = QFileInfo(DatabaseFile()).path();
    QVERIFY(QDir().mkpath(folder));
    // Null in a run without the library. It is called only when syncError is not 0, and such rows
    // exist only when the lookup succeeded.
    const SyncFailure failSync = PreloadedSyncFailure();
    // A sync that truly fails would refuse the first start too: that
    // database is made before.
    if (!saves) {
        QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
        CloseDatabase();
    }
    // The folder is passed with symbolic links resolved. It has to exist by now, as
    // canonicalFilePath() returns an empty string for a missing path.
    if (syncError)
        failSync("fdatasync", qPrintable(QFileInfo(folder).canonicalFilePath()), syncError);
    const QSqlError start = InitPatternDatabase();
    PatternsDataObject pattern;
    pattern.SetCollectionID(1);
    pattern.SetName("dive");
    pattern.AddSignalCollection(Factor(1.0, {DatabaseTemplate("Acc_X", {1, 2, 3}), DatabaseTemplate("Acc_Y", {4, 5})}));
    // -2 stands for a start that failed, so it cannot be mistaken for the -1 of a refused insert.
    const int id = start.type() == QSqlError::NoError ? pattern.InsertPattern(true) : -2;
    // Called with nulls and 0 before the first check, because a failing check leaves the function
    // and the sync error would stay set for later cases.
    if (syncError)
        failSync(nullptr, nullptr, 0);
    QVERIFY2(start.type() == QSqlError::NoError, qPrintable(start.text()));
    if (!saves) {
        QCOMPARE(id, -1);
        // The reason has to reach the caller through Last(), since InsertPattern() itself gives no
        // more than -1.
        QVERIFY2(PatternDatabaseError::Last().contains("disk I/O error"), qPrintable(PatternDatabaseError::Last()));
    } else {
        QVERIFY2(id > 0, qPrintable(PatternDatabaseError::Last()));
    }
    // What a later start finds on disk.
    CloseDatabase();
    QCOMPARE(InitPatternDatabase().type(), QSqlError::NoError);
    // Read through a new connection, so the counts show what reached the file: one pattern and its
    // two templates, or nothing at all after the failed sync.
    QCOMPARE(Count("pattern"), saves ? 1 : 0);
    QCOMPARE(Count("signal_template"), saves ? 2 : 0);
    QCOMPARE(Count("pattern_collection"), 1);
}

// The rows in which the system's own fdatasync() answers "not supported"
// or fails, run by this program started again with a library preloaded
// that makes it.
void TestPatternDatabase::syncRefusalsRunWithTheFailingCallsPreloaded()
{
    // The second run is this same program; the check keeps it from starting yet another one.
    if (PreloadedSyncFailure())
        QSKIP("already running with the failing calls preloaded");
    QStringList arguments{"-class", "TestPatternDatabase"};
    // QtTest takes a single row as "function:row". These names have to match the rows in
    // templatesSaveWhereSyncIsNotSupported_data() letter for letter, so a renamed row has to be
    // changed here too.
    for (const char* row : {"sync not supported", "no sync call", "file cannot be synced", "sync fails"})
        arguments << QString("templatesSaveWhereSyncIsNotSupported:") + row;
    TestSupport::RunRowsWithFailingCalls(arguments);
}

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included here, after the class.
KELVORA_TEST_MAIN(TestPatternDatabase)
#include "tst_patterndatabase.moc"
