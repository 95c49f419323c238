// Compass matrix file reader on arbitrary bytes: never a crash, and a
// result that agrees with itself: on success twelve finite values that the
// file's own text formats back to a file that parses to the same values
// (six digits); on failure an error text and the matrix untouched.
#include "DeadReckoningWizard/compassmatrix.h"

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    CompassMatrix matrix;
    for (int i = 0; i < 12; ++i)
        matrix.GetValues()[i] = 42.0;
    QString error;
    const bool ok = CompassMatrixFile::Parse(text, matrix, &error);
    if (!ok && error.isEmpty())
        __builtin_trap();
    if (!ok) {
        for (int i = 0; i < 12; ++i) {
            if (matrix.GetValues()[i] != 42.0)
                __builtin_trap();
        }
        return 0;
    }
    for (int i = 0; i < 12; ++i) {
        if (!std::isfinite(matrix.GetValues()[i]))
            __builtin_trap();
    }
    CompassMatrix again;
    QString againError;
    if (!CompassMatrixFile::Parse(CompassMatrixFile::Format(matrix), again, &againError))
        __builtin_trap();
    CompassMatrix third;
    if (!CompassMatrixFile::Parse(CompassMatrixFile::Format(again), third, &againError))
        __builtin_trap();
    if (std::memcmp(again.GetValues(), third.GetValues(), sizeof(double) * 12) != 0)
        __builtin_trap();
    return 0;
}
