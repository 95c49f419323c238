/*
 * Checks the grammar that joins neighbouring words into a rule when the data windows behind them
 * correlate. InduceWindows is the common path: it lays the windows end to end in one column,
 * appends one symbol per window to a SequiturCorrelationRun and copies the rules, their
 * occurrences and the digram table's size into a CorrelationOutcome. The fixture windows have
 * known correlations, so a table row can sit exactly on the threshold or just above it. Other
 * slots hold WindowCorrelation against DataProcessor::Correlation for exact equality, and repeat
 * one induction under different hash seeds.
 */
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "Motifs/sequiturcorrelation.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <cmath>

using CorrelationWindows = std::vector<std::vector<double>>;
// QTest::addColumn and QFETCH carry values in a QVariant, which needs this nested vector declared
// as a metatype. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(CorrelationWindows)

namespace {

// Zero-mean, mutually orthogonal windows of eight rows.
const std::vector<double> kGrammarH0{1, 1, 1, 1, -1, -1, -1, -1};
// The squares of each of these windows sum to 8. A mix x * H + y * G of two orthogonal ones with x
// * x + y * y = 1 therefore correlates with H by exactly x, up to rounding; the windows below are
// built that way.
const std::vector<double> kGrammarH1{1, 1, -1, -1, 1, 1, -1, -1};
const std::vector<double> kGrammarH2{1, -1, 1, -1, 1, -1, 1, -1};
// Windows whose correlation with kGrammarH0 (as DataProcessor::Correlation
// computes it) is exactly 0.6 in single precision, 0.6000001 and 0.7.
const std::vector<double> kGrammarAt06f{1.400000005960464,   1.400000005960464,  -0.1999999582767481,
                                        -0.1999999582767481, -1.400000005960464, -1.400000005960464,
                                        0.1999999582767481,  0.1999999582767481};
const std::vector<double> kGrammarAbove06{1.4000000249999902,   1.4000000249999902,  -0.19999982499998992,
                                          -0.19999982499998992, -1.4000000249999902, -1.4000000249999902,
                                          0.19999982499998992,  0.19999982499998992};
// The same mix with weights 0.7 and sqrt(1 - 0.49) = 0.71414: their sum is 1.41414, 0.7 minus the
// second is -0.01414.
const std::vector<double> kGrammarAt07{1.414142842854285,    1.414142842854285,  -0.01414284285428502,
                                       -0.01414284285428502, -1.414142842854285, -1.414142842854285,
                                       0.01414284285428502,  0.01414284285428502};
// Correlating 0.55 and 0.45 with kGrammarH0 (a) and kGrammarH1 (b).
const std::vector<double> kGrammar055a{1.3851646544245033,   1.3851646544245033,  -0.28516465442450323,
                                       -0.28516465442450323, -1.3851646544245033, -1.3851646544245033,
                                       0.28516465442450323,  0.28516465442450323};
// Built on kGrammarH1 with weights 0.55 and 0.83516, the second part being (1, -1, 1, -1, -1, 1,
// -1, 1). Its correlation with kGrammarH0 stays 0.
const std::vector<double> kGrammar055b{1.3851646544245033,  -0.28516465442450323, 0.28516465442450323,
                                       -1.3851646544245033, -0.28516465442450323, 1.3851646544245033,
                                       -1.3851646544245033, 0.28516465442450323};
// Weights 0.45 and sqrt(1 - 0.2025) = 0.89303, which give 1.34303 and -0.44303.
const std::vector<double> kGrammar045a{1.3430285549745875,   1.3430285549745875,  -0.44302855497458754,
                                       -0.44302855497458754, -1.3430285549745875, -1.3430285549745875,
                                       0.44302855497458754,  0.44302855497458754};
const std::vector<double> kGrammar045b{1.3430285549745875,  -0.44302855497458754, 0.44302855497458754,
                                       -1.3430285549745875, -0.44302855497458754, 1.3430285549745875,
                                       -1.3430285549745875, 0.44302855497458754};

// Correlation ignores a shift and a positive scale, so with factor > 0 the result correlates fully
// with the window; a negative factor would turn the sign round.
std::vector<double> Scaled(const std::vector<double>& window, double factor, double offset)
{
    std::vector<double> out;
    for (double v : window)
        out.push_back(v * factor + offset);
    return out;
}

// Plain copies of a run's result, so two runs can be compared after both are gone. Entry i of
// texts and entry i of occurrences describe the same rule, in the order of CollectRules.
struct CorrelationOutcome
{
    QStringList texts;
    QStringList occurrences;
    int tableSize = 0;
};

// One word per window (window i covers rows 8i .. 8i + 7 of attribute 0).
CorrelationOutcome InduceWindows(const CorrelationWindows& windows, const QStringList& words)
{
    std::vector<double> column;
    for (const auto& window : windows)
        column.insert(column.end(), window.begin(), window.end());
    // The symbols get only the raw pointer. Declaring data before run makes it outlive them, since
    // locals are destroyed in reverse order.
    std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({"x"}, {column});
    SequiturCorrelationRun run;
    int row = 0;
    // The words set the number of symbols, and windows is indexed without a check: it needs at
    // least as many entries as words.
    for (int i = 0; i < words.size(); ++i) {
        const int length = static_cast<int>(windows[static_cast<size_t>(i)].size());
        // The row range is half open: with windows of eight rows, word 1 gets from = 8 and to =
        // 16.
        run.Append(std::make_shared<SymbolValueCorrelation>(words.at(i), data.get(), 0, row, row + length));
        row += length;
    }
    CorrelationOutcome outcome;
    for (const RuleCorrelation* rule : run.CollectRules()) {
        outcome.texts << rule->toString();
        QStringList parts;
        // The pairs count words, not rows, with the end exclusive: "0-2 2-4" means words 0 and 1,
        // then words 2 and 3. A rule without occurrences gives an empty string.
        for (const auto& occurrence : rule->GetOccurrences())
            parts << QStringLiteral("%1-%2").arg(occurrence.first).arg(occurrence.second);
        outcome.occurrences << parts.join(QLatin1Char(' '));
    }
    // Get() names no run, so the size is read here, after the last Append and while run still
    // exists. The exact sizes expected in tableEquality_data also need earlier runs to leave no
    // entries behind.
    outcome.tableSize = static_cast<int>(DigramCorrelationTable::Get().size());
    return outcome;
}

} // namespace

// Each slot ending in _data fills the table for the slot of the same name. QtTest runs the slots
// in the order declared, so the fixture windows are checked before the tests that rest on them.
class TestSequiturCorrelation : public QObject
{
    Q_OBJECT
private slots:
    void fixturesCorrelateAsStated();
    void similarity_data();
    void similarity();
    void tableEquality_data();
    void tableEquality();
    void wordsWithoutDataCompareByText();
    void windowCorrelationIsTheDataProcessors_data();
    void windowCorrelationIsTheDataProcessors();
    void sameGrammarWhateverTheSeedAndRun();
};

void TestSequiturCorrelation::fixturesCorrelateAsStated()
{
    // This is 0.6f widened to double, slightly above 0.6. A threshold kept as the double 0.6 would
    // let the exact 0.6f window pass and turn the first row of similarity_data round.
    QVERIFY(SequiturCorrelationFamily::SimilarThreshold() == 0.6000000238418579);
    // Only the length of a is passed on, so b has to be at least as long.
    const auto correlation = [](const std::vector<double>& a, const std::vector<double>& b) {
        return DataProcessor::Correlation(a.data(), b.data(), a.size());
    };
    // Exactly (QCOMPARE on doubles is fuzzy).
    QVERIFY(correlation(kGrammarH0, kGrammarAt06f) == 0.6000000238418579);
    QVERIFY(correlation(kGrammarH0, kGrammarAbove06) == 0.6000001);
    QVERIFY(std::abs(correlation(kGrammarH0, kGrammarAt07) - 0.7) < 1e-15);
    QVERIFY(std::abs(correlation(kGrammarH0, kGrammar055a) - 0.55) < 1e-15);
    QVERIFY(std::abs(correlation(kGrammarH1, kGrammar055b) - 0.55) < 1e-15);
    QVERIFY(std::abs(correlation(kGrammarH0, kGrammar045a) - 0.45) < 1e-15);
    QVERIFY(std::abs(correlation(kGrammarH1, kGrammar045b) - 0.45) < 1e-15);
    // The products are four times 1 and four times -1, so the sum is exactly zero. A fuzzy compare
    // against 0.0 accepts nothing else.
    QCOMPARE(correlation(kGrammarH0, kGrammarH1), 0.0);
}

void TestSequiturCorrelation::similarity_data()
{
    QTest::addColumn<CorrelationWindows>("windows");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("occurrences");

    // Words aa bb cc dd: (cc, dd) against (aa, bb); the second windows
    // correlate fully, the first ones as the row says.
    const QStringList noRule{"R0 -> aa bb cc dd   (0)"};
    // The rule shows the words of the later pair, cc dd, although it also stands for aa bb. The
    // number in brackets goes with the occurrences: (1) with "0-4", (2) with "0-2 2-4".
    const QStringList rule{"R0 -> R1 R1   (1)", "R1 -> cc dd   (2)"};
    const std::vector<double> second = Scaled(kGrammarH1, 2.0, 5.0);
    // A correlation equal to the threshold is not similar: the comparison has to be strictly
    // greater.
    QTest::newRow("0.6 in single precision")
        << CorrelationWindows{kGrammarH0, kGrammarH1, kGrammarAt06f, second} << noRule << QStringList{""};
    QTest::newRow("0.6000001") << CorrelationWindows{kGrammarH0, kGrammarH1, kGrammarAbove06, second} << rule
                               << QStringList{"0-4", "0-2 2-4"};
    QTest::newRow("0.7") << CorrelationWindows{kGrammarH0, kGrammarH1, kGrammarAt07, second} << rule
                         << QStringList{"0-4", "0-2 2-4"};
    // Both windows of a digram must pass: the first pair reaches 0.7, the second only the
    // threshold itself. The digram (bb, cc) also resembles (aa, bb), with 1 and 0.7, but they
    // share bb and so form no rule.
    QTest::newRow("second window 0.6") << CorrelationWindows{kGrammarH0, kGrammarH0, kGrammarAt07, kGrammarAt06f}
                                       << noRule << QStringList{""};
}

void TestSequiturCorrelation::similarity()
{
    QFETCH(CorrelationWindows, windows);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, occurrences);
    // All four words differ, so a rule can come only from the windows, not from equal texts.
    const CorrelationOutcome outcome = InduceWindows(windows, {"aa", "bb", "cc", "dd"});
    QCOMPARE(outcome.texts, texts);
    QCOMPARE(outcome.occurrences, occurrences);
}

void TestSequiturCorrelation::tableEquality_data()
{
    QTest::addColumn<CorrelationWindows>("windows");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("tableSize");

    // (aa, bb) again at the end, its windows correlating 0.55 or 0.45 with
    // the first (aa, bb): never similar, one entry above 0.5 with equal words.
    QTest::newRow("same words 0.55") << CorrelationWindows{kGrammarH0, kGrammarH1, kGrammarH2, kGrammar055a,
                                                           kGrammar055b}
                                     << QStringList{"aa", "bb", "cc", "aa", "bb"} << 3;
    // Five words make four digrams. At 0.55 the last (aa, bb) counts as equal to the first and
    // three entries remain; at 0.45 it gets its own and there are four.
    QTest::newRow("same words 0.45") << CorrelationWindows{kGrammarH0, kGrammarH1, kGrammarH2, kGrammar045a,
                                                           kGrammar045b}
                                     << QStringList{"aa", "bb", "cc", "aa", "bb"} << 4;
    // The correlation alone is not enough: at 0.55 with different words the last digram is again a
    // separate entry.
    QTest::newRow("other words 0.55") << CorrelationWindows{kGrammarH0, kGrammarH1, kGrammarH2, kGrammar055a,
                                                            kGrammar055b}
                                      << QStringList{"aa", "bb", "cc", "xx", "yy"} << 4;
}

void TestSequiturCorrelation::tableEquality()
{
    QFETCH(CorrelationWindows, windows);
    QFETCH(QStringList, words);
    QFETCH(int, tableSize);
    const CorrelationOutcome outcome = InduceWindows(windows, words);
    // The text is the untouched word list, which shows that sharing a table entry does not make
    // two digrams a rule.
    QCOMPARE(outcome.texts, QStringList{QStringLiteral("R0 -> ") + words.join(QLatin1Char(' ')) + "   (0)"});
    QCOMPARE(outcome.tableSize, tableSize);
}

void TestSequiturCorrelation::wordsWithoutDataCompareByText()
{
    // Constant windows correlate with nothing: equal words make no rule.
    const std::vector<double> flat(8, 3.0);
    const CorrelationOutcome flatOutcome = InduceWindows({flat, flat, flat, flat}, {"aa", "bb", "aa", "bb"});
    QCOMPARE(flatOutcome.texts, QStringList{"R0 -> aa bb aa bb   (0)"});

    // Without a data set the words compare as texts, as in the plain grammar,
    // and so do digrams holding a non-terminal.
    SequiturCorrelationRun run;
    // b c occurs three times and becomes R2; a R2 d then occurs twice and becomes R1. What is left
    // is R1 R2 R1, which expands to a b c d, b c, a b c d.
    for (const QString& word : QStringList{"a", "b", "c", "d", "b", "c", "a", "b", "c", "d"})
        run.Append(std::make_shared<SymbolValueCorrelation>(word, nullptr, 0, 0, 0));
    QStringList texts;
    for (const RuleCorrelation* rule : run.CollectRules())
        texts << rule->toString();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(texts, (QStringList{"R0 -> R1 R2 R1   (1)", "R1 -> a R2 d   (2)", "R2 -> b c   (3)"}));
}

void TestSequiturCorrelation::windowCorrelationIsTheDataProcessors_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("length");
    QTest::newRow("around zero") << 0.0 << 40;
    // A mean far larger than the variation brings out rounding differences between the two ways of
    // computing.
    QTest::newRow("pressure level") << 1012.9 << 300;
    QTest::newRow("one row") << 5.0 << 1;
}

void TestSequiturCorrelation::windowCorrelationIsTheDataProcessors()
{
    QFETCH(double, offset);
    QFETCH(int, length);
    std::vector<double> column;
    // A fixed start value gives the same column in each run. The unsigned product wraps at 32
    // bits, and the top 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    quint32 state = 11;
    for (int i = 0; i < 20 * length + 10; ++i) {
        state = state * 1664525u + 1013904223u;
        column.push_back(offset + std::sin(i * 0.2) + (state >> 8) / double(1u << 24));
    }
    // A constant stretch: no correlation at all.
    for (int i = 0; i < length; ++i)
        column[size_t(i)] = offset;
    std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({"x"}, {column});
    std::vector<std::unique_ptr<SymbolValueCorrelation>> windows;
    // The step is just over half a window, so neighbours overlap. For length 40 the column has 810
    // rows and the starts are 0, 21, ... 756: 37 windows.
    for (int start = 0; start + length <= int(column.size()); start += length / 2 + 1)
        windows.push_back(std::make_unique<SymbolValueCorrelation>("w", data.get(), 0, start, start + length));
    for (const auto& a : windows) {
        for (const auto& b : windows) {
            const double expected = DataProcessor::Correlation(data.get(), 0, a->from, a->to, b->from, b->to);
            const double fast = SequiturCorrelationFamily::WindowCorrelation(a.get(), b.get());
            // Equality is meant to the last bit, hence 17 digits in the message. Since NaN equals
            // nothing, the constant windows must also give an ordinary number in both forms.
            QVERIFY2(fast == expected, qPrintable(QStringLiteral("%1 %2: %3 %4")
                                                      .arg(a->from)
                                                      .arg(b->from)
                                                      .arg(fast, 0, 'g', 17)
                                                      .arg(expected, 0, 'g', 17)));
        }
    }
    // Windows of other lengths, or past the rows, do not correlate.
    SymbolValueCorrelation shorter("w", data.get(), 0, 0, length + 1);
    // The second window has one row more, 41 against 40 in the first table row. windows[1] reaches
    // past the constant stretch there, so the zero comes from the lengths and not from a flat
    // window.
    QVERIFY(SequiturCorrelationFamily::WindowCorrelation(windows[1].get(), &shorter) == 0.0);
    // This window has the right length but ends one row past the column (rows 771 to 811 of 810),
    // so only the row check can give the zero.
    SymbolValueCorrelation beyond("w", data.get(), 0, int(column.size()) - length + 1, int(column.size()) + 1);
    QVERIFY(SequiturCorrelationFamily::WindowCorrelation(windows[1].get(), &beyond) == 0.0);
}

// The iteration order of a QHash depends on the global seed. A grammar that let this order choose
// among several similar digrams would differ between the three runs.
void TestSequiturCorrelation::sameGrammarWhateverTheSeedAndRun()
{
    // A noisy periodic signal: many windows correlate with many others.
    CorrelationWindows windows;
    QStringList words;
    quint32 state = 7;
    for (int w = 0; w < 60; ++w) {
        std::vector<double> window;
        for (int k = 0; k < 8; ++k) {
            state = state * 1664525u + 1013904223u;
            const double noise = (state >> 8) / double(1u << 24) - 0.5;
            // The sine repeats about every 18 rows, a little over two windows, and the noise lies
            // between -0.5 and 0.5.
            window.push_back(std::sin((w * 8 + k) * 0.35) + noise);
        }
        windows.push_back(window);
        // Six words in turn: aa, ba, ca, ab, bb, cb, then aa again at w = 6. Equal words thus
        // recur with differing windows.
        words << QString(QLatin1Char(char('a' + w % 3))) + QString(QLatin1Char(char('a' + (w / 3) % 2)));
    }
    qSetGlobalQHashSeed(0);
    const CorrelationOutcome first = InduceWindows(windows, words);
    qSetGlobalQHashSeed(12345);
    const CorrelationOutcome second = InduceWindows(windows, words);
    // With -1 Qt goes back to choosing the seed itself, which also takes the fixed seed away again
    // for whatever runs later in the process.
    qSetGlobalQHashSeed(-1);
    const CorrelationOutcome third = InduceWindows(windows, words);
    // Without at least one rule besides R0 the comparisons below would hold trivially.
    QVERIFY(first.texts.size() > 1);
    QCOMPARE(second.texts, first.texts);
    QCOMPARE(second.occurrences, first.occurrences);
    QCOMPARE(third.texts, first.texts);
}

#include "tst_sequiturcorrelation.moc"
KELVORA_TEST_MAIN(TestSequiturCorrelation)
