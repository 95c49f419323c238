// Video file check on arbitrary bytes: never a crash; the check of a file
// agrees with the signature of its first bytes, and a refusal says why.
#include "Visualizers/VideoVisualiser/videofilesignature.h"
#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    VideoFileSignature::Recognise(bytes); // any length, not only a file's head
    const QString path = WriteScratchFile(data, size);
    QString error;
    const bool ok = VideoFileSignature::Check(path, &error);
    if (ok != !VideoFileSignature::Recognise(bytes.left(VideoFileSignature::kHeadSize)).isEmpty())
        __builtin_trap();
    if (ok == !error.isEmpty())
        __builtin_trap();
    return 0;
}
