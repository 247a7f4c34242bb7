/*
 * Centres a window by subtracting the middle of a frame-sized rectangle at the origin from its
 * screen's middle; without a screen it stays put.
 */
#include "dialogs/DialogPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace zonarium {

void centreOnScreen(QWidget& window)
{
    const QScreen* target =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (target != nullptr) {
        window.move(target->geometry().center() -
                    QRect(QPoint(), window.frameGeometry().size()).center());
    }
}

} // namespace zonarium
