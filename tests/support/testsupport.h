#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QString>
#include <QStringList>
#include <vector>

class DataSet;

namespace TestSupport {

// Path of a file under tests/fixtures.
QString Fixture(const QString& name);
// A data set with the given attribute names and rows (row-major values),
// time texts "1", "2", ... and value ranges computed.
DataSet* MakeDataSet(const QStringList& names, const std::vector<std::vector<double>>& rows);
// Writes text to a file in the working folder and returns its path.
QString WriteFile(const QString& name, const QByteArray& content);
QByteArray ReadFile(const QString& path);

} // namespace TestSupport

#endif // TESTSUPPORT_H
