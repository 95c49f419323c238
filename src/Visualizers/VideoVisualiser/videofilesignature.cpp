/*
 * Recognises video containers by comparing fixed bytes near the start of a file. Check opens the
 * path through PickedFile, reads the first kHeadSize bytes and hands them to Recognise, whose
 * empty result means refusal. The signature tests run in turn and the first match names the
 * container.
 */
#include "videofilesignature.h"

#include "Common/pickedfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace VideoFileSignature {

namespace {

bool At(const QByteArray& head, int offset, const QByteArray& bytes)
{
    // The length test makes a head that is too short a plain mismatch, so callers need not check
    // the size for these tests.
    return head.size() >= offset + bytes.size() && head.mid(offset, bytes.size()) == bytes;
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("VideoFileSignature", text);
}

} // namespace

QString Recognise(const QByteArray& head)
{
    if (At(head, 4, "ftyp"))
        return QStringLiteral("MP4 / QuickTime");
    // QuickTime files from before "ftyp" start with one of these atoms.
    for (const char* atom : {"moov", "mdat", "wide", "free", "skip", "pnot"}) {
        if (At(head, 4, atom))
            return QStringLiteral("QuickTime");
    }
    // Both marks are needed, because RIFF also begins other formats such as WAV; bytes 4 to 7 hold
    // a size and are not compared.
    if (At(head, 0, "RIFF") && At(head, 8, "AVI "))
        return QStringLiteral("AVI");
    if (At(head, 0, QByteArray::fromHex("1A45DFA3")))
        return QStringLiteral("Matroska / WebM");
    // Given as hex because a plain string literal would end at its first zero byte when turned
    // into a QByteArray.
    if (At(head, 0, QByteArray::fromHex("000001BA")))
        return QStringLiteral("MPEG program stream");
    if (At(head, 0, QByteArray::fromHex("000001B3")))
        return QStringLiteral("MPEG video");
    // Needs at least 189 bytes, since the second sync byte sits at index 188, one packet after the
    // first.
    if (head.size() > 188 && head[0] == char(0x47) && head[188] == char(0x47))
        return QStringLiteral("MPEG transport stream");
    if (At(head, 0, "OggS"))
        return QStringLiteral("Ogg");
    if (At(head, 0, QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C")))
        return QStringLiteral("ASF / WMV");
    if (At(head, 0, "FLV") && head.size() > 3 && head[3] == char(1))
        return QStringLiteral("FLV");
    return QString();
}

bool Check(const QString& path, QString* error)
{
    QFile file(path);
    PickedFile::Check check;
    // A file that cannot be opened is reported with PickedFile's own reason, apart from the
    // message for unrecognised content. In both cases a null error is allowed.
    if (!PickedFile::Open(file, QIODevice::ReadOnly, &check)) {
        if (error)
            *error = check.refusal;
        return false;
    }
    if (!Recognise(file.read(kHeadSize)).isEmpty())
        return true;
    if (error) {
        *error = Tr("%1 is not a video file: its content is none of MP4, QuickTime, AVI, Matroska, WebM, MPEG, "
                    "Ogg, ASF/WMV or FLV.")
                     .arg(QFileInfo(path).fileName());
    }
    return false;
}

} // namespace VideoFileSignature
