/*
 * Feeds made-up columns through grammar induction and checks each stage: the windows cut from the
 * rows, the word made from each window, and the rules found in the word sequence with the rows
 * they cover. Small columns built from four-row shapes have words and rules that can be worked out
 * by hand, while longer waves and noise test the window bounds, gaps and repeatability. BuildWords
 * is tested alone and also through InduceRules and InduceCorrelationRules, which differ in how
 * they treat flat windows and in the order of their lists. Missing samples are NaN, and a window
 * holding even one of them makes no word.
 */
#include "DataHandler/dataset.h"
#include "Motifs/grammarinduction.h"
#include "Motifs/sequiturcorrelation.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <cmath>
#include <random>

namespace {

using InductionPairs = QVector<QPair<int, int>>;

// Windows of four rows: rising (word "ad" with frames of 2 and 3
// breakpoints), falling ("da"), flat, missing ("N", four missing samples)
// and rising with one missing sample ("n"); one more row closes the data.
std::unique_ptr<DataSet> InductionShapes(const QString& shapes)
{
    const double missing = std::nan("");
    std::vector<double> column;
    for (QChar shape : shapes) {
        if (shape == QLatin1Char('A'))
            column.insert(column.end(), {0, 0, 1, 1});
        else if (shape == QLatin1Char('B'))
            column.insert(column.end(), {1, 1, 0, 0});
        else if (shape == QLatin1Char('N'))
            column.insert(column.end(), {missing, missing, missing, missing});
        else if (shape == QLatin1Char('n'))
            column.insert(column.end(), {0, missing, 1, 1});
        else
            column.insert(column.end(), {0.1, 0.1, 0.1, 0.1});
    }
    // A window has to end before the last row, so without this extra row the last shape would make
    // no word. Nine shapes give 37 rows, and the ninth window covers rows 32 to 36, end excluded.
    column.push_back(0.0);
    return TestSupport::MakeColumnDataSet({"x"}, {column});
}

GrammarInduction::Parameters InductionSmallWindows()
{
    // Window and step are both 4, so the windows touch without overlapping and each shape fills
    // exactly one. With paaSize 2 each pair of rows makes one letter: shape 'A' has pair means 0
    // and 1 and becomes "ad".
    GrammarInduction::Parameters parameters;
    parameters.windowSize = 4;
    parameters.step = 4;
    parameters.alphabetSize = 3;
    parameters.paaSize = 2;
    return parameters;
}

// Keeps the order of the rules, so a comparison of texts checks the sorting and the use counts in
// brackets as well as the rules themselves.
QStringList InductionTexts(const QList<GrammarInduction::ListedRule>& rules)
{
    QStringList texts;
    for (const auto& rule : rules)
        texts << rule.text;
    return texts;
}

// The sine repeats about every 126 rows and spans nearly 4, so a window of 300 rows holds more
// than two periods and is far from flat. Without that, BuildWords could skip windows that the
// tests count.
std::vector<double> InductionWave(int rows)
{
    std::vector<double> column;
    for (int i = 0; i < rows; ++i)
        column.push_back(std::sin(i * 0.05) * 2.0 + (i % 7) * 0.01);
    return column;
}

} // namespace

// QCOMPARE and QVERIFY leave the current slot when they fail. The tests rely on this to compare
// sizes or texts first and index into the lists afterwards.
class TestGrammarInduction : public QObject
{
    Q_OBJECT
private slots:
    void windowsOfTheDefaults();
    void flatness_data();
    void flatness();
    void rulesSortedWithRowsAcrossSkippedWindows();
    void correlationRulesInDiscoveryOrder();
    void missingSamplesAreLeftOut_data();
    void missingSamplesAreLeftOut();
    void wordsBesideAGapAreTheCleanOnes_data();
    void wordsBesideAGapAreTheCleanOnes();
    void filterOfLetterC_data();
    void filterOfLetterC();
    void tooShortForAWindow();
    void parameterChecks_data();
    void parameterChecks();
    void twoRunsGiveTheSameRules();
};

void TestGrammarInduction::windowsOfTheDefaults()
{
    const std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({"x"}, {InductionWave(1000)});
    // paaSize is the number of rows behind one letter, not the number of letters: 300 rows at 6
    // per letter give 50 letters. A window of 301 has one row left over, which is dropped, so its
    // word also ends 300 rows after its start.
    GrammarInduction::Parameters parameters;
    for (int windowSize : {300, 301}) {
        parameters.windowSize = windowSize;
        const SAXStringCollection words = GrammarInduction::BuildWords(data.get(), parameters, true);
        // With 1000 rows the starts are 0, 300 and 600. A start at 900 would need rows up to 1200.
        QCOMPARE(words.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(words.At(i)->GetStart(), 300 * i);
            QCOMPARE(words.At(i)->GetEnd(), 300 * i + 300);
            QCOMPARE(words.At(i)->GetString().size(), 50);
            QVERIFY(!words.At(i)->GetString().contains(QRegularExpression("[^a-f]")));
        }
    }
    // 901 rows still leave the start 600 a window; 900 do not.
    const std::unique_ptr<DataSet> shorter = TestSupport::MakeColumnDataSet({"x"}, {InductionWave(901)});
    // The window size is still 301 from the loop, so the bound works on the 300 rows actually
    // used: 600 + 300 = 900 is below 901 rows, but not below 900.
    QCOMPARE(GrammarInduction::BuildWords(shorter.get(), parameters, true).Count(), 3);
    const std::unique_ptr<DataSet> exact = TestSupport::MakeColumnDataSet({"x"}, {InductionWave(900)});
    QCOMPARE(GrammarInduction::BuildWords(exact.get(), parameters, true).Count(), 2);
}

void TestGrammarInduction::flatness_data()
{
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<bool>("flat");
    QTest::newRow("range 0.3") << std::vector<double>{0.0, 0.3, 0.1} << true;
    // The bound is 0.4 in single precision, a little above the double 0.4.
    QTest::newRow("range 0.4") << std::vector<double>{0.0, 0.4} << true;
    // This value is the single-precision 0.4 itself, and the next row is the double just below it.
    // One is not flat and the other is, so the comparison is strictly less than.
    QTest::newRow("range single 0.4") << std::vector<double>{0.0, 0.4000000059604645} << false;
    QTest::newRow("just below single 0.4") << std::vector<double>{0.0, 0.4000000059604644} << true;
    // The spread alone does not decide: these values differ by only 0.1 and still count as not
    // flat, while the constant 100.1 further down is flat.
    QTest::newRow("all above 100") << std::vector<double>{150.0, 150.1} << false;
    QTest::newRow("all below -100") << std::vector<double>{-150.0, -150.1} << false;
    QTest::newRow("constant near 100") << std::vector<double>{100.1, 100.1} << true;
}

void TestGrammarInduction::flatness()
{
    QFETCH(std::vector<double>, values);
    QFETCH(bool, flat);
    QCOMPARE(GrammarInduction::IsFlat(values.data(), int(values.size())), flat);
}

void TestGrammarInduction::rulesSortedWithRowsAcrossSkippedWindows()
{
    // Words ad da ad da (flat window skipped) ad da ad da.
    const std::unique_ptr<DataSet> data = InductionShapes(QStringLiteral("ABABFABAB"));
    const QList<GrammarInduction::ListedRule> rules =
        GrammarInduction::InduceRules(data.get(), InductionSmallWindows());
    // The list runs from the most used rule to the least, 4, 2, 1, so the start rule R0 comes last
    // here.
    QCOMPARE(InductionTexts(rules), (QStringList{"R2 -> ad da   (4)", "R1 -> R2 R2   (2)", "R0 -> R1 R1   (1)"}));
    QCOMPARE(rules.at(0).rows, (InductionPairs{{0, 8}, {8, 16}, {20, 28}, {28, 36}}));
    QCOMPARE(rules.at(1).rows, (InductionPairs{{0, 16}, {20, 36}}));
    // A rule's rows run from the start of its first word to the end of its last, end excluded. R0
    // therefore also spans rows 16 to 20, the flat window that made no word.
    QCOMPARE(rules.at(2).rows, (InductionPairs{{0, 36}}));
}

void TestGrammarInduction::correlationRulesInDiscoveryOrder()
{
    // Every window makes a word; the flat one ("aa", no correlation) splits the run.
    const std::unique_ptr<DataSet> data = InductionShapes(QStringLiteral("ABABFABAB"));
    const QList<GrammarInduction::ListedRule> rules =
        GrammarInduction::InduceCorrelationRules(data.get(), InductionSmallWindows());
    // The order follows the rule numbers and not the counts, which rise here from 1 to 4. The flat
    // window stands in R0 as "aa", but R1 and R2 cover the same rows as in the plain grammar.
    QCOMPARE(InductionTexts(rules), (QStringList{"R0 -> R1 aa R1   (1)", "R1 -> R2 R2   (2)", "R2 -> ad da   (4)"}));
    QCOMPARE(rules.at(1).rows, (InductionPairs{{0, 16}, {20, 36}}));
    QCOMPARE(rules.at(2).rows, (InductionPairs{{0, 8}, {8, 16}, {20, 28}, {28, 36}}));
    // The cut and normalisation of the plain grammar do not apply.
    GrammarInduction::Parameters linear = InductionSmallWindows();
    linear.cutType = SAXConverter::LinearCut;
    linear.normalisation = SAXConverter::NoNormalisation;
    QCOMPARE(InductionTexts(GrammarInduction::InduceCorrelationRules(data.get(), linear)), InductionTexts(rules));
}

void TestGrammarInduction::missingSamplesAreLeftOut_data()
{
    QTest::addColumn<QString>("shapes");
    QTest::addColumn<int>("missing");
    QTest::addColumn<QStringList>("plain");
    QTest::addColumn<QList<InductionPairs>>("plainRows");
    QTest::addColumn<QStringList>("correlation");
    // Words ad da | da ad ad da da ad: without the break "ad da da ad" would
    // repeat as a rule across the missing samples (rows 8 .. 11).
    const QStringList broken{"R1 -> ad da   (2)", "R2 -> da ad   (2)", "R0 -> R1 NA1 R2 R1 R2   (1)"};
    // In "ABNBAABBA" the shape at index i starts at row 4i. "ad da" is found at indexes 0 and 5,
    // rows 0 and 20, and "da ad" at indexes 3 and 7, rows 12 and 28. R0 spans everything, the
    // missing window included.
    const QList<InductionPairs> brokenRows{{{0, 8}, {20, 28}}, {{12, 20}, {28, 36}}, {{0, 36}}};
    const QStringList brokenInOrder{broken[2], broken[0], broken[1]};
    QTest::newRow("in a run") << "ABNBAABBA" << 1 << broken << brokenRows << brokenInOrder;
    // Here the third window lacks one sample of four, yet the results equal those of the row
    // above, where all four are missing.
    QTest::newRow("scattered") << "ABnBAABBA" << 1 << broken << brokenRows << brokenInOrder;
    // No break before the first word or after the last.
    const QStringList twice{"R1 -> ad da   (2)", "R0 -> R1 R1   (1)"};
    // The leading window makes no word, so the rules start at row 4 and not 0. Row numbers always
    // count in the data, not in the list of words.
    QTest::newRow("first") << "NABAB" << 1 << twice << QList<InductionPairs>{{{4, 12}, {12, 20}}, {{4, 20}}}
                           << QStringList{twice[1], twice[0]};
    QTest::newRow("last") << "ABABnN" << 2 << twice << QList<InductionPairs>{{{0, 8}, {8, 16}}, {{0, 16}}}
                          << QStringList{twice[1], twice[0]};
    // A gap of several windows is one break; a flat window is no break (the
    // correlation grammar makes it the word "aa").
    QTest::newRow("flat beside a run")
        << "ABNNFBAABBA" << 2 << broken << QList<InductionPairs>{{{0, 8}, {28, 36}}, {{20, 28}, {36, 44}}, {{0, 44}}}
        << QStringList{"R0 -> R1 NA1 aa R2 R1 R2   (1)", broken[0], broken[1]};
    // With no words at all there is still one rule, an empty R0 used 0 times. Its rows are an
    // empty list inside the outer list, because plainRows needs one entry for each expected rule.
    QTest::newRow("whole column") << "NNNN" << 4 << QStringList{"R0 ->   (0)"} << QList<InductionPairs>{{}}
                                  << QStringList{"R0 ->   (0)"};
}

void TestGrammarInduction::missingSamplesAreLeftOut()
{
    QFETCH(QString, shapes);
    QFETCH(int, missing);
    QFETCH(QStringList, plain);
    QFETCH(QList<InductionPairs>, plainRows);
    QFETCH(QStringList, correlation);
    const std::unique_ptr<DataSet> data = InductionShapes(shapes);
    // Every word is one of the windows of values present.
    GrammarInduction::WindowCount count;
    // With false as the third argument flat windows make words too, so only windows with missing
    // samples are absent from the count below.
    const SAXStringCollection words = GrammarInduction::BuildWords(data.get(), InductionSmallWindows(), false, &count);
    QCOMPARE(count.windows, shapes.size());
    QCOMPARE(count.missing, missing);
    QCOMPARE(words.Count(), shapes.size() - missing);
    for (int i = 0; i < words.Count(); ++i) {
        // A word's start divided by the step gives the index of its shape: row 20 belongs to shape
        // 5. This still holds after windows were skipped, when i no longer matches the shape.
        const QChar shape = shapes.at(words.At(i)->GetStart() / 4);
        QVERIFY(shape != QLatin1Char('N') && shape != QLatin1Char('n'));
        QCOMPARE(words.At(i)->GetString(), shape == QLatin1Char('A')   ? QStringLiteral("ad")
                                           : shape == QLatin1Char('B') ? QStringLiteral("da")
                                                                       : QStringLiteral("aa"));
    }

    GrammarInduction::WindowCount plainCount;
    const QList<GrammarInduction::ListedRule> rules =
        GrammarInduction::InduceRules(data.get(), InductionSmallWindows(), nullptr, &plainCount);
    QCOMPARE(plainCount.missing, missing);
    QCOMPARE(InductionTexts(rules), plain);
    for (int i = 0; i < rules.size(); ++i)
        QCOMPARE(rules.at(i).rows, plainRows.at(i));
    QCOMPARE(InductionTexts(GrammarInduction::InduceCorrelationRules(data.get(), InductionSmallWindows())),
             correlation);
}

void TestGrammarInduction::wordsBesideAGapAreTheCleanOnes_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("normalisation");
    QTest::addColumn<QString>("layout");
    // Three windows, three normalisations and six layouts give 54 rows, each named after its
    // combination so that a failure can be traced.
    for (int window : {8, 40, 128})
        for (int normalisation :
             {SAXConverter::LocalNormalisation, SAXConverter::GlobalNormalisation, SAXConverter::NoNormalisation})
            for (const char* layout : {"one sample", "run of 4", "run of 400", "many scattered", "at the start",
                                       "at the end"})
                QTest::addRow("window %d, %s, %s", window,
                              qPrintable(SAXConverter::GetNormalisationName(normalisation)), layout)
                    << window << normalisation << QString::fromLatin1(layout);
}

void TestGrammarInduction::wordsBesideAGapAreTheCleanOnes()
{
    QFETCH(int, window);
    QFETCH(int, normalisation);
    QFETCH(QString, layout);
    // Noise with its extremes at rows 10 and 20, which no gap takes: the
    // global normalisation's scale is that of the values present.
    const int n = 4000;
    // The fixed seed repeats the same noise on every run, so a failure can be reproduced.
    std::mt19937 random(17);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> clean(static_cast<std::size_t>(n));
    double level = 50.0;
    // The level drifts slowly from 50 and each sample adds its own noise, so windows differ from
    // one another and a word taken from the wrong rows is likely to show.
    for (double& v : clean)
        v = (level += 0.1 * noise(random)) + noise(random);
    clean[10] = 500.0;
    clean[20] = -400.0;
    QList<int> gaps;
    const auto run = [&gaps](int from, int count) {
        for (int r = from; r < from + count; ++r)
            gaps.append(r);
    };
    // "many scattered" is the last branch: rows 103, 500, 897 and on to 3676, ten single samples.
    // No layout touches rows 10 or 20, and a new one must avoid them too.
    if (layout == QLatin1String("one sample"))
        gaps = {2001};
    else if (layout == QLatin1String("run of 4"))
        run(2001, 4);
    else if (layout == QLatin1String("run of 400"))
        run(1801, 400);
    else if (layout == QLatin1String("at the start"))
        run(0, 5);
    else if (layout == QLatin1String("at the end"))
        run(n - 5, 5);
    else
        for (int r = 103; r < n; r += 397)
            gaps.append(r);
    std::vector<double> x = clean;
    for (int r : gaps)
        x[static_cast<std::size_t>(r)] = std::nan("");
    const std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({"x"}, {x});
    const std::unique_ptr<DataSet> cleanData = TestSupport::MakeColumnDataSet({"x"}, {clean});
    GrammarInduction::Parameters parameters;
    // Overlap lets one missing sample cost more than one word. With window 8 the step is 5, so row
    // 2001 lies in the windows starting at 1995 and 2000, and both must vanish.
    parameters.windowSize = window;
    parameters.step = window / 2 + 1; // overlapping windows, right beside a gap
    // 4 divides 8, 40 and 128 evenly, so no rows are dropped from a window and the words have 2,
    // 10 and 32 letters.
    parameters.paaSize = 4;
    parameters.normalisation = normalisation;
    const auto holds = [&x](int from, int to) {
        for (int r = from; r < to; ++r)
            if (!std::isfinite(x[static_cast<std::size_t>(r)]))
                return true;
        return false;
    };

    // Every window that holds no missing sample makes the word it makes in
    // the clean data; those that hold one make none.
    const SAXStringCollection words = GrammarInduction::BuildWords(data.get(), parameters, false);
    const SAXStringCollection cleanWords = GrammarInduction::BuildWords(cleanData.get(), parameters, false);
    // k walks the words of the gapped data while i walks those of the clean data, which has one
    // for each window. k moves on only for windows without a gap, so the two stay in step.
    int k = 0;
    for (int i = 0; i < cleanWords.Count(); ++i) {
        const SAXString* cleanWord = cleanWords.At(i);
        if (holds(cleanWord->GetStart(), cleanWord->GetEnd()))
            continue;
        // Checked before At(k) is called, with the start row as the message, so a lost word is
        // reported and not read past the end.
        QVERIFY2(k < words.Count(), qPrintable(QString::number(cleanWord->GetStart())));
        QCOMPARE(words.At(k)->GetStart(), cleanWord->GetStart());
        QCOMPARE(words.At(k)->GetString(), cleanWord->GetString());
        ++k;
    }
    // Reaching the count shows that no extra word was made. In the layout "at the end" nothing may
    // be lost at all: with window 40 the last window covers rows 3948 to 3988, before the gap
    // begins at 3995.
    QCOMPARE(k, words.Count());
    // (The last rows lie in no window: a window never reaches the last row.)
    QVERIFY(words.Count() < cleanWords.Count() || layout == QLatin1String("at the end"));

    // The correlation grammar compares the windows of neighbouring words as
    // in the clean data, to the bit.
    for (int i = 1; i < words.Count(); ++i) {
        // Neighbours in the list may lie on either side of a gap. Both pairs use the same words
        // and rows and differ only in the data set, so any difference would come from samples
        // outside the two windows.
        const SAXString* a = words.At(i - 1);
        const SAXString* b = words.At(i);
        const SymbolValueCorrelation va(a->GetString(), data.get(), 0, a->GetStart(), a->GetEnd());
        const SymbolValueCorrelation vb(b->GetString(), data.get(), 0, b->GetStart(), b->GetEnd());
        const SymbolValueCorrelation ca(a->GetString(), cleanData.get(), 0, a->GetStart(), a->GetEnd());
        const SymbolValueCorrelation cb(b->GetString(), cleanData.get(), 0, b->GetStart(), b->GetEnd());
        QCOMPARE(SequiturCorrelationFamily::WindowCorrelation(&va, &vb),
                 SequiturCorrelationFamily::WindowCorrelation(&ca, &cb));
    }
}

void TestGrammarInduction::filterOfLetterC_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("listed");
    // The letters are counted over the whole text and not word by word: 4 + 4 = 8 is listed, 4 + 5
    // = 9 is not. Capitals do not count, so ten of them pass.
    QTest::newRow("eight") << "R1 -> cccc cccc   (2)" << true;
    QTest::newRow("nine") << "R1 -> cccc ccccc   (2)" << false;
    QTest::newRow("upper case") << "R1 -> CCCCC CCCCC   (2)" << true;
}

void TestGrammarInduction::filterOfLetterC()
{
    QFETCH(QString, text);
    QFETCH(bool, listed);
    QCOMPARE(GrammarInduction::IsListed(text), listed);
}

void TestGrammarInduction::tooShortForAWindow()
{
    // One row too few: a window of 300 starting at row 0 would have to end before row 300, the end
    // of the data.
    const std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({"x"}, {InductionWave(300)});
    const GrammarInduction::Parameters defaults;
    const auto rules = GrammarInduction::InduceRules(data.get(), defaults);
    QCOMPARE(InductionTexts(rules), QStringList{"R0 ->   (0)"});
    QVERIFY(rules.first().rows.isEmpty());
    QCOMPARE(InductionTexts(GrammarInduction::InduceCorrelationRules(data.get(), defaults)),
             QStringList{"R0 ->   (0)"});
    // Null data gives an empty list, unlike short data, which gives a single empty rule.
    QVERIFY(GrammarInduction::InduceRules(nullptr, defaults).isEmpty());
}

void TestGrammarInduction::parameterChecks_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("alphabet");
    QTest::addColumn<int>("paa");
    QTest::addColumn<int>("cut");
    QTest::addColumn<bool>("plainRuns");
    QTest::addColumn<bool>("correlationRuns");

    QTest::newRow("defaults") << 300 << 300 << 5 << 6 << 0 << true << true;
    QTest::newRow("step 0") << 300 << 0 << 5 << 6 << 0 << false << false;
    QTest::newRow("window 1") << 1 << 300 << 5 << 6 << 0 << false << false;
    QTest::newRow("paa 0") << 300 << 300 << 5 << 0 << 0 << false << false;
    QTest::newRow("gaussian 19") << 300 << 300 << 19 << 6 << 0 << true << true;
    QTest::newRow("gaussian 20") << 300 << 300 << 20 << 6 << 0 << false << false;
    // The correlation grammar ignores the cut type and keeps to the Gaussian limits, hence the
    // opposite results: size 1 is refused only for the plain grammar with a linear cut, and size
    // 25 only for the correlation grammar.
    QTest::newRow("linear 1") << 300 << 300 << 1 << 6 << 1 << false << true;
    QTest::newRow("linear 25") << 300 << 300 << 25 << 6 << 1 << true << false;
    QTest::newRow("linear 26") << 300 << 300 << 26 << 6 << 1 << false << false;
    QTest::newRow("alphabet 0") << 300 << 300 << 0 << 6 << 1 << true << true;
}

void TestGrammarInduction::parameterChecks()
{
    QFETCH(int, window);
    QFETCH(int, step);
    QFETCH(int, alphabet);
    QFETCH(int, paa);
    QFETCH(int, cut);
    QFETCH(bool, plainRuns);
    QFETCH(bool, correlationRuns);
    GrammarInduction::Parameters parameters;
    parameters.windowSize = window;
    parameters.step = step;
    parameters.alphabetSize = alphabet;
    parameters.paaSize = paa;
    parameters.cutType = cut;
    // An empty result means the parameters are accepted. The second argument selects the limits of
    // the correlation grammar.
    QCOMPARE(GrammarInduction::CheckParameters(parameters, false).isEmpty(), plainRuns);
    QCOMPARE(GrammarInduction::CheckParameters(parameters, true).isEmpty(), correlationRuns);
    // A refused run lists nothing and never loops.
    const std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({"x"}, {InductionWave(700)});
    // The induction functions make the check themselves, so callers need not call it first. It
    // matters most for step 0, with which the window start would never advance.
    if (!plainRuns)
        QVERIFY(GrammarInduction::InduceRules(data.get(), parameters).isEmpty());
    if (!correlationRuns)
        QVERIFY(GrammarInduction::InduceCorrelationRules(data.get(), parameters).isEmpty());
}

void TestGrammarInduction::twoRunsGiveTheSameRules()
{
    // The sine repeats about every 20.3 rows, close to the window of 20, and each word has only
    // two letters. Words therefore recur often among the 299 windows, which is what gives the
    // grammar enough rules to compare.
    std::vector<double> column;
    for (int i = 0; i < 6000; ++i)
        column.push_back(std::sin(i * 0.31) + ((i * 7919) % 13) * 0.05);
    const std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({"x"}, {column});
    GrammarInduction::Parameters parameters;
    parameters.windowSize = 20;
    parameters.step = 20;
    parameters.alphabetSize = 3;
    parameters.paaSize = 10;
    const auto first = GrammarInduction::InduceRules(data.get(), parameters);
    const auto second = GrammarInduction::InduceRules(data.get(), parameters);
    QVERIFY(first.size() > 3);
    QCOMPARE(InductionTexts(second), InductionTexts(first));
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(second.at(i).rows, first.at(i).rows);
    for (int i = 1; i < first.size(); ++i) {
        // Reads the use count from the end of the text: "R2 -> ad da   (4)" gives "4)" after the
        // last bracket, and 4 once the final character is cut off. Equal counts may follow each
        // other.
        const auto count = [](const QString& text) { return text.section('(', -1).chopped(1).toInt(); };
        QVERIFY(count(first.at(i - 1).text) >= count(first.at(i).text));
    }
    const auto correlationFirst = GrammarInduction::InduceCorrelationRules(data.get(), parameters);
    // Only the texts are compared between runs, with no check on falling counts, since this list
    // is in discovery order.
    const auto correlationSecond = GrammarInduction::InduceCorrelationRules(data.get(), parameters);
    QVERIFY(correlationFirst.size() > 1);
    QCOMPARE(InductionTexts(correlationSecond), InductionTexts(correlationFirst));
}

#include "tst_grammarinduction.moc"
KELVORA_TEST_MAIN(TestGrammarInduction)
