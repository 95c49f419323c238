// Room for numbers: every plot that prints the numbers of a value axis
// beside a margin of its own prints each number whole, inside the plot and
// left of its axis, at its tick, reading its tick's value; a plot too small
// for a number prints fewer, never part of one.
#include "DataHandler/dataset.h"
#include "DataHandler/headanglecollection.h"
#include "Visualizers/CalibrationPlots/spotgraphwidget.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/oldlineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/selectionmultiplelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiplelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/numbermargin.h"
#include "Visualizers/TimeIntensityGraph/sparkline.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QTextItem>
#include <QtTest>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// What a plot drew: its texts where they stand, and its vertical lines.
struct Drawn
{
    struct Text
    {
        QString text;
        QRectF ink;
        double baseline;
    };
    QVector<Text> texts;
    QVector<QLineF> verticals;
};

// A paint engine that keeps the texts drawn (with the ink each covers on the
// device) and the vertical lines drawn at full opacity, and nothing else.
class RecordingEngine : public QPaintEngine
{
public:
    explicit RecordingEngine(Drawn& drawn)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_Drawn(drawn)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyTransform)
            m_Transform = state.transform();
        if (state.state() & DirtyOpacity)
            m_Opacity = state.opacity();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF line = m_Transform.map(lines[i]);
            if (m_Opacity >= 1.0 && line.dx() == 0.0 && line.dy() != 0.0)
                m_Drawn.verticals.append(line);
        }
    }
    void drawTextItem(const QPointF& position, const QTextItem& item) override
    {
        const QFontMetricsF metrics(item.font());
        const QRectF ink = metrics.tightBoundingRect(item.text()).translated(position);
        m_Drawn.texts.append({item.text(), m_Transform.mapRect(ink), m_Transform.map(position).y()});
    }

private:
    Drawn& m_Drawn;
    QTransform m_Transform;
    double m_Opacity = 1.0;
};

// A device of the screen's resolution, as the plots' pixmaps and widgets
// are, that records what is painted on it.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(const QSize& size)
        : m_Size(size)
        , m_Engine(new RecordingEngine(m_Drawn))
    {
    }
    QPaintEngine* paintEngine() const override { return m_Engine.get(); }
    const Drawn& GetDrawn() const { return m_Drawn; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        const int dpi = int(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
        switch (metric) {
        case PdmWidth:
            return m_Size.width();
        case PdmHeight:
            return m_Size.height();
        case PdmWidthMM:
            return m_Size.width() * 254 / (10 * dpi);
        case PdmHeightMM:
            return m_Size.height() * 254 / (10 * dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_Size;
    Drawn m_Drawn;
    std::unique_ptr<RecordingEngine> m_Engine;
};

// A column rising from the range's bottom to its top.
std::unique_ptr<DataSet> RangeData(double minimum, double maximum)
{
    std::vector<std::vector<double>> rows;
    for (int i = 0; i <= 20; ++i)
        rows.push_back({minimum + (maximum - minimum) * i / 20.0});
    rows.back()[0] = maximum;
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"depth"}, rows));
}

// The value range an axis numbers.
using Range = QPair<double, double>;

// Paints one kind of plot of the column at a size into a painter; returns
// the range its value axis spans.
using PlotPainter = std::function<Range(DataSet*, QPainter&, const QSize&)>;

Range ColumnRange(DataSet* data)
{
    return {data->GetAxisMin(0), data->GetAxisMax(0)};
}

Range PaintSparkline(DataSet* data, QPainter& painter, const QSize& size)
{
    Sparkline::Paint(painter, QRect(QPoint(0, 0), size), data, 0, 0, data->GetItemCount(), Qt::black);
    return ColumnRange(data);
}

Range PaintGraphOverlay(DataSet* data, QPainter& painter, const QSize& size)
{
    MultipleLinePlotWidget overlay;
    overlay.SetDataSet(data);
    int keys[2];
    overlay.AddLine(data, &keys[0], 0, 0, data->GetItemCount(), Qt::black);
    overlay.AddLine(data, &keys[1], 0, 5, 15, Qt::black);
    overlay.SetSize(float(size.height()), float(size.width()));
    overlay.Paint(painter);
    return ColumnRange(data);
}

Range PaintOverlaidMatches(DataSet* data, QPainter& painter, const QSize& size)
{
    SelectionMultipleLinePlotWidget overlay;
    overlay.AddLine(data, 0, 0, data->GetItemCount() - 1, Qt::blue, 0.5f);
    overlay.AddLine(data, 0, 3, 12, Qt::blue, 0.2f);
    overlay.SetSize(float(size.height()), float(size.width()));
    overlay.Paint(painter);
    return ColumnRange(data);
}

Range PaintTemplateLine(DataSet* data, QPainter& painter, const QSize& size)
{
    OldLinePlotWidget plot(0);
    plot.SetDataSet(data);
    plot.SetSize(float(size.height()), float(size.width()));
    plot.OldLinePlot::Paint(painter);
    return ColumnRange(data);
}

// The calibration scatter of samples representing the column's values.
Range PaintCalibrationScatter(DataSet* data, QPainter& painter, const QSize& size)
{
    HeadAngleCollection samples;
    for (int row = 0; row < data->GetItemCount(); row += 10) {
        auto* sample = new HeadAngleSample();
        sample->SetMeanAngle(row);
        sample->SetRepresentedAngle(data->GetItem(row)->GetValue(0));
        samples.AddSample(sample);
    }
    SpotGraphWidget graph;
    graph.SetAxisLabels("mean", "angle");
    graph.resize(size);
    graph.SetHeadAngleCollection(&samples);
    graph.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    const Range range{graph.GetVerticalAxis()->GetMinimum(), graph.GetVerticalAxis()->GetMaximum()};
    graph.SetHeadAngleCollection(nullptr);
    return range;
}

// What is wrong with the numbers drawn; empty when each is whole, inside
// the plot, left of the axis, clear of the others, at its tick and reading
// its tick's value. Counts the numbers drawn.
QString NumbersAmiss(const Drawn& drawn, const QSize& size, const Range& range, int& printed)
{
    const double minimum = range.first;
    const double maximum = range.second;
    printed = 0;
    if (drawn.verticals.isEmpty())
        return "no axis line drawn";
    // The axis line is the leftmost full vertical line; the data's own bars
    // stand right of it.
    QLineF axis = drawn.verticals.first();
    for (const QLineF& line : drawn.verticals)
        if (line.x1() < axis.x1())
            axis = line;
    const double bottom = std::max(axis.y1(), axis.y2());
    const double top = std::min(axis.y1(), axis.y2());
    QVector<double> ticks;
    for (int k = 0; k < 5; ++k)
        ticks.append(minimum + k * (maximum - minimum) / 5.0);
    ticks.append(maximum);
    const QStringList expected = VerticalAxis::TickNumbers(ticks, maximum - minimum);
    const QRectF plot(0.0, 0.0, size.width(), size.height());
    for (const Drawn::Text& text : drawn.texts) {
        bool number = false;
        text.text.toDouble(&number);
        // The numbers of a horizontal axis stand under it.
        if (!number || text.baseline > bottom + 4.0)
            continue;
        ++printed;
        if (!plot.contains(text.ink))
            return QString("\"%1\" stands at %2,%3 %4x%5, outside the plot")
                .arg(text.text)
                .arg(text.ink.left())
                .arg(text.ink.top())
                .arg(text.ink.width())
                .arg(text.ink.height());
        if (text.ink.right() > axis.x1() - 5.0)
            return QString("\"%1\" reaches %2, over the axis at %3").arg(text.text).arg(text.ink.right()).arg(axis.x1());
        for (const Drawn::Text& other : drawn.texts)
            if (&other != &text && other.baseline <= bottom + 4.0 && other.ink.intersects(text.ink))
                return QString("\"%1\" overlaps \"%2\"").arg(text.text, other.text);
        int at = -1;
        for (int k = 0; k < ticks.size(); ++k)
            if (std::fabs(text.baseline - 1.5 - (bottom - k * (bottom - top) / 5.0)) <= 2.5)
                at = k;
        if (at < 0)
            return QString("\"%1\" stands at no tick").arg(text.text);
        if (text.text != expected[at] || std::fabs(text.text.toDouble() - ticks[at]) > 0.01 * (maximum - minimum))
            return QString("\"%1\" at the tick of %2").arg(text.text, expected[at]);
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(PlotPainter)
Q_DECLARE_METATYPE(NumberRoom)

class TestNumberMargin : public QObject
{
    Q_OBJECT

private slots:
    void numbersFitWhole_data();
    void numbersFitWhole();
    void marginFollowsTheWidestNumber_data();
    void marginFollowsTheWidestNumber();
};

void TestNumberMargin::numbersFitWhole_data()
{
    QTest::addColumn<PlotPainter>("paint");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    // How many numbers the plot prints at this size (-1: as many as fit).
    QTest::addColumn<int>("count");
    struct Plot
    {
        const char* name;
        PlotPainter paint;
        QSize usual;
        // Numbers printed whole at the usual size: all six, the end ticks'
        // included (every plot keeps room above and below its axis).
        int whole;
    };
    const Plot plots[] = {
        {"sparkline", PaintSparkline, QSize(300, 100), 6},
        {"graph overlay", PaintGraphOverlay, QSize(400, 200), 6},
        {"overlaid matches", PaintOverlaidMatches, QSize(300, 150), 6},
        {"template line", PaintTemplateLine, QSize(300, 150), 6},
        {"calibration scatter", PaintCalibrationScatter, QSize(400, 300), 6},
    };
    struct Values
    {
        const char* name;
        double minimum;
        double maximum;
    };
    const Values ranges[] = {
        {"negative", -0.085, 0.032},      {"about one", 0.929, 1.069},
        {"deep, narrow", -250.75, -250.70}, {"tiny", 2.5e-7, 3.1e-7},
        {"epoch seconds", 1.7e9, 1.7e9 + 3600.0},
    };
    // A desktop's usual font, and a large one for which the usual sizes
    // have no room for every number.
    const QFont usual("DejaVu Sans", 9);
    const QFont large("DejaVu Sans", 14);
    for (const Plot& plot : plots)
        for (const Values& range : ranges) {
            QTest::addRow("%s, %s", plot.name, range.name)
                << plot.paint << plot.usual << usual << range.minimum << range.maximum << plot.whole;
            QTest::addRow("%s, %s, large font", plot.name, range.name)
                << plot.paint << plot.usual << large << range.minimum << range.maximum << -1;
            QTest::addRow("%s, %s, too small", plot.name, range.name)
                << plot.paint << QSize(60, 30) << usual << range.minimum << range.maximum << -1;
        }
}

void TestNumberMargin::numbersFitWhole()
{
    QFETCH(PlotPainter, paint);
    QFETCH(QSize, size);
    QFETCH(QFont, font);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, count);
    // The plots measure and paint in the application's font, as they do
    // in the program.
    const QFont before = QGuiApplication::font();
    QGuiApplication::setFont(font);
    std::unique_ptr<DataSet> data = RangeData(minimum, maximum);
    RecordingDevice device(size);
    Range range;
    {
        QPainter painter(&device);
        range = paint(data.get(), painter, size);
    }
    QGuiApplication::setFont(before);
    int printed = 0;
    const QString fault = NumbersAmiss(device.GetDrawn(), size, range, printed);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    if (count >= 0)
        QCOMPARE(printed, count);
}

namespace {

NumberRoom Room(int least, int most, double top, double bottom, bool name)
{
    NumberRoom room;
    room.least = least;
    room.most = most;
    room.top = top;
    room.bottom = bottom;
    room.name = name;
    return room;
}

} // namespace

void TestNumberMargin::marginFollowsTheWidestNumber_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<NumberRoom>("room");
    QTest::addColumn<int>("margin");
    QTest::addColumn<bool>("name");
    QTest::addColumn<QVector<int>>("shown");
    const QFontMetrics metrics{QFont()};
    const QStringList texts{"-0.085", "-0.062", "-0.038", "-0.015", "0.009", "0.032"};
    const int negatives = NumberMargin::kTickRoom + metrics.horizontalAdvance("-0.085");
    const int positives = NumberMargin::kTickRoom + metrics.horizontalAdvance("0.032");
    const double inf = std::numeric_limits<double>::infinity();
    const QVector<int> all{0, 1, 2, 3, 4, 5};
    QTest::newRow("unbounded, with the name")
        << texts << Room(0, INT_MAX, -inf, inf, true) << negatives + NumberMargin::NameRoom(metrics) << true << all;
    QTest::newRow("the plot's own margin is the least")
        << QStringList{"0", "1"} << Room(40, INT_MAX, -inf, inf, false) << 40 << false << QVector<int>{0, 1};
    QTest::newRow("no room for the name: the numbers only")
        << texts << Room(40, negatives, -inf, inf, true) << std::max(40, negatives) << false << all;
    QTest::newRow("too narrow for the negatives")
        << texts << Room(positives, positives, -inf, inf, false) << positives << false << QVector<int>{4, 5};
    QTest::newRow("too narrow for any") << texts << Room(10, 10, -inf, inf, true) << 10 << false << QVector<int>();
    // Base lines 103 (bottom) up to 3 (top): the end numbers' ink leaves the
    // rows 5..95.
    QTest::newRow("rows cut the ends")
        << texts << Room(0, INT_MAX, 5.0, 95.0, false) << negatives << false << QVector<int>{1, 2, 3, 4};
    QTest::newRow("too low for any")
        << texts << Room(0, INT_MAX, 50.0, 55.0, false) << 0 << false << QVector<int>();
}

void TestNumberMargin::marginFollowsTheWidestNumber()
{
    QFETCH(QStringList, texts);
    QFETCH(NumberRoom, room);
    QFETCH(int, margin);
    QFETCH(bool, name);
    QFETCH(QVector<int>, shown);
    const QFontMetrics metrics{QFont()};
    // Ticks 20 px apart: room enough between any two.
    QVector<double> baselines;
    for (int k = 0; k < texts.size(); ++k)
        baselines.append(103.0 - 20.0 * k);
    const NumberLayout layout = NumberMargin::Fit(texts, baselines, metrics, room);
    QCOMPARE(layout.shown, shown);
    QCOMPARE(layout.name, name);
    QCOMPARE(layout.margin, margin);
    for (int k : layout.shown)
        QVERIFY(NumberMargin::kTickRoom + metrics.horizontalAdvance(texts[k]) <= layout.margin);
}

KELVORA_TEST_MAIN(TestNumberMargin)
#include "tst_numbermargin.moc"
