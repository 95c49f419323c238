/*
 * Checks the grammar that SequiturRun builds from a sequence of words, in which repeated stretches
 * are replaced by rules. Words are appended one at a time, then CollectRules lists the rules with
 * the start rule R0 first, and their texts and positions are compared as strings. Further tests
 * cover repeated runs, the printed form, a line break used as a word and a long uniform input.
 */
#include "Motifs/sequitur.h"
#include "testmain.h"

#include <QtTest>

namespace {

// The two lists run in parallel: entry i of each describes the same rule.
struct SequiturOutcome
{
    QStringList texts;
    QStringList occurrences; // per rule: "0-2 2-4"
};

// Each occurrence is a range of word positions with an exclusive end, so 0-2 covers words 0 and 1.
// A rule without occurrences gives an empty string.
QString SequiturOccurrenceText(const Rule* rule)
{
    QStringList parts;
    for (const auto& occurrence : rule->GetOccurrences())
        parts << QStringLiteral("%1-%2").arg(occurrence.first).arg(occurrence.second);
    return parts.join(QLatin1Char(' '));
}

SequiturOutcome InduceWords(const QStringList& words)
{
    SequiturRun run;
    for (const QString& word : words)
        run.Append(std::make_shared<SymbolValue>(word));
    SequiturOutcome outcome;
    // Rules are turned into strings while the run is still alive, so no Rule pointer leaves this
    // function.
    for (const Rule* rule : run.CollectRules()) {
        outcome.texts << rule->toString();
        outcome.occurrences << SequiturOccurrenceText(rule);
    }
    return outcome;
}

} // namespace

class TestSequitur : public QObject
{
    Q_OBJECT
private slots:
    void grammar_data();
    void grammar();
    void secondRunGivesSameRules();
    void printGrammarLines();
    void textsOfOddSymbols();
    void longPeriodicInput();
};

void TestSequitur::grammar_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("occurrences");

    QTest::newRow("repeated pair") << QStringList{"ab", "cd", "ab", "cd"}
                                   << QStringList{"R0 -> R1 R1   (1)", "R1 -> ab cd   (2)"}
                                   << QStringList{"0-4", "0-2 2-4"};
    // The two pairs share the middle word, so they overlap and must not form a rule. The start
    // rule then has count 0 and no occurrence, as in the other inputs without a repeat.
    QTest::newRow("overlapping triple") << QStringList{"ab", "ab", "ab"} << QStringList{"R0 -> ab ab ab   (0)"}
                                        << QStringList{""};
    QTest::newRow("four equal") << QStringList{"ab", "ab", "ab", "ab"}
                                << QStringList{"R0 -> R1 R1   (1)", "R1 -> ab ab   (2)"}
                                << QStringList{"0-4", "0-2 2-4"};
    // R2 is written only twice in the grammar, in R0 and in R1, yet counts 3: R1 is used twice, so
    // its inner b c occurs at 1-3 and 7-9, besides the direct one at 4-6.
    QTest::newRow("nested") << QStringList{"a", "b", "c", "d", "b", "c", "a", "b", "c", "d"}
                            << QStringList{"R0 -> R1 R2 R1   (1)", "R1 -> a R2 d   (2)", "R2 -> b c   (3)"}
                            << QStringList{"0-10", "0-4 6-10", "1-3 4-6 7-9"};
    // A rule for just a b would be used only inside the rule for a b c. A rule with a single use
    // must be folded into its user, which leaves one rule of three words.
    QTest::newRow("rule utility") << QStringList{"a", "b", "c", "a", "b", "c", "a", "b", "c"}
                                  << QStringList{"R0 -> R1 R1 R1   (1)", "R1 -> a b c   (3)"}
                                  << QStringList{"0-9", "0-3 3-6 6-9"};
    QTest::newRow("single word") << QStringList{"abc"} << QStringList{"R0 -> abc   (0)"} << QStringList{""};
    QTest::newRow("no word") << QStringList{} << QStringList{"R0 ->   (0)"} << QStringList{""};
    QTest::newRow("no repeat") << QStringList{"a", "b", "c", "d"} << QStringList{"R0 -> a b c d   (0)"}
                               << QStringList{""};
}

void TestSequitur::grammar()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, occurrences);
    const SequiturOutcome outcome = InduceWords(words);
    QCOMPARE(outcome.texts, texts);
    QCOMPARE(outcome.occurrences, occurrences);
}

// The digram table is reached through a static accessor, not through a run, so entries left by an
// earlier run could leak into the next. Equal results show that they do not.
void TestSequitur::secondRunGivesSameRules()
{
    const QStringList words{"a", "b", "c", "d", "b", "c", "a", "b", "c", "d", "b", "c"};
    const SequiturOutcome first = InduceWords(words);
    const SequiturOutcome second = InduceWords(words);
    QCOMPARE(second.texts, first.texts);
    QCOMPARE(second.occurrences, first.occurrences);

    // Non-terminal texts start at rule number 0 in every run.
    SequiturRun run;
    for (const QString& word : QStringList{"x", "y", "x", "y"})
        run.Append(std::make_shared<SymbolValue>(word));
    // The first symbol of the start rule is the non-terminal for the repeated x y. Its text would
    // be higher if numbering carried on from the two runs above.
    QCOMPARE(run.GetStartRule()->first()->GetText(), QStringLiteral("100000"));
    QCOMPARE(DigramTable::Get().isEmpty(), false);
}

void TestSequitur::printGrammarLines()
{
    SequiturRun run;
    for (const QString& word : QStringList{"ab", "cd", "ab", "cd"})
        run.Append(std::make_shared<SymbolValue>(word));
    const QList<Rule*> rules = run.CollectRules();
    // This form numbers lines from 1, leaves out the counts and keeps a space before each line
    // break.
    QCOMPARE(Rule::printGrammar(rules), QStringLiteral(" 1\tR0 -> R1 R1 \n 2\tR1 -> ab cd \n"));
}

void TestSequitur::textsOfOddSymbols()
{
    // A line break shows as the two characters \n.
    const SequiturOutcome outcome = InduceWords({"ab", QStringLiteral("\n"), "ab", QStringLiteral("\n")});
    QCOMPARE(outcome.texts, (QStringList{"R0 -> R1 R1   (1)", "R1 -> ab \\n   (2)"}));
}

void TestSequitur::longPeriodicInput()
{
    // 4096 equal words: a tower of rules each twice the one below, and the
    // whole input covered once by the start rule.
    QStringList words;
    for (int i = 0; i < 4096; ++i)
        words << QStringLiteral("ab");
    const SequiturOutcome outcome = InduceWords(words);
    // 4096 is 2 to the power 12. R0 is two halves of 2048 words, each further rule covers half as
    // much, and R11 covers two words 2048 times, which makes 12 rules.
    QCOMPARE(outcome.texts.size(), 12);
    QCOMPARE(outcome.texts.first(), QStringLiteral("R0 -> R1 R1   (1)"));
    QCOMPARE(outcome.texts.last(), QStringLiteral("R11 -> ab ab   (2048)"));
    QCOMPARE(outcome.occurrences.first(), QStringLiteral("0-4096"));
}

#include "tst_sequitur.moc"
KELVORA_TEST_MAIN(TestSequitur)
