#ifndef LENSTESTINPUT_H
#define LENSTESTINPUT_H

#include <QApplication>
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

#endif // LENSTESTINPUT_H
