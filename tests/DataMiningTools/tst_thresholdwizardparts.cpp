#include "DataHandler/dataset.h"
#include "DataMiningTools/ThresholdWizard/thresholdfinishpage.h"
#include "DataMiningTools/ThresholdWizard/thresholdpcoordswidget.h"
#include "Visualizers/ParallelCoords/axiscollection.h"
#include "Visualizers/ParallelCoords/parallelcoordsqt.h"
#include "testmain.h"
#include "testsupport.h"

#include <QLayout>
#include <QtTest>

// The threshold wizard's parallel-coordinates widget and its closing page.
class TestThresholdWizardParts : public QObject
{
    Q_OBJECT

private slots:
    void parallelCoordsFillTheWidget()
    {
        ThresholdPCoordsWidget widget;
        ParallelCoordsQt* view = widget.GetParallelCoords();
        QVERIFY(view);
        QCOMPARE(view->parentWidget(), static_cast<QWidget*>(&widget));
        QCOMPARE(widget.findChildren<ParallelCoordsQt*>().size(), 1);
        QCOMPARE(view->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(view->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

        // The view takes the whole inner area of the widget, also when it grows.
        widget.resize(400, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const QMargins m = widget.layout()->contentsMargins();
        QCOMPARE(view->geometry(), widget.rect().marginsRemoved(m));
        widget.resize(700, 500);
        QTRY_COMPARE(view->geometry(), widget.rect().marginsRemoved(m));

        // The returned view is the one that shows the data.
        auto data = TestSupport::MakeColumnDataSet({"a", "b"}, {{1.0, 2.0, 3.0}, {3.0, 1.0, 2.0}});
        view->SetDataSet(data.get());
        view->GeneratePrimatives();
        QCOMPARE(view->GetAxisCollection()->GetAxisCount(), 2);
        QVERIFY(view->GetCache());
        QCOMPARE(view->GetCache()->size(), view->size());
    }

    void finishPageHasNoContent()
    {
        ThresholdFinishPage page;
        QVERIFY(page.title().isEmpty());
        QVERIFY(!page.layout());
        QVERIFY(page.children().isEmpty());
    }
};

#include "tst_thresholdwizardparts.moc"
KELVORA_TEST_MAIN(TestThresholdWizardParts)
