/*
 * Turns numbers into colours, by formula for the rainbow scheme and by reading a pixel of a
 * painted gradient for the other three. The gradients sit in one shared store, painted by
 * Initialise or by the first look-up that finds it unpainted. GetColor picks the scheme by number,
 * and NaN is answered with the grey before any position is worked out. GetValueColor first scales
 * a data sample to the range of its column, then uses the rainbow.
 */
#include "colormap.h"

#include "dataset.h"

#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace {

const int kImageWidth = 100;
const int kImageHeight = 10;

struct SchemePictures
{
    QImage images[3];
    bool painted = false;
};

SchemePictures& Pictures()
{
    // Built at the first call, so no image is constructed while the program is still loading its
    // globals.
    static SchemePictures pictures;
    return pictures;
}

void PaintGradient(int slot, const QVector<QGradientStop>& stops)
{
    QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Runs from corner to corner, so a pixel's colour depends on its row as well as its column;
    // ImageLookup keeps to row 0.
    QLinearGradient gradient(0, 0, kImageWidth, kImageHeight);
    gradient.setStops(stops);
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    Pictures().images[slot] = image;
}

void EnsurePainted()
{
    if (!Pictures().painted)
        ColorMap::Initialise();
}

} // namespace

ColorMap::ColorMap()
{
    Initialise();
}

void ColorMap::Initialise()
{
    // Repaints on every call; only EnsurePainted looks at the flag, which is set once all three
    // slots are filled.
    PaintIntervalRGB();
    PaintBlueToYellow();
    PaintYellowToBlack();
    Pictures().painted = true;
}

void ColorMap::PaintIntervalRGB()
{
    PaintGradient(0, {{0.0, QColor(Qt::blue)}, {0.5, QColor(Qt::green)}, {1.0, QColor(Qt::red)}});
}

void ColorMap::PaintBlueToYellow()
{
    PaintGradient(1, {{0.0, QColor(Qt::blue)}, {1.0, QColor(Qt::yellow)}});
}

void ColorMap::PaintYellowToBlack()
{
    // Named "to black" but painted to blue, as users know it.
    PaintGradient(2, {{0.0, QColor(Qt::yellow)}, {1.0, QColor(Qt::blue)}});
}

int ColorMap::ImageColumn(float value)
{
    if (!(value > 0.0f)) // negative, zero and NaN
        return 0;
    const float scaled = value * 100.0f;
    // Compared as a float before the cast, because converting infinity or a huge value to int is
    // undefined. A value of 0.5 reads column 50, and both 0.995 and 1 read column 99.
    if (scaled >= float(kImageWidth - 1))
        return kImageWidth - 1;
    return static_cast<int>(scaled);
}

void ColorMap::ImageLookup(int scheme, float value, float* r, float* g, float* b)
{
    if (std::isnan(value)) {
        NoValue(r, g, b);
        return;
    }
    EnsurePainted();
    // Schemes 1 to 3 use slots 0 to 2. The number is not checked here, so callers must pass one of
    // these three.
    const QImage& image = Pictures().images[scheme - 1];
    const QRgb pixel = image.pixel(ImageColumn(value), 0);
    *r = qRed(pixel) / 255.0f;
    *g = qGreen(pixel) / 255.0f;
    *b = qBlue(pixel) / 255.0f;
}

void ColorMap::GetColor(float value, float* r, float* g, float* b, int scheme)
{
    switch (scheme) {
    case 0: GetRainbowColor(value, r, g, b); break;
    case 1: GetIntervalRGBColor(value, r, g, b); break;
    case 2: GetBlueToYellowColor(value, r, g, b); break;
    case 3: GetYellowToBlackColor(value, r, g, b); break;
    default: break; // unknown scheme: outputs untouched
    }
}

void ColorMap::GetRainbowColor(float value, float* r, float* g, float* b)
{
    if (std::isnan(value)) {
        NoValue(r, g, b);
        return;
    }
    float v = value;
    if (!(v > 0.0f))
        v = 0.0f;
    if (v > 1.0f)
        v = 1.0f;
    // Stretches 0..1 to 1..5, over which each channel is a ramp up, a plateau and a ramp down, cut
    // off at zero. Worked through: 0 gives blue, 0.25 cyan, 0.5 green, 0.75 yellow and 1 red.
    const float x = 4.0f * v + 1.0f;
    *r = std::max(0.0f, (3.0f - std::fabs(x - 4.0f) - std::fabs(x - 5.0f)) / 2.0f);
    *g = std::max(0.0f, (4.0f - std::fabs(x - 2.0f) - std::fabs(x - 4.0f)) / 2.0f);
    *b = std::max(0.0f, (3.0f - std::fabs(x - 1.0f) - std::fabs(x - 2.0f)) / 2.0f);
}

void ColorMap::GetIntervalRGBColor(float value, float* r, float* g, float* b)
{
    ImageLookup(1, value, r, g, b);
}

void ColorMap::GetBlueToYellowColor(float value, float* r, float* g, float* b)
{
    ImageLookup(2, value, r, g, b);
}

void ColorMap::GetYellowToBlackColor(float value, float* r, float* g, float* b)
{
    ImageLookup(3, value, r, g, b);
}

void ColorMap::GetValueColor(DataSet* data, int item, int attribute, float* r, float* g, float* b)
{
    // Scaled in double precision, as the data holds its values and range;
    // only the position on the scheme is narrowed.
    const double v = std::fabs(data->GetValue(item, attribute));
    // With a minimum of -6 and a maximum of 9.7 the scale runs from 0 to 9, so a sample of -4.5
    // counts as 4.5 and lands at 0.5, green. A sample of 9.7 lands above 1 and is held at red.
    const double hi = std::floor(data->GetMaxValue(attribute));
    double lo = data->GetMinValue(attribute);
    if (lo < 0.0)
        lo = 0.0;
    double span = hi - lo;
    // Avoids dividing by zero, for example when a column from 0 to 0.9 has its maximum floored to
    // 0; a sample of 0.9 then keeps 0.9 as its position.
    if (span == 0.0)
        span = 1.0;
    GetRainbowColor(float((v - lo) / span), r, g, b);
}

QString ColorMap::GetSchemeName(int scheme)
{
    switch (scheme) {
    case 0: return QStringLiteral("Rainbow");
    case 1: return QStringLiteral("Interval RGB");
    case 2: return QStringLiteral("Blue To Yellow");
    case 3: return QStringLiteral("Yellow To Black");
    default: return QString();
    }
}

QColor ColorMap::NoValueColor()
{
    return QColor(200, 200, 200);
}

QString ColorMap::NoValueName()
{
    // Translated at each call, so the text follows the translator installed at that time.
    return QCoreApplication::translate("ColorMap", "No value");
}

void ColorMap::NoValue(float* r, float* g, float* b)
{
    const QColor colour = NoValueColor();
    *r = colour.red() / 255.0f;
    *g = colour.green() / 255.0f;
    *b = colour.blue() / 255.0f;
}

// The array is static and stays owned here; callers must not free it and must keep their index
// below GetLabelColorCount.
const QColor* ColorMap::GetLabelColors()
{
    // The last two entries are orange and violet, distinct from the rest, so
    // that the 15th and 16th labels are drawn like every other label.
    static const QColor colors[16] = {
        QColor(Qt::red), QColor(Qt::green), QColor(Qt::black), QColor(Qt::darkRed),
        QColor(Qt::darkBlue), QColor(Qt::darkGreen), QColor(Qt::cyan), QColor(Qt::darkCyan),
        QColor(Qt::magenta), QColor(Qt::darkMagenta), QColor(Qt::darkYellow), QColor(Qt::gray),
        QColor(Qt::darkGray), QColor(Qt::lightGray), QColor(255, 140, 0), QColor(138, 43, 226)};
    return colors;
}

int ColorMap::GetLabelColorCount()
{
    // Must match the array size in GetLabelColors, since the bare pointer carries no length.
    return 16;
}
