#ifndef COLUMNNAMES_H
#define COLUMNNAMES_H

#include <QString>
#include <QStringList>

// One name, one column: lookups by name (the wizard's pages, the statistics,
// the label tab) take the first column of a name, so a second column of that
// name would show the first one's figures under its own entry. A step that
// cannot replace a column of the name it wants (a raw imported column, a
// second logger's channels) names its own apart instead.
namespace ColumnNames {

// The name itself while no column takes it, else the name followed by "_2",
// "_3", ..., the first that is free ("Acc_X" beside "Acc_X" is "Acc_X_2").
QString Apart(const QString& name, const QStringList& taken);

// The names with each repeat named apart from every other name of the list
// ("Acc_X", "VL_Unknown", "VL_Unknown" -> "Acc_X", "VL_Unknown",
// "VL_Unknown_2"); the first of a name keeps it.
QStringList Unique(const QStringList& names);

} // namespace ColumnNames

#endif // COLUMNNAMES_H
