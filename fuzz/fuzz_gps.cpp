// GPS fix reader on arbitrary bytes: never a crash, never a hang, and a
// result that agrees with itself (points only on success, an error text
// exactly on failure, every point a fix or none). The first two bytes pick
// start and step.
#include "DataHandler/geodesy.h"
#include "FileHandler/gpsfilereader.h"
#include "fuzzfile.h"

#include <cmath>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int start = static_cast<int8_t>(data[0]);
    const int step = static_cast<int8_t>(data[1]) % 8;
    const QString path = WriteScratchFile(data + 2, size - 2);
    GPSFileReader reader(path);
    const bool ok = reader.Read(start, step);
    std::unique_ptr<QList<QPointF*>> points(reader.GetPoints());
    if (ok != reader.GetErrorText().isEmpty())
        __builtin_trap();
    if (ok != (points != nullptr))
        __builtin_trap();
    if (points) {
        if (points->size() > static_cast<int>(size))
            __builtin_trap();
        // A point is a fix or no position at all, never half of one.
        for (const QPointF* p : *points) {
            const bool none = std::isnan(p->x()) && std::isnan(p->y());
            if (!none && !Geodesy::IsFix(p->x(), p->y()))
                __builtin_trap();
        }
        qDeleteAll(*points);
    }
    return 0;
}
