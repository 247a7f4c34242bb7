#pragma once

#include "core/OuterBounds.h"

#include <QRect>

class QWidget;

namespace zonarium {

OuterBoundsTwips normalOuterBounds(const QWidget& window);
void setOuterWidth(QWidget& window, double twips);
void setOuterHeight(QWidget& window, double twips);
void setOuterLeft(QWidget& window, double twips);
void setOuterTop(QWidget& window, double twips);

// Whether the window system has put a frame round the window yet (it does so after the
// first show); until then outer and inner sizes are the same.
bool hasFrame(const QWidget& window);
void setOuterBounds(QWidget& window, const OuterBoundsTwips& bounds);

// 0 normal, 1 minimised, 2 maximised.
int windowStateNumber(const QWidget& window);
// False (and nothing changed) for a number other than 0, 1 or 2.
bool setWindowStateNumber(QWidget& window, int state);

} // namespace zonarium
