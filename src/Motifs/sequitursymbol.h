#ifndef SEQUITURSYMBOL_H
#define SEQUITURSYMBOL_H

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

// The Sequitur grammar of a sequence of words, built one word at a time:
// whenever a pair of adjacent symbols (a digram) occurs a second time
// without overlapping the first, both occurrences are replaced by a
// non-terminal of a rule for that pair; a rule whose first symbol is a
// non-terminal used only once is dissolved into the rule that uses it.
//
// Two families share this machinery and differ only in when two digrams
// count as the same and how the digram table keeps them (the Family
// parameter): words equal by text (sequitur.h) and words whose data windows
// correlate (sequiturcorrelation.h). A family supplies
//   Value                     the payload type (holds at least `text`);
//   FindSimilar(s)            the registered digram that (s, s.next) matches,
//                             never s itself; null when none;
//   IsSimilar(a, b)           whether (a, a.next) and (b, b.next) match;
//   Register(s), Forget(s)    the table's registration and removal;
//   Clear()                   empties the table.
//
// Ownership: every symbol and rule is kept in its family's pool from its
// creation until the pool is freed (SequiturRunT does both at the start and
// end of a run), because the digram table may still name symbols that have
// left the grammar. A run is one at a time per family: the table, the pool
// and the rule counter are process-wide.

template <class F>
class SequiturRuleT;

template <class F>
class SequiturSymbolT
{
public:
    using Symbol = SequiturSymbolT<F>;
    using Rule = SequiturRuleT<F>;
    using Value = typename F::Value;

    static constexpr int kIdBase = 100000;

    virtual ~SequiturSymbolT() = default;
    SequiturSymbolT(const SequiturSymbolT&) = delete;
    SequiturSymbolT& operator=(const SequiturSymbolT&) = delete;

    virtual Symbol* clone() = 0;
    virtual void unlink() = 0;
    // Removes the registration of the digram that starts here.
    virtual void deleteDigram()
    {
        if (!m_Next || m_Next->isGuard())
            return;
        F::Forget(this);
    }
    virtual bool isGuard() const { return false; }
    virtual bool isNonTerminal() const { return false; }
    // Digram uniqueness for the digram that starts here: true when it was
    // replaced by a rule (or overlaps an equal one), false when it is now
    // registered.
    virtual bool check();
    // The rule of a guard or a non-terminal; null for a terminal.
    virtual Rule* GetRule() const { return nullptr; }

    static void join(Symbol* left, Symbol* right);
    void insertAfter(Symbol* y)
    {
        join(y, m_Next);
        join(this, y);
    }
    // Replaces the digram that starts here by the non-terminal nt.
    void substitute(Symbol* nt);
    // ss starts the new occurrence, m the registered one.
    static void match(Symbol* ss, Symbol* m);
    // Rule utility: puts a non-terminal's rule body in its place.
    void expand();

    bool isSimilar(const Symbol* other) const { return F::IsSimilar(this, other); }
    bool hasSimilarDigram() { return findSimilarDigram() != nullptr; }
    Symbol* findSimilarDigram() { return F::FindSimilar(this); }

    Symbol* GetPrev() const { return m_Prev; }
    Symbol* GetNext() const { return m_Next; }
    Value* GetValue() const { return m_Value.get(); }
    const QString& GetText() const { return m_Value->text; }
    // Still in a rule: its neighbours point back at it.
    bool IsLinked() const { return m_Prev && m_Next && m_Prev->m_Next == this && m_Next->m_Prev == this; }

    // Makes a symbol kept in the family's pool.
    template <class T, class... Args>
    static T* Create(Args&&... args)
    {
        T* symbol = new T(std::forward<Args>(args)...);
        s_Pool.emplace_back(symbol);
        return symbol;
    }
    static void FreeAll() { s_Pool.clear(); }
    static size_t PoolSize() { return s_Pool.size(); }

protected:
    explicit SequiturSymbolT(std::shared_ptr<Value> value)
        : m_Value(std::move(value))
    {
    }
    SequiturSymbolT()
        : m_Value(std::make_shared<Value>())
    {
    }

    std::shared_ptr<Value> m_Value;
    Symbol* m_Prev = nullptr;
    Symbol* m_Next = nullptr;

private:
    // A clone sits where its original sits until it is relinked.
    void CopyLinks(const Symbol* other)
    {
        m_Prev = other->m_Prev;
        m_Next = other->m_Next;
    }
    friend class SequiturRuleT<F>;
    template <class>
    friend class SequiturGuardT;
    template <class>
    friend class SequiturNonTerminalT;
    template <class>
    friend class SequiturTerminalT;

    inline static std::vector<std::unique_ptr<Symbol>> s_Pool;
};

// Closes its rule's circular list: the rule's symbols run from next to prev.
template <class F>
class SequiturGuardT : public SequiturSymbolT<F>
{
public:
    using Symbol = SequiturSymbolT<F>;
    using Rule = SequiturRuleT<F>;

    explicit SequiturGuardT(Rule* rule)
        : m_Rule(rule)
    {
        this->m_Prev = this;
        this->m_Next = this;
    }
    Symbol* clone() override
    {
        auto* copy = Symbol::template Create<SequiturGuardT>(m_Rule);
        copy->CopyLinks(this);
        return copy;
    }
    void unlink() override { Symbol::join(this->m_Prev, this->m_Next); }
    void deleteDigram() override {}
    bool isGuard() const override { return true; }
    bool check() override { return false; }
    Rule* GetRule() const override { return m_Rule; }

private:
    Rule* m_Rule;
};

template <class F>
class SequiturNonTerminalT : public SequiturSymbolT<F>
{
public:
    using Symbol = SequiturSymbolT<F>;
    using Rule = SequiturRuleT<F>;

    explicit SequiturNonTerminalT(Rule* rule);
    Symbol* clone() override
    {
        auto* copy = Symbol::template Create<SequiturNonTerminalT>(m_Rule);
        copy->CopyLinks(this);
        return copy;
    }
    void unlink() override;
    bool isNonTerminal() const override { return true; }
    Rule* GetRule() const override { return m_Rule; }
    int GetId() const { return m_Id; }

private:
    int m_Id;
    Rule* m_Rule;
};

// A word; its clones share its value.
template <class F>
class SequiturTerminalT : public SequiturSymbolT<F>
{
public:
    using Symbol = SequiturSymbolT<F>;

    explicit SequiturTerminalT(std::shared_ptr<typename F::Value> value)
        : Symbol(std::move(value))
    {
    }
    Symbol* clone() override
    {
        auto* copy = Symbol::template Create<SequiturTerminalT>(this->m_Value);
        copy->CopyLinks(this);
        return copy;
    }
    void unlink() override
    {
        Symbol::join(this->m_Prev, this->m_Next);
        this->deleteDigram();
    }
};

template <class F>
class SequiturRuleT
{
public:
    using Symbol = SequiturSymbolT<F>;
    using Guard = SequiturGuardT<F>;
    using Rule = SequiturRuleT<F>;

    // Numbered from the family's counter, which then counts on.
    SequiturRuleT()
        : m_Number(s_Counter++)
    {
        m_Guard = Symbol::template Create<Guard>(this);
    }
    SequiturRuleT(const SequiturRuleT&) = delete;
    SequiturRuleT& operator=(const SequiturRuleT&) = delete;

    static Rule* Create()
    {
        auto* rule = new Rule();
        s_Pool.emplace_back(rule);
        return rule;
    }
    static void FreeAll() { s_Pool.clear(); }
    static void ResetCounter() { s_Counter = 0; }

    Guard* GetGuard() const { return m_Guard; }
    Symbol* first() const { return m_Guard->GetNext(); }
    Symbol* last() const { return m_Guard->GetPrev(); }
    int GetNumber() const { return m_Number; }
    int GetUseCount() const { return m_UseCount; }
    void Use() { ++m_UseCount; }
    void Release() { --m_UseCount; }
    int GetIndex() const { return m_Index; }
    // (start, end) word positions of every place the rule's expansion
    // occurs, end exclusive, as Rule::collectRules found them.
    const QVector<QPair<int, int>>& GetOccurrences() const { return m_Occurrences; }

    // Every rule reachable from this start rule, this one first, each at its
    // first discovery; their indices and occurrences are set.
    QList<Rule*> collectRules();
    static int computeOccurrences(const QList<Rule*>& list, Rule* rule, int position);
    // "R1 -> ab cd   (2)": index, body, number of occurrences.
    QString toString() const;
    static QString printGrammar(const QList<Rule*>& list);

private:
    QVector<QPair<int, int>> m_Occurrences;
    Guard* m_Guard = nullptr;
    int m_Number;
    int m_UseCount = 0;
    int m_Index = 0;

    inline static int s_Counter = 0;
    inline static std::vector<std::unique_ptr<Rule>> s_Pool;
};

// One induction: empties the family's table and pool, makes the start rule
// and sets the rule counter to 0, so that every run numbers its rules from 0
// whatever ran before; frees everything again when it ends.
template <class F>
class SequiturRunT
{
public:
    using Symbol = SequiturSymbolT<F>;
    using Rule = SequiturRuleT<F>;
    using Terminal = SequiturTerminalT<F>;

    SequiturRunT()
    {
        Release();
        m_Start = Rule::Create();
        Rule::ResetCounter();
    }
    ~SequiturRunT() { Release(); }
    SequiturRunT(const SequiturRunT&) = delete;
    SequiturRunT& operator=(const SequiturRunT&) = delete;

    Rule* GetStartRule() const { return m_Start; }
    // Appends a word after the start rule's last symbol and checks the
    // digram it ends.
    void Append(std::shared_ptr<typename F::Value> value)
    {
        Symbol* word = Symbol::template Create<Terminal>(std::move(value));
        m_Start->last()->insertAfter(word);
        word->GetPrev()->check();
    }
    QList<Rule*> CollectRules() { return m_Start->collectRules(); }

private:
    static void Release()
    {
        F::Clear();
        Symbol::FreeAll();
        Rule::FreeAll();
    }
    Rule* m_Start = nullptr;
};

// ---------------------------------------------------------------------------

template <class F>
SequiturNonTerminalT<F>::SequiturNonTerminalT(Rule* rule)
    : m_Id(rule->GetNumber() + Symbol::kIdBase)
    , m_Rule(rule)
{
    this->m_Value->text = QString::number(m_Id);
    m_Rule->Use();
}

template <class F>
void SequiturNonTerminalT<F>::unlink()
{
    Symbol::join(this->m_Prev, this->m_Next);
    this->deleteDigram();
    m_Rule->Release();
}

template <class F>
bool SequiturSymbolT<F>::check()
{
    if (m_Next->isGuard())
        return false;
    Symbol* m = F::FindSimilar(this);
    if (m && m != this) {
        if (m->m_Next != this)
            match(this, m);
        return true;
    }
    // Registered already (through an overlapping triple) or new.
    F::Register(this);
    return false;
}

template <class F>
void SequiturSymbolT<F>::join(Symbol* left, Symbol* right)
{
    if (!left->m_Next) {
        left->m_Next = right;
        right->m_Prev = left;
        return;
    }
    left->deleteDigram();
    // An overlapping triple keeps its second digram registered once the
    // first goes.
    if (right->m_Prev && right->m_Next && right->m_Prev->GetText() == right->GetText()
        && right->m_Next->GetText() == right->GetText())
        F::Register(right);
    if (left->m_Prev && left->m_Next && left->m_Next->GetText() == left->GetText()
        && left->m_Prev->GetText() == left->GetText())
        F::Register(left->m_Prev);
    left->m_Next = right;
    right->m_Prev = left;
}

template <class F>
void SequiturSymbolT<F>::substitute(Symbol* nt)
{
    Symbol* second = m_Next;
    unlink();
    second->unlink();
    Symbol* q = m_Prev;
    q->insertAfter(nt);
    if (!q->check())
        q->m_Next->check();
}

template <class F>
void SequiturSymbolT<F>::match(Symbol* ss, Symbol* m)
{
    using NonTerminal = SequiturNonTerminalT<F>;
    Rule* r = nullptr;
    if (m->m_Prev->isGuard() && m->m_Next->m_Next->isGuard()) {
        // m's rule is exactly this digram: reuse it.
        r = m->m_Prev->GetRule();
        ss->substitute(Create<NonTerminal>(r));
    } else {
        r = Rule::Create();
        Symbol* first = ss->clone();
        Symbol* second = ss->m_Next->clone();
        Symbol* guard = r->GetGuard();
        guard->m_Next = first;
        first->m_Prev = guard;
        first->m_Next = second;
        second->m_Prev = first;
        second->m_Next = guard;
        guard->m_Prev = second;
        m->substitute(Create<NonTerminal>(r));
        ss->substitute(Create<NonTerminal>(r));
        F::Register(first);
    }
    Symbol* first = r->first();
    if (first->isNonTerminal() && first->GetRule()->GetUseCount() == 1)
        first->expand();
}

template <class F>
void SequiturSymbolT<F>::expand()
{
    Rule* rule = GetRule();
    if (!rule || isGuard())
        return;
    Symbol* left = m_Prev;
    Symbol* right = m_Next;
    Symbol* first = rule->first();
    Symbol* last = rule->last();
    join(left, first);
    join(last, right);
    F::Register(last);
}

template <class F>
QList<SequiturRuleT<F>*> SequiturRuleT<F>::collectRules()
{
    QList<Rule*> list;
    QSet<const Rule*> listed;
    list.append(this);
    listed.insert(this);
    m_Index = 0;
    for (int i = 0; i < list.size(); ++i) {
        Rule* rule = list.at(i);
        for (Symbol* s = rule->first(); !s->isGuard(); s = s->GetNext()) {
            if (!s->isNonTerminal())
                continue;
            Rule* used = s->GetRule();
            if (listed.contains(used))
                continue;
            listed.insert(used);
            used->m_Index = list.size();
            list.append(used);
        }
    }
    if (list.size() == 1)
        return list;
    const int total = computeOccurrences(list, this, 0);
    m_Occurrences.append(qMakePair(0, total));
    return list;
}

template <class F>
int SequiturRuleT<F>::computeOccurrences(const QList<Rule*>& list, Rule* rule, int position)
{
    for (Symbol* s = rule->first(); !s->isGuard(); s = s->GetNext()) {
        if (!s->isNonTerminal()) {
            ++position;
            continue;
        }
        Rule* used = s->GetRule();
        const int end = computeOccurrences(list, used, position);
        used->m_Occurrences.append(qMakePair(position, end));
        position = end;
    }
    return position;
}

template <class F>
QString SequiturRuleT<F>::toString() const
{
    QString text = QStringLiteral("R") + QString::number(m_Index) + QStringLiteral(" -> ");
    for (Symbol* s = first(); !s->isGuard(); s = s->GetNext()) {
        if (s->isNonTerminal())
            text += QStringLiteral("R") + QString::number(s->GetRule()->GetIndex());
        else if (s->GetText().isEmpty())
            text += QStringLiteral("_");
        else if (s->GetText() == QStringLiteral("\n"))
            text += QStringLiteral("\\n");
        else
            text += s->GetText();
        text += QLatin1Char(' ');
    }
    text += QStringLiteral("  (") + QString::number(m_Occurrences.size()) + QStringLiteral(")");
    return text;
}

template <class F>
QString SequiturRuleT<F>::printGrammar(const QList<Rule*>& list)
{
    QString text;
    for (int i = 0; i < list.size(); ++i) {
        const Rule* rule = list.at(i);
        QString body = rule->toString();
        // The body without the leading "Rk -> " and the trailing count.
        body = body.mid(body.indexOf(QStringLiteral(" -> ")));
        body.chop(QStringLiteral("  (").size() + QString::number(rule->m_Occurrences.size()).size() + 1);
        text += QStringLiteral(" ") + QString::number(rule->m_Occurrences.size()) + QLatin1Char('\t')
                + QStringLiteral("R") + QString::number(i) + body + QLatin1Char('\n');
    }
    return text;
}

#endif // SEQUITURSYMBOL_H
