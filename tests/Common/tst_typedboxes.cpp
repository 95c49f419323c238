#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "testmain.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QtTest>

// The typed boxes under a German desktop, where a box writes its own
// decimals after a comma ("2,50", "1,234"). What a box wrote reads back as
// the value it holds, also when the user types the same text again; a text
// the user types with two readings ("12,345") is refused naming both, or
// read as the one its range takes.
class TestTypedBoxes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void decimalBoxReadsItsOwnTextBack_data();
    void decimalBoxReadsItsOwnTextBack();
    void wholeBoxReadsItsOwnTextBack();
    void typedTextWithTwoReadings_data();
    void typedTextWithTwoReadings();
    void lineEditReadsWhatTheProgramWrote();

private:
    QLocale m_Before;
};

namespace {

// A window with one box under the label "Threshold".
struct Window
{
    QWidget widget;
    explicit Window(QWidget* box)
    {
        auto* form = new QFormLayout(&widget);
        form->addRow(QStringLiteral("Threshold"), box);
    }
};

// The user selects the box's text, types `text` key by key and presses
// Enter.
void Retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QLineEdit* EditOf(QAbstractSpinBox* box)
{
    return box->findChild<QLineEdit*>();
}

} // namespace

void TestTypedBoxes::initTestCase()
{
    m_Before = QLocale();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestTypedBoxes::cleanupTestCase()
{
    QLocale::setDefault(m_Before);
}

void TestTypedBoxes::decimalBoxReadsItsOwnTextBack_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");  // fixed decimals, -1 for the shortest text
    QTest::addColumn<QString>("typed"); // one reading of the value, which the box writes as `shown`
    QTest::addColumn<QString>("shown");
    QTest::newRow("three decimals") << 1.234 << -1 << "1,2340"
                                    << "1,234";
    QTest::newRow("negative three decimals") << -12.345 << -1 << "-12.3450"
                                             << "-12,345";
    QTest::newRow("two fixed decimals") << 2.5 << 2 << "2,5"
                                        << "2,50";
    QTest::newRow("four fixed decimals") << 0.2 << 4 << "0.2"
                                         << "0,2000";
    QTest::newRow("past a thousand") << 1234.5 << -1 << "1234.5"
                                     << "1234,5";
    QTest::newRow("a thousand") << 1000.0 << -1 << "1e3"
                                << "1000";
}

// The box's text of a value, set by the program or written by the box when
// the user's edit ends, is the value: OK, Enter and the arrows take it as
// such, and nothing is refused.
void TestTypedBoxes::decimalBoxReadsItsOwnTextBack()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto* box = new ExactSpinBox();
    Window window(box);
    box->setRange(-100000.0, 100000.0);
    if (decimals >= 0)
        box->SetFixedDecimals(decimals);
    box->setValue(value);
    QLineEdit* edit = EditOf(box);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(TypedBox::FirstRefusal(&window.widget), QString());
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(box->value(), value);
    // Typed in a form of one reading, the box writes it in its own.
    box->setValue(7.0);
    Retype(edit, typed);
    QCOMPARE(box->value(), value);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(box->Refusal("Threshold"), QString());
    QCOMPARE(TypedBox::FirstRefusal(&window.widget), QString());
    QCOMPARE(box->valueFromText(edit->text()), value);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(box->value(), value);
    // Stepped by its arrows, the box writes a text that reads back too.
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(box->Refusal("Threshold"), QString());
    QCOMPARE(box->valueFromText(edit->text()), box->value());
}

void TestTypedBoxes::wholeBoxReadsItsOwnTextBack()
{
    auto* box = new TypedSpinBox();
    Window window(box);
    box->setRange(2, 100000);
    box->setValue(12345);
    QLineEdit* edit = EditOf(box);
    QCOMPARE(edit->text(), QString("12345")); // never grouped as "12.345"
    Retype(edit, "12345");
    QCOMPARE(box->value(), 12345);
    QCOMPARE(TypedBox::FirstRefusal(&window.widget), QString());
}

void TestTypedBoxes::typedTextWithTwoReadings_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");    // held after Enter where read
    QTest::addColumn<QString>("refusal"); // empty when read
    QTest::newRow("decimal 12,345 both in range")
        << false << 0.0 << 100000.0 << "12,345" << 0.0
        << "Invalid Threshold \"12,345\": it reads as 12.345 or as 12345 (a decimal mark or digits grouped).";
    QTest::newRow("decimal 1.000 both in range")
        << false << 0.0 << 100000.0 << "1.000" << 0.0
        << "Invalid Threshold \"1.000\": it reads as 1 or as 1000 (a decimal mark or digits grouped).";
    QTest::newRow("decimal 1,000 in 0 .. 99,99") << false << 0.0 << 99.99 << "1,000" << 1.0 << "";
    QTest::newRow("decimal 1,000 in 2 .. 10000") << false << 2.0 << 10000.0 << "1,000" << 1000.0 << "";
    QTest::newRow("decimal 2,5") << false << 0.0 << 100000.0 << "2,5" << 2.5 << "";
    QTest::newRow("whole 1.000") << true << 2.0 << 10000.0 << "1.000" << 0.0
                                 << "Invalid Threshold \"1.000\": it reads as 1 or as 1000: a whole number is "
                                    "written without a point.";
    QTest::newRow("whole 1,000") << true << 2.0 << 10000.0 << "1,000" << 0.0
                                 << "Invalid Threshold \"1,000\": it reads as 1 or as 1000: a whole number is "
                                    "written without a comma.";
    QTest::newRow("whole 1000") << true << 2.0 << 10000.0 << "1000" << 1000.0 << "";
}

void TestTypedBoxes::typedTextWithTwoReadings()
{
    QFETCH(bool, whole);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, refusal);
    QAbstractSpinBox* box = nullptr;
    if (whole) {
        auto* spin = new TypedSpinBox();
        spin->setRange(int(minimum), int(maximum));
        spin->setValue(5);
        box = spin;
    } else {
        auto* spin = new ExactSpinBox();
        spin->setRange(minimum, maximum);
        spin->setValue(5.0);
        box = spin;
    }
    Window window(box);
    QLineEdit* edit = EditOf(box);
    Retype(edit, typed);
    QCOMPARE(TypedBox::FirstRefusal(&window.widget), refusal);
    if (!refusal.isEmpty()) {
        QCOMPARE(edit->text(), typed); // kept as typed, marked
        QVERIFY(edit->toolTip().contains("it reads as 1"));
        return;
    }
    const double held =
        whole ? double(static_cast<TypedSpinBox*>(box)->value()) : static_cast<ExactSpinBox*>(box)->value();
    QCOMPARE(held, value);
}

// A field the program filled with a value for the user to check (a compass
// matrix, extremes found in the data) writes it as QString::number does:
// "1.002" read back is 1.002. Typed by the user, the same text has two
// readings.
void TestTypedBoxes::lineEditReadsWhatTheProgramWrote()
{
    QLineEdit edit;
    edit.setText(QString::number(1.002, 'g', 6));
    double value = 0.0;
    QString refusal;
    QVERIFY(TypedBox::ReadEditField("B X", &edit, TypedNumber::Decimal, &value, &refusal));
    QCOMPARE(value, 1.002);
    edit.clear();
    QTest::keyClicks(&edit, "1.002");
    QVERIFY(!TypedBox::ReadEditField("B X", &edit, TypedNumber::Decimal, &value, &refusal));
    QCOMPARE(refusal, QString("Invalid B X \"1.002\": it reads as 1.002 or as 1002 (a decimal mark or digits "
                              "grouped)."));
    QCOMPARE(value, 1.002);
}

KELVORA_TEST_MAIN(TestTypedBoxes)
#include "tst_typedboxes.moc"
