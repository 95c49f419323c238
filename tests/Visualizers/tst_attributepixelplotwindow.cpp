#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwidget.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwindow.h"
#include "testmain.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QtTest>

namespace {

QRgb StripRainbow(double value)
{
    float r = 0;
    float g = 0;
    float b = 0;
    ColorMap::GetRainbowColor(float(value), &r, &g, &b);
    return QColor::fromRgbF(double(r), double(g), double(b)).rgb();
}

// "up" is 0, 1, ..., 9, "down" 9, 8, ..., 0, "flat" 4 and "wave" 0, 1, 0, 1, ...
std::unique_ptr<DataSet> StripData(int rows = 10)
{
    std::vector<double> up;
    std::vector<double> down;
    std::vector<double> wave;
    for (int i = 0; i < rows; ++i) {
        up.push_back(i);
        down.push_back(rows - 1 - i);
        wave.push_back(i % 2);
    }
    return TestSupport::MakeColumnDataSet({"up", "down", "flat", "wave"},
                                          {up, down, std::vector<double>(size_t(rows), 4.0), wave});
}

void SetChecked(AttributePixelPlotWindow& window, const QString& name, bool checked)
{
    const QList<QListWidgetItem*> items = window.GetAttributeList()->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    items.first()->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Checks the given attributes in this order and nothing else.
void CheckOnly(AttributePixelPlotWindow& window, const QStringList& names)
{
    QListWidget* list = window.GetAttributeList();
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
    for (const QString& name : names)
        SetChecked(window, name, true);
}

void FixBins(AttributePixelPlotWindow& window, int bins)
{
    window.GetFollowWidthBox()->setChecked(false);
    window.GetBinsBox()->setValue(bins);
}

} // namespace

class TestAttributePixelPlotWindow : public QObject
{
    Q_OBJECT

private slots:
    void listsAttributesWithTheFirstChecked();
    void checkedAttributesAreStripsOfBinMeans();
    void binsFollowTheWidthOrTheBox();
    void typedBinsChangeThePlotOnlyWhenTheyRead_data();
    void typedBinsChangeThePlotOnlyWhenTheyRead();
    void pictureIsRebuiltOnlyWhenSomethingChanged();
    void stripsFollowTheirColumns();
};

void TestAttributePixelPlotWindow::listsAttributesWithTheFirstChecked()
{
    auto data = StripData();
    AttributePixelPlotWindow window;
    QCOMPARE(window.windowTitle(), QString("Attribute Pixel Plot"));
    window.SetDataSet(data.get());
    QListWidget* list = window.GetAttributeList();
    QCOMPARE(list->count(), 4);
    QStringList names;
    QList<bool> checked;
    for (int i = 0; i < list->count(); ++i) {
        names << list->item(i)->text();
        QVERIFY(list->item(i)->flags() & Qt::ItemIsUserCheckable);
        checked << (list->item(i)->checkState() == Qt::Checked);
    }
    QCOMPARE(names, QStringList({"up", "down", "flat", "wave"}));
    QCOMPARE(checked, QList<bool>({true, true, true, false}));
    QCOMPARE(window.GetPlot()->GetAttributes(), QList<int>({0, 1, 2}));
    QCOMPARE(window.GetPlot()->GetDataSet(), data.get());

    // A second data set starts over; without one the list is empty.
    auto two = TestSupport::MakeColumnDataSet({"only"}, {{1, 2, 3}});
    window.SetDataSet(two.get());
    QCOMPARE(list->count(), 1);
    QCOMPARE(window.GetPlot()->GetAttributes(), QList<int>({0}));
    window.SetDataSet(nullptr);
    QCOMPARE(list->count(), 0);
    QVERIFY(window.GetPlot()->GetAttributes().isEmpty());
    window.GetPlot()->resize(255, 80);
    QCOMPARE(window.GetPlot()->GetPicture().pixel(100, 40), qRgb(255, 255, 255));
}

void TestAttributePixelPlotWindow::checkedAttributesAreStripsOfBinMeans()
{
    auto data = StripData();
    AttributePixelPlotWindow window;
    window.SetDataSet(data.get());
    AttributePixelPlotWidget* plot = window.GetPlot();
    plot->resize(255, 80);
    FixBins(window, 5);
    CheckOnly(window, {"down", "up"});
    QCOMPARE(plot->GetAttributes(), QList<int>({1, 0}));

    // Cells of (255 - 55) / 5 = 40 pixels from x 40, bins of 2 rows: "up" has
    // the means 0.5, 2.5, ..., 8.5 of the span 9, "down" the same reversed.
    // Two strips of 40 pixels, in the order they were checked.
    const QImage two = plot->GetPicture();
    QCOMPARE(two.size(), QSize(255, 80));
    for (int b = 0; b < 5; ++b) {
        const double up = (0.5 + 2 * b) / 9.0;
        QCOMPARE(two.pixel(60 + 40 * b, 10), StripRainbow(1.0 - up));
        QCOMPARE(two.pixel(60 + 40 * b, 30), StripRainbow(1.0 - up));
        QCOMPARE(two.pixel(60 + 40 * b, 50), StripRainbow(up));
        QCOMPARE(two.pixel(60 + 40 * b, 70), StripRainbow(up));
    }
    QCOMPARE(two.pixel(245, 50), qRgb(255, 255, 255)); // right of the cells

    // Unchecking "down" leaves "up" over the whole height.
    SetChecked(window, "down", false);
    QCOMPARE(plot->GetAttributes(), QList<int>({0}));
    const QImage one = plot->GetPicture();
    QCOMPARE(one.pixel(60, 10), StripRainbow(0.5 / 9.0));
    QCOMPARE(one.pixel(220, 70), StripRainbow(8.5 / 9.0));

    // "wave" alternates within every bin of two rows: each mean is 0.5.
    SetChecked(window, "wave", true);
    QCOMPARE(plot->GetPicture().pixel(140, 60), StripRainbow(0.5));
    // Nothing checked: a blank picture.
    CheckOnly(window, {});
    QCOMPARE(plot->GetPicture().pixel(140, 40), qRgb(255, 255, 255));
}

void TestAttributePixelPlotWindow::binsFollowTheWidthOrTheBox()
{
    auto data = StripData(5000);
    AttributePixelPlotWindow window;
    window.SetDataSet(data.get());
    AttributePixelPlotWidget* plot = window.GetPlot();
    QSpinBox* bins = window.GetBinsBox();
    QCOMPARE(bins->minimum(), 1);
    QCOMPARE(bins->maximum(), 2000);
    QVERIFY(window.GetFollowWidthBox()->isChecked());
    QVERIFY(!bins->isEnabled());

    // One bin per four pixels between the margins, shown in the box.
    plot->resize(455, 80);
    plot->GetPicture();
    QCOMPARE(plot->GetBinCount(), 100);
    QCOMPARE(bins->value(), 100);
    plot->resize(855, 80);
    plot->GetPicture();
    QCOMPARE(plot->GetBinCount(), 200);
    QCOMPARE(bins->value(), 200);
    // Cells of whole pixels: no unpainted seams where cell widths of 4.01
    // would leave one, and the rest of the width goes to the right margin.
    CheckOnly(window, {"up"});
    plot->resize(857, 80);
    const QImage seamless = plot->GetPicture();
    QCOMPARE(plot->GetBinCount(), 200);
    for (int x = 40; x < 840; ++x)
        QVERIFY2(seamless.pixel(x, 40) != qRgb(255, 255, 255), qPrintable(QString::number(x)));
    QCOMPARE(seamless.pixel(841, 40), qRgb(255, 255, 255));
    QCOMPARE(seamless.pixel(40 + 4 * 199, 40), StripRainbow((199 * 25 + 12) / 4999.0));

    // A fixed count holds at any width, up to one bin per pixel.
    window.GetFollowWidthBox()->setChecked(false);
    QVERIFY(bins->isEnabled());
    bins->setValue(40);
    QCOMPARE(plot->GetBinCount(), 40);
    plot->resize(455, 80);
    plot->GetPicture();
    QCOMPARE(plot->GetBinCount(), 40);
    bins->setValue(2000);
    QCOMPARE(plot->GetBinCount(), 400);
    QCOMPARE(bins->value(), 2000);
    // Cells one pixel wide, 12 rows of "up" per bin (the rows past the last
    // full bin unused): the last bin's mean is 4793.5 of 4999.
    QCOMPARE(plot->GetPicture().pixel(40 + 399, 10), StripRainbow(4793.5 / 4999.0));

    // Never more bins than rows.
    window.GetFollowWidthBox()->setChecked(true);
    auto small = StripData(10);
    window.SetDataSet(small.get());
    plot->GetPicture();
    QCOMPARE(plot->GetBinCount(), 10);
    QCOMPARE(bins->value(), 10);
}

// A box that drives its view live: a text that reads whole sets the bins at
// once; one that does not leaves the plot at the last text that read on the
// way ("1" of "1,5", never 15 of digits run together) and, once Enter ends
// the edit, stays as typed in red with its reason.
void TestAttributePixelPlotWindow::typedBinsChangeThePlotOnlyWhenTheyRead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("bins");
    QTest::addColumn<QString>("reason"); // empty when taken
    QTest::newRow("30") << "30" << 30 << "";
    QTest::newRow("1,5") << "1,5" << 1 << "a whole number is written without a comma";
    QTest::newRow("2.5") << "2.5" << 2 << "a whole number is written without a point";
    QTest::newRow("1.000") << "1.000" << 1 << "it reads as 1 or as 1000: a whole number is written without a point";
    QTest::newRow("25e-1") << "25e-1" << 25 << "a whole number is needed";
    QTest::newRow("4000") << "4000" << 400 << "it lies outside 1 .. 2000";
    QTest::newRow("1e400") << "1e400" << 1 << "it is too large to hold";
    QTest::newRow("empty") << "" << 20 << "nothing is typed";
    QTest::newRow("word") << "many" << 20 << "it is no number";
}

void TestAttributePixelPlotWindow::typedBinsChangeThePlotOnlyWhenTheyRead()
{
    QFETCH(QString, typed);
    QFETCH(int, bins);
    QFETCH(QString, reason);
    auto data = StripData(5000);
    AttributePixelPlotWindow window;
    window.SetDataSet(data.get());
    FixBins(window, 20);
    AttributePixelPlotWidget* plot = window.GetPlot();
    QCOMPARE(plot->GetBinCount(), 20);
    QSpinBox* box = window.GetBinsBox();
    QLineEdit* edit = box->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(plot->GetBinCount(), bins);
    QCOMPARE(box->value(), bins);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(edit->toolTip(), reason);
}

void TestAttributePixelPlotWindow::pictureIsRebuiltOnlyWhenSomethingChanged()
{
    // On its own: a grab lays out the window around it.
    auto data = StripData(100);
    AttributePixelPlotWidget plot;
    plot.SetDataSet(data.get());
    plot.AddAttribute(0);
    plot.AddAttribute(1);
    plot.resize(255, 80);
    plot.GetPicture();
    const int built = plot.GetRebuildCount();

    // Painting again (a repaint, a grab) uses the picture.
    plot.GetPicture();
    plot.grab();
    QCOMPARE(plot.GetRebuildCount(), built);

    // Each change is one rebuild, at the next paint.
    plot.AddAttribute(3);
    plot.RemoveAttribute(0);
    plot.grab();
    QCOMPARE(plot.GetRebuildCount(), built + 1);
    QCOMPARE(plot.GetAttributes(), QList<int>({1, 3}));
    plot.resize(300, 90);
    plot.grab();
    plot.grab();
    QCOMPARE(plot.GetRebuildCount(), built + 2);
    QCOMPARE(plot.GetPicture().size(), QSize(300, 90));
    plot.SetRequestedBinCount(7);
    plot.GetPicture();
    plot.GetPicture();
    QCOMPARE(plot.GetRebuildCount(), built + 3);
    // An attribute already shown, one not shown or out of range, or the bin
    // count already set is no change.
    plot.AddAttribute(3);
    plot.RemoveAttribute(0);
    plot.AddAttribute(4);
    plot.AddAttribute(-1);
    plot.SetRequestedBinCount(7);
    plot.grab();
    QCOMPARE(plot.GetRebuildCount(), built + 3);
    QCOMPARE(plot.GetAttributes(), QList<int>({1, 3}));
}

// A step replaced "up" by removing it and appending a column of its name:
// every later column moved down. The strips keep their order on their own
// columns, and a row checked afterwards adds its own column.
void TestAttributePixelPlotWindow::stripsFollowTheirColumns()
{
    auto data = StripData();
    AttributePixelPlotWindow window;
    window.SetDataSet(data.get());
    QCOMPARE(window.GetPlot()->GetAttributes(), QList<int>({0, 1, 2}));
    std::vector<double> up(data->GetColumnData(0), data->GetColumnData(0) + data->GetItemCount());
    data->RemoveAttribute(QString("up"));
    QVERIFY(data->AddAttributeColumn("up", Other, std::move(up)));
    DataChanges moved;
    moved.AddColumnsChanged();
    window.FollowData({3, 0, 1}, moved); // where "up", "down" and "flat" are now
    QStringList strips;
    for (int attribute : window.GetPlot()->GetAttributes())
        strips << data->GetAttributeName(attribute);
    QCOMPARE(strips, QStringList({"up", "down", "flat"}));
    SetChecked(window, "wave", true);
    QCOMPARE(data->GetAttributeName(window.GetPlot()->GetAttributes().last()), QString("wave"));
}

#include "tst_attributepixelplotwindow.moc"
KELVORA_TEST_MAIN(TestAttributePixelPlotWindow)
