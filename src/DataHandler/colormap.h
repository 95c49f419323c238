#ifndef COLORMAP_H
#define COLORMAP_H

#include <QColor>
#include <QString>

class DataSet;

// Colour schemes for values in 0..1 and the palette behaviour labels take
// their colours from. Scheme 0 is computed; schemes 1 to 3 are sampled from
// small gradient pictures painted once by Initialise.
//
// A value outside 0..1 takes the nearer end of a scheme. NaN is no value (a
// missing sample, or a bin of nothing but missing samples): every scheme
// gives it NoValueColor, never the colour of its lowest value.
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
    // The colour of no value in every scheme: a light grey that no scheme
    // holds (they run through saturated hues; "Yellow To Black" passes grey
    // only at half its height, far darker) and apart from a view's white.
    static QColor NoValueColor();
    // Its name where a view names its colours.
    static QString NoValueName();
    static const QColor* GetLabelColors();
    static int GetLabelColorCount();

    // Column of a scheme picture for a value: int(value x 100) kept inside the
    // picture (NaN reads column 0; the look-ups give it NoValueColor first).
    static int ImageColumn(float value);

private:
    static void PaintIntervalRGB();
    static void PaintBlueToYellow();
    static void PaintYellowToBlack();
    static void ImageLookup(int scheme, float value, float* r, float* g, float* b);
    static void NoValue(float* r, float* g, float* b);
};

#endif // COLORMAP_H
