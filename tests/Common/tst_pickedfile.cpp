/*
 * Checks how PickedFile sorts paths by what they lead to, and how it tells binary data and wide
 * text from plain text. initTestCase() fills a temporary folder with one node of each sort, and
 * pathIsNamed() puts every path through Inspect(), Open() and InspectTarget(), which must agree on
 * kind and wording. The other two tests work on bytes in memory and need none of those nodes. The
 * code relies on POSIX calls for the pipe and the socket.
 */
#include "Common/pickedfile.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// What a path a user picked is, and that only a regular file is ever
// opened: a named pipe is refused at once instead of holding the program in
// open() until another program writes to it.
class TestPickedFile : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase() once before the first test and cleanupTestCase() after the
    // last, so the nodes exist by the time pathIsNamed_data() builds its paths.
    void initTestCase();
    void cleanupTestCase();
    void pathIsNamed_data();
    void pathIsNamed();
    void firstBinaryByte_data();
    void firstBinaryByte();
    void wideTextWithoutMark_data();
    void wideTextWithoutMark();

private:
    // Removes the folder and its contents when the test object is destroyed.
    QTemporaryDir m_Dir;
    // -1 means no socket was opened, which is how cleanupTestCase() finds it if the set-up stops
    // early.
    int m_Socket = -1;
};

void TestPickedFile::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    const QDir dir(m_Dir.path());
    QFile file(dir.filePath("data.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1,2,3\n");
    // Closing flushes the bytes, so later reads find the whole line.
    file.close();
    QVERIFY(dir.mkdir("folder.txt"));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.txt")).constData(), 0600), 0);
    // The first link points at a name that does not exist yet, which a symbolic link may do; the
    // second one closes the loop.
    QVERIFY(QFile::link(dir.filePath("loop-b.txt"), dir.filePath("loop-a.txt")));
    QVERIFY(QFile::link(dir.filePath("loop-a.txt"), dir.filePath("loop-b.txt")));
    // gone.txt is never created, so this link leads to nothing.
    QVERIFY(QFile::link(dir.filePath("gone.txt"), dir.filePath("dangling.txt")));
    QVERIFY(QFile::link(dir.filePath("data.txt"), dir.filePath("link.txt")));
    QVERIFY(QFile::link(dir.filePath("pipe.txt"), dir.filePath("link-to-pipe.txt")));
    m_Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(m_Socket >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(dir.filePath("socket.txt"));
    // sun_path is a short fixed array. The strict comparison leaves room for a closing zero byte,
    // which the zeroed address already holds; a very long temporary path fails here instead of
    // overrunning the array.
    QVERIFY(size_t(socketPath.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    // bind() is what creates the node in the folder. Nothing listens on it, as only its kind is
    // tested.
    QCOMPARE(::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
}

void TestPickedFile::cleanupTestCase()
{
    if (m_Socket >= 0)
        ::close(m_Socket);
}

void TestPickedFile::pathIsNamed_data()
{
    QTest::addColumn<QString>("path");
    // The kind travels as int, a type Qt's meta-type system already knows, and is cast back where
    // it is compared.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("refusal");
    const QDir dir(m_Dir.path());
    using K = PickedFile::Kind;
    QTest::newRow("regular file") << dir.filePath("data.txt") << int(K::kRegular) << "";
    QTest::newRow("link to a regular file") << dir.filePath("link.txt") << int(K::kRegular) << "";
    // Pipe, socket and folder all carry a .txt name, so the kind has to come from the node and not
    // from the suffix.
    QTest::newRow("named pipe") << dir.filePath("pipe.txt") << int(K::kNamedPipe)
                                << "\"pipe.txt\" is a named pipe, not a file.";
    // The kind is that of the link's target, but the message names the link, which is the path the
    // user picked.
    QTest::newRow("link to a named pipe") << dir.filePath("link-to-pipe.txt") << int(K::kNamedPipe)
                                          << "\"link-to-pipe.txt\" is a named pipe, not a file.";
    QTest::newRow("device") << "/dev/null" << int(K::kDevice) << "\"null\" is a device, not a file.";
    QTest::newRow("endless device") << "/dev/zero" << int(K::kDevice) << "\"zero\" is a device, not a file.";
    QTest::newRow("folder") << dir.filePath("folder.txt") << int(K::kFolder) << "\"folder.txt\" is a folder, not a file.";
    QTest::newRow("socket") << dir.filePath("socket.txt") << int(K::kSocket) << "\"socket.txt\" is a socket, not a file.";
    QTest::newRow("symbolic link loop")
        << dir.filePath("loop-a.txt") << int(K::kLoop)
        << "\"loop-a.txt\" is a symbolic link that leads round in a loop, not a file.";
    // Both missing cases share one kind, and only the wording tells a dangling link from a path
    // with nothing there.
    QTest::newRow("link to nothing") << dir.filePath("dangling.txt") << int(K::kMissing)
                                     << "\"dangling.txt\" is a link to a file that no longer exists.";
    QTest::newRow("nothing") << dir.filePath("absent.txt") << int(K::kMissing) << "\"absent.txt\" does not exist.";
}

void TestPickedFile::pathIsNamed()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(QString, refusal);
    const PickedFile::Check check = PickedFile::Inspect(path);
    QCOMPARE(int(check.kind), kind);
    QCOMPARE(check.refusal, refusal);

    // Open agrees, returns at once on a pipe with no writer, and leaves a
    // refused path closed.
    QFile file(path);
    PickedFile::Check opened;
    // Open() must succeed exactly where the expected refusal is empty, so the one column decides
    // both the result and whether the file ends up open.
    QCOMPARE(PickedFile::Open(file, QIODevice::ReadOnly, &opened), refusal.isEmpty());
    QCOMPARE(int(opened.kind), kind);
    QCOMPARE(opened.refusal, refusal);
    QCOMPARE(file.isOpen(), refusal.isEmpty());

    // A save may replace a regular file (through a link too) or make one
    // where there is none; any other node is refused in the same words.
    const PickedFile::Check target = PickedFile::InspectTarget(path);
    // dangling.txt and absent.txt differ here from the check above: they are refused for reading
    // but accepted as a target to save to.
    const bool writable = kind == int(PickedFile::Kind::kRegular) || kind == int(PickedFile::Kind::kMissing);
    QCOMPARE(int(target.kind), kind);
    QCOMPARE(target.refusal, writable ? QString() : refusal);
    if (file.isOpen()) {
        // Only data.txt and link.txt get this far, and both give the same bytes because the link
        // is followed.
        QCOMPARE(file.readAll(), QByteArray("1,2,3\n"));
        // The file keeps its name, so a reader that opens it again can.
        file.close();
        QCOMPARE(file.fileName(), path);
        // The last argument may be null when the caller needs only the yes or no.
        QVERIFY(PickedFile::Open(file, QIODevice::ReadOnly, nullptr));
    }
}

void TestPickedFile::firstBinaryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("at");
    QTest::newRow("text with every line end") << QByteArray("a\tb\r\nc\fd\ve\n") << qint64(-1);
    // The literal is split because C is a hex digit and would otherwise be taken into the \xb0
    // escape. The later lone \xb0 is not valid UTF-8, yet must not count as binary.
    QTest::newRow("UTF-8 and Windows-1252") << QByteArray("Temp \xc2\xb0" "C;\xb0\n") << qint64(-1);
    QTest::newRow("DOS end of file and a colour") << QByteArray("1,2\n\x1b[0m\x1a") << qint64(-1);
    // The line ends, \x1a and the high first byte all pass, so the first byte that counts is the
    // zero at offset 8.
    QTest::newRow("PNG") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") << qint64(8);
    // The explicit length keeps the closing zero byte, at which a plain C string would end. The
    // answer is 2, the offset of \x03 after the two letters.
    QTest::newRow("ZIP") << QByteArray("PK\x03\x04\x14\x00", 6) << qint64(2);
    QTest::newRow("NUL bytes") << QByteArray(64, '\0') << qint64(0);
    QTest::newRow("empty") << QByteArray() << qint64(-1);
}

void TestPickedFile::firstBinaryByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, at);
    QCOMPARE(PickedFile::FirstBinaryByte(bytes.constData(), bytes.size()), at);
}

void TestPickedFile::wideTextWithoutMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("codec");
    const QString text = QString::fromUtf8("Temp \xc2\xb0" "C,1.5\n20,2.25\n");
    // utf16() gives units in the host's byte order, so these bytes are little-endian only on a
    // little-endian host, which the expected codec names presume.
    const auto little16 = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray big16;
    // Swaps each pair, so T goes from 54 00 to 00 54. Starting from an empty QByteArray makes +
    // join bytes; two bare chars would be added as integers.
    for (int i = 0; i < little16.size(); i += 2)
        big16 += QByteArray() + little16.at(i + 1) + little16.at(i);
    QByteArray little32;
    QByteArray big32;
    // Padding with two zero bytes is enough because no character here needs a surrogate pair: T
    // becomes 54 00 00 00, or 00 00 00 54 in big-endian order.
    for (int i = 0; i < little16.size(); i += 2) {
        little32 += little16.mid(i, 2) + QByteArray(2, '\0');
        big32 += QByteArray(2, '\0') + big16.mid(i, 2);
    }
    QTest::newRow("UTF-16LE") << little16 << "UTF-16LE";
    QTest::newRow("UTF-16BE") << big16 << "UTF-16BE";
    QTest::newRow("UTF-32LE") << little32 << "UTF-32LE";
    QTest::newRow("UTF-32BE") << big32 << "UTF-32BE";
    QTest::newRow("UTF-8") << text.toUtf8() << "";
    // Zeros alone must not pass for wide text, though they fill the places where it has its zero
    // bytes.
    QTest::newRow("NUL bytes") << QByteArray(64, '\0') << "";
    QTest::newRow("PNG") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") << "";
    QTest::newRow("one character") << QByteArray("1\0", 2) << "";
}

void TestPickedFile::wideTextWithoutMark()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, codec);
    const char* found = PickedFile::WideTextCodec(bytes.constData(), bytes.size());
    // fromLatin1() turns a null pointer into a null string, which compares equal to an empty one,
    // so rows without a codec accept either result.
    QCOMPARE(QString::fromLatin1(found), codec);
}

KELVORA_TEST_MAIN(TestPickedFile)
#include "tst_pickedfile.moc"
