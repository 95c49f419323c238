#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/ThresholdWizard/thresholdfilterpage.h"
#include "DataMiningTools/ThresholdWizard/thresholdfinishpage.h"
#include "DataMiningTools/ThresholdWizard/thresholdpcoordswidget.h"
#include "DataMiningTools/ThresholdWizard/thresholdwizard.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordsqt.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"
#include "testmain.h"
#include "testsupport.h"

#include <QLayout>
#include <QPointer>
#include <QPushButton>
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

    void parallelCoordsWindowFromTheFilterPage()
    {
        auto data = TestSupport::MakeColumnDataSet({"a", "b"}, {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}});
        CutCollection cuts;
        cuts.InsertCut(0, 5, CutSegment::UNLABELED);
        auto wizard = std::make_unique<ThresholdWizard>(data.get(), &cuts, CutSegment::UNLABELED);
        ThresholdFilterPage* page = wizard->GetFilterPage();
        QPushButton* button = page->GetParallelCoordsButton();
        QCOMPARE(button->text(), QString("Parallel Coordinates"));
        QVERIFY(!page->GetParallelCoordsWindow());

        button->click();
        QPointer<QWidget> window = page->GetParallelCoordsWindow();
        QVERIFY(window);
        QVERIFY(window->isWindow());
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(window->windowTitle(), QString("Threshold Parallel Coordinates"));
        // A child of the wizard's page: usable beside the modal wizard.
        QCOMPARE(window->parentWidget(), static_cast<QWidget*>(page));
        const auto held = window->findChildren<ThresholdPCoordsWidget*>();
        QCOMPARE(held.size(), 1);
        // The view shows the wizard's data, drawn at its own size.
        ParallelCoordsQt* view = held.first()->GetParallelCoords();
        QCOMPARE(view->GetAxisCollection()->GetAxisCount(), 2);
        QCOMPARE(view->GetAxisCollection()->GetAxisAtPosition(1)->GetName(), QString("b"));
        QCOMPARE(view->GetLineCollection()->GetAll()->rows, qint64(5));
        QVERIFY(view->width() > 200);
        QCOMPARE(view->GetCache()->size(), view->size());

        // Moving between the wizard's pages leaves it open.
        page->hide();
        QVERIFY(window->isVisible());
        page->show();
        // A second press brings the same window forward.
        button->click();
        QCOMPARE(page->GetParallelCoordsWindow(), window.data());
        QCOMPARE(wizard->findChildren<ThresholdPCoordsWidget*>().size(), 1);

        // The window goes when the wizard ends, before the data it borrows.
        wizard->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        QVERIFY(!page->GetParallelCoordsWindow());
        // Closed by hand it can be opened anew.
        button->click();
        QVERIFY(page->GetParallelCoordsWindow());
        page->GetParallelCoordsWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!page->GetParallelCoordsWindow());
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
