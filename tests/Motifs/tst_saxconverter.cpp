/*
 * Checks how SAXConverter turns a run of rows from one dataset column into a word of letters. The
 * values are normalised, averaged over frames, and each mean becomes a letter by its place among a
 * set of breakpoints. The breakpoint tables, the cutting step and the normalisation are tested on
 * their own, then together through Convert, first with ordinary requests and then with
 * out-of-range ones. Each test builds the data it needs and shares none with the others, so the
 * order of the tests does not matter.
 */
#include "DataHandler/dataset.h"
#include "Motifs/saxconverter.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <cmath>

using SaxValues = std::vector<double>;

namespace {

// The values become the rows of a single column, which is why the tests pass attribute 0 to the
// converter.
std::unique_ptr<DataSet> SaxColumn(const SaxValues& values)
{
    return TestSupport::MakeColumnDataSet({"x"}, {values});
}

SaxValues SaxRamp(int count)
{
    SaxValues values;
    for (int i = 0; i < count; ++i)
        values.push_back(i);
    return values;
}

// Both ends of the range are allowed, and an empty text passes, so callers must check the length
// separately.
bool SaxOnlyLetters(const QString& text, QChar last)
{
    for (QChar c : text) {
        if (c < QLatin1Char('a') || c > last)
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data only supplies the
// rows for the slot whose name it extends. Renaming one of a pair without the other breaks that
// link.
class TestSAXConverter : public QObject
{
    Q_OBJECT
private slots:
    void names();
    void breakpointTables();
    void symbols_data();
    void symbols();
    void words_data();
    void words();
    void normalisations();
    void requestsOutsideTheTables_data();
    void requestsOutsideTheTables();
    void collectionKeepsOrder();
};

// An index without a name, such as cut type 2 or normalisation -1, must give an empty string.
void TestSAXConverter::names()
{
    QCOMPARE(SAXConverter::GetCutTypeName(0), QStringLiteral("Guassian Cut"));
    QCOMPARE(SAXConverter::GetCutTypeName(1), QStringLiteral("Linear Cut"));
    QCOMPARE(SAXConverter::GetCutTypeName(2), QString());
    QCOMPARE(SAXConverter::GetNormalisationName(0), QStringLiteral("Local Normalization"));
    QCOMPARE(SAXConverter::GetNormalisationName(1), QStringLiteral("Global Normalization"));
    QCOMPARE(SAXConverter::GetNormalisationName(2), QStringLiteral("No Normalization"));
    QCOMPARE(SAXConverter::GetNormalisationName(-1), QString());
}

void TestSAXConverter::breakpointTables()
{
    // Row n holds n breakpoints for n from 1 to 19, and a count on either side of that range gives
    // a null pointer. Code that indexes the result must therefore check the count first.
    QVERIFY(!SAXConverter::GaussianBreakpoints(0));
    QVERIFY(!SAXConverter::GaussianBreakpoints(20));
    QCOMPARE(SAXConverter::GaussianBreakpoints(1)[0], 0.0);
    const double* five = SAXConverter::GaussianBreakpoints(5);
    // The pointer carries no length, so the caller supplies it as five + 5. The extra parentheses
    // keep the commas of the initialiser from splitting the macro's arguments.
    QCOMPARE(SaxValues(five, five + 5), (SaxValues{-0.97, -0.43, 0, 0.43, 0.97}));
    const double* seventeen = SAXConverter::GaussianBreakpoints(17);
    QCOMPARE(SaxValues(seventeen, seventeen + 17), (SaxValues{-1.59, -1.22, -0.97, -0.76, -0.59, -0.43, -0.28, -0.14, 0,
                                                              0.14, 0.28, 0.43, 0.59, 0.76, 0.97, 1.22, 1.59}));
    const double* nineteen = SAXConverter::GaussianBreakpoints(19);
    QCOMPARE(nineteen[0], -1.64);
    QCOMPARE(nineteen[9], 0.0);
    QCOMPARE(nineteen[18], 1.64);
    for (int n = 1; n <= 19; ++n) {
        const double* row = SAXConverter::GaussianBreakpoints(n);
        for (int i = 0; i < n; ++i) {
            // For an odd n the middle entry is compared with its own negative, so it can only be
            // zero.
            QCOMPARE(row[i], -row[n - 1 - i]); // symmetric
            // Strictly rising order gives every letter its own interval; two equal neighbours
            // would leave a letter that no value could reach.
            if (i > 0)
                QVERIFY(row[i] > row[i - 1]);
        }
    }

    QVERIFY(SAXConverter::LinearBreakpoints(1).empty());
    const SaxValues four = SAXConverter::LinearBreakpoints(4);
    QCOMPARE(four.size(), size_t(4));
    QCOMPARE(four[0], -1.0);
    // Exact comparison works here because the expected value is written as the same floating-point
    // expression, i * 0.4 - 1.0. That rounds slightly away from a literal 0.2 for i = 3, hence the
    // tolerance in the last check.
    QCOMPARE(four[1], 0.4 - 1.0);
    QCOMPARE(four[3], 3 * 0.4 - 1.0);
    QVERIFY(std::abs(four[3] - 0.2) < 1e-15);
}

void TestSAXConverter::symbols_data()
{
    QTest::addColumn<int>("cutType");
    QTest::addColumn<int>("breakpointCount");
    QTest::addColumn<SaxValues>("means");
    QTest::addColumn<QString>("letters");

    // A letter's index is the number of breakpoints less than or equal to the mean. With -0.97,
    // -0.43, 0, 0.43, 0.97, a mean of -0.43 has reached two of them and gives c, while -0.44 has
    // reached one and gives b. A value on a breakpoint thus takes the upper letter, and 5.0 passes
    // all five and gives f.
    QTest::newRow("gaussian 5 at and around breakpoints")
        << 0 << 5 << SaxValues{0.0, -0.43, -0.44, 0.97, 5.0, -5.0} << "dcbffa";
    // The third linear breakpoint is 2 * 0.4 - 1.0, a little above -0.2.
    QTest::newRow("linear 4") << 1 << 4 << SaxValues{-1.0, -1.01, 0.5, -0.2, 0.19} << "baecd";
    // Comparisons with NaN are false, so it counts as having reached no breakpoint.
    QTest::newRow("not a number takes a") << 0 << 3 << SaxValues{std::nan(""), 1.0} << "ad";
    // The Gaussian lookup returns null for 0, so this row also requires ToSymbols to accept a null
    // table when the count is 0.
    QTest::newRow("no breakpoints") << 0 << 0 << SaxValues{-3.0, 0.0, 3.0} << "aaa";
}

void TestSAXConverter::symbols()
{
    QFETCH(int, cutType);
    QFETCH(int, breakpointCount);
    QFETCH(SaxValues, means);
    QFETCH(QString, letters);
    // The vector is a named local because breakpoints may point into it; a temporary would be
    // destroyed before ToSymbols reads the data.
    const SaxValues linear = SAXConverter::LinearBreakpoints(breakpointCount);
    const double* breakpoints = cutType == 0 ? SAXConverter::GaussianBreakpoints(breakpointCount) : linear.data();
    QCOMPARE(SAXConverter::ToSymbols(breakpoints, means.data(), int(means.size()), breakpointCount), letters);
}

void TestSAXConverter::words_data()
{
    QTest::addColumn<SaxValues>("values");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("breakpoints");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("cutType");
    QTest::addColumn<int>("normalisation");
    QTest::addColumn<QString>("letters");

    // Ramp 0..9, local z-score: frame means of pairs are -1.32, -0.66, 0,
    // 0.66, 1.32; of fours -0.99, 0.33, 1.32; of fives -0.83, 0.83.
    QTest::newRow("ramp pairs gaussian 3") << SaxRamp(10) << 0 << 10 << 3 << 2 << 0 << 0 << "abccd";
    // Ten rows do not divide by 4, so the last frame averages only the two rows left over, 8 and
    // 9, and still yields a letter.
    QTest::newRow("ramp frames 4 4 2") << SaxRamp(10) << 0 << 10 << 5 << 4 << 0 << 0 << "adf";
    QTest::newRow("ramp halves") << SaxRamp(10) << 0 << 10 << 3 << 5 << 0 << 0 << "ad";
    // Local normalisation uses the mean and deviation of the window alone, so rows 10 to 19 give
    // the same word as 0 to 9 above.
    QTest::newRow("window inside the data") << SaxRamp(30) << 10 << 20 << 3 << 2 << 0 << 0 << "abccd";
    QTest::newRow("linear cut no normalisation")
        << SaxValues{-1.01, -1.0, 0.5, 0.5} << 0 << 4 << 4 << 1 << 1 << 2 << "abee";
    // A window without spread has no usable z-score and must give a. Treating the score as 0 would
    // give d here, since 0 reaches three of the five breakpoints. The next two rows require the
    // same for a single row and for a flat column under global normalisation.
    QTest::newRow("constant window local") << SaxValues{2, 2, 2, 2} << 0 << 4 << 5 << 1 << 0 << 0 << "aaaa";
    QTest::newRow("one row local") << SaxValues{1, 5, 9} << 1 << 2 << 5 << 1 << 0 << 0 << "a";
    QTest::newRow("flat attribute global") << SaxValues{3, 3, 3} << 0 << 3 << 5 << 1 << 0 << 1 << "aaa";
    QTest::newRow("no breakpoints") << SaxRamp(12) << 0 << 12 << 0 << 3 << 0 << 0 << "aaaa";
    // A missing sample is left out: 0, 2, 4 has mean 2 and s = 2, so -1, 0, 1
    // (the missing one "a"); frames of 0, 1 | -, 3 | 4, 5 have the means
    // -1.01, 0.19, 0.92 of the values present (mean 2.6, s 2.07).
    const double missing = std::nan("");
    QTest::newRow("missing sample left out") << SaxValues{0, missing, 2, 4} << 0 << 4 << 3 << 1 << 0 << 0 << "aacd";
    QTest::newRow("frame mean of values present")
        << SaxValues{0, 1, missing, 3, 4, 5} << 0 << 6 << 3 << 2 << 0 << 0 << "acd";
}

void TestSAXConverter::words()
{
    QFETCH(SaxValues, values);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, breakpoints);
    QFETCH(int, frame);
    QFETCH(int, cutType);
    QFETCH(int, normalisation);
    QFETCH(QString, letters);
    const std::unique_ptr<DataSet> data = SaxColumn(values);
    // The end row is exclusive: 0 to 10 covers ten rows. The word reports the same start and end
    // that were requested.
    const std::unique_ptr<SAXString> word =
        SAXConverter().Convert(data.get(), 0, from, to, breakpoints, frame, cutType, normalisation);
    QCOMPARE(word->GetString(), letters);
    QCOMPARE(word->GetStart(), from);
    QCOMPARE(word->GetEnd(), to);
}

void TestSAXConverter::normalisations()
{
    const std::unique_ptr<DataSet> data = SaxColumn({0, 2, 4, 1});
    const SAXConverter converter;
    // Normalise takes the window before the attribute, whereas Convert takes the attribute first.
    // All these arguments are ints, so the compiler will not catch a swap. Mode 1 stretches the
    // range 0 to 4 onto -1.5 to 1.5, which puts 2 at 0.
    QCOMPARE(converter.Normalise(data.get(), 0, 3, 0, 1), (SaxValues{-1.5, 0.0, 1.5}));
    QCOMPARE(converter.Normalise(data.get(), 1, 4, 0, 2), (SaxValues{2, 4, 1}));
    // An unknown mode such as 7 leaves the values as they are, just like mode 2.
    QCOMPARE(converter.Normalise(data.get(), 1, 4, 0, 7), (SaxValues{2, 4, 1}));
    // Sample standard deviation: 0, 2, 4 has mean 2 and s = 2.
    QCOMPARE(converter.Normalise(data.get(), 0, 3, 0, 0), (SaxValues{-1.0, 0.0, 1.0}));

    // A 300-row window in frames of 6: 50 letters.
    const std::unique_ptr<DataSet> long_ = SaxColumn(SaxRamp(400));
    QCOMPARE(converter.Convert(long_.get(), 0, 50, 350, 5, 6, 0, 0)->GetString().size(), 50);
}

// Each row gives the highest letter allowed and the exact word length. The highest letter follows
// from the count after limiting: 19 breakpoints make 20 letters, a to t, and 25 make 26, a to z.
void TestSAXConverter::requestsOutsideTheTables_data()
{
    QTest::addColumn<int>("breakpoints");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("cutType");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QChar>("lastLetter");
    QTest::addColumn<int>("length");

    QTest::newRow("gaussian 26 as 19") << 26 << 1 << 0 << 0 << 40 << QChar('t') << 40;
    QTest::newRow("linear 26 as 25") << 26 << 1 << 1 << 0 << 40 << QChar('z') << 40;
    QTest::newRow("linear 1 as 2") << 1 << 1 << 1 << 0 << 40 << QChar('c') << 40;
    QTest::newRow("negative count") << -3 << 1 << 0 << 0 << 40 << QChar('a') << 40;
    QTest::newRow("frame 0 as 1") << 5 << 0 << 0 << 0 << 40 << QChar('f') << 40;
    QTest::newRow("empty window") << 5 << 4 << 0 << 7 << 7 << QChar('a') << 0;
    QTest::newRow("reversed window") << 5 << 4 << 0 << 9 << 3 << QChar('a') << 0;
    // Only rows 30 to 39 exist, so the window shrinks to ten rows and frames of 4, 4 and 2 give
    // three letters.
    QTest::newRow("window past the rows") << 5 << 4 << 0 << 30 << 90 << QChar('f') << 3;
}

void TestSAXConverter::requestsOutsideTheTables()
{
    QFETCH(int, breakpoints);
    QFETCH(int, frame);
    QFETCH(int, cutType);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QChar, lastLetter);
    QFETCH(int, length);
    SaxValues values;
    // An amplitude of 3 takes the raw values beyond the outermost breakpoints, so the end letters
    // are exercised even without normalisation.
    for (int i = 0; i < 40; ++i)
        values.push_back(std::sin(i * 0.7) * 3.0);
    const std::unique_ptr<DataSet> data = SaxColumn(values);
    // The exact letters depend on the normalisation, but their number and upper limit must not, so
    // one expectation serves all three modes.
    for (int normalisation = 0; normalisation < 3; ++normalisation) {
        const QString letters =
            SAXConverter().Convert(data.get(), 0, from, to, breakpoints, frame, cutType, normalisation)->GetString();
        QCOMPARE(letters.size(), length);
        QVERIFY2(SaxOnlyLetters(letters, lastLetter), qPrintable(letters));
    }
}

void TestSAXConverter::collectionKeepsOrder()
{
    SAXStringCollection words;
    for (int i = 0; i < 3; ++i) {
        auto word = std::make_unique<SAXString>();
        word->SetStart(i * 10);
        word->SetString(QString(QLatin1Char(char('a' + i))));
        // Add takes over the word, leaving the local pointer null, so the word must be filled in
        // before this call.
        words.Add(std::move(word));
    }
    QCOMPARE(words.Count(), 3);
    QCOMPARE(words.At(1)->GetStart(), 10);
    QCOMPARE(words.At(2)->GetString(), QStringLiteral("c"));
    const SAXString fresh;
    QCOMPARE(fresh.GetString(), QString());
    QCOMPARE(fresh.GetStart(), 0);
    QCOMPARE(fresh.GetEnd(), 0);
}

#include "tst_saxconverter.moc"
// The .moc file included above holds the meta-object code for the Q_OBJECT class. It has to be
// included here because the class is declared in a .cpp file.
KELVORA_TEST_MAIN(TestSAXConverter)
