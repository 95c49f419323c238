#ifndef COLORMAP_H
#define COLORMAP_H

#include <QColor>
#include <QString>

class DataSet;

// Colour schemes for values in 0..1 and the palette behaviour labels take
// their colours from. Scheme 0 is computed; schemes 1 to 3 are sampled from
// small gradient pictures painted once by Initialise.
class ColorMap
{
public:
    ColorMap(); // paints the pictures, as Initialise does

    static void Initialise();
    static void GetColor(float value, float* r, float* g, float* b, int scheme);
    static void GetRainbowColor(float value, float* r, float* g, float* b);
    static void GetIntervalRGBColor(float value, float* r, float* g, float* b);
    static void GetBlueToYellowColor(float value, float* r, float* g, float* b);
    static void GetYellowToBlackColor(float value, float* r, float* g, float* b);
    static void GetValueColor(DataSet* data, int item, int attribute, float* r, float* g, float* b);
    static QString GetSchemeName(int scheme);
    static const QColor* GetLabelColors();
    static int GetLabelColorCount();

    // Column of a scheme picture for a value: int(value x 100) kept inside the
    // picture (NaN reads column 0).
    static int ImageColumn(float value);

private:
    static void PaintIntervalRGB();
    static void PaintBlueToYellow();
    static void PaintYellowToBlack();
    static void ImageLookup(int scheme, float value, float* r, float* g, float* b);
};

#endif // COLORMAP_H
