// The byte-level number conversion against QString::toDouble, and the
// number text of the files against the reader: it reads back the same double.
#include "Common/numbertext.h"
#include "FileHandler/textnumber.h"

#include <QString>
#include <QTextCodec>
#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    // As inside a file: a delimiter follows the field and ends any character
    // left open.
    const QByteArray field = QByteArray(text, static_cast<int>(size)) + ',';
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const double expected
        = QTextCodec::codecForName("UTF-8")->toUnicode(field.constData(), field.size(), &state).chopped(1).toDouble();
    const double got = TextNumber::ToDouble(text, text + size);
    if (std::isnan(expected) != std::isnan(got))
        __builtin_trap();
    if (!std::isnan(expected) && std::memcmp(&expected, &got, sizeof got) != 0)
        __builtin_trap();

    if (size >= 8) {
        double value;
        std::memcpy(&value, data, sizeof value);
        char out[NumberText::kMaxLength];
        char* end = NumberText::Write(value, out);
        const double back = TextNumber::ToDouble(out, end);
        if (std::isnan(value) ? end != out : !(back == value))
            __builtin_trap();
    }
    return 0;
}
