#ifndef SEQUITUR_H
#define SEQUITUR_H

#include "sequitursymbol.h"

#include <QHash>
#include <QString>

// Sequitur over words compared by their text (a terminal's text is its SAX
// word, a non-terminal's its rule number + 100000 in decimal). The digram
// table is a hash table keyed by the texts of a digram's two symbols, as the
// grammar window needs it; a second run resets it with the rule counter.

struct SequiturTextFamily;

// A symbol's payload: its text.
struct SymbolValue
{
    SymbolValue() = default;
    explicit SymbolValue(const QString& value)
        : text(value)
    {
    }
    QString text;
};

using Symbol = SequiturSymbolT<SequiturTextFamily>;
using Guard = SequiturGuardT<SequiturTextFamily>;
using NonTerminal = SequiturNonTerminalT<SequiturTextFamily>;
using Terminal = SequiturTerminalT<SequiturTextFamily>;
using Rule = SequiturRuleT<SequiturTextFamily>;
using SequiturRun = SequiturRunT<SequiturTextFamily>;

// The key of the digram table: the pair (s, s.next), equal to another when
// both texts are equal. The hash is the product of the two texts' string
// hashes, XOR the table's seed.
struct Digram
{
    explicit Digram(Symbol* first)
        : s(first)
    {
    }
    Symbol* s;
};
bool operator==(const Digram& a, const Digram& b);
uint qHash(const Digram& digram, uint seed = 0);

// The process-wide digram table: each registered digram maps to the first
// symbol of the occurrence registered for it (a later registration of an
// equal digram replaces the symbol, not the key).
class DigramTable
{
public:
    static QHash<Digram, Symbol*>& Get();
};

struct SequiturTextFamily
{
    using Value = SymbolValue;
    static Symbol* FindSimilar(Symbol* s);
    static bool IsSimilar(const Symbol* a, const Symbol* b);
    static void Register(Symbol* s);
    static void Forget(Symbol* s);
    static void Clear();
};

#endif // SEQUITUR_H
