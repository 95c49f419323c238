/*
 * Works out the plot area from the view's size, generates the axes inside it, then the lines over
 * those axes.
 */
#include "pcoordsprimitives.h"

#include "Visualizers/ParallelCoordinates/axiscollection.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"

#include <cmath>

namespace PCoordsPrimitives {

QRectF AxisRect(int width, int height, float margin)
{
    const float w = float(width);
    const float h = float(height);
    const float h10 = std::trunc(h * 0.1f);
    // A height of 605 gives a tenth of 60: y starts at 545 and the height of -485 ends it at 60.
    return QRectF(double(margin), double(h - h10), double(w - 2.0f * margin), double(2 * h10 - h));
}

void Rebuild(std::unique_ptr<AxisCollection>& axes, std::unique_ptr<PCoordsLineCollection>& lines, DataSet* data,
             CutCollection* cuts, int width, int height, float margin, ProgressReporter* progress)
{
    axes.reset(new AxisCollection());
    lines.reset(new PCoordsLineCollection());
    axes->SetDataSet(data);
    axes->SetCutCollection(cuts);
    axes->SetRect(AxisRect(width, height, margin));
    axes->GenerateAxes();
    lines->SetDataSet(data);
    // Only a plain pointer is passed, ownership stays with `axes`, whose axes are generated by
    // now.
    lines->SetAxisCollection(axes.get());
    lines->Generate(progress);
}

} // namespace PCoordsPrimitives
