/*
 * Reads and sets a window's place and size as outer bounds in twips, frame included, and maps its
 * state to a number. Qt resizes the client area but moves the frame, so sizes have the frame's
 * extra taken off while positions are used as they are. The frame is measured afresh on each call,
 * by comparing frameGeometry() with geometry().
 */
#include "app/WindowPlacement.h"

#include "core/Twips.h"

#include <QWidget>

#include <cmath>

namespace zonarium {

namespace {

// How much the frame adds to the client area; nothing before the window is first shown.
QSize frameExtra(const QWidget& window)
{
    return window.frameGeometry().size() - window.geometry().size();
}

QPoint frameOffset(const QWidget& window)
{
    return window.geometry().topLeft() - window.frameGeometry().topLeft();
}

int pixels(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

QRect normalGeometry(const QWidget& window)
{
    const bool special = (window.windowState() &
                          (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    const QRect normal = window.normalGeometry();
    // Qt's normal rectangle is used only in a special state and when it is valid; otherwise the
    // current geometry stands in.
    return special && normal.isValid() ? normal : window.geometry();
}

} // namespace

OuterBoundsTwips normalOuterBounds(const QWidget& window)
{
    const QRect client = normalGeometry(window);
    const QSize extra = frameExtra(window);
    const QPoint offset = frameOffset(window);
    // With a client area at (104, 130) of 800 x 600 inside a frame at (100, 100) of 808 x 634, the
    // offset is (4, 30) and the extra 8 x 34, which gives (100, 100) and 808 x 634 before
    // conversion.
    return {static_cast<double>(toTwips(client.left() - offset.x())),
            static_cast<double>(toTwips(client.top() - offset.y())),
            static_cast<double>(toTwips(client.width() + extra.width())),
            static_cast<double>(toTwips(client.height() + extra.height()))};
}

void setOuterWidth(QWidget& window, double twips)
{
    window.resize(std::max(1, pixels(twips) - frameExtra(window).width()), window.height());
}

void setOuterHeight(QWidget& window, double twips)
{
    window.resize(window.width(), std::max(1, pixels(twips) - frameExtra(window).height()));
}

void setOuterLeft(QWidget& window, double twips)
{
    window.move(pixels(twips), window.frameGeometry().top());
}

void setOuterTop(QWidget& window, double twips)
{
    window.move(window.frameGeometry().left(), pixels(twips));
}

bool hasFrame(const QWidget& window)
{
    return !frameExtra(window).isNull();
}

void setOuterBounds(QWidget& window, const OuterBoundsTwips& bounds)
{
    const QSize extra = frameExtra(window);
    window.resize(std::max(1, pixels(bounds.width) - extra.width()),
                  std::max(1, pixels(bounds.height) - extra.height()));
    window.move(pixels(bounds.left), pixels(bounds.top));
}

int windowStateNumber(const QWidget& window)
{
    // Tested first: a window minimised from the maximised state can carry both flags, and counts
    // as 1.
    if (window.windowState() & Qt::WindowMinimized) {
        return 1;
    }
    if (window.windowState() & Qt::WindowMaximized) {
        return 2;
    }
    return 0;
}

bool setWindowStateNumber(QWidget& window, int state)
{
    switch (state) {
    case 0:
        window.setWindowState(Qt::WindowNoState);
        return true;
    case 1:
        window.setWindowState(Qt::WindowMinimized);
        return true;
    case 2:
        window.setWindowState(Qt::WindowMaximized);
        return true;
    default:
        return false;
    }
}

} // namespace zonarium
