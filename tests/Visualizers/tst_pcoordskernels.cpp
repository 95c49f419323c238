#include "Visualizers/ParallelCoordinates/pcoordskernels.h"
#include "testmain.h"

#include <QImage>
#include <QtTest>
#include <vector>

// The same kernels compiled with their x86 forms off, as an arm64 build has
// them (kelvora_portable_kernels in tests/CMakeLists.txt).
namespace PCoordsPortableKernels {
void BlendBand(uchar* bits, qsizetype stride, int width, const std::vector<PCoordsPiece>* band, int chunks, int bands,
               const std::vector<PCoordsBlendPen>& pens, bool widest);
void ScanRun(const quint16* placedAt, int rows, const PCoordsRunSlots& run, quint8* marks, quint16* candidates,
             int* found, quint32* in);
} // namespace PCoordsPortableKernels

namespace {

struct KernelRandom
{
    unsigned state;
    int Next(int range)
    {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % unsigned(range));
    }
};

// A picture whose bytes all differ, so that any difference in the blending
// shows.
QImage KernelPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 5 + y) & 127, (y * 3) & 127, (x ^ y) & 127, 128 + ((x * y) & 127)));
    return image;
}

// Two chunks of two bands of pieces: spans of every length from a pixel to
// wider than the picture, reaching past either side of it, on slanted
// edges, in pens of the given alpha (255: the pen covers the pixel).
std::vector<std::vector<PCoordsPiece>> KernelPieces(int width, int height, int count, unsigned seed)
{
    KernelRandom random{seed};
    std::vector<std::vector<PCoordsPiece>> pieces(4);
    for (int i = 0; i < count; ++i) {
        PCoordsPiece piece;
        piece.top = random.Next(height);
        piece.bottom = qMin(height - 1, piece.top + random.Next(12));
        const int x = random.Next(width + 24) - 12;
        const int span = i % 5 == 0 ? random.Next(3 * width + 1) : random.Next(12);
        piece.left = qint32(x * 65536 + random.Next(65536));
        piece.right = qint32((x + span) * 65536 + random.Next(65536));
        piece.leftStep = qint32(random.Next(6 * 65536) - 3 * 65536);
        piece.rightStep = i % 3 == 0 ? piece.leftStep : qint32(random.Next(6 * 65536) - 3 * 65536);
        piece.pen = quint32(i % 3);
        pieces[size_t(i % 4)].push_back(piece);
    }
    return pieces;
}

std::vector<PCoordsBlendPen> KernelPens(int alpha)
{
    std::vector<PCoordsBlendPen> pens;
    for (int k = 0; k < 3; ++k) {
        const quint32 colour = qPremultiply(qRgba(200 - 60 * k, 40 + 70 * k, 90, alpha));
        pens.push_back({colour, 255u - quint32(qAlpha(colour))});
    }
    return pens;
}

// Both bands of the pieces blended by one of the forms.
template <class Blend>
QImage KernelBlended(const QImage& base, const std::vector<std::vector<PCoordsPiece>>& pieces,
                     const std::vector<PCoordsBlendPen>& pens, Blend blend)
{
    QImage image = base.copy();
    for (int band = 0; band < 2; ++band)
        blend(image.bits(), image.bytesPerLine(), image.width(), pieces.data() + band, 2, 2, pens);
    return image;
}

struct KernelScan
{
    std::vector<quint8> marks;
    std::vector<quint16> candidates;
    int found = 0;
    quint32 in = 0;
};

} // namespace

class TestPCoordsKernels : public QObject
{
    Q_OBJECT

private slots:
    void blendsAsVectorForms_data();
    void blendsAsVectorForms();
    void scansAsVectorForms_data();
    void scansAsVectorForms();
};

void TestPCoordsKernels::blendsAsVectorForms_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("alpha");
    // Rows narrower than a group of four or eight pixels, where the vector
    // forms must stop at the row's end; pens that cover, half cover and
    // barely show.
    QTest::newRow("one pixel wide") << 1 << 128;
    QTest::newRow("three wide") << 3 << 128;
    QTest::newRow("seven wide") << 7 << 77;
    QTest::newRow("nine wide") << 9 << 255;
    QTest::newRow("83 wide, faint") << 83 << 6;
    QTest::newRow("83 wide, half") << 83 << 128;
    QTest::newRow("83 wide, covering") << 83 << 255;
    QTest::newRow("256 wide") << 256 << 200;
}

void TestPCoordsKernels::blendsAsVectorForms()
{
    QFETCH(int, width);
    QFETCH(int, alpha);
    const int height = 40;
    const QImage base = KernelPicture(width, height);
    const auto pieces = KernelPieces(width, height, 400, unsigned(width * 31 + alpha));
    const auto pens = KernelPens(alpha);
    auto blend = [](bool portable, bool widest) {
        return [portable, widest](uchar* bits, qsizetype stride, int w, const std::vector<PCoordsPiece>* band,
                                  int chunks, int bands, const std::vector<PCoordsBlendPen>& p) {
            if (portable)
                PCoordsPortableKernels::BlendBand(bits, stride, w, band, chunks, bands, p, widest);
            else
                PCoordsKernels::BlendBand(bits, stride, w, band, chunks, bands, p, widest);
        };
    };
    const QImage portable = KernelBlended(base, pieces, pens, blend(true, true));
    QVERIFY(portable != base);
    QCOMPARE(KernelBlended(base, pieces, pens, blend(false, true)), portable);
    QCOMPARE(KernelBlended(base, pieces, pens, blend(false, false)), portable);
}

void TestPCoordsKernels::scansAsVectorForms_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("tested0");
    QTest::addColumn<int>("tested1");
    // Row counts on either side of the sixteen and thirty-two rows the
    // vector forms take at a time; runs with both, one or no end slots to
    // test (-1: kPCoordsNoSlot), an empty run and one over every slot.
    const int counts[] = {0, 1, 15, 16, 17, 31, 32, 33, 48, 63, 64, 65, 1000, 4111};
    for (int rows : counts)
        QTest::addRow("%d rows, run with both ends", rows) << rows << 10 << 20 << 9 << 21;
    QTest::newRow("run with one end") << 1000 << 5 << 30 << 4 << -1;
    QTest::newRow("run without ends") << 1000 << 12 << 12 << -1 << -1;
    QTest::newRow("empty run") << 1000 << 41 << -1 << 17 << -1;
    QTest::newRow("every slot") << 1000 << 0 << 0x7fff << -1 << -1;
}

void TestPCoordsKernels::scansAsVectorForms()
{
    QFETCH(int, rows);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, tested0);
    QFETCH(int, tested1);
    const PCoordsRunSlots run{qint16(first), qint16(last), qint16(tested0), qint16(tested1)};
    // Slots in and around the run, and rows no slot holds.
    KernelRandom random{unsigned(rows * 7 + first)};
    std::vector<quint16> placedAt(static_cast<size_t>(rows));
    std::vector<quint8> marks(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        placedAt[size_t(i)] = i % 13 == 0 ? quint16(0xFFFF) : quint16(random.Next(41));
        marks[size_t(i)] = quint8(random.Next(4));
    }
    // Candidates and passing rows follow those found before.
    auto scan = [&](bool portable) {
        KernelScan out;
        out.marks = marks;
        out.candidates.assign(size_t(rows) + 3, 0xABCD);
        out.found = 3;
        out.in = 5;
        auto* kernel = portable ? PCoordsPortableKernels::ScanRun : PCoordsKernels::ScanRun;
        kernel(placedAt.data(), rows, run, out.marks.data(), out.candidates.data(), &out.found, &out.in);
        return out;
    };
    const KernelScan plain = scan(true);
    const KernelScan vector = scan(false);
    QVERIFY(plain.found >= 3);
    QCOMPARE(vector.found, plain.found);
    QCOMPARE(vector.in, plain.in);
    QVERIFY(vector.marks == plain.marks);
    QVERIFY(vector.candidates == plain.candidates);
    if (rows >= 1000)
        QVERIFY(plain.found > 3 && plain.in > 5);
}

#include "tst_pcoordskernels.moc"
KELVORA_TEST_MAIN(TestPCoordsKernels)
