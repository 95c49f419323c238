#ifndef LENSTESTINPUT_H
#define LENSTESTINPUT_H

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QtTest>

// A left-button drag across a plot at height 30, as a user makes a
// selection.
inline void LensTestDrag(QWidget* w, int from, int to)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(from, 30));
    QMouseEvent move(QEvent::MouseMove, QPointF(to, 30), w->mapToGlobal(QPoint(to, 30)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(to, 30));
}

// A drag in a lens view, then "Zoom on Region" from its menu.
template <class LensView>
void LensTestZoomOn(LensView* view, int from, int to)
{
    LensTestDrag(view, from, to);
    QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint((from + to) / 2, 30));
    QMenu* menu = view->GetContextMenu();
    QVERIFY(menu);
    menu->actions().at(1)->trigger();
    menu->close();
}

#endif // LENSTESTINPUT_H
