/*
 * Reads XML data files in two ways: straight through FileReader, and through the import wizard's
 * specification page. The direct tests keep one order: construct the reader on a path, call
 * ReadFile, then take the DataSet, which from then on belongs to the caller. The wizard tests
 * queue a file path in ModalSeam before they click, then accept the wizard and ask it for the same
 * kind of DataSet. ModalSeam and ErrorReporter hold state outside the test object, so both are
 * reset before each test.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/FileImporter/filespecificationpage.h"
#include "FileHandler/filereader.h"
#include "testmain.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <cmath>
#include <memory>

class TestFileReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Without it, an answer left
    // in the queue or an error recorded by one test would reach the next, and openDataFileReadsXml
    // demands that no error was shown.
    void init()
    {
        ModalSeam::SetTestMode(true);
        ModalSeam::ClearAnswers();
        ErrorReporter::Clear();
    }

    void timeColumnBecomesTheRowTime()
    {
        FileReader reader(TestSupport::Fixture("xml/timed.xml"));
        // A reader that has not read yet already has a text, so a non-empty error text alone does
        // not mean that a read failed.
        QCOMPARE(reader.GetErrorText(), QString("N/A"));
        QVERIFY(reader.ReadFile());
        // The caller owns the set from here. The null from the second call is what rules out a
        // double delete.
        std::unique_ptr<DataSet> data(reader.GetDataSet());
        QVERIFY(data);
        QVERIFY(!reader.GetDataSet()); // handed over once
        // The time column is gone from names, types and count alike, so value index 0 is Ax.
        QCOMPARE(*data->GetAttributeNames(), QStringList({"Ax", "Ay"}));
        QCOMPARE(*data->GetAttributeTypes(), QList<AttributeType>({AccX, AccY}));
        QCOMPARE(data->GetAttributeCount(), 2);
        QCOMPARE(data->GetItemCount(), 2);
        // Row times stay text: "1.0" keeps the zero that a number turned back into text would
        // lose.
        QCOMPARE(data->GetItem(0)->GetTime(), QString("0.5"));
        QCOMPARE(data->GetItem(1)->GetTime(), QString("1.0"));
        QCOMPARE(data->GetValue(0, 0), 1.0);
        QCOMPARE(data->GetValue(1, 1), 4.0);
        QCOMPARE(data->GetSamplingRate(), 40);
    }

    void withoutTimeEveryColumnStays()
    {
        FileReader reader(TestSupport::Fixture("xml/untimed.xml"));
        QVERIFY(reader.ReadFile());
        std::unique_ptr<DataSet> data(reader.GetDataSet());
        // No column becomes the time here, not even the one named T. It stays at value index 0,
        // and the rows have an empty time.
        QCOMPARE(*data->GetAttributeNames(), QStringList({"T", "Ax", "Ay"}));
        // Unknown type texts are Other; an item nested deeper still counts.
        QCOMPARE(*data->GetAttributeTypes(), QList<AttributeType>({Other, MagX, MagZ}));
        QCOMPARE(data->GetItemCount(), 2);
        QCOMPARE(data->GetItem(0)->GetTime(), QString());
        QCOMPARE(data->GetValue(1, 0), 1.0);
        // "x" reads as no number: a missing sample, never a 0 the file
        // does not hold.
        QVERIFY(std::isnan(data->GetValue(1, 1)));
        QCOMPARE(data->GetValue(1, 2), 4.0);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // written when the file is empty
        QTest::addColumn<QString>("error");
        QTest::newRow("missing file") << "xml/nothere.xml" << QByteArray() << "Failed to load file";
        QTest::newRow("no items") << "xml/noitems.xml" << QByteArray() << "Error extracting data";
        QTest::newRow("malformed after an item") << "xml/broken.xml" << QByteArray() << "Error extracting data";
        QTest::newRow("not XML") << "" << QByteArray("a,b,c\n1,2,3\n") << "Error extracting data";
        QTest::newRow("empty") << "" << QByteArray("") << "Error extracting data";
        // The row number in the message counts items from 1: the second item holds only "3"
        // against two names.
        QTest::newRow("short row") << ""
                                   << QByteArray("<d><attributenames>a,b</attributenames><attributetypes>Acc X,Acc "
                                                 "Y</attributetypes><item>1,2</item><item>3</item></d>")
                                   << "Error extracting data: row 2 has 1 values, 2 expected";
        QTest::newRow("no types") << "" << QByteArray("<d><attributenames>a</attributenames><item>1</item></d>")
                                  << "Error extracting data";
        // 10001 commas part 10002 names. The types and the item hold nothing either, yet the
        // message must be about the number of names.
        QByteArray wide("<d><attributenames>");
        wide += QByteArray(10001, ',');
        wide += "</attributenames><attributetypes/><item/></d>";
        QTest::newRow("too many columns") << "" << wide << "Error extracting data: 10002 attributes, at most 10000";
    }
    void refusedFiles()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        const QString path = file.isEmpty() ? TestSupport::WriteFile("doc.xml", content) : TestSupport::Fixture(file);
        FileReader reader(path);
        QVERIFY(!reader.ReadFile());
        // A failed read hands over nothing, even when a good item came before the fault.
        QVERIFY(!reader.GetDataSet());
        QCOMPARE(reader.GetErrorText(), error);
    }

    void entitiesAreNotFetched()
    {
        FileReader reader(TestSupport::Fixture("xml/entities.xml"));
        // Whether this document is accepted is left open. The result must agree with the presence
        // of a data set, and no attribute name may hold text that a fetched entity would bring in.
        const bool ok = reader.ReadFile();
        std::unique_ptr<DataSet> data(reader.GetDataSet());
        QCOMPARE(ok, bool(data));
        if (data) {
            for (const QString& name : *data->GetAttributeNames())
                QVERIFY(!name.contains("root:"));
        }
    }

    void openDataFileReadsXml()
    {
        FileImportWizard wizard;
        FileSpecificationPage* page = wizard.GetSpecificationPage();
        // The answer has to be queued first, because click() runs the button's handler before it
        // returns.
        ModalSeam::PushAnswer(TestSupport::Fixture("xml/timed.xml"));
        page->findChild<QPushButton*>("locateButton")->click();
        page->findChild<QPushButton*>("importButton")->click();
        QVERIFY(ErrorReporter::Shown().isEmpty());
        auto* preview = page->findChild<QTableWidget*>("preview");
        QCOMPARE(preview->columnCount(), 2);
        QCOMPARE(preview->horizontalHeaderItem(0)->text(), QString("Ax"));
        // Row 1, column 1 is the second row's Ay. The preview shows 4.0 as "4", and the time has
        // no column of its own.
        QCOMPARE(preview->item(1, 1)->text(), QString("4"));
        wizard.accept();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        std::unique_ptr<DataSet> data(wizard.GetDataSet());
        QVERIFY(data);
        QCOMPARE(*data->GetAttributeNames(), QStringList({"Ax", "Ay"}));
        QCOMPARE(data->GetItem(1)->GetTime(), QString("1.0"));
    }

    void openDataFileRefusesMalformedXml()
    {
        FileImportWizard wizard;
        FileSpecificationPage* page = wizard.GetSpecificationPage();
        ModalSeam::PushAnswer(TestSupport::Fixture("xml/broken.xml"));
        page->findChild<QPushButton*>("locateButton")->click();
        page->findChild<QPushButton*>("importButton")->click();
        // The pair holds the title first and the message second. Only the start of the message is
        // compared, up to the reader's own general text.
        QCOMPARE(ErrorReporter::Last().first, QString("Error reading file"));
        QVERIFY(ErrorReporter::Last().second.startsWith("Error reading file: Error extracting data"));
        // Accepting after a failed import must not close the wizard as accepted, nor give out a
        // data set.
        wizard.accept();
        QVERIFY(wizard.result() != QDialog::Accepted);
        QVERIFY(!wizard.GetDataSet());
    }
};

KELVORA_TEST_MAIN(TestFileReader)
#include "tst_filereader.moc"
