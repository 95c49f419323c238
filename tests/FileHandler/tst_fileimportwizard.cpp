/*
 * Drives the data file import wizard through its page's widgets and checks what it proposes,
 * shows, refuses and hands over. A test writes a small text file, lets Choose answer the file
 * question so that the page proposes a delimiter, a first data row and column names, then presses
 * Import to read the file and Finish to accept. The data set is taken from the wizard after an
 * accepted Finish and owned by the test. Error boxes and modal questions are recorded by
 * ErrorReporter and ModalSeam, state shared by the whole process, so init empties both before a
 * test runs. Table-driven tests take their rows from the slot of the same name with _data at its
 * end.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "FileHandler/FileImporter/attributenamedialog.h"
#include "FileHandler/FileImporter/attributenamedialogrow.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/FileImporter/filespecificationpage.h"
#include "FileHandler/FileImporter/headernamedialog.h"
#include "FileHandler/datafilewriter.h"
#include "FileHandler/delimitedfilereader.h"
#include "FileHandler/delimitedimport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Builds a logger file whose cells tell where they stand: from column 2 on, the value is row * 100
// + column + 0.25, so row 3, column 8 holds 308.25. Expected values in the tests are worked out
// from this formula, so changing it changes them too. QByteArray::number keeps six significant
// digits by default, which holds the values exactly up to 9999.25, that is for the first hundred
// rows of a file with fewer than a hundred columns.
QByteArray LoggerLines(int columns, int rows, char delimiter = '\t')
{
    QByteArray text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c)
                text += delimiter;
            if (c == 0)
                text += "01/03/2026";
            else if (c == 1)
                text += "12:00:0" + QByteArray::number(r % 10);
            else
                text += QByteArray::number(r * 100 + c + 0.25);
        }
        text += '\n';
    }
    return text;
}

// Gives the text as raw 16-bit units in the byte order of the machine and without a byte order
// mark, which the caller puts in front. QString counts in 16-bit units, hence size times 2 for the
// bytes. The QByteArray constructor copies them, so the result outlives the local string.
QByteArray Utf16(const char* text)
{
    const QString unicode = QString::fromUtf8(text);
    return QByteArray(reinterpret_cast<const char*>(unicode.utf16()), unicode.size() * 2);
}

// Reads the names off the preview as the user sees them, not from the page's own list. A column
// without a header item gives an empty string, so the list is as long as the table is wide and
// positions can be compared.
QStringList Headers(QTableWidget* table)
{
    QStringList names;
    for (int i = 0; i < table->columnCount(); ++i)
        names.append(table->horizontalHeaderItem(i) ? table->horizontalHeaderItem(i)->text() : QString());
    return names;
}

// One wizard, driven as a user would through the page's widgets.
struct Wizard
{
    // Members are set up in the order they are declared: the wizard first, then its page, then the
    // widgets looked up on that page. Moving one above what it is found from would read an
    // uninitialised pointer. The look-ups go by object name, and findChild gives null for a name
    // that no longer exists, so a renamed widget shows up here as a null pointer.
    FileImportWizard wizard;
    FileSpecificationPage* page = wizard.GetSpecificationPage();
    QComboBox* preset = page->findChild<QComboBox*>("preset");
    QComboBox* delimiter = page->findChild<QComboBox*>("delimiter");
    QSpinBox* rate = page->findChild<QSpinBox*>("samplingRate");
    QSpinBox* startRow = page->findChild<QSpinBox*>("startRow");
    QTableWidget* preview = page->findChild<QTableWidget*>("preview");

    // The answer is queued before the click, because the click itself asks for the file and takes
    // the answer from the queue. Choosing a file already makes the page propose its settings, but
    // reads no data set yet.
    void Choose(const QString& path)
    {
        ModalSeam::PushAnswer(path);
        page->findChild<QPushButton*>("locateButton")->click();
    }
    void Import() { page->findChild<QPushButton*>("importButton")->click(); }
    // Choose and Import in one go, for tests that take the proposal as it stands. A test that
    // changes the delimiter or the start row by hand has to call the two apart, with its change in
    // between, since Choose may set both.
    void Open(const QString& path)
    {
        Choose(path);
        Import();
    }
    // A refused accept leaves the dialog's result as it was, which is Rejected for a new wizard.
    // So false means that Finish was refused, and the same wizard can be mended and finished
    // again.
    bool Finish()
    {
        wizard.accept();
        return wizard.result() == QDialog::Accepted;
    }
};

// Presses Cancel on the page's read dialog where it shows; false when none
// shows.
bool PressCancel(Wizard& w)
{
    // Meant to run from a zero timer while Import is reading: the read processes events, the timer
    // fires inside it and finds the dialog on screen. Called before or after the read, it finds no
    // visible dialog and gives false, so the tests check its result to know that the cancel really
    // took place.
    bool pressed = false;
    for (QProgressDialog* dialog : w.wizard.findChildren<QProgressDialog*>()) {
        auto* button = dialog->findChild<QPushButton*>();
        if (!dialog->isVisible() || !button)
            continue;
        // A visible dialog whose button says something else counts as a failure straight away,
        // even if another dialog was cancelled before it.
        if (button->text() != QStringLiteral("Cancel"))
            return false;
        button->click();
        pressed = true;
    }
    return pressed;
}

// One line of tab-separated numbers and no line end, as a logger writes
// when its line ends are lost.
QByteArray EnormousLine(int fields)
{
    QByteArray line;
    // One field is "1.2345" and a tab, 7 bytes, so 500000 fields make a line of 3.5 million bytes.
    // Reserving that at once spares the loop repeated regrowth.
    line.reserve(fields * 7);
    for (int i = 0; i < fields; ++i)
        line += "1.2345\t";
    return line;
}

} // namespace

// Qt Test finds the private slots by name and runs them as tests, except init, which it calls
// before each test and before each row of a table-driven one, and the slots ending in _data, which
// fill the table for the slot named without that ending. Renaming one of such a pair without the
// other leaves the test without its columns, and QFETCH then fails.
class TestFileImportWizard : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void presetNames_data();
    void presetNames();
    void proposedPresetFollowsTheLeadingColumns_data();
    void proposedPresetFollowsTheLeadingColumns();
    void pageLayout();
    void importPreviewAndFinish();
    void fiveColumnsKeepEveryColumn();
    void importWithoutFile();
    void finishWithoutData();
    void failedReadKeepsFinishRefused_data();
    void failedReadKeepsFinishRefused();
    void reimportShowsPresetInForce();
    void presetBeforeImportDoesNothing();
    void customUntouchedKeepsEveryColumn();
    void customCancelledGoesBackToPreset1();
    void customRefusesCommaNames();
    void headerRenameAndRetype();
    void headerRenameRefusesComma();
    void skippedLinesAreShownOnce();
    void samplingRateReachesSet();
    void readRunsUnderWindowModalProgress();
    void cancelledWizardFreesItsSet();
    void exampleFileOpensWithPreset1();
    void enormousLineIsRefused();
    void fileWithoutRowsIsRefused_data();
    void fileWithoutRowsIsRefused();
    void previewShowsAtMostItsColumns();
    void cancelledReadKeepsFinishRefused();
    void cancelledReimportKeepsThePagesSet();
    void finishRefusedWithoutNumericColumn();
    void proposesDelimiterAndHeader();
    void headerNamesOnlyWithTheProposedLayout();
    void repeatedNamesAreNamedApart();
    void refusalNamesTheDelimiter();
    void nothingToGoByKeepsTheSettings();
    void decimalCommaFiles_data();
    void decimalCommaFiles();
    void spreadsheetFiles_data();
    void spreadsheetFiles();
    void libreOfficeFiles_data();
    void libreOfficeFiles();
    void missingSamplesAreTold_data();
    void missingSamplesAreTold();
    void savedMissingSamplesComeBackMissing();
    void writersFiles_data();
    void writersFiles();
    void columnsOfNumbersStayWhateverTheirName();
    void chosenDelimiterDerivesRowsAndNames();
    void chosenStartRowDerivesNames();
    void unfitNamesLeaveNoPresetNames();
};

// Starts each test and each data row from the same state. An answer left in the queue by an
// earlier test would otherwise be taken by the next dialog, and checks such as Shown().isEmpty()
// or AskedQuestions().first() would see what an earlier test left. The current directory is moved
// to the temporary folder, so a relative path resolves there.
void TestFileImportWizard::init()
{
    QDir::setCurrent(QDir::tempPath());
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

// The preset is the index in the combo box, counted from 0, so "preset 1" in a row's name is 0 in
// its data. The types are the integer codes of AttributeType, written out so that a reordered enum
// is noticed: 2 is AccX, 11 is MagX and 15 is Other.
void TestFileImportWizard::presetNames_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("types");

    QTest::newRow("preset 1, 9 columns") << 0 << 9 << QStringList{"Date",   "Time",   "Acc_X",  "Acc_Y",     "Acc_Z",
                                                                  "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure"}
                                         << QList<int>{0, 1, 2, 3, 4, 11, 12, 13, 14};
    // Columns past the preset's own names are numbered from 0 by their place in the file: nine
    // names fill places 0 to 8, so the next is Col_9 and the twelfth column is Col_11. The
    // fallback below counts from 1 instead, Col_1 for the first column. Both ways of counting are
    // fixed here, and other tests rely on them.
    QTest::newRow("preset 1, 12 columns")
        << 0 << 12 << QStringList{"Date",   "Time",   "Acc_X",      "Acc_Y", "Acc_Z",  "Comp_X",
                                  "Comp_Y", "Comp_Z", "VL_Presure", "Col_9", "Col_10", "Col_11"}
        << QList<int>{0, 1, 2, 3, 4, 11, 12, 13, 14, 15, 15, 15};
    // With too few columns for the preset, none of its names is used and the whole row falls back
    // to plain names of type Other. A partly applied preset would put a sensor's name on a column
    // that may hold something else.
    QTest::newRow("preset 1, 7 columns falls back")
        << 0 << 7 << QStringList{"Col_1", "Col_2", "Col_3", "Col_4", "Col_5", "Col_6", "Col_7"}
        << QList<int>{15, 15, 15, 15, 15, 15, 15};
    QTest::newRow("preset 1, 5 columns falls back")
        << 0 << 5 << QStringList{"Col_1", "Col_2", "Col_3", "Col_4", "Col_5"} << QList<int>{15, 15, 15, 15, 15};
    QTest::newRow("preset 2, 9 columns") << 1 << 9 << QStringList{"Time",   "Acc_X",  "Acc_Y",      "Acc_Z", "Comp_X",
                                                                  "Comp_Y", "Comp_Z", "VL_Presure", "Col_8"}
                                         << QList<int>{1, 2, 3, 4, 11, 12, 13, 14, 15};
    QTest::newRow("preset 2, 7 columns falls back")
        << 1 << 7 << QStringList{"Col_1", "Col_2", "Col_3", "Col_4", "Col_5", "Col_6", "Col_7"}
        << QList<int>{15, 15, 15, 15, 15, 15, 15};
    QTest::newRow("preset 3, 12 columns")
        << 2 << 12 << QStringList{"Acc_X",      "Acc_Y",      "Acc_Z",  "Comp_X", "Comp_Y",  "Comp_Z",
                                  "VL_Presure", "VL_Unknown", "VL_Sec", "VL_Min", "VL_Hour", "Col_11"}
        << QList<int>{2, 3, 4, 11, 12, 13, 14, 15, 15, 15, 15, 15};
    // Preset 3 has eleven names but does not need as many columns: with nine it takes the first
    // nine, with seven the first seven. At five it falls back like the others, so the least width
    // is a rule of its own and not the length of the name list.
    QTest::newRow("preset 3, 9 columns") << 2 << 9
                                         << QStringList{"Acc_X",  "Acc_Y",      "Acc_Z",      "Comp_X", "Comp_Y",
                                                        "Comp_Z", "VL_Presure", "VL_Unknown", "VL_Sec"}
                                         << QList<int>{2, 3, 4, 11, 12, 13, 14, 15, 15};
    QTest::newRow("preset 3, 7 columns") << 2 << 7 << QStringList{"Acc_X",  "Acc_Y",  "Acc_Z",     "Comp_X",
                                                                  "Comp_Y", "Comp_Z", "VL_Presure"}
                                         << QList<int>{2, 3, 4, 11, 12, 13, 14};
    QTest::newRow("preset 3, 5 columns falls back")
        << 2 << 5 << QStringList{"Col_1", "Col_2", "Col_3", "Col_4", "Col_5"} << QList<int>{15, 15, 15, 15, 15};
    // Preset 4 names three columns and is content with five; the two left over are Col_3 and
    // Col_4, counted from 0 as with the other presets that apply.
    QTest::newRow("preset 4, 5 columns") << 3 << 5 << QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Col_3", "Col_4"}
                                         << QList<int>{2, 3, 4, 15, 15};
    // Preset 5 names no sensor at all and counts its columns from 1, the same result as the
    // fallback of the presets above.
    QTest::newRow("preset 5, 9 columns") << 4 << 9 << QStringList{"Col_1", "Col_2", "Col_3", "Col_4", "Col_5",
                                                                  "Col_6", "Col_7", "Col_8", "Col_9"}
                                         << QList<int>{15, 15, 15, 15, 15, 15, 15, 15, 15};
}

// PresetNames is called without a wizard or a file, as it works from the preset and the column
// count alone and fills the two lists passed to it. The types are turned into integers because the
// data table holds them as integers.
void TestFileImportWizard::presetNames()
{
    QFETCH(int, preset);
    QFETCH(int, count);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, types);
    QStringList gotNames;
    QList<AttributeType> gotTypes;
    FileSpecificationPage::PresetNames(preset, count, &gotNames, &gotTypes);
    QCOMPARE(gotNames, names);
    QList<int> codes;
    for (AttributeType t : gotTypes)
        codes.append(int(t));
    QCOMPARE(codes, types);
}

void TestFileImportWizard::proposedPresetFollowsTheLeadingColumns_data()
{
    // Which columns hold numbers, as the reader reports them; the preset
    // index the page proposes.
    QTest::addColumn<QString>("numbers");
    // The string is a picture of the columns from left to right, n for a column of numbers and any
    // other sign for one without, so "--nn" stands for a date, a time and two sensors.
    QTest::addColumn<int>("preset");
    QTest::newRow("date, time, nine sensors") << "--nnnnnnnnn" << 0;
    // The width plays no part when the first two columns hold no number: preset 1 is proposed even
    // for two columns. Whether its names then fit is settled later by the names themselves, which
    // fall back when the file is too narrow.
    QTest::newRow("date and time only") << "--" << 0;
    QTest::newRow("time first") << "-nnnnnnnn" << 1;
    QTest::newRow("numbers, twelve columns") << "nnnnnnnnnnnn" << 2;
    // Six columns of numbers are the least that get preset 3, index 2. With five, one row further
    // down, the page proposes index 4, whose plain names claim nothing about the sensors.
    QTest::newRow("numbers, six columns") << "nnnnnn" << 2;
    QTest::newRow("numbers, five columns") << "nnnnn" << 4;
    QTest::newRow("numbers, one column") << "n" << 4;
    // A text column further in does not change the choice: the first column holds numbers and
    // there are seven in all, so index 2 is proposed as for a file of numbers throughout.
    QTest::newRow("numbers, then text") << "nn-nnnn" << 2;
}

// Turns the picture into the flags that the reader would report, one for each column, and asks for
// the proposal directly without reading a file.
void TestFileImportWizard::proposedPresetFollowsTheLeadingColumns()
{
    QFETCH(QString, numbers);
    QFETCH(int, preset);
    std::vector<bool> columns;
    for (QChar c : numbers)
        columns.push_back(c == QLatin1Char('n'));
    QCOMPARE(FileSpecificationPage::ProposedPreset(columns), preset);
}

void TestFileImportWizard::pageLayout()
{
    Wizard w;
    QCOMPARE(w.wizard.windowTitle(), QString("File Import Wizard"));
    QCOMPARE(w.page->title(), QString("File Specification"));
    QCOMPARE(w.delimiter->itemText(0), QString("Tabulated"));
    QCOMPARE(w.delimiter->itemText(1), QString("Comma Seperated (CSV)"));
    QCOMPARE(w.rate->value(), 40);
    QCOMPARE(w.rate->minimum(), 1);
    QCOMPARE(w.startRow->value(), 0);
    // Any line of the file may start the data (another table's far down it).
    QCOMPARE(w.startRow->maximum(), std::numeric_limits<int>::max() - 1);
    // Six entries, with Custom at index 5, is the state without a header. A file whose header
    // names its columns adds a seventh, "File Header" at index 6, and a later file without one
    // takes it away again.
    QCOMPARE(w.preset->count(), 6);
    QCOMPARE(w.preset->itemText(5), QString("Custom"));
    QVERIFY(w.page->findChild<QLineEdit*>("filePath")->isReadOnly());
    // Every delimiter's whole name fits its box once shown ("Comma Se" was cut).
    w.wizard.show();
    // The window has to be on screen before anything is measured, as the layout gives the combo
    // box its real width when it is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&w.wizard));
    for (int i = 0; i < w.delimiter->count(); ++i) {
        w.delimiter->setCurrentIndex(i);
        // Asks the style for the rectangle left for the text, after the arrow and the frame have
        // taken their share. The option takes its size and state from the widget itself, so the
        // rectangle is that of the box as shown. The width of the whole box would pass even where
        // the arrow covers the end of the name.
        QStyleOptionComboBox option;
        option.initFrom(w.delimiter);
        option.currentText = w.delimiter->currentText();
        const QRect field = w.delimiter->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                 QStyle::SC_ComboBoxEditField, w.delimiter);
        QVERIFY2(field.width() >= w.delimiter->fontMetrics().horizontalAdvance(w.delimiter->currentText()),
                 qPrintable(w.delimiter->currentText()));
    }
}

// Follows one file through the whole path with the proposal untouched. It has nine columns, a
// date, a time and seven sensors, so preset 1 names them all; the preview shows nine columns,
// while the finished set holds seven, as the two without numbers are left out by Finish.
void TestFileImportWizard::importPreviewAndFinish()
{
    Wizard w;
    const QString path = TestSupport::WriteFile("nine.txt", LoggerLines(9, 4));
    w.Open(path);
    QCOMPARE(w.page->findChild<QLineEdit*>("filePath")->text(), path);
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(ModalSeam::AskedQuestions().first().title, QString("Locate file"));

    QCOMPARE(w.preview->columnCount(), 9);
    QCOMPARE(w.preview->rowCount(), 10);
    QCOMPARE(Headers(w.preview).mid(0, 3), (QStringList{"Date", "Time", "Acc_X"}));
    // Row 0, column 2 of the helper's formula: 0 * 100 + 2 + 0.25. The last cell checked, row 3
    // and column 8, is 308.25 in the same way.
    QCOMPARE(w.preview->item(0, 2)->text(), QString("2.25"));
    QCOMPARE(w.preview->item(3, 8)->text(), QString("308.25"));
    // Dates and times as the file writes them, not the 0 they hold until
    // Finish leaves them out.
    QCOMPARE(w.preview->item(0, 0)->text(), QString("01/03/2026"));
    QCOMPARE(w.preview->item(3, 1)->text(), QString("12:00:03"));
    QVERIFY(!(w.preview->item(1, 4)->flags() & Qt::ItemIsEditable));
    QVERIFY(!w.preview->item(4, 0)); // fewer than ten rows leave the rest empty

    QVERIFY(w.Finish());
    // Taking the set after an accepted Finish makes the test its owner, so it goes into a
    // unique_ptr at once and is freed even when a later check returns early.
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QVERIFY(data);
    QCOMPARE(data->GetAttributeCount(), 7);
    QCOMPARE(*data->GetAttributeNames(),
             (QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure"}));
    QCOMPARE(data->GetAttributeTypes()->size(), 7);
    QCOMPARE(data->GetAttributeTypes()->first(), AccX);
    QCOMPARE(data->GetItemCount(), 4);
    // The time of an item is its running number as text, counted from 1, and not the clock text of
    // the file, which went with its column. So four rows give "1" to "4".
    QCOMPARE(data->GetItem(0)->GetTime(), QString("1"));
    QCOMPARE(data->GetItem(3)->GetTime(), QString("4"));
    QCOMPARE(data->GetItem(0)->GetValueCount(), 7);
    // The attribute index counts the columns that were kept. With date and time gone, attribute 0
    // is file column 2, and item 2 holds 2 * 100 + 2 + 0.25 = 202.25. Attribute 6 is file column 8
    // in the same way.
    QCOMPARE(data->GetValue(2, 0), 202.25);
    QCOMPARE(data->GetValue(3, 6), 308.25);
    QCOMPARE(data->GetSamplingRate(), 40);
}

// Five columns of numbers are too few for the sensor presets that the page proposes by itself, so
// they get plain names. None is typed as a date or a time, and therefore all five reach the data
// set.
void TestFileImportWizard::fiveColumnsKeepEveryColumn()
{
    Wizard w;
    w.Open(TestSupport::WriteFile("five.txt", "1\t2\t3\t4\t5\n6\t7\t8\t9\t10\n"));
    QCOMPARE(Headers(w.preview), (QStringList{"Col_1", "Col_2", "Col_3", "Col_4", "Col_5"}));
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(data->GetAttributeCount(), 5);
    QCOMPARE(data->GetValue(1, 0), 6.0);
}

// Import without a chosen file is refused by the page itself, under the plain title "Error".
// Failures of the read carry the title "Error reading file", which is how the tests tell the two
// apart.
void TestFileImportWizard::importWithoutFile()
{
    Wizard w;
    w.Import();
    QCOMPARE(ErrorReporter::Last(),
             qMakePair(QString("Error"), QString("Error - No data file has been specified to be imported.")));
}

// Finish has nothing to hand over before an import, so the wizard stays open with an error and
// GetDataSet gives null. Callers have to expect that null.
void TestFileImportWizard::finishWithoutData()
{
    Wizard w;
    QVERIFY(!w.Finish());
    QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Error"), QString("Error - No data file has been imported.")));
    QVERIFY(!w.wizard.GetDataSet());
}

void TestFileImportWizard::failedReadKeepsFinishRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("message");
    // A table printed in two blocks of columns (R's print() of a wide
    // frame): the proposal refuses with the reader's words and says what
    // marks it, the row names starting again on lines of another length.
    QByteArray mismatches = "     Depth  Temp\n";
    // The first block has 30 lines of three fields and the second 30 lines of two, with the row
    // numbers starting at 1 again. Padding the number to four characters keeps the columns aligned
    // in both blocks, as in a printed table.
    for (int i = 1; i <= 30; ++i)
        mismatches += QByteArray::number(i).leftJustified(4) + " -250.75  13.5\n";
    mismatches += "     Count\n";
    for (int i = 1; i <= 30; ++i)
        mismatches += QByteArray::number(i).leftJustified(4) + " 100\n";
    QTest::newRow("a table printed in blocks")
        << mismatches << false
        << "Error reading file: A large number of attriubte mis-matches have been found. Please check the data is in "
           "the correct format with the same number of columns are present on each row.";
    // The content is written first and the file then removed, before the page is given the path.
    // The read therefore meets a path that names no file.
    QTest::newRow("file gone") << QByteArray("1\t2\n") << true
                               << "Error reading file: File does not exist or is no longer present";
}

void TestFileImportWizard::failedReadKeepsFinishRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, remove);
    QFETCH(QString, message);
    Wizard w;
    // A good file first: the failed read must not leave it usable either.
    w.Open(TestSupport::WriteFile("good.txt", "1\t2\t3\n"));
    QCOMPARE(w.preview->columnCount(), 3);
    const QString path = TestSupport::WriteFile("bad.txt", content);
    if (remove)
        QFile::remove(path);
    w.Open(path);
    QCOMPARE(ErrorReporter::Last().first, QString("Error reading file"));
    // Compares the start of the message only, because the refusal of the printed table goes on
    // after the reader's words with what marks such a file. The second argument prints the message
    // that did come when the check fails.
    QVERIFY2(ErrorReporter::Last().second.startsWith(message), qPrintable(ErrorReporter::Last().second));
    // The failed read clears the page: the three columns of the good file are gone from the
    // preview, the names are empty, and Finish refuses as if nothing had been imported. Without
    // this a user could finish with the data of the file before while the page shows the path of
    // the new one.
    QCOMPARE(w.preview->columnCount(), 0);
    QVERIFY(w.page->GetAttributeNames().isEmpty());
    QVERIFY(!w.Finish());
    QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Error"), QString("Error - No data file has been imported.")));
}

// An import works out its preset afresh: the file starts with a date and a time, so preset 1 is
// set again although the user had chosen preset 3 for the same file.
void TestFileImportWizard::reimportShowsPresetInForce()
{
    Wizard w;
    const QString path = TestSupport::WriteFile("twelve.txt", LoggerLines(12, 3));
    w.Open(path);
    w.preset->setCurrentIndex(2);
    QCOMPARE(Headers(w.preview).first(), QString("Acc_X"));
    w.Import();
    // The box has to show the preset that the names come from. A combo box reports a change only
    // when its index changes, so if it still stood at 2 here, choosing 2 again below would do
    // nothing and the columns would keep the names of preset 1.
    QCOMPARE(w.preset->currentIndex(), 0);
    QCOMPARE(w.preset->currentText(), QString("Preset 1"));
    QCOMPARE(Headers(w.preview).first(), QString("Date"));
    // Choosing the preset shown again applies it.
    w.preset->setCurrentIndex(2);
    QCOMPARE(Headers(w.preview).last(), QString("Col_11"));
}

// Without data there are no columns to name. Changing the preset then leaves preview and names
// empty, and even Custom, which otherwise opens the names dialog, asks nothing.
void TestFileImportWizard::presetBeforeImportDoesNothing()
{
    Wizard w;
    w.preset->setCurrentIndex(3);
    QCOMPARE(w.preview->columnCount(), 0);
    QVERIFY(w.page->GetAttributeNames().isEmpty());
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    w.preset->setCurrentIndex(5); // Custom asks nothing without data
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
}

void TestFileImportWizard::customUntouchedKeepsEveryColumn()
{
    Wizard w;
    w.Open(TestSupport::WriteFile("custom.txt", "1\t2\t3\n4\t5\t6\n"));
    // The handler stands in for the user at the dialog: it is given the dialog, fills it in, and
    // the number it returns counts as the dialog's result. If some other dialog came up, the cast
    // would give null and the handler would reject, and the checks on the headers below would
    // fail.
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* names = qobject_cast<AttributeNameDialog*>(dialog);
        if (!names)
            return int(QDialog::Rejected);
        // Only the second row's name is typed.
        names->GetRows().at(1)->findChild<QLineEdit*>("name")->setText("Depth");
        return int(QDialog::Accepted);
    });
    w.preset->setCurrentIndex(5);
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QString("Attribute Names"));
    // A row left untouched keeps a default name made from its place, counted from 1, and the type
    // Other. Accepting the dialog therefore never leaves a column without a name or drops it:
    // three columns go in and three attributes come out.
    QCOMPARE(Headers(w.preview), (QStringList{"Attribute 1", "Depth", "Attribute 3"}));
    QCOMPARE(w.page->GetAttributeTypes(), (QList<AttributeType>{Other, Other, Other}));
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(data->GetAttributeCount(), 3);
    QCOMPARE(data->GetValue(1, 0), 4.0);
}

void TestFileImportWizard::customCancelledGoesBackToPreset1()
{
    Wizard w;
    w.Open(TestSupport::WriteFile("custom9.txt", LoggerLines(9, 2)));
    // Moves to index 3 first, so that the cancel has two possible ways back. Ending at index 0
    // shows that a cancelled Custom goes to preset 1 and not to the preset chosen before it.
    w.preset->setCurrentIndex(3);
    ModalSeam::PushCancel();
    w.preset->setCurrentIndex(5);
    QCOMPARE(w.preset->currentIndex(), 0);
    QCOMPARE(Headers(w.preview).at(2), QString("Acc_X"));
    QCOMPARE(Headers(w.preview).first(), QString("Date"));
}

// Calls accept on the dialog directly, without showing it. A name with a comma is refused, which
// leaves the result at Rejected and the dialog open for mending; the second accept goes through
// once the name has been replaced.
void TestFileImportWizard::customRefusesCommaNames()
{
    AttributeNameDialog dialog(2);
    dialog.GetRows().at(0)->findChild<QLineEdit*>("name")->setText("a,b");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(ErrorReporter::Last().first, QString("Error"));
    // Picking a type names the row after it.
    auto* type = dialog.GetRows().at(0)->findChild<QComboBox*>("type");
    QCOMPARE(type->currentIndex(), int(Other));
    // The position in the type list is the type's code, so index 11 is MagX. Choosing it replaces
    // the refused "a,b" with the type's own name, "Mag X", which is what lets the next accept
    // pass.
    type->setCurrentIndex(11);
    dialog.GetRows().at(0)->attTypeChanged(11);
    QCOMPARE(dialog.GetAttributeNames().first(), QString("Mag X"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.GetAttributeTypes(), (QList<AttributeType>{MagX, Other}));
}

void TestFileImportWizard::headerRenameAndRetype()
{
    Wizard w;
    w.Open(TestSupport::WriteFile("header.txt", "1\t2\t3\n"));
    // The handler also checks how the dialog was filled: it must open with the name and the type
    // of the clicked column, here the second. With anything else it rejects, the column keeps its
    // name, and the comparison of the headers below fails.
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* header = qobject_cast<HeaderNameDialog*>(dialog);
        if (!header || header->GetName() != "Col_2" || header->GetType() != Other)
            return int(QDialog::Rejected);
        header->SetName("Depth");
        header->SetType(Pressure);
        return int(QDialog::Accepted);
    });
    // Emits the header's signal in place of a mouse click; the section counts from 0, so 1 is the
    // second column. The handler has to be queued before this, as the dialog is asked for within
    // the call.
    w.preview->horizontalHeader()->sectionClicked(1);
    QCOMPARE(Headers(w.preview), (QStringList{"Col_1", "Depth", "Col_3"}));
    QCOMPARE(w.page->GetAttributeTypes().at(1), Pressure);
    // A cancelled dialog changes nothing, so the first column is still Col_1 after its click.
    ModalSeam::PushCancel();
    w.preview->horizontalHeader()->sectionClicked(0);
    QCOMPARE(Headers(w.preview).first(), QString("Col_1"));
}

// The rule covers names typed in this dialog. A name read from a quoted header may well hold a
// comma, such as "Lat, deg" in the test of saved files further down, and is kept. The comma and
// the double quote are tried here, then a plain name shows that the same dialog can be mended and
// accepted.
void TestFileImportWizard::headerRenameRefusesComma()
{
    HeaderNameDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Header Name"));
    dialog.SetName("Depth, m");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(ErrorReporter::Last(),
             qMakePair(QString("Error"),
                       QString("Error - An attribute name may not contain a comma, a double quote or a line break.")));
    dialog.SetName("Depth \"m\"");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    dialog.SetName("Depth m");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestFileImportWizard::skippedLinesAreShownOnce()
{
    Wizard w;
    w.Open(TestSupport::WriteFile("skipped.txt", "1\t2\n3\t4\t5\n\n4\t5\n6\t7\t8\n9\t10\n"));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    int shown = 0;
    for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions()) {
        // The list of questions also holds the one that asked for the file, so just the
        // information boxes are counted. One box has to name both lines; one box for each line
        // would make the count 2.
        if (asked.kind != ModalSeam::Kind::Information)
            continue;
        ++shown;
        QVERIFY(asked.text.contains("Attribute mis-match at line 2\nAttribute mis-match at line 5"));
        // What became of them: their rows are kept.
        QVERIFY2(asked.text.startsWith("2 lines hold more fields than the 2 columns, with digits past the last "
                                       "column: each is kept, its fields past column 2 left out (first on line 2)."),
                 qPrintable(asked.text));
    }
    QCOMPARE(shown, 1);
    QCOMPARE(w.preview->columnCount(), 2);
}

// A spin box holds a value below its minimum at the minimum, so 0 turns into 1 and no set can get
// a sampling rate of 0. The rate is set before the file is opened, which shows that neither the
// proposal nor the read puts it back to 40.
void TestFileImportWizard::samplingRateReachesSet()
{
    Wizard w;
    w.rate->setValue(0);
    QCOMPARE(w.rate->value(), 1);
    w.rate->setValue(25);
    w.Open(TestSupport::WriteFile("rate.txt", "1\t2\n"));
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(data->GetSamplingRate(), 25);
}

// Events are processed while reading; nothing on the wizard may act on them.
void TestFileImportWizard::readRunsUnderWindowModalProgress()
{
    Wizard w;
    // The wizard has to be on screen, or the check that reject does not close it would fail for
    // the wrong reason: a wizard that was never shown is not visible either.
    w.wizard.show();
    w.Choose(TestSupport::WriteFile("modal.txt", "1\t2\n3\t4\n"));
    bool checked = false;
    // The zero timer fires at the first chance, which is while Import processes events during the
    // read. A failed QCOMPARE or QVERIFY in here records the failure but returns from the lambda
    // alone, so the rest of the test still runs. The flag tells whether a visible dialog was found
    // at all; without it, a timer that came too late would pass unnoticed.
    QTimer::singleShot(0, [&] {
        for (QProgressDialog* dialog : w.wizard.findChildren<QProgressDialog*>()) {
            if (!dialog->isVisible())
                continue;
            checked = true;
            QCOMPARE(dialog->windowTitle(), QString("Loading file"));
            QCOMPARE(dialog->windowModality(), Qt::WindowModal);
            QVERIFY(w.page->IsReading());
            QVERIFY(!w.page->findChild<QPushButton*>("importButton")->isEnabled());
            // Neither Finish nor Cancel ends the wizard mid-read, and a
            // second Import does not start.
            w.wizard.reject();
            QVERIFY(w.wizard.isVisible());
            // Calls the read directly, past the disabled button, to show that the page itself
            // refuses to start a second read within the first. Closing the dialog must not take it
            // away either, as it keeps the user from the wizard until the read has ended.
            w.page->readFile();
            dialog->close();
            QVERIFY(dialog->isVisible());
        }
    });
    w.Import();
    QVERIFY(checked);
    QVERIFY(!w.page->IsReading());
    QCOMPARE(w.preview->columnCount(), 2);
    // The dialog has to be deleted and not just hidden, or a wizard used for several imports would
    // gather one for each.
    QVERIFY(w.wizard.findChildren<QProgressDialog*>().isEmpty());
}

void TestFileImportWizard::cancelledWizardFreesItsSet()
{
    // The leak checker watches: a set read but never taken goes with the wizard.
    Wizard w;
    w.Open(TestSupport::WriteFile("cancel.txt", "1\t2\n"));
    w.wizard.reject();
    QCOMPARE(w.wizard.result(), int(QDialog::Rejected));
}

// The example that the README names opens as it is, with the defaults.
void TestFileImportWizard::exampleFileOpensWithPreset1()
{
    Wizard w;
    // The path is built from the source folder, as init has moved the current directory away to
    // the temporary one.
    w.Open(QDir(KELVORA_SOURCE_DIR).filePath("examples/logger-40hz-preset1.txt"));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(w.preset->currentText(), QString("Preset 1"));
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(data->GetItemCount(), 3000);
    // The last name, Col_11, is the twelfth column counted from 0. Twelve columns less the date
    // and the time leave ten attributes, the seven sensors that preset 1 names and three numbered
    // ones.
    QCOMPARE(data->GetAttributeCount(), 10);
    QCOMPARE(data->GetAttributeNames()->mid(0, 7),
             (QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure"}));
    QCOMPARE(data->GetAttributeNames()->last(), QString("Col_11"));
    QCOMPARE(data->GetValue(0, 2), 1.011);
    QCOMPARE(data->GetItem(2999)->GetTime(), QString("3000"));
}

// A file that lost its line ends turns into one line with as many columns as it has values, here
// 500000. It is refused by its number of columns, and the good file read before it must not stay
// usable behind the error.
void TestFileImportWizard::enormousLineIsRefused()
{
    Wizard w;
    w.Open(TestSupport::WriteFile("good.txt", "1\t2\t3\n"));
    // A few MB past the bound show it as well as the 50 MB a user met.
    w.Open(TestSupport::WriteFile("enormous.txt", EnormousLine(500000)));
    QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Error reading file"),
                                              "Error reading file: " + DelimitedFileReader::TooManyColumnsText()));
    QCOMPARE(w.preview->columnCount(), 0);
    QVERIFY(w.page->GetAttributeNames().isEmpty());
    QVERIFY(!w.Finish());
    QVERIFY(!w.wizard.GetDataSet());
}

void TestFileImportWizard::fileWithoutRowsIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("startRow");
    // Three ways to have no rows: nothing at all, lines of blanks with different line ends, and a
    // header that the start row skips. All three must give the same message, so that the user is
    // not handed an empty set.
    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("only blank lines") << QByteArray("\n  \n \r\n") << 0;
    QTest::newRow("header skipped, no data") << QByteArray("Date\tTime\tAcc_X\n") << 1;
}

void TestFileImportWizard::fileWithoutRowsIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(int, startRow);
    Wizard w;
    w.Open(TestSupport::WriteFile("good.txt", "1\t2\n"));
    // Set before the second file is chosen. A file with nothing to go by leaves the settings
    // alone, so the start row of 1 is still in force when it is read, and the header line is
    // skipped.
    w.startRow->setValue(startRow);
    w.Open(TestSupport::WriteFile("norows.txt", content));
    QCOMPARE(ErrorReporter::Last(),
             qMakePair(QString("Error reading file"), "Error reading file: " + DelimitedImport::NoDataRowsText()));
    QCOMPARE(w.preview->columnCount(), 0);
    QVERIFY(!w.Finish());
    QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Error"), QString("Error - No data file has been imported.")));
    QVERIFY(!w.wizard.GetDataSet());
}

// Writes 150 columns more than the preview shows, with values of row * 1000 + column, so a cell
// tells its own place. The last column shown in row 1 must hold 1000 + limit - 1. The cut concerns
// the table on the page alone: names and data set keep the full width.
void TestFileImportWizard::previewShowsAtMostItsColumns()
{
    const int limit = FileSpecificationPage::kPreviewColumns;
    QByteArray text;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < limit + 150; ++c)
            text += (c ? "\t" : "") + QByteArray::number(r * 1000 + c);
        text += '\n';
    }
    Wizard w;
    auto* note = w.page->findChild<QLabel*>("previewNote");
    QVERIFY(note);
    w.Open(TestSupport::WriteFile("wide.txt", text));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(w.preview->columnCount(), limit);
    QCOMPARE(Headers(w.preview), w.page->GetAttributeNames().mid(0, limit));
    QCOMPARE(w.preview->item(1, limit - 1)->text(), QString::number(1000 + limit - 1));
    // Asks for isHidden and not isVisible, because the wizard is never shown in this test: its
    // children then count as not visible whatever the page does, while isHidden tells whether the
    // page has hidden the label itself.
    QVERIFY(!note->isHidden());
    QCOMPARE(note->text(), QString("The preview shows the first %1 of %2 columns.").arg(limit).arg(limit + 150));
    // Every column is still imported and named.
    QCOMPARE(w.page->GetAttributeNames().size(), limit + 150);
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    // Columns of numbers from the first one: no column is taken for a
    // date or a time, so every one is kept.
    QCOMPARE(data->GetAttributeCount(), limit + 150);
    QCOMPARE(data->GetValue(1, limit + 149), 1000.0 + limit + 149);

    // A narrow file shows every column and no note.
    Wizard narrow;
    auto* narrowNote = narrow.page->findChild<QLabel*>("previewNote");
    narrow.Open(TestSupport::WriteFile("narrow.txt", "1\t2\n"));
    QCOMPARE(narrow.preview->columnCount(), 2);
    QVERIFY(narrowNote->isHidden());
}

// Cancels the first read of a page that holds no set yet, so nothing remains to fall back on: the
// preview stays empty and Finish is refused. The path stays chosen, and pressing Import again
// without a new Choose reads the same file to its end.
void TestFileImportWizard::cancelledReadKeepsFinishRefused()
{
    Wizard w;
    w.wizard.show();
    w.Choose(TestSupport::WriteFile("cancelled.txt", "1\t2\n3\t4\n"));
    bool cancelled = false;
    // Queued before Import, since Import does not return until the read is over. The lambda refers
    // to locals of the test, which is sound because it runs while Import is still on the stack.
    QTimer::singleShot(0, [&] { cancelled = PressCancel(w); });
    w.Import();
    QVERIFY(cancelled);
    QVERIFY(!w.page->IsReading());
    // The user asked for it: no error box, and nothing of the file is kept.
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(w.preview->columnCount(), 0);
    QVERIFY(!w.Finish());
    QVERIFY(!w.wizard.GetDataSet());
    // The next Import reads the file in full.
    w.Import();
    QCOMPARE(w.preview->columnCount(), 2);
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(data->GetItemCount(), 2);
}

// After a finished import, a second Import stopped half way keeps the set
// the page had: its preview, its notes, and Finish takes it as it was read.
void TestFileImportWizard::cancelledReimportKeepsThePagesSet()
{
    Wizard w;
    w.wizard.show();
    // The "NA" in the second row is there to make the page show a note on missing samples. Without
    // a note to begin with, the check that the note survives the cancelled read would prove
    // nothing.
    w.Open(TestSupport::WriteFile("good.txt", "a\tb\tc\n1\t2\t3\n4\tNA\t6\n"));
    QCOMPARE(w.preview->columnCount(), 3);
    auto* readNote = w.page->findChild<QLabel*>("readNote");
    const QString note = readNote->text();
    QVERIFY(!note.isEmpty());
    QVERIFY(readNote->isVisibleTo(w.page));
    const QString names = Headers(w.preview).join(QLatin1Char(','));
    const QString firstCell = w.preview->item(0, 0)->text();

    // The other file has two columns and different numbers, so a trace of it in the preview, the
    // names or the note would show against the three columns remembered above.
    w.Choose(TestSupport::WriteFile("other.txt", "7\t8\n9\t10\n11\t12\n"));
    bool cancelled = false;
    QTimer::singleShot(0, [&] { cancelled = PressCancel(w); });
    w.Import();
    QVERIFY(cancelled);
    QVERIFY(!w.page->IsReading());
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(w.preview->columnCount(), 3);
    QCOMPARE(Headers(w.preview).join(QLatin1Char(',')), names);
    QCOMPARE(w.preview->item(0, 0)->text(), firstCell);
    QCOMPARE(readNote->text(), note);
    QVERIFY(readNote->isVisibleTo(w.page));

    // Finish takes the first file's set in full: three attributes, two items, 6 in the last cell
    // and no value where "NA" stood.
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QVERIFY(data);
    QCOMPARE(data->GetAttributeCount(), 3);
    QCOMPARE(data->GetItemCount(), 2);
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"a", "b", "c"}));
    QCOMPARE(data->GetValue(1, 2), 6.0);
    QVERIFY(std::isnan(data->GetValue(1, 1)));
}

void TestFileImportWizard::finishRefusedWithoutNumericColumn()
{
    Wizard w;
    // Numbers the user then types as a Date and a Time column.
    w.Open(TestSupport::WriteFile("datetime.txt", "20260301\t120000\n20260301\t120001\n"));
    // Queues an answer for the next header dialog that sets just the type. The type is captured by
    // value, because the handler runs later, at the click, when the parameter of this lambda is
    // long gone.
    auto retype = [](AttributeType type) {
        ModalSeam::PushDialogHandler([type](QDialog* dialog) {
            auto* header = qobject_cast<HeaderNameDialog*>(dialog);
            if (!header)
                return int(QDialog::Rejected);
            header->SetType(type);
            return int(QDialog::Accepted);
        });
    };
    retype(Date);
    w.preview->horizontalHeader()->sectionClicked(0);
    retype(Time);
    w.preview->horizontalHeader()->sectionClicked(1);
    // A type that the user gives by hand decides here: both columns hold numbers, yet as Date and
    // Time they count as no data, so no column would be left and Finish refuses. A file whose
    // header merely names such columns "Date" and "Time" keeps them, as a later test shows.
    QCOMPARE(w.page->GetAttributeTypes(), (QList<AttributeType>{Date, Time}));
    QVERIFY(!w.Finish());
    QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Error"), FileSpecificationPage::NoDataColumnText()));
    // Nothing was taken off the set: one column back to Other and Finish goes.
    retype(Other);
    w.preview->horizontalHeader()->sectionClicked(1);
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    // The refused Finish must not have removed columns already. With the second column back at
    // Other, the set has that one attribute and both its rows, while the Date column goes.
    QCOMPARE(data->GetAttributeCount(), 1);
    QCOMPARE(data->GetItemCount(), 2);
}

void TestFileImportWizard::proposesDelimiterAndHeader()
{
    Wizard w;
    w.Choose(TestSupport::WriteFile("header.csv", "Acc_X,Acc_Y,Acc_Z,depth\r\n0.1,0.2,1.0,5\r\n0.2,0.1,0.9,6\r\n"));
    QCOMPARE(w.delimiter->currentIndex(), 1);
    QCOMPARE(w.startRow->value(), 1);
    QLabel* note = w.page->findChild<QLabel*>("proposalNote");
    QVERIFY(!note->isHidden());
    QCOMPARE(note->text(),
             QString("Proposed from the file: delimiter Comma, data from line 2, column names from line 1."));
    w.Import();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(Headers(w.preview), (QStringList{"Acc_X", "Acc_Y", "Acc_Z", "depth"}));
    QCOMPARE(w.preview->item(0, 0)->text(), QString("0.1"));
    QCOMPARE(w.preview->item(1, 3)->text(), QString("6"));
    // A header that fits adds the entry "File Header" and selects it. Names the page knows bring
    // their type with them, Acc_X that of AccX, while "depth" becomes Other and keeps its name.
    QCOMPARE(w.preset->currentText(), QString("File Header"));
    QCOMPARE(w.page->GetAttributeTypes(), (QList<AttributeType>{AccX, AccY, AccZ, Other}));
    // Another preset and back.
    w.preset->setCurrentIndex(4);
    QCOMPARE(Headers(w.preview), (QStringList{"Col_1", "Col_2", "Col_3", "Col_4"}));
    // Index 6 is the added entry, after Custom at 5. Going to plain names and back shows that the
    // names of the file are kept while another preset is in force.
    w.preset->setCurrentIndex(6);
    QCOMPARE(Headers(w.preview).first(), QString("Acc_X"));
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"Acc_X", "Acc_Y", "Acc_Z", "depth"}));
    QCOMPARE(data->GetItemCount(), 2);
    QCOMPARE(data->GetValue(1, 2), 0.9);
}

// A header that names two columns alike keeps both, the later one named
// apart (also from a name a later column holds), and so does a rename to a
// name another column has: a look-up by name finds each column.
void TestFileImportWizard::repeatedNamesAreNamedApart()
{
    Wizard w;
    w.Open(TestSupport::WriteFile("repeated.csv", "Acc_X,Acc_Y,Acc_X,Acc_X_2\n1,2,3,4\n5,6,7,8\n"));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(w.preset->currentText(), QString("File Header"));
    // The third column repeats Acc_X. Its first substitute, Acc_X_2, is already the name of the
    // fourth column, so it gets Acc_X_3, and the fourth keeps the name the file gave it.
    QCOMPARE(Headers(w.preview), (QStringList{"Acc_X", "Acc_Y", "Acc_X_3", "Acc_X_2"}));
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* header = qobject_cast<HeaderNameDialog*>(dialog);
        if (!header)
            return int(QDialog::Rejected);
        header->SetName("Acc_Y");
        return int(QDialog::Accepted);
    });
    w.preview->horizontalHeader()->sectionClicked(3);
    // Renaming the fourth column to Acc_Y meets the second column, so it becomes Acc_Y_2. The
    // number is the next free one and not the place of the column, which would be 4.
    QCOMPARE(Headers(w.preview), (QStringList{"Acc_X", "Acc_Y", "Acc_X_3", "Acc_Y_2"}));
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"Acc_X", "Acc_Y", "Acc_X_3", "Acc_Y_2"}));
    // Looks the columns up by the new names: the second row of the file is 5, 6, 7, 8, so Acc_X_3
    // must find 7 and Acc_Y_2 must find 8. Two columns of the same name could not both be reached
    // this way.
    QCOMPARE(data->GetValue(1, data->GetAttributeIndex("Acc_X_3")), 7.0);
    QCOMPARE(data->GetValue(1, data->GetAttributeIndex("Acc_Y_2")), 8.0);
}

void TestFileImportWizard::headerNamesOnlyWithTheProposedLayout()
{
    Wizard w;
    // A logger header: Date and Time are named, so Finish still drops them.
    const QString header = TestSupport::WriteFile("logger.txt", "Date\tTime\tAcc_X\tp\n" + LoggerLines(4, 3));
    w.Open(header);
    QCOMPARE(w.startRow->value(), 1);
    QCOMPARE(Headers(w.preview), (QStringList{"Date", "Time", "Acc_X", "p"}));
    QCOMPARE(w.page->GetAttributeTypes(), (QList<AttributeType>{Date, Time, AccX, Other}));
    // The user reads the header line as data: no names from it.
    w.startRow->setValue(0);
    w.Import();
    // The first two columns hold no number, so preset 1 is chosen; but four columns are too few
    // for its names, and the headers fall back to Col_1 to Col_4. The entry "File Header" has
    // gone, which brings the count back to 6.
    QCOMPARE(w.preset->currentText(), QString("Preset 1"));
    QCOMPARE(w.preset->count(), 6);
    QCOMPARE(Headers(w.preview), (QStringList{"Col_1", "Col_2", "Col_3", "Col_4"}));
    // A file without a header after one with it.
    w.Open(TestSupport::WriteFile("plain.txt", "1\t2\n3\t4\n"));
    QCOMPARE(w.startRow->value(), 0);
    QCOMPARE(w.preset->count(), 6);
    QCOMPARE(Headers(w.preview), (QStringList{"Col_1", "Col_2"}));
    QCOMPARE(w.page->findChild<QLabel*>("proposalNote")->text(),
             QString("Proposed from the file: delimiter Tab, data from line 1, no line of column names."));
}

void TestFileImportWizard::refusalNamesTheDelimiter()
{
    Wizard w;
    w.Choose(TestSupport::WriteFile("comma.csv", "x,y\n1.5,2\n3,4\n"));
    // The user insists on tabs.
    w.delimiter->setCurrentIndex(0);
    // The delimiter is changed after Choose, which had proposed the comma. With tabs, a line such
    // as "1.5,2" is one field that reads as no number, and the refusal has to name both the
    // delimiter in force and the one that would work.
    w.Import();
    QCOMPARE(ErrorReporter::Last(),
             qMakePair(QString("Error reading file"),
                       QString("Error reading file: No field reads as a number with the delimiter Tab: the lines "
                               "hold numbers between commas, which the delimiter Comma reads.")));
    QVERIFY(!w.Finish());
}

// The file has a line of words and no number, so there is nothing to propose from. The delimiter
// and the start row that the user set beforehand must stay, and the note says that no proposal was
// made.
void TestFileImportWizard::nothingToGoByKeepsTheSettings()
{
    Wizard w;
    w.delimiter->setCurrentIndex(2);
    w.startRow->setValue(3);
    w.Choose(TestSupport::WriteFile("words.txt", "Date\tTime\tAcc_X\n"));
    QCOMPARE(w.delimiter->currentIndex(), 2);
    QCOMPARE(w.startRow->value(), 3);
    QCOMPARE(w.page->findChild<QLabel*>("proposalNote")->text(), DelimitedImport::NoProposalText());
}

// Files with decimal commas, as spreadsheets write them in much of Europe:
// proposed with the delimiter that reads them, read as decimals, and a file
// that cannot be read right refused with the reason.
void TestFileImportWizard::decimalCommaFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("chosen"); // the delimiter the user sets, or -1: the proposal stands
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<double>>("lastRow");
    QTest::addColumn<QString>("error");

    const QStringList cols{"Col_1", "Col_2", "Col_3"};
    QTest::newRow("semicolons") << QByteArray("1,5;-2,25;3\n4,75;5;-6,5\n") << -1 << 2 << cols
                                << QVector<double>{4.75, 5, -6.5} << "";
    // "1,234" could be a thousand or a decimal. Beside "1,5" and "0,125", which cannot be grouped
    // numbers, the comma is a decimal mark in the whole file, and the value is 1.234.
    QTest::newRow("tabs") << QByteArray("1,5\t-2,25\t3\r\n0,125\t1,234\t-0,5\r\n") << -1 << 0 << cols
                          << QVector<double>{0.125, 1.234, -0.5} << "";
    QTest::newRow("semicolons with a header")
        << QByteArray("Zeit;Druck;Temp\n0,5;1013,25;21\n1,0;1013,5;21,5\n") << -1 << 2
        << QStringList{"Zeit", "Druck", "Temp"} << QVector<double>{1, 1013.5, 21.5} << "";
    // One column of decimal commas looks like two of whole numbers; the
    // user's Tab reads it.
    QTest::newRow("one column, tab chosen")
        << QByteArray("1,5\n2,25\n") << 0 << 0 << QStringList{"Col_1"} << QVector<double>{2.25} << "";
    // The user's delimiter stands even where it cannot work. The comma would cut 1,5 into 1 and 5,
    // both good numbers, so without this refusal the file would be read wrongly and without a
    // word.
    QTest::newRow("comma chosen for semicolons")
        << QByteArray("1,5;-2,25;3\n") << 1 << 1 << QStringList() << QVector<double>()
        << DelimitedImport::CutNumbersText(
               "the lines hold numbers with decimal commas between semicolons, which the delimiter Comma cuts apart");
    QTest::newRow("point and comma") << QByteArray("x;y\n1,5;2\n3.5;4\n") << -1 << 2 << QStringList()
                                     << QVector<double>() << DelimitedFileReader::MixedDecimalsText(3, 2);
}

void TestFileImportWizard::decimalCommaFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, chosen);
    QFETCH(int, delimiter);
    QFETCH(QStringList, names);
    QFETCH(QVector<double>, lastRow);
    QFETCH(QString, error);
    Wizard w;
    w.Choose(TestSupport::WriteFile("decimals.csv", content));
    // Choose has already set the proposed delimiter; a row with a choice of its own sets the box
    // over it. The check that follows compares the box in both cases, so a row with -1 tests the
    // proposal.
    if (chosen >= 0)
        w.delimiter->setCurrentIndex(chosen);
    QCOMPARE(w.delimiter->currentIndex(), delimiter);
    w.Import();
    if (!error.isEmpty()) {
        QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Error reading file"), "Error reading file: " + error));
        QCOMPARE(w.preview->columnCount(), 0);
        QVERIFY(!w.Finish());
        // A refused file has no data set, so the names and values of such a row are left empty in
        // the table and are not looked at.
        return;
    }
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(*data->GetAttributeNames(), names);
    QVector<double> last;
    for (int j = 0; j < data->GetAttributeCount(); ++j)
        last.append(data->GetValue(data->GetItemCount() - 1, j));
    QCOMPARE(last, lastRow);
}

// Files as spreadsheets write them: the proposal as it stands (or the user's
// delimiter), every value of the data set after Finish exact, and what the
// page says before Finish; or the refusal with its reason.
void TestFileImportWizard::spreadsheetFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("chosen"); // the delimiter the user sets, or -1: the proposal stands
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<QVector<double>>>("rows");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("error");
    using Rows = QVector<QVector<double>>;
    const QString noNumber = "Columns that hold no number (dates, times, text) are left out on Finish: ";
    const QString unread = "Fields that hold digits but read as no number are imported as 0: ";

    QTest::newRow("plain comma") << QByteArray("a,b\n1.5,2\n3,4.25\n") << -1 << 1 << QStringList{"a", "b"}
                                 << Rows{{1.5, 2}, {3, 4.25}} << ""
                                 << "";
    QTest::newRow("plain decimal commas")
        << QByteArray("a;b\n1,5;2\n3;4,25\n") << -1 << 2 << QStringList{"a", "b"} << Rows{{1.5, 2}, {3, 4.25}} << ""
        << "";
    // Pressure in hPa past 1000, beside dates and times with decimal-comma
    // seconds, which hold no number and go.
    const QByteArray pressure("Datum;Zeit;Druck\n16.12.2026;12:00:00,0;990,80\n16.12.2026;12:00:00,5;999,95\n"
                              "16.12.2026;12:00:01,0;1.000,28\n16.12.2026;12:00:01,5;1.013,00\n");
    const Rows pressures{{990.8}, {999.95}, {1000.28}, {1013}};
    QTest::newRow("grouped pressure") << pressure << -1 << 2 << QStringList{"Druck"} << pressures
                                      << noNumber + "column 1 (Datum), column 2 (Zeit)."
                                      << "";
    // The same file with the delimiter set by hand to the one that is proposed anyway. Names,
    // values and note must come out the same, so the way by hand does not lose what the proposal
    // found.
    QTest::newRow("grouped pressure, semicolon by hand")
        << pressure << 2 << 2 << QStringList{"Druck"} << pressures << noNumber + "column 1 (Datum), column 2 (Zeit)."
        << "";
    // One column holds no delimiter at all, and the page then stands at Tab, index 0. The commas
    // in the numbers must not be taken for one: "12.345,5" is the single value 12345.5.
    QTest::newRow("grouped pressure, one column") << QByteArray("Druck\n990,80\n1.000,28\n12.345,5\n") << -1 << 0
                                                  << QStringList{"Druck"} << Rows{{990.8}, {1000.28}, {12345.5}} << ""
                                                  << "";
    // "1.000" alone could be one or a thousand. The other column holds "1.234,5", where the point
    // can only group digits, and this settles it for the file: 1000.
    QTest::newRow("grouping format, semicolons")
        << QByteArray("Wert;Menge\n1.234,5;2\n-12.345,0;1.000\n999,5;3\n") << -1 << 2 << QStringList{"Wert", "Menge"}
        << Rows{{1234.5, 2}, {-12345, 1000}, {999.5, 3}} << ""
        << "";
    // The first grouped value far past the lines the proposal looks at.
    QByteArray late("Nr;Druck\n");
    Rows lateRows;
    // Values rise by 0.02 from 890,00. At i = 5500 the hundredths reach 100000, which is written
    // as "1.000,00", the first value with a grouping point; 5500 lines before it show nothing but
    // a decimal comma.
    for (int i = 0; i < 8000; ++i) {
        const int hundredths = 89000 + 2 * i;
        const QByteArray whole = QByteArray::number(hundredths / 100);
        const QByteArray grouped = whole.size() > 3 ? whole.left(whole.size() - 3) + "." + whole.right(3) : whole;
        const QByteArray fraction = QByteArray::number(hundredths % 100).rightJustified(2, '0');
        late += QByteArray::number(i) + ";" + grouped + "," + fraction + "\n";
        // The expected value is parsed from the digits written to the file. Dividing the
        // hundredths by 100 would be a second way to the number, and the rows are compared
        // exactly.
        lateRows.append({double(i), (whole + "." + fraction).toDouble()});
    }
    QTest::newRow("grouping after the first 64 KB") << late << -1 << 2 << QStringList{"Nr", "Druck"} << lateRows << ""
                                                    << "";
    // "1,2,3" stands in a column of text, which is left out on Finish. It must neither make the
    // comma look like the delimiter nor change how 21,25 beside it is read.
    QTest::newRow("a text field with two commas")
        << QByteArray("Probe;Temp\nx;20,5\n1,2,3;21,25\ny;22,75\n") << -1 << 2 << QStringList{"Temp"}
        << Rows{{20.5}, {21.25}, {22.75}} << noNumber + "column 1 (Probe)."
        << "";
    QTest::newRow("English grouping, tabs")
        << QByteArray("Second\tPressure\n0\t999.50\n1\t1,000.28\n2\t1,013.00\n") << -1 << 0
        << QStringList{"Second", "Pressure"} << Rows{{0, 999.5}, {1, 1000.28}, {2, 1013}} << ""
        << "";
    // The literal is split after the escape because a hexadecimal escape in C++ takes all hex
    // digits that follow: written in one piece, the digits of "240" would become part of it. The
    // other rows with such escapes are split for the same reason.
    QTest::newRow("thousands spaces") << QByteArray("Zeit;Druck\n1;1 234,5\n2;1\xc2\xa0"
                                                    "240,25\n3;999,5\n")
                                      << -1 << 2 << QStringList{"Zeit", "Druck"}
                                      << Rows{{1, 1234.5}, {2, 1240.25}, {3, 999.5}} << ""
                                      << "";
    QTest::newRow("one name over decimal commas") << QByteArray("Temperatur\n20,00\n21,50\n19,75\n") << -1 << 0
                                                  << QStringList{"Temperatur"} << Rows{{20}, {21.5}, {19.75}} << ""
                                                  << "";
    // The comma is both delimiter and decimal mark here. The quotes keep "1.234,5" together as one
    // field, and a quoted "3" still reads as a number.
    QTest::newRow("LibreOffice German CSV")
        << QByteArray("Zeit,Wert,Menge\n\"0,5\",\"1.234,5\",2\n\"1,0\",\"2,25\",\"3\"\n") << -1 << 1
        << QStringList{"Zeit", "Wert", "Menge"} << Rows{{0.5, 1234.5, 2}, {1, 2.25, 3}} << ""
        << "";
    QTest::newRow("digits that read as no number")
        << QByteArray("Wert;Menge\n1,5;2\n2,5;3 Stk\n3,5;4\n4,5;5 Stk\n") << -1 << 2 << QStringList{"Wert", "Menge"}
        << Rows{{1.5, 2}, {2.5, 0}, {3.5, 4}, {4.5, 0}} << unread + "column 2 (Menge): 2 fields, first on line 3."
        << "";
    QTest::newRow("both groupings") << QByteArray("a\tb\n1.000,5\t2\n3\t1,000.5\n") << -1 << 0 << QStringList()
                                    << Rows() << "" << DelimitedFileReader::MixedDecimalsText(3, 2);

    // Grouping marks are no delimiters: a comma between digit groups is not
    // cut where tabs or semicolons stand between the fields, nor a space.
    QTest::newRow("comma groups between tabs")
        << QByteArray("Time\tSteps\n10:00:00\t1,234,567\n10:00:01\t1,234,590\n") << -1 << 0 << QStringList{"Steps"}
        << Rows{{1234567}, {1234590}} << noNumber + "column 1 (Time)."
        << "";
    QTest::newRow("LibreOffice English, semicolons")
        << QByteArray("Time;Acc_X;Steps\n10:00:00;0.50;1,234,567\n10:00:01;-0.25;1,234,602\n") << -1 << 2
        << QStringList{"Acc_X", "Steps"} << Rows{{0.5, 1234567}, {-0.25, 1234602}} << noNumber + "column 1 (Time)."
        << "";
    // Groups need not have three digits throughout: in "12,34,567.00" the last group has three and
    // those before it two, which makes 1234567.
    QTest::newRow("LibreOffice en_IN, lakh groups")
        << QByteArray("Zeit\tWert\n1\t1,23,456.78\n2\t12,34,567.00\n3\t999.50\n") << -1 << 0
        << QStringList{"Zeit", "Wert"} << Rows{{1, 123456.78}, {2, 1234567}, {3, 999.5}} << ""
        << "";
    // The spaces group the digits and the tab separates the fields, so a line has two numbers and
    // not six pieces. The minus sign belongs to the whole group: "-15 505 038.17" is -15505038.17.
    QTest::newRow("space groups between tabs")
        << QByteArray("-15 505 038.17\t-12 117 467.68\n-15 505 040.02\t-12 117 469.5\n") << -1 << 0
        << QStringList{"Col_1", "Col_2"} << Rows{{-15505038.17, -12117467.68}, {-15505040.02, -12117469.5}} << ""
        << "";
    // One column is one column, whatever marks its numbers hold.
    QTest::newRow("LibreOffice German, one column with a spaced name")
        << QByteArray("Temp C\n20,00\n21,50\n-0,25\n") << -1 << 0 << QStringList{"Temp C"}
        << Rows{{20}, {21.5}, {-0.25}} << ""
        << "";
    QTest::newRow("grouped pressure under a name with a unit")
        << QByteArray("Druck [hPa]\n1.013,25\n1.012,80\n999,90\n") << -1 << 0 << QStringList{"Druck [hPa]"}
        << Rows{{1013.25}, {1012.8}, {999.9}} << ""
        << "";
    // All three lines are data. The first must not be taken for a header, nor the comma for a
    // delimiter that would give two columns of whole numbers.
    QTest::newRow("one column of decimal commas, no header")
        << QByteArray("994,12\n995,30\n996,01\n") << -1 << 0 << QStringList{"Col_1"}
        << Rows{{994.12}, {995.3}, {996.01}} << ""
        << "";
    QTest::newRow("English grouping, one column") << QByteArray("Pressure hPa\n1,013.25\n1,012.80\n") << -1 << 0
                                                  << QStringList{"Pressure hPa"} << Rows{{1013.25}, {1012.8}} << ""
                                                  << "";
    // Data rows stay data rows, whatever marks an early field holds.
    QTest::newRow("Swiss apostrophes") << QByteArray("Zeit;Zaehler\n1;65'535\n2;65'536\n3;1'024.5\n4;17\n") << -1 << 2
                                       << QStringList{"Zeit", "Zaehler"}
                                       << Rows{{1, 65535}, {2, 65536}, {3, 1024.5}, {4, 17}} << ""
                                       << "";
    QTest::newRow("right single quotation marks")
        << QByteArray("Zeit;Zaehler\n1;65\xe2\x80\x99"
                      "535\n2;17\n3;18\n")
        << -1 << 2 << QStringList{"Zeit", "Zaehler"} << Rows{{1, 65535}, {2, 17}, {3, 18}} << ""
        << "";
    QTest::newRow("thin spaces") << QByteArray("Zeit;Druck\n1;1\xe2\x80\x89"
                                               "013,25\n2;999,5\n3;998\n")
                                 << -1 << 2 << QStringList{"Zeit", "Druck"} << Rows{{1, 1013.25}, {2, 999.5}, {3, 998}}
                                 << ""
                                 << "";
    QTest::newRow("minus signs") << QByteArray("Zeit;Temp\n1;\xe2\x88\x92"
                                               "3,75\n2;1,5\n3;2\n")
                                 << -1 << 2 << QStringList{"Zeit", "Temp"} << Rows{{1, -3.75}, {2, 1.5}, {3, 2}} << ""
                                 << "";
    QTest::newRow("Gnumeric German, one column")
        << QByteArray("Wert\n1,5\n-2,25\n\"\xe2\x88\x92"
                      "3,75\"\n")
        << -1 << 0 << QStringList{"Wert"} << Rows{{1.5}, {-2.25}, {-3.75}} << ""
        << "";
    // A file with one reading is read in it.
    QTest::newRow("LibreOffice as shown: decimal commas beside grouped counts")
        << QByteArray("Wert;Menge\n-1,5000;1.000\n2,2500;12.000\n0,7500;7\n") << -1 << 2 << QStringList{"Wert", "Menge"}
        << Rows{{-1.5, 1000}, {2.25, 12000}, {0.75, 7}} << ""
        << "";
    // "1.234" and "1,234" can each be a decimal or a thousand, and nothing else in the file
    // decides between them. The refusal quotes both fields with their lines, 2 and 3. Further
    // down, "1.234" beside "2,5" is accepted, as the decimal comma leaves it one reading.
    QTest::newRow("two readings") << QByteArray("a;b\n1.234;1\n1,234;2\n") << -1 << 2 << QStringList() << Rows() << ""
                                  << DelimitedFileReader::TwoReadingsText("1.234", 2, "1,234", 3);
    // Encodings and line ends.
    QTest::newRow("UTF-16 with its mark") << QByteArray("\xff\xfe") + Utf16("Zeit\tWert\r\n1\t2,5\r\n2\t-3,25\r\n")
                                          << -1 << 0 << QStringList{"Zeit", "Wert"} << Rows{{1, 2.5}, {2, -3.25}} << ""
                                          << "";
    QTest::newRow("carriage returns alone")
        << QByteArray("a,b\r1.5,2\r3,4.25\r") << -1 << 1 << QStringList{"a", "b"} << Rows{{1.5, 2}, {3, 4.25}} << ""
        << "";
    // The lone high bytes are no valid UTF-8, so the file has to be read as Windows-1252 to get
    // its names right. The byte between 1 and 013,25 is a no-break space that groups the digits:
    // 1013.25.
    QTest::newRow("Windows-1252") << QByteArray("Temp\xb0"
                                                "C;Druck_\xe4\n20,5;1\xa0"
                                                "013,25\n21;999,5\n")
                                  << -1 << 2
                                  << QStringList{QString::fromUtf8("Temp\xc2\xb0"
                                                                   "C"),
                                                 QString::fromUtf8("Druck_\xc3\xa4")}
                                  << Rows{{20.5, 1013.25}, {21, 999.5}} << ""
                                  << "";
    // What the page says before Finish: empty cells in a column of
    // numbers (no value, as R and pandas read them), and columns of
    // percentages and money by name.
    QTest::newRow("empty cells")
        << QByteArray("Zeit;Druck\n1;1013,2\n2;\n3;1013,4\n4; \n") << -1 << 2 << QStringList{"Zeit", "Druck"}
        << Rows{{1, 1013.2}, {2, qQNaN()}, {3, 1013.4}, {4, qQNaN()}}
        << "Empty fields in columns of numbers are missing samples, read as no value: column 2 (Druck): 2 fields, "
           "first on line 3."
        << "";
    // The fields hold digits, yet their columns are left out as a whole and not filled with 0, and
    // the note gives the reason for each column separately. The time column alone remains.
    QTest::newRow("percent and money")
        << QByteArray("Zeit;Anteil;Preis\n1;12,5 %;1.234,50 \xe2\x82\xac\n2;13 %;99,00 \xe2\x82\xac\n") << -1 << 2
        << QStringList{"Zeit"} << Rows{{1}, {2}}
        << "Columns that hold percentages, which read as no number, are left out on Finish: column 2 (Anteil).\n"
           "Columns that hold amounts of money, which read as no number, are left out on Finish: column 3 (Preis)."
        << "";
    // A decimal comma leaves "1.234" one reading: a thousand.
    QTest::newRow("a thousand beside a decimal comma")
        << QByteArray("a;b\n2,5;1\n3;1.234\n") << -1 << 2 << QStringList{"a", "b"} << Rows{{2.5, 1}, {3, 1234}} << ""
        << "";
    // R's write.table(df, dec = ","): a space between fields, texts and
    // names in quotes, whole values without a comma.
    const QByteArray rTable("\"Time\" \"Temp\" \"Site\"\n\"08:00:00\" 12,5 \"run north\"\n\"08:00:02\" 21 \"rest\"\n"
                            "\"08:00:04\" -3,25 \"rest\"\n");
    QTest::newRow("R, decimal commas between spaces")
        << rTable << -1 << 3 << QStringList{"Temp"} << Rows{{12.5}, {21}, {-3.25}}
        << noNumber + "column 1 (Time), column 3 (Site)."
        << "";
    // Space is index 3. Picking it by hand must give what the proposal gives, with "run north"
    // kept as one field by its quotes.
    QTest::newRow("R, Space picked by hand") << rTable << 3 << 3 << QStringList{"Temp"} << Rows{{12.5}, {21}, {-3.25}}
                                             << noNumber + "column 1 (Time), column 3 (Site)."
                                             << "";
    QTest::newRow("R, Comma picked by hand")
        << rTable << 1 << 1 << QStringList() << Rows() << ""
        << DelimitedImport::CutNumbersText(
               "the lines hold numbers with decimal commas between spaces, which the delimiter Comma cuts apart");
    QTest::newRow("R, Tab picked by hand")
        << rTable << 0 << 0 << QStringList() << Rows() << ""
        << "No field reads as a number with the delimiter Tab: the lines hold numbers between spaces, which the "
           "delimiter Space reads.";
    // Cut at the comma, the line would give fields such as "40 192", which looks like a number
    // grouped by a space. Cut at the spaces, it has three plain numbers with decimal commas, and
    // this is the reading expected.
    QTest::newRow("numbers between spaces, one grouped by spaces between commas")
        << QByteArray("-162,19 -16,40 192\n") << -1 << 3 << QStringList{"Col_1", "Col_2", "Col_3"}
        << Rows{{-162.19, -16.4, 192}} << ""
        << "";
    // The opposite case: the comma separates and the space groups, so "705 570" is 705570. Decimal
    // commas occur inside quotes, and "-2 238 339,22" is one number.
    QTest::newRow("comma file of numbers grouped by spaces")
        << QByteArray("705 570,772 186,\"-2 238 339,22\"\n1 234,5 678,\"-1,5\"\n") << -1 << 1
        << QStringList{"Col_1", "Col_2", "Col_3"} << Rows{{705570, 772186, -2238339.22}, {1234, 5678, -1.5}} << ""
        << "";
}

void TestFileImportWizard::spreadsheetFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, chosen);
    QFETCH(int, delimiter);
    QFETCH(QStringList, names);
    QFETCH(QVector<QVector<double>>, rows);
    QFETCH(QString, note);
    QFETCH(QString, error);
    Wizard w;
    w.Choose(TestSupport::WriteFile("spreadsheet.csv", content));
    if (chosen >= 0)
        w.delimiter->setCurrentIndex(chosen);
    QCOMPARE(w.delimiter->currentIndex(), delimiter);
    w.Import();
    if (!error.isEmpty()) {
        QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Error reading file"), "Error reading file: " + error));
        QVERIFY(!w.Finish());
        return;
    }
    QVERIFY(ErrorReporter::Shown().isEmpty());
    auto* readNote = w.page->findChild<QLabel*>("readNote");
    // The note is read before Finish, since its purpose is to tell the user in time what will be
    // left out or changed. It is compared as a whole, and an empty note has to be out of sight as
    // well.
    QCOMPARE(readNote->text(), note);
    QCOMPARE(readNote->isVisibleTo(w.page), !note.isEmpty());
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(*data->GetAttributeNames(), names);
    QCOMPARE(data->GetItemCount(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        for (int j = 0; j < names.size(); ++j) {
            const double value = data->GetValue(i, j);
            // A NaN is not equal to itself, so an expected missing sample is checked with isnan on
            // both sides. Other values must match exactly, without a tolerance. The message prints
            // 17 significant digits, enough to tell any two doubles apart.
            QVERIFY2(std::isnan(rows[i][j]) ? std::isnan(value) : value == rows[i][j],
                     qPrintable(QString("row %1 column %2: %3").arg(i).arg(j).arg(value, 0, 'g', 17)));
        }
    }
}

// A missing sample is never silently a reading: the page proposes the
// layout, reads the file and tells before Finish, column by column with the
// count and the first line, which fields hold no value (markers such as R's
// "NA", a "nan", a number too large to hold, an empty field); a line of
// empty cells keeps its row, so later samples keep their
// place; a Windows-1252 dash is a minus, so a column of negative values is
// one of numbers and stays.
void TestFileImportWizard::missingSamplesAreTold_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<QVector<double>>>("rows");
    QTest::addColumn<QString>("note");
    using Rows = QVector<QVector<double>>;
    const double nan = qQNaN();
    const QString missing = "Fields that hold no number (NA, N/A, -, null, nan, words, numbers too large to hold) "
                            "are missing samples, read as no value: ";
    const QString empty = "Empty fields in columns of numbers are missing samples, read as no value: ";
    QTest::newRow("R write.csv") << QByteArray("\"\",\"x\",\"y\"\n\"1\",1.5,NA\n\"2\",NA,-2\n\"3\",3,4\n")
                                 << QStringList{"Col_1", "x", "y"} << Rows{{1, 1.5, nan}, {2, nan, -2}, {3, 3, 4}}
                                 << missing
                                        + "column 2 (x): 1 field, first on line 3; column 3 (y): 1 field, "
                                          "first on line 2.";
    QTest::newRow("markers in the first rows")
        << QByteArray("t;v\n1;NA\n2;N/A\n3;#N/A\n4;-\n5;null\n6;ERR\n7;8,5\n") << QStringList{"t", "v"}
        << Rows{{1, nan}, {2, nan}, {3, nan}, {4, nan}, {5, nan}, {6, nan}, {7, 8.5}}
        << missing + "column 2 (v): 6 fields, first on line 2.";
    // Aligned columns whose depth the lines read first did not show (one
    // in 15,000 lines): the names line names it all the same, each depth
    // under its own name.
    QByteArray aligned = "    time      ax   depth\n";
    Rows alignedRows;
    for (int i = 0; i < 30000; ++i) {
        const QByteArray time = QByteArray::number(i * 0.025, 'f', 3);
        // Two lines of 30000 carry a depth, i = 2000 and i = 15001, so the note must count 29998
        // empty fields. The other lines end after the second column; their missing third field is
        // a missing sample and not a mismatch.
        const bool depth = i == 2000 || i == 15001;
        aligned += time.rightJustified(8) + QByteArray::number((i % 7) * 0.125, 'f', 3).rightJustified(8)
                   + (depth ? QByteArray::number(-10.5 - i * 0.001, 'f', 3).rightJustified(8) : QByteArray()) + '\n';
        // The depth is formatted and parsed again in the same way as in the file, so that the
        // expected value has the file's rounding to three decimals and can be compared exactly.
        alignedRows.append({time.toDouble(), (i % 7) * 0.125,
                            depth ? QByteArray::number(-10.5 - i * 0.001, 'f', 3).toDouble() : nan});
    }
    QTest::newRow("a column the lines read first did not show")
        << aligned << QStringList{"time", "ax", "depth"} << alignedRows
        << empty + "column 3 (depth): 29998 fields, first on line 2.";
    // 1e400 is beyond the range of a double, which ends near 1.8e308. It is told as a missing
    // sample together with "nan" and does not reach the set as infinity.
    QTest::newRow("overflow and nan") << QByteArray("a,b\n1,1e400\n2,nan\n3,4\n") << QStringList{"a", "b"}
                                      << Rows{{1, nan}, {2, nan}, {3, 4}}
                                      << missing + "column 2 (b): 2 fields, first on line 2.";
    // The third line holds just a tab, two empty cells, and is kept as a row without values. A
    // blank line without a delimiter is no row. Dropping this one would move later samples one
    // place forward in time.
    QTest::newRow("a line of empty cells between tabs")
        << QByteArray("Acc_X\tAcc_Y\n0.5\t1.5\n\t\n2.5\t3.5\n4.5\t5.5\n") << QStringList{"Acc_X", "Acc_Y"}
        << Rows{{0.5, 1.5}, {nan, nan}, {2.5, 3.5}, {4.5, 5.5}}
        << empty + "column 1 (Acc_X): 1 field, first on line 3; column 2 (Acc_Y): 1 field, first on line 3.";
    // The data's field count is that of the lines as a whole: a shorter
    // first record has a missing sample, a longer one whose last field is
    // a word keeps its row; both are told.
    QTest::newRow("a short and a long record")
        << QByteArray("Depth,Temp\n-250.75\n-251,13.5,x\n-252,13.25\n") << QStringList{"Depth", "Temp"}
        << Rows{{-250.75, nan}, {-251, 13.5}, {-252, 13.25}}
        << "Lines with fewer fields than the 2 columns have missing samples, no value, in their last columns: 1 "
           "line, first on line 2.\nLines with more fields than the 2 columns keep their rows: fields past the last "
           "column that hold no digit (empty, or words) are left out: 1 line, first on line 3.";
    QTest::newRow("Windows-1252 minus") << QByteArray("Tiefe\tTemp \xb0"
                                                      "C\n\x96"
                                                      "12,5\t4,25\n\x96"
                                                      "13\t\x96"
                                                      "0,5\n\x97"
                                                      "14,75\t1\n")
                                        << QStringList{"Tiefe", QString::fromUtf8("Temp \xc2\xb0"
                                                                                  "C")}
                                        << Rows{{-12.5, 4.25}, {-13, -0.5}, {-14.75, 1}} << "";
}

void TestFileImportWizard::missingSamplesAreTold()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(QVector<QVector<double>>, rows);
    QFETCH(QString, note);
    Wizard w;
    w.Open(TestSupport::WriteFile("missing.csv", content));
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    auto* readNote = w.page->findChild<QLabel*>("readNote");
    QCOMPARE(readNote->text(), note);
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(*data->GetAttributeNames(), names);
    QCOMPARE(data->GetItemCount(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        for (int j = 0; j < names.size(); ++j) {
            const double value = data->GetValue(i, j);
            QVERIFY2(std::isnan(rows[i][j]) ? std::isnan(value) : value == rows[i][j],
                     qPrintable(QString("row %1 column %2: %3").arg(i).arg(j).arg(value, 0, 'g', 17)));
        }
    }
}

// Save Data File writes a missing sample as an empty field; Open Data File
// reads it back as no value, never as 0: scattered, in a run, in the first
// and last rows, and a whole column (kept, a column of missing samples),
// beside names with commas and numbers that need all their digits.
void TestFileImportWizard::savedMissingSamplesComeBackMissing()
{
    const double nan = qQNaN();
    const QStringList names{"Depth", "Lat, deg", "Empty", "Temp"};
    std::vector<std::vector<double>> columns(4);
    for (int i = 0; i < 12; ++i) {
        columns[0].push_back(i == 0 || i == 5 || i == 11 ? nan : -250.75 - i * 0.1);
        columns[1].push_back(i >= 3 && i <= 6 ? nan : 51.1234567 + i * 1e-7);
        columns[2].push_back(nan);
        // Thirds of 1e20 and -1e-5 have no short decimal form, so they come back unchanged just if
        // the writer puts down all the digits a double needs, for very large and very small values
        // alike.
        columns[3].push_back(i == 11 ? nan : (i % 2 ? 1e20 : -1e-5) * (i + 1) / 3.0);
    }
    DataSet saved;
    saved.SetAttributeNames(new QStringList(names));
    saved.SetAttributeCount(4);
    // The set is given a copy, as the original columns are still needed at the end to compare with
    // what was read back.
    saved.AdoptColumns(std::vector<std::vector<double>>(columns));
    const QString path = QDir::temp().filePath("saved-missing.csv");
    DataFileWriter writer(path);
    writer.SetDataSet(&saved);
    QVERIFY2(writer.Write(), qPrintable(writer.GetErrorText()));

    Wizard w;
    w.Open(path);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(w.page->findChild<QLabel*>("readNote")->text(),
             QString("Empty fields in columns of numbers are missing samples, read as no value: column 1 (Depth): 3 "
                     "fields, first on line 2; column 2 (Lat, deg): 4 fields, first on line 5; column 3 (Empty): 12 "
                     "fields, first on line 2; column 4 (Temp): 1 field, first on line 13."));
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    // "Lat, deg" must come back as one name: the comma in it may neither split the header nor
    // shift the names over the columns after it.
    QCOMPARE(*data->GetAttributeNames(), names);
    QCOMPARE(data->GetItemCount(), 12);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 12; ++i) {
            const double want = columns[size_t(j)][size_t(i)];
            const double got = data->GetValue(i, j);
            QVERIFY2(std::isnan(want) ? std::isnan(got) : got == want,
                     qPrintable(QString("row %1 column %2: %3").arg(i).arg(j).arg(got, 0, 'g', 17)));
        }
    }
}

// Files as R (print(), write.table), numpy (savetxt with "%10.4f"), pandas
// (to_string(), to_csv with spaces), printf widths, awk and C loops that end
// each line with the delimiter, and a fixed-width logger write them (made by
// those programs): opened on the page as the user would, every name over its
// own column's values after Finish.
void TestFileImportWizard::writersFiles_data()
{
    using Rows = QVector<QVector<double>>;
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Rows>("rows");
    const QStringList three{"Depth", "Lat", "Temp"};
    const QStringList rowNames{"Col_1", "Depth", "Lat", "Temp"};
    // The same four records are expected at three precisions, depending on what the writer puts in
    // the file: in full, with four decimals, where 51.1234567 and 51.1234601 both become 51.1235,
    // and as R prints them, with seven significant digits, 51.12346. The values are what the file
    // says, so the rounding is part of the expected result.
    const Rows exact{{-250.75, 51.1234567, 13.5}, {-251.5, 51.1234601, 13.25}, {-9, 51.2, 9}, {0.125, 51.25, -1.5}};
    const Rows fourDecimals{{-250.75, 51.1235, 13.5}, {-251.5, 51.1235, 13.25}, {-9, 51.2, 9}, {0.125, 51.25, -1.5}};
    const Rows printed{
        {1, -250.75, 51.12346, 13.5}, {2, -251.5, 51.12346, 13.25}, {3, -9, 51.2, 9}, {4, 0.125, 51.25, -1.5}};
    QTest::newRow("R print()") << "r-print.txt" << rowNames << printed;
    QTest::newRow("R print(), OutDec \",\"") << "r-print-decimal-comma.txt" << rowNames << printed;
    // R writes a name for each data column but none for its row names, so the header is one field
    // shorter than the records. The names must go to the last three columns, and the row numbers
    // become Col_1.
    QTest::newRow("R write.table()") << "r-write-table.txt" << rowNames
                                     << Rows{{1, -250.75, 51.1234567, 13.5},
                                             {2, -251.5, 51.1234601, 13.25},
                                             {3, -9, 51.2, 9},
                                             {4, 0.125, 51.25, -1.5}};
    QTest::newRow("R write.table(quote = FALSE, row.names = FALSE)") << "r-write-table-noquote.txt" << three << exact;
    QTest::newRow("numpy savetxt(fmt=\"%10.4f\", header=...)") << "numpy-savetxt.txt" << three << fourDecimals;
    // The row numbers of pandas start at 0, those of R at 1, and the header has no name for them
    // either. Latitudes are rounded to six decimals here, a precision of its own, hence the
    // separate rows.
    QTest::newRow("pandas to_string()") << "pandas-to-string.txt" << rowNames
                                        << Rows{{0, -250.75, 51.123457, 13.5},
                                                {1, -251.5, 51.12346, 13.25},
                                                {2, -9, 51.2, 9},
                                                {3, 0.125, 51.25, -1.5}};
    QTest::newRow("pandas to_csv(sep=\" \")") << "pandas-to-csv-space.txt" << three << exact;
    // A file without a line of names gives numbered columns, counted from 1, with the same values
    // as the numpy file, which does have one.
    QTest::newRow("printf %10.4f") << "printf-10.4f.txt" << QStringList{"Col_1", "Col_2", "Col_3"} << fourDecimals;
    QTest::newRow("printf %-10.4f") << "printf-left.txt" << QStringList{"Col_1", "Col_2", "Col_3"} << fourDecimals;
    QTest::newRow("awk, a comma ending each line") << "awk-trailing-comma.csv" << three << exact;
    QTest::newRow("C loop, a space ending each line") << "c-loop-trailing-space.txt" << three << exact;
    // Date and time texts go on Finish; the four channels stay.
    QTest::newRow("fixed-width logger") << "fixed-width-logger.txt" << QStringList{"Col_3", "Col_4", "Col_5", "Col_6"}
                                        << Rows{{-0.035, 0.0496, 1.0123, 1013.25},
                                                {-0.0412, 0.0471, 1.0098, 1013.3},
                                                {-0.0388, 0.0502, 1.0101, 1013.2},
                                                {0.0014, -0.0023, 0.9987, 1013.25}};
}

void TestFileImportWizard::writersFiles()
{
    using Rows = QVector<QVector<double>>;
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(Rows, rows);
    Wizard w;
    w.Open(TestSupport::Fixture("aligned/" + file));
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(*data->GetAttributeNames(), names);
    QCOMPARE(data->GetItemCount(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        // Compares exactly and without a case for NaN, as these files have no missing sample. The
        // message adds the column's name, since a name over the wrong column is what these rows
        // are most likely to show.
        for (int j = 0; j < names.size(); ++j)
            QVERIFY2(data->GetValue(i, j) == rows[i][j], qPrintable(QString("row %1 column %2 (%3): %4")
                                                                        .arg(i)
                                                                        .arg(j)
                                                                        .arg(names.at(j))
                                                                        .arg(data->GetValue(i, j), 0, 'g', 17)));
    }
}

// A column that holds numbers is data whatever it is called: "Time" in
// seconds since 1970 and a "Date" of day numbers stay on Finish (a column of
// clock texts named so still goes).
void TestFileImportWizard::columnsOfNumbersStayWhateverTheirName()
{
    Wizard w;
    w.Open(TestSupport::WriteFile("epoch.csv", "Date,Time,Clock,Depth\n19794,1710230400,08:00:00,-1.5\n"
                                               "19794,1710230401,08:00:01,-2\n"));
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QCOMPARE(w.preset->currentText(), QString("File Header"));
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    // The clock texts in the third column hold no number and go, so Depth moves up to index 2. The
    // seconds since 1970 are whole numbers that a double holds exactly, and the comparison below
    // needs no tolerance.
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"Date", "Time", "Depth"}));
    QCOMPARE(data->GetValue(1, 1), 1710230401.0);
    QCOMPARE(data->GetValue(1, 2), -2.0);
}

// Files LibreOffice Calc wrote "as shown" in six locales, with semicolons,
// commas (decimal commas and grouped values then in quotes) and tabs in
// Windows-1252: every one read exactly, names included.
void TestFileImportWizard::libreOfficeFiles_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(TestSupport::Fixture("libreoffice"));
    // A row is made for each CSV file found in the folder, so a file added there is tested without
    // a change here. It must hold the same table as the others, because the test has one set of
    // expected names and values for all.
    for (const QString& name : folder.entryList({"*.csv"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

void TestFileImportWizard::libreOfficeFiles()
{
    QFETCH(QString, path);
    Wizard w;
    w.Open(path);
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"Zeit", "Druck [hPa]", "Schritte",
                                                      QString::fromUtf8("Temp \xc2\xb0"
                                                                        "C")}));
    // One table for all the files, whatever their separators and encoding: grouped counts such as
    // 1234567 and 65535, decimals, and negative values. A file read with the wrong decimal or
    // grouping mark would miss these by a factor or lose a column.
    const QVector<QVector<double>> rows{
        {1, 1013.25, 1234567, -1.5}, {2, 999.5, 1000, 2.25}, {3, 1012.8, 12, -0.75}, {4, 1001, 65535, 1234.5}};
    QCOMPARE(data->GetItemCount(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        for (int j = 0; j < 4; ++j)
            QCOMPARE(data->GetValue(i, j), rows[i][j]);
    }
}

// A delimiter picked by hand goes through the proposal again: the first data
// line and the names are those of that delimiter, not of the guess before.
void TestFileImportWizard::chosenDelimiterDerivesRowsAndNames()
{
    Wizard w;
    w.Choose(TestSupport::WriteFile("chosen.csv", "Logger 7\nZeit;Wert;Menge\n1;2,5;3\n2;3,5;4\n3;4,5;5\n"));
    QCOMPARE(w.delimiter->currentIndex(), 2);
    QCOMPARE(w.startRow->value(), 2);
    auto* note = w.page->findChild<QLabel*>("proposalNote");
    // The user tries the comma, which finds no number: the start row stays,
    // and the import is refused with the cause.
    w.delimiter->setCurrentIndex(1);
    QCOMPARE(note->text(), QString("With the delimiter Comma: no field of the lines read through the file reads as a number."));
    QCOMPARE(w.startRow->value(), 2);
    w.Import();
    QCOMPARE(ErrorReporter::Last(),
             qMakePair(QString("Error reading file"),
                       "Error reading file: "
                           + DelimitedImport::CutNumbersText("the lines hold numbers with decimal commas between "
                                                             "semicolons, which the delimiter Comma cuts apart")));
    // Back to the semicolon from a start row of 0: the title and the
    // header go again, the names come back.
    w.startRow->setValue(0);
    // Changing the delimiter runs the proposal again and overwrites the start row that was just
    // set to 0, so the order of these two calls matters: set afterwards, the 0 would stand.
    w.delimiter->setCurrentIndex(2);
    QCOMPARE(w.startRow->value(), 2);
    QCOMPARE(note->text(), QString("With the delimiter Semicolon: data from line 3, column names from line 2."));
    // The refusal from the comma is still on record. Without clearing it, the check for no errors
    // after the next import would fail on the old message.
    ErrorReporter::Clear();
    w.Import();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(Headers(w.preview), (QStringList{"Zeit", "Wert", "Menge"}));
    QVERIFY(w.Finish());
    std::unique_ptr<DataSet> data(w.wizard.GetDataSet());
    QCOMPARE(data->GetItemCount(), 3);
    QCOMPARE(data->GetValue(2, 1), 4.5);
}

// A start row picked by hand takes its names from the line above it, where
// they fit the data.
void TestFileImportWizard::chosenStartRowDerivesNames()
{
    Wizard w;
    // Names over a line of units: the names name the columns.
    w.Choose(TestSupport::WriteFile("units.txt", "Zeit\tDruck\ns\thPa\n1\t1013,5\n2\t1014\n"));
    QCOMPARE(w.startRow->value(), 2);
    w.Import();
    QCOMPARE(Headers(w.preview), (QStringList{"Zeit", "Druck"}));
    // The user starts the data a line earlier: the names from line 1.
    w.startRow->setValue(1);
    QCOMPARE(w.page->findChild<QLabel*>("proposalNote")->text(),
             QString("With the delimiter Tab: data from line 2, column names from line 1."));
    w.Import();
    QCOMPARE(Headers(w.preview), (QStringList{"Zeit", "Druck"}));
    // The units line is no data line: left out, and said so.
    QCOMPARE(w.preview->item(0, 0)->text(), QString("1"));
    QVERIFY(w.page->findChild<QLabel*>("readNote")->text().contains("are left out: line 2."));
}

void TestFileImportWizard::unfitNamesLeaveNoPresetNames()
{
    // Four names over seven columns of numbers: the file names its columns,
    // only not these, so no logger preset puts "Acc_X" on a depth.
    QByteArray text = "Depth Temp Lat Count\n";
    // A record has seven numbers, which without the line of names would get preset 3 and its
    // sensor names, as six columns or more do. With four names that do not fit, the page must
    // choose index 4 instead, the preset with plain names.
    for (int i = 0; i < 12; ++i)
        text += QByteArray::number(-250 - i) + " 13.5 51.12 0.1 -0.2 1013 " + QByteArray::number(100 + i) + "\n";
    Wizard w;
    w.Open(TestSupport::WriteFile("unfit.txt", text));
    QCOMPARE(Headers(w.preview), (QStringList{"Col_1", "Col_2", "Col_3", "Col_4", "Col_5", "Col_6", "Col_7"}));
    QCOMPARE(w.preset->currentIndex(), 4);
}

// Supplies the main function that runs the test class. The include after it brings in the
// meta-object code that moc generates from this source, which is needed here because the class
// with Q_OBJECT is declared in a .cpp file and not in a header.
KELVORA_TEST_MAIN(TestFileImportWizard)
#include "tst_fileimportwizard.moc"
