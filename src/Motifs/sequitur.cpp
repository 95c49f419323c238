/*
 * Backs the Sequitur grammar with a hash table whose digrams match by text; keys reach the second
 * symbol through s->GetNext(), so a digram is forgotten while s still points at it.
 */
#include "sequitur.h"

QHash<Digram, Symbol*>& DigramTable::Get()
{
    static QHash<Digram, Symbol*> table;
    return table;
}

bool operator==(const Digram& a, const Digram& b)
{
    return a.s->GetText() == b.s->GetText() && a.s->GetNext()->GetText() == b.s->GetNext()->GetText();
}

uint qHash(const Digram& digram, uint seed)
{
    // The product ignores order, so "ab cd" and "cd ab" collide; operator== separates them.
    return (qHash(digram.s->GetNext()->GetText(), 0) * qHash(digram.s->GetText(), 0)) ^ seed;
}

Symbol* SequiturTextFamily::FindSimilar(Symbol* s)
{
    return DigramTable::Get().value(Digram(s), nullptr);
}

bool SequiturTextFamily::IsSimilar(const Symbol* a, const Symbol* b)
{
    return a->GetText() == b->GetText() && a->GetNext()->GetText() == b->GetNext()->GetText();
}

void SequiturTextFamily::Register(Symbol* s)
{
    DigramTable::Get()[Digram(s)] = s;
}

void SequiturTextFamily::Forget(Symbol* s)
{
    QHash<Digram, Symbol*>& table = DigramTable::Get();
    const auto it = table.find(Digram(s));
    // An equal digram registered for another symbol stays findable.
    if (it != table.end() && it.value() == s)
        table.erase(it);
}

void SequiturTextFamily::Clear()
{
    DigramTable::Get().clear();
}
