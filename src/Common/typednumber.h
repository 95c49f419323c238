#ifndef TYPEDNUMBER_H
#define TYPEDNUMBER_H

#include <QString>
#include <limits>

// The one reader of a number a user types into a box. The whole text is the
// number, or it is refused with the reason: a text is never read as a prefix
// of itself, as another number or as 0, and a number beyond what the box
// takes is refused, never cut to fit. Blanks around the number are no part
// of it; blanks alone, like an empty box, are refused.
//
// What a box takes depends on its kind, one rule for every box of the
// program:
// - Decimal: one number, its decimals after a point or a comma ("1,5" and
//   "1.5" are 1.5, "2,55e-7" is 2.55e-07), as users write decimals in their
//   own language. No digit grouping: "1,000.5" holds two marks and is
//   refused.
// - PointDecimal: the decimals after a point only; a comma is refused with
//   its reason. The boxes of a position (a latitude and a longitude typed
//   apart), where a comma parts the two numbers of a pair ("51.12,-1.23").
// - Whole: a whole number, written with digits only or in exponent notation
//   ("1500", "15e2"); a point or a comma is refused ("1.000", "2.5",
//   "1.5e3"), since "1.000" is one thousand to some users and 1 to others.
//
// A typed text with two readings: one to three digits (the first not 0), a
// point or a comma and exactly three digits, nothing else ("1,000",
// "12.345"), is a number with three decimals or one with its thousands
// grouped. In a box of decimals it is read as the one of the two that lies
// in the box's range, and refused naming both where both do or neither
// does. A text the program wrote itself into a field (ReadWritten: a
// QString::number) has one reading, its mark a decimal mark.
//
// A number is [sign] digits [mark digits] [e|E [sign] digits], with a digit
// before or after the mark. No locale is consulted, so the program reads
// alike under every language. The text is read to the nearest double; one
// too large to hold (1e400) or too small to tell from 0 (1e-400) is refused.
// Reading costs one pass over the text.
class TypedNumber
{
public:
    enum Kind { Decimal, PointDecimal, Whole };

    struct Reading
    {
        bool ok = false;
        double value = 0.0;
        // Why the text is refused, a phrase to follow it ("it is no
        // number"); empty when ok.
        QString reason;
    };

    // The whole text a user typed as a number of the kind within
    // [minimum, maximum].
    static Reading Read(const QString& text, Kind kind, double minimum = -std::numeric_limits<double>::max(),
                        double maximum = std::numeric_limits<double>::max());
    // The same for a text the program wrote: a mark before three digits is
    // its decimal mark, never a grouping.
    static Reading ReadWritten(const QString& text, Kind kind, double minimum = -std::numeric_limits<double>::max(),
                               double maximum = std::numeric_limits<double>::max());

    // The refusal as the program says it: Invalid <field> "<text>": <reason>.
    static QString RefusalText(const QString& field, const QString& text, const QString& reason);
    // Read and, on refusal, the refusal text for the field in *refusal.
    static bool ReadField(const QString& field, const QString& text, Kind kind, double* value, QString* refusal,
                          double minimum = -std::numeric_limits<double>::max(),
                          double maximum = std::numeric_limits<double>::max());
};

#endif // TYPEDNUMBER_H
