#ifndef HARDVALUES_H
#define HARDVALUES_H

#include <QString>
#include <vector>

namespace TestSupport {

// Values a file must give back exactly, of the kinds loggers hold: epoch
// seconds with fractions (1718000000.125, 1.7e9 + k * 0.025), latitudes and
// longitudes to 1e-7, barometer steps of 1e-4, counts past a million, a
// tiny value, negative values. Six significant digits lose most of them,
// nine the epoch times.
std::vector<double> HardValues();
// "" when text reads (QString::toDouble) as exactly value, else what it
// read, for a failure message.
QString ReadsBackAs(const QString& text, double value);

} // namespace TestSupport

#endif // HARDVALUES_H
