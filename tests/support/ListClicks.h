#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QWidget>

namespace zonarium::test {

// QTest hands a widget its mouse events one by one, not as the window system delivers them;
// these give a list's viewport the whole sequence a person's mouse makes.

// Press, release, press, double-click, release: Qt's views activate an item only when the
// double-click lands where the press before it did.
inline void doubleClick(QWidget* viewport, QPoint at)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

// The right press, the context menu event Qt makes of it on Linux, the release.
inline void rightClick(QWidget* viewport, QPoint at)
{
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &menu);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
}

} // namespace zonarium::test
