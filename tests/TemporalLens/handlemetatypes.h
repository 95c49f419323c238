#ifndef HANDLEMETATYPES_H
#define HANDLEMETATYPES_H

#include <QMetaType>
#include <QPair>
#include <QVector>

// Handle lists, (index, position) pairs, fill the data tables of the axis and
// stack lens tests; a type is declared to the meta-type system once per unit,
// and those files may share one.
using HandlePairs = QVector<QPair<int, double>>;
Q_DECLARE_METATYPE(HandlePairs)

#endif // HANDLEMETATYPES_H
