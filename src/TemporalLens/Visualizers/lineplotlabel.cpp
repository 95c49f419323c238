/*
 * Draws a plot's line and then tints the rows of the study sections over it. Both Paint overloads
 * settle on a row range and hand it to PaintLabels, while PaintShownBands takes the range from
 * whatever plot it is given; all of them end in the static PaintBands, which works from its
 * arguments alone.
 */
#include "lineplotlabel.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QPainter>
#include <algorithm>

// One line per band on every paint: off unless asked for.
Q_LOGGING_CATEGORY(lcStudyBands, "kelvora.lens.bands", QtInfoMsg)

LinePlotLabel::LinePlotLabel(StudyLabelCollection* labels, int attribute)
    : LinePlot(attribute)
    , m_Labels(labels)
{
}

void LinePlotLabel::Paint(QPainter& painter, int from, int to)
{
    qDebug() << "Paint " << from << to;
    LinePlot::Paint(painter, from, to, true);
    PaintLabels(painter, from, to);
}

void LinePlotLabel::Paint(QPainter& painter, bool grid)
{
    LinePlot::Paint(painter, grid);
    if (m_From >= 0 && m_To >= 0)
        PaintLabels(painter, m_From, m_To);
    else
        PaintLabels(painter, 0, m_DataSet ? m_DataSet->GetItemCount() : 0);
}

void LinePlotLabel::PaintShownBands(QPainter& painter, StudyLabelCollection* labels, LinePlot& plot)
{
    DataSet* data = plot.GetDataSet();
    if (!data)
        return;
    const bool ranged = plot.GetFrom() >= 0 && plot.GetTo() >= 0;
    PaintBands(painter, labels, plot.GetTimeAxis(), plot.GetHeight(), ranged ? plot.GetFrom() : 0,
               ranged ? plot.GetTo() : data->GetItemCount());
}

void LinePlotLabel::PaintLabels(QPainter& painter, int from, int to)
{
    PaintBands(painter, m_Labels, GetTimeAxis(), GetHeight(), from, to);
}

void LinePlotLabel::PaintBands(QPainter& painter, StudyLabelCollection* labels, TimeAxis* axis, float height, int from,
                               int to)
{
    if (!labels || !axis)
        return;
    // The opacity would otherwise carry over to whatever is painted next. Where two sections
    // overlap their tints build up: two opaque colours at 0.2 cover 0.36 of what lies below.
    painter.save();
    painter.setOpacity(0.2);
    const double startX = axis->GetStartPoint().x();
    const double endX = axis->GetEndPoint().x();
    for (int l = 0; l < labels->GetLabelCount(); ++l) {
        const StudyLabelInstance* label = labels->GetLabel(l);
        for (int s = 0; s < label->GetSectionCount(); ++s) {
            const QPair<int, int> section = label->GetSection(s);
            if (section.second < from || section.first > to)
                continue;
            qCDebug(lcStudyBands) << "Painting " << s;
            // The axis counts from the first row shown and returns an offset from its start: with
            // from at 100, a section 120 .. 150 is looked up at 20 and 50, and startX is added
            // back. One that began before from is looked up at a negative index and cut at startX
            // below.
            const double xa = double(axis->IndexToPixel(section.first - from)) + startX;
            const double xb = double(axis->IndexToPixel(section.second - from)) + startX;
            const int left = TimeAxis::SafeTruncate(std::max(startX, xa));
            const int right = TimeAxis::SafeTruncate(std::min(endX, xb));
            painter.fillRect(QRect(left, 0, right - left, TimeAxis::SafeTruncate(height)), label->GetColor());
        }
    }
    painter.restore();
}
