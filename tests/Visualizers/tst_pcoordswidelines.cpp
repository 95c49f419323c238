/*
 * Checks that PCoordsWideLines gives exactly the pixels QPainter gives without antialiasing, and
 * that it leaves a picture alone when it refuses the input. Helpers make a patterned picture and
 * runs of lines. Each comparison paints the same runs on copies of the same picture, once with
 * QPainter and then with PaintUnchecked for two blendings and three thread counts. The runs point
 * into the line list kept beside them, so the two have to stay together.
 */
#include "Visualizers/ParallelCoordinates/pcoordswidelines.h"
#include "testmain.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <limits>
#include <omp.h>

namespace {

// A picture to paint over whose pixels all differ, so that any difference
// in the blending shows.
QImage WideLinesBase(const QSize& size, QImage::Format format)
{
    // Filled unpremultiplied and converted afterwards, because a colour channel may exceed the
    // alpha here, which a premultiplied pixel does not allow.
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba((x * 5 + y) & 255, (y * 3) & 255, (x ^ y) & 255, 128 + ((x * y) & 127)));
    return image.convertToFormat(format);
}

// Makes the reference picture. Runs are drawn in order, so later ones blend over earlier ones, and
// the opacity multiplies the alpha of the colour: alpha 160 at opacity 0.6 acts as about 96 of
// 255.
QImage PaintedByPainter(const QImage& base, const std::vector<PCoordsWideLines::Run>& runs)
{
    QImage image = base.copy();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PCoordsWideLines::Run& run : runs) {
        painter.setPen(QPen(run.colour, run.width));
        painter.setOpacity(run.opacity);
        painter.drawLines(run.lines, int(run.count));
    }
    return image;
}

// The runs hold bare pointers into 'lines'. Moving a case keeps them valid, since a moved vector
// hands over its buffer; a copy's runs would still point into the source, and adding lines later
// may reallocate the buffer under them.
struct WideLinesCase
{
    std::vector<QLineF> lines;
    std::vector<PCoordsWideLines::Run> runs;
};

// 'count' lines in runs of 'perRun', ends on a grid of 'step' pixels within
// 'margin' pixels around the picture, pens cycling through the widths,
// colours and opacities given.
WideLinesCase WideLinesRandom(const QSize& size, int count, int perRun, double step, int margin, unsigned seed,
                              const std::vector<double>& widths, const std::vector<double>& opacities)
{
    WideLinesCase made;
    unsigned state = seed;
    // Gives a grid value from -margin to extent + margin, both included: extent 120, margin 40 and
    // step 1 make 201 steps, from -40 to 160. The low bits of such a generator repeat quickly,
    // hence the shift.
    auto coordinate = [&state, step, margin](int extent) {
        state = state * 1664525u + 1013904223u;
        const int steps = int(double(extent + 2 * margin) / step) + 1;
        return double(int((state >> 8) % unsigned(steps))) * step - margin;
    };
    for (int i = 0; i < count; ++i) {
        const double x1 = coordinate(size.width());
        const double y1 = coordinate(size.height());
        made.lines.emplace_back(x1, y1, coordinate(size.width()), coordinate(size.height()));
    }
    const QColor colours[3] = {QColor(Qt::black), QColor(Qt::gray), QColor(200, 40, 90, 160)};
    for (int start = 0, k = 0; start < count; start += perRun, ++k) {
        PCoordsWideLines::Run run;
        // The last run takes what is left: 3000 lines in runs of 97 make 30 full runs and one of
        // 90.
        run.count = size_t(qMin(perRun, count - start));
        run.colour = colours[k % 3];
        run.width = widths[size_t(k) % widths.size()];
        // The opacity changes only after three runs, so each of the three colours is met with each
        // opacity once there are enough runs; six opacities take 18 runs.
        run.opacity = opacities[size_t(k / 3) % opacities.size()];
        made.runs.push_back(run);
    }
    size_t at = 0;
    for (PCoordsWideLines::Run& run : made.runs) {
        run.lines = made.lines.data() + at;
        at += run.count;
    }
    return made;
}

// One run of the given lines.
WideLinesCase WideLinesOf(std::vector<QLineF> lines, double width, double opacity)
{
    WideLinesCase made;
    made.lines = std::move(lines);
    PCoordsWideLines::Run run;
    // Taken after the move above, so that it points into the buffer the case now owns.
    run.lines = made.lines.data();
    run.count = made.lines.size();
    run.colour = QColor(Qt::black);
    run.width = width;
    run.opacity = opacity;
    made.runs.push_back(run);
    return made;
}

} // namespace

class TestPCoordsWideLines : public QObject
{
    Q_OBJECT

private slots:
    void matchesPainterHere();
    void paintsAsPainter_data();
    void paintsAsPainter();
    void refusesWhatItCannotMatch();
};

void TestPCoordsWideLines::matchesPainterHere()
{
    // Where this is false the views quietly take the slower way.
    QVERIFY(PCoordsWideLines::MatchesPainter());
}

void TestPCoordsWideLines::paintsAsPainter_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("width");
    // kind 0: lines between two axes, as bundles are; 1: anywhere, ends up to
    // 40 px outside; 2: ends on quarter pixels; 3: level, upright, nearly so
    // and points; 4: very long lines and ends on the picture's edges.
    const QImage::Format formats[2] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};
    for (int f = 0; f < 2; ++f) {
        for (double width : {2.0, 4.0, 8.0}) {
            for (int kind = 0; kind < 5; ++kind) {
                // Kind 0 needs the wider picture for its axis at x 280. The format travels as an
                // int and is cast back in the test.
                QTest::addRow("format %d, pen %g, kind %d", f, width, kind)
                    << QSize(kind == 0 ? 300 : 131, kind == 0 ? 200 : 97) << int(formats[f]) << kind << width;
            }
        }
    }
    QTest::addRow("pen 3, anywhere") << QSize(120, 90) << int(QImage::Format_RGB32) << 1 << 3.0;
    QTest::addRow("pen 2.5, quarter pixels") << QSize(120, 90) << int(QImage::Format_RGB32) << 2 << 2.5;
}

void TestPCoordsWideLines::paintsAsPainter()
{
    QFETCH(QSize, size);
    QFETCH(int, format);
    QFETCH(int, kind);
    QFETCH(double, width);
    const std::vector<double> widths{width};
    const std::vector<double> opacities{0.1, 0.025, 0.6, 1.0, 0.0, 0.34};
    WideLinesCase lines;
    switch (kind) {
    case 0: {
        // Ends on the axes x 20 and 280, at the middle of merged pixels.
        lines = WideLinesRandom(size, 3000, 97, 1.0, 0, 7u, widths, opacities);
        // Moves each end to the middle of a band as high as the pen: with width 8, y 13 becomes 1
        // * 8 + 4 = 12. The lines are changed in place, so the pointers in the runs stay good.
        for (QLineF& line : lines.lines)
            line = QLineF(20, std::floor(line.y1() / width) * width + width / 2, 280,
                          std::floor(line.y2() / width) * width + width / 2);
        break;
    }
    case 1: lines = WideLinesRandom(size, 1500, 31, 1.0, 40, 11u, widths, opacities); break;
    case 2: lines = WideLinesRandom(size, 1500, 17, 0.25, 10, 13u, widths, opacities); break;
    case 3: {
        // The starting points run from (-6, -5) to about (138, 96), so the 131 by 97 picture is
        // crossed and overshot on both sides.
        std::vector<QLineF> special;
        for (int i = 0; i < 40; ++i) {
            const double x = -6 + i * 3.7;
            const double y = -5 + i * 2.6;
            special.emplace_back(x, y, x + 50, y);               // level
            special.emplace_back(x, y, x, y + 40);               // upright
            special.emplace_back(x, y, x + 60, y + 1.0 / 100);   // nearly level
            special.emplace_back(x, y, x + 1.0 / 90, y - 45);    // nearly upright
            special.emplace_back(x, y, x, y);                    // a point
            special.emplace_back(x + 0.5, y, x + 1.5, y + 30.5); // steep
        }
        lines = WideLinesOf(std::move(special), width, 0.3);
        break;
    }
    default: {
        const double w = size.width();
        const double h = size.height();
        // The first two lines start and end far outside but cross the picture; two others have
        // both ends beyond the same side, where at most the pen's width can reach in.
        lines = WideLinesOf({QLineF(-1e5, 10, 1e5, h - 10), QLineF(5, -1e5, w - 5, 1e5), QLineF(0, 0, w, h),
                             QLineF(0, h, w, 0), QLineF(0, 0, 0, h), QLineF(w, 0, w, h), QLineF(0, 0, w, 0),
                             QLineF(0, h, w, h), QLineF(-3, -3, w + 3, h + 3), QLineF(w + 1, 5, w + 30, 60),
                             QLineF(-30, -30, -2, -1), QLineF(0.5, 0.5, w - 0.5, 0.5)},
                            width, 0.45);
        break;
    }
    }
    const QImage base = WideLinesBase(size, QImage::Format(format));
    const QImage expected = PaintedByPainter(base, lines.runs);
    // Without this, two painters that both drew nothing would pass as equal.
    QVERIFY(expected != base);
    const int threads = omp_get_max_threads();
    // Blended as wide as the processor allows and four pixels at a time.
    for (auto blending : {PCoordsWideLines::Blending::Widest, PCoordsWideLines::Blending::FourWide}) {
        for (int count : {1, 3, 8}) {
            omp_set_num_threads(count);
            QImage ours = base.copy();
            const bool painted = PCoordsWideLines::PaintUnchecked(&ours, lines.runs, blending);
            // Restored before the checks, because a failing QVERIFY or QFAIL returns at once and
            // would leave the changed thread count to later tests.
            omp_set_num_threads(threads);
            QVERIFY(painted);
            if (ours != expected) {
                // Counted only after a mismatch, to show in the message how far the pictures are
                // apart.
                int differing = 0;
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x)
                        differing += ours.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
                QFAIL(qPrintable(QStringLiteral("%1 pixels differ on %2 threads, blending %3")
                                     .arg(differing)
                                     .arg(count)
                                     .arg(int(blending))));
            }
        }
    }
}

void TestPCoordsWideLines::refusesWhatItCannotMatch()
{
    const QSize size(60, 40);
    const QImage base = WideLinesBase(size, QImage::Format_RGB32);
    // NaN compares false with every number, so a check that only asks whether a value is too small
    // or too large lets it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Refused
    {
        const char* what;
        WideLinesCase lines;
        QImage::Format format;
    };
    // The list may reallocate as it grows; the cases are then moved, not copied, and their runs
    // keep pointing at live lines.
    std::vector<Refused> cases;
    cases.push_back({"a one-pixel pen (the painter draws it another way)",
                     WideLinesOf({QLineF(1, 1, 50, 30)}, 1.0, 0.5), QImage::Format_RGB32});
    cases.push_back({"a line with no place", WideLinesOf({QLineF(1, 1, 50, 30), QLineF(nan, 1, 5, 5)}, 3.0, 0.5),
                     QImage::Format_RGB32});
    cases.push_back({"another pixel format", WideLinesOf({QLineF(1, 1, 50, 30)}, 3.0, 0.5), QImage::Format_RGB888});
    for (Refused& refused : cases) {
        const QImage before = base.convertToFormat(refused.format);
        QImage image = before.copy();
        // Refusing must come before any pixel is written: in the NaN case the first line is a good
        // one, and still the picture has to stay as it was.
        QVERIFY2(!PCoordsWideLines::Paint(&image, refused.lines.runs), refused.what);
        QVERIFY2(image == before, refused.what);
    }
}

#include "tst_pcoordswidelines.moc"
KELVORA_TEST_MAIN(TestPCoordsWideLines)
