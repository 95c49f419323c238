/*
 * Builds the dialogs that derive new attributes and checks what a user meets in them: titles,
 * headings, form rows, buttons, starting values and the check of typed names. A table of factories
 * makes the dialogs by class name, and small helpers read the widgets back out of the form layout,
 * so the checks depend on the order of rows and of child widgets. Qt Test calls each _data slot to
 * fill a table and then runs its namesake once per row. Before each run, init empties the answers
 * and questions that ModalSeam holds between tests.
 */
#include "Common/Widgets/modalseam.h"
#include "DataHandler/Processor/Widgets/basicfunctiondialog.h"
#include "DataHandler/Processor/Widgets/derivativedialog.h"
#include "DataHandler/Processor/Widgets/movingaveragedialog.h"
#include "DataHandler/Processor/Widgets/normalizedialog.h"
#include "DataHandler/Processor/Widgets/normalizevectordialog.h"
#include "DataHandler/Processor/Widgets/odbadialog.h"
#include "DataHandler/Processor/Widgets/pitchrolldialog.h"
#include "DataHandler/Processor/Widgets/staticdynamicaccdialog.h"
#include "DataHandler/Processor/Widgets/vedbadialog.h"
#include "DataHandler/dataset.h"
#include "testsupport.h"
#include "testmain.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using Factory = std::function<QDialog*(DataSet*)>;

// The dialogs are made without a parent, so the caller owns what a factory returns and has to keep
// the DataSet alive at least as long. Both users declare the data before the dialog, so the dialog
// is destroyed first.
QMap<QString, Factory> Factories()
{
    // The keys are the strings family_data puts into its dialogClass column, so a new dialog needs
    // an entry here and a row there. QMap iterates by sorted key, not in the order written.
    // PitchRollDialog is built without its compass rows, hence the three combos family expects of
    // it.
    return {
        {"MovingAverageDialog", [](DataSet* d) { return new MovingAverageDialog(d, nullptr); }},
        {"BasicFunctionDialog", [](DataSet* d) { return new BasicFunctionDialog(d, nullptr); }},
        {"DerivativeDialog", [](DataSet* d) { return new DerivativeDialog(d, nullptr); }},
        {"NormalizeDialog", [](DataSet* d) { return new NormalizeDialog(d, nullptr); }},
        {"NormalizeVectorDialog", [](DataSet* d) { return new NormalizeVectorDialog(d, nullptr); }},
        {"VedbaDialog", [](DataSet* d) { return new VedbaDialog(d, nullptr); }},
        {"StaticDynamicAccDialog", [](DataSet* d) { return new StaticDynamicAccDialog(d, nullptr); }},
        {"OdbaDialog", [](DataSet* d) { return new OdbaDialog(d, nullptr); }},
        {"PitchRollDialog", [](DataSet* d) { return new PitchRollDialog(d, false, nullptr); }},
    };
}

// The labels of the form's rows, in order; "" for a row without a label.
QStringList RowLabels(QDialog* dialog)
{
    // A dialog laid out by anything but a QFormLayout gives an empty list, so the comparison in
    // the test fails instead of a null pointer being used.
    auto* form = qobject_cast<QFormLayout*>(dialog->layout());
    QStringList labels;
    if (!form)
        return labels;
    // Row 0 is the heading and the last row holds the buttons. For a form of five rows the loop
    // reads rows 1, 2 and 3.
    for (int row = 1; row < form->rowCount() - 1; ++row) { // heading and buttons left out
        QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
        // A row without a label has no item in the label role, or one that is no QLabel. It still
        // adds an entry, so the list keeps the positions of the rows; Basic Function's first row
        // is expected as "".
        auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        labels << (label ? label->text() : QString());
    }
    return labels;
}

QString Heading(QDialog* dialog)
{
    // The heading has to span both columns of row 0; a label placed in the label or field column
    // there is not found and gives an empty string.
    auto* form = qobject_cast<QFormLayout*>(dialog->layout());
    QLayoutItem* item = form ? form->itemAt(0, QFormLayout::SpanningRole) : nullptr;
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

QStringList ButtonTexts(QDialog* dialog)
{
    QStringList texts;
    // The order is that of the dialog's child widgets. The test compares the whole list, so the
    // accepting button must come before "Cancel" and no further push button may exist.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        texts << b->text();
    return texts;
}

std::unique_ptr<DataSet> ThreeDerivableColumns()
{
    // Each inner list is one row: "ax" holds 1 and 4, "ay" 2 and 5, "az" 3 and 6. The caller owns
    // the set.
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"ax", "ay", "az"}, {{1, 2, 3}, {4, 5, 6}}));
}

} // namespace

// Each private slot is a test that Qt Test finds through the meta-object, apart from init and the
// _data slots, which it pairs with the tests by name. Renaming a test therefore means renaming its
// _data slot too.
class TestDerivedAttributeDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void family_data();
    void family();
    void emptyDataSetGivesEmptyCombos();
    void windowSpinBoxes();
    void basicFunctionHelpers();
    void pitchRollPreselection();
    void pitchRollSmoothingRate_data();
    void pitchRollSmoothingRate();
    void attributeNames_data();
    void attributeNames();
    void nameFieldRefusesSeparators();
};

// Runs before each test and also before each data row. ModalSeam's lists outlive a single test, so
// without this the count of asked questions in nameFieldRefusesSeparators could include those of
// an earlier test.
void TestDerivedAttributeDialogs::init()
{
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
}

void TestDerivedAttributeDialogs::family_data()
{
    // The columns are fetched by name in family, and each row must stream its values in this order
    // and with these types.
    QTest::addColumn<QString>("dialogClass");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("combos");
    QTest::addColumn<QString>("acceptText");

    QTest::newRow("moving average") << "MovingAverageDialog" << "Moving average" << "<h2>Moving Average</h2>"
                                    << QStringList{"Data Attribute", "Window Size", "Attribute Name"} << 1
                                    << "Compute";
    // The count of 2 leaves out the combo that holds the functions; family counts just the combos
    // that list the columns.
    QTest::newRow("basic function") << "BasicFunctionDialog" << "Basic Function" << "<h2>Basic Function</h2>"
                                    << QStringList{"", "Attribute Name"} << 2 << "Compute";
    QTest::newRow("derivative") << "DerivativeDialog" << "Derivative" << "<h2>Derivative</h2>"
                                << QStringList{"Data Attribute", "Attribute Name"} << 1 << "Compute";
    QTest::newRow("normalize") << "NormalizeDialog" << "Normalize" << "<h2>Normalize</h2>"
                               << QStringList{"Data Attribute", "Attribute Name"} << 1 << "Compute";
    // This form has no "Attribute Name" row, so the list ends with the three axes.
    QTest::newRow("normalize vector") << "NormalizeVectorDialog" << "Normalize Vector" << "<h2>Normalize Vector</h2>"
                                      << QStringList{"X Att", "Y Att", "Z Att"} << 3 << "Compute";
    QTest::newRow("vedba") << "VedbaDialog" << "VeDBA Dialog" << "<h2>VeDBA</h2>"
                           << QStringList{"Dynamic X Acc: ", "Dynamic Y Acc: ", "Dynamic Z Acc: ", "Attribute Name"}
                           << 3 << "Compute";
    QTest::newRow("static dynamic") << "StaticDynamicAccDialog" << "Static & Dynamic Acceleration Dialog"
                                    << "<h2>Static & Dynamic Acceleration</h2>"
                                    << QStringList{"X Acc: ", "Y Acc: ", "Z Acc: ", "Window Size"} << 3 << "Compute";
    QTest::newRow("odba") << "OdbaDialog" << "ODBA Dialog" << "<h2>ODBA</h2>"
                          << QStringList{"X Acc: ", "Y Acc: ", "Z Acc: ", "Smoothing Rate:", "Attribute Name"} << 3
                          << "Compute";
    // The accepting button reads "Save" here, where the other rows expect "Compute".
    QTest::newRow("pitch roll") << "PitchRollDialog" << "Pitch Roll" << "<h2>Pitch and Roll</h2>"
                                << QStringList{"X Acc:", "Y Acc:", "Z Acc:", "Smoothing Rate:"} << 3 << "Save";
}

void TestDerivedAttributeDialogs::family()
{
    QFETCH(QString, dialogClass);
    QFETCH(QString, title);
    QFETCH(QString, heading);
    QFETCH(QStringList, rows);
    QFETCH(int, combos);
    QFETCH(QString, acceptText);

    auto data = ThreeDerivableColumns();
    // A class name that is missing from the table yields an empty std::function, and calling that
    // throws std::bad_function_call.
    std::unique_ptr<QDialog> dialog(Factories().value(dialogClass)(data.get()));
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(Heading(dialog.get()), heading);
    QCOMPARE(RowLabels(dialog.get()), rows);
    QCOMPARE(ButtonTexts(dialog.get()), (QStringList{acceptText, "Cancel"}));

    // Attribute combos list every name in column order, the first one
    // current; Basic Function's second operand starts on the next column
    // (a column against itself gives zeros).
    QList<QComboBox*> attributeCombos;
    // A combo counts as an attribute combo when it has three entries and starts with "ax". Basic
    // Function's own list of four functions falls out that way.
    for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
        if (combo->count() == 3 && combo->itemText(0) == "ax")
            attributeCombos << combo;
    }
    // Checked before the loop, since a loop over too few combos, or none, would pass without
    // testing them.
    QCOMPARE(attributeCombos.size(), combos);
    for (int i = 0; i < attributeCombos.size(); ++i) {
        QComboBox* combo = attributeCombos.at(i);
        QCOMPARE(combo->itemText(1), QString("ay"));
        QCOMPARE(combo->itemText(2), QString("az"));
        // For Basic Function, combo 0 must stand on "ax" and combo 1 on "ay"; in the other dialogs
        // each attribute combo stands on index 0.
        QCOMPARE(combo->currentIndex(), dialogClass == "BasicFunctionDialog" ? i : 0);
    }

    // "Compute" accepts, "Cancel" rejects.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // -1 is neither Rejected (0) nor Accepted (1), so a button that does nothing cannot pass
        // on the result left by the one clicked before it.
        dialog->setResult(-1);
        button->click();
        QCOMPARE(dialog->result(), button->text() == "Cancel" ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }
}

// With no columns to list, an attribute combo has no current entry, and index -1 has to come
// through to the getters instead of a column 0 that does not exist.
void TestDerivedAttributeDialogs::emptyDataSetGivesEmptyCombos()
{
    DataSet empty;
    const QMap<QString, Factory> factories = Factories();
    for (auto it = factories.begin(); it != factories.end(); ++it) {
        std::unique_ptr<QDialog> dialog(it.value()(&empty));
        for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
            // The function list does not depend on the data, so it keeps its four entries and a
            // current one even here.
            if (combo->count() == 4 && combo->itemText(0) == "Subtract")
                continue; // the function combo of "Basic Function"
            QVERIFY2(combo->currentIndex() == -1, qPrintable(it.key()));
        }
    }
    // The factory builds this dialog without compass rows, so it is made once more with them to
    // reach the compass getters.
    PitchRollDialog pitchRoll(&empty, true, nullptr);
    QCOMPARE(pitchRoll.GetXCompIndex(), -1);
    QCOMPARE(pitchRoll.GetZAccIndex(), -1);
}

void TestDerivedAttributeDialogs::windowSpinBoxes()
{
    auto data = ThreeDerivableColumns();
    MovingAverageDialog moving(data.get(), nullptr);
    StaticDynamicAccDialog staticDynamic(data.get(), nullptr);
    // The two windows share the same limits, 1 to 99, and the same start, 32. Naming the element
    // type lets both addresses convert to QDialog*.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&moving, &staticDynamic}) {
        QSpinBox* spin = dialog->findChild<QSpinBox*>();
        QVERIFY(spin);
        QCOMPARE(spin->value(), 32);
        // A window of 0 would average nothing: the smallest window is 1.
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 99);
        // QSpinBox clamps a value set from code to its range: 0 becomes 1 and 150 becomes 99. The
        // getters after the loop then have to return the clamped 99.
        spin->setValue(0);
        QCOMPARE(spin->value(), 1);
        spin->setValue(150);
        QCOMPARE(spin->value(), 99);
    }
    QCOMPARE(moving.GetWindowSize(), 99);
    QCOMPARE(staticDynamic.GetWindowSize(), 99);

    // The starting window is twice the sampling rate, up to 500: a rate of 40 gives 80, while 300
    // would give 600 and is held at 500. The rate is set before each dialog is built, and a new
    // dialog is made for the second rate.
    data->SetSamplingRate(40);
    OdbaDialog odba(data.get(), nullptr);
    QCOMPARE(odba.GetWindowSize(), 80);
    QCOMPARE(odba.findChild<QSpinBox*>()->minimum(), 1);
    data->SetSamplingRate(300);
    OdbaDialog fast(data.get(), nullptr);
    QCOMPARE(fast.GetWindowSize(), 500);
}

void TestDerivedAttributeDialogs::basicFunctionHelpers()
{
    QCOMPARE(BasicFunctionDialog::GetFunctionName(0), QString("Subtract"));
    QCOMPARE(BasicFunctionDialog::GetFunctionName(1), QString("Add"));
    QCOMPARE(BasicFunctionDialog::GetFunctionName(2), QString("Multiply"));
    QCOMPARE(BasicFunctionDialog::GetFunctionName(3), QString("Division"));
    // Indices on either side of 0 to 3 give an empty name.
    QCOMPARE(BasicFunctionDialog::GetFunctionName(4), QString());
    QCOMPARE(BasicFunctionDialog::GetFunctionName(-1), QString());
    // The third argument is the function's index in the order of the names above. 7 and 2 give 5
    // with index 0 and 3.5 with index 3. A division by zero and an unknown index both give 0, not
    // infinity or an error.
    QCOMPARE(BasicFunctionDialog::PerformFunction(7, 2, 0), 5.0);
    QCOMPARE(BasicFunctionDialog::PerformFunction(7, 2, 3), 3.5);
    QCOMPARE(BasicFunctionDialog::PerformFunction(7, 0, 3), 0.0);
    QCOMPARE(BasicFunctionDialog::PerformFunction(7, 2, 9), 0.0);

    auto data = ThreeDerivableColumns();
    BasicFunctionDialog dialog(data.get(), nullptr);
    // The combos come in the order first operand, function, second operand, and the index checks
    // below rely on it.
    QList<QComboBox*> combos = dialog.findChildren<QComboBox*>();
    QCOMPARE(combos.size(), 3);
    QCOMPARE(combos[1]->count(), 4);
    QCOMPARE(combos[1]->itemText(3), QString("Division"));
    // Three different positions are set (2, 3 and 1), so getters that read each other's combo
    // would be noticed.
    combos[0]->setCurrentIndex(2);
    combos[1]->setCurrentIndex(3);
    combos[2]->setCurrentIndex(1);
    // Searching direct children finds the name field itself and passes over editors nested inside
    // other widgets.
    dialog.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)->setText("ratio");
    QCOMPARE(dialog.GetFirstAttributeIndex(), 2);
    QCOMPARE(dialog.GetFunction(), 3);
    QCOMPARE(dialog.GetSecondAttributeIndex(), 1);
    QCOMPARE(dialog.GetAttributeName(), QString("ratio"));
}

void TestDerivedAttributeDialogs::pitchRollPreselection()
{
    // The columns stand out of axis order, and the lower-case "acc_y_cor" at 3 comes before the
    // exact "Acc_Y_Cor" at 7. A search that ignores case, or one that goes by position, would pick
    // a wrong index.
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet(
        {"Time", "Comp_Z_Cor", "Acc_X_Cor", "acc_y_cor", "Acc_Z_Cor", "Comp_X_Cor", "Comp_Y_Cor", "Acc_Y_Cor"},
        {{0, 1, 2, 3, 4, 5, 6, 7}}));
    PitchRollDialog plain(data.get(), false, nullptr);
    QCOMPARE(plain.GetXAccIndex(), 2);
    QCOMPARE(plain.GetYAccIndex(), 7); // not "acc_y_cor"
    QCOMPARE(plain.GetZAccIndex(), 4);
    QCOMPARE(plain.findChildren<QComboBox*>().size(), 3);
    // Without the compass rows there is no compass combo to read, and the getter answers -1.
    QCOMPARE(plain.GetXCompIndex(), -1);

    PitchRollDialog withCompass(data.get(), true, nullptr);
    QCOMPARE(RowLabels(&withCompass),
             (QStringList{"X Acc:", "Y Acc:", "Z Acc:", "X Comp:", "Y Comp:", "Z Comp:", "Smoothing Rate:"}));
    QCOMPARE(withCompass.GetXCompIndex(), 5);
    QCOMPARE(withCompass.GetYCompIndex(), 6);
    QCOMPARE(withCompass.GetZCompIndex(), 1);

    // Names that differ in case only are not taken.
    std::unique_ptr<DataSet> lower(TestSupport::MakeDataSet({"a", "acc_x_cor", "ACC_Y_COR"}, {{0, 1, 2}}));
    // Neither near match is taken, so these getters stay on column 0, the combo's first entry.
    PitchRollDialog none(lower.get(), true, nullptr);
    QCOMPARE(none.GetXAccIndex(), 0);
    QCOMPARE(none.GetYAccIndex(), 0);
    QCOMPARE(none.GetZCompIndex(), 0);

    // Without the corrected axes, the raw axes the names show, not the
    // first column three times.
    std::unique_ptr<DataSet> raw(TestSupport::MakeDataSet({"Time", "Acc_X", "Acc_Y", "Acc_Z"}, {{0, 1, 2, 3}}));
    PitchRollDialog rawAxes(raw.get(), false, nullptr);
    QCOMPARE(rawAxes.GetXAccIndex(), 1);
    QCOMPARE(rawAxes.GetYAccIndex(), 2);
    QCOMPARE(rawAxes.GetZAccIndex(), 3);
}

void TestDerivedAttributeDialogs::pitchRollSmoothingRate_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("smoothing");
    // The start is twice the rate as long as it fits: 25 gives 50 and 40 gives 80. 100 would give
    // 200 and is held at 99.99, the largest value a QDoubleSpinBox takes by default.
    QTest::newRow("25 Hz") << 25 << 50.0;
    QTest::newRow("40 Hz") << 40 << 80.0;
    QTest::newRow("100 Hz") << 100 << 99.99;
}

void TestDerivedAttributeDialogs::pitchRollSmoothingRate()
{
    QFETCH(int, rate);
    QFETCH(double, smoothing);
    auto data = ThreeDerivableColumns();
    // Set before the dialog is built, because the test reads the value the dialog starts with.
    data->SetSamplingRate(rate);
    PitchRollDialog dialog(data.get(), false, nullptr);
    QCOMPARE(dialog.GetSmoothingRate(), smoothing);
    QCOMPARE(dialog.findChild<QDoubleSpinBox*>()->decimals(), 2);
}

void TestDerivedAttributeDialogs::attributeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    // Refused are the characters that have a meaning in comma-separated text: the comma, the
    // double quote and both line-end characters. Semicolons, brackets and blanks pass, and so does
    // an empty name.
    QTest::newRow("plain") << "VeDBA smoothed" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("punctuation") << "acc_x (g) ; 2" << true;
    QTest::newRow("comma") << "x,y" << false;
    QTest::newRow("double quote") << "the \"x\"" << false;
    QTest::newRow("line feed") << "a\nb" << false;
    QTest::newRow("carriage return") << "a\rb" << false;
}

void TestDerivedAttributeDialogs::attributeNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(AttributeFormDialog::IsValidAttributeName(name), valid);
}

void TestDerivedAttributeDialogs::nameFieldRefusesSeparators()
{
    auto data = ThreeDerivableColumns();
    VedbaDialog dialog(data.get(), nullptr);
    QLineEdit* name = dialog.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(name);
    // Typed separators are dropped one key at a time while the keys around them stay, so dyn,x"y
    // leaves dynxy.
    QTest::keyClicks(name, "dyn,x\"y");
    QCOMPARE(name->text(), QString("dynxy"));
    QCOMPARE(dialog.GetAttributeName(), QString("dynxy"));

    // Text put in by other means is checked when "Compute" is pressed.
    name->setText("a,b");
    dialog.setResult(-1);
    // The first push button is the accepting one, the order family checks. The click must leave
    // the result at -1: the dialog is neither accepted nor rejected, and one message has been
    // shown.
    dialog.findChildren<QPushButton*>().first()->click();
    QCOMPARE(dialog.result(), -1);
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().first().title, QString("Invalid Attribute Name"));
    // The same dialog has to accept once the name is mended, so a refusal leaves it usable.
    name->setText("ab");
    dialog.findChildren<QPushButton*>().first()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// here, after the class.
KELVORA_TEST_MAIN(TestDerivedAttributeDialogs)
#include "tst_derivedattributedialogs.moc"
