#pragma once

#include "core/OuterBounds.h"

#include <QRect>

class QWidget;

namespace zonarium {

OuterBoundsTwips NormalOuterBounds(const QWidget& window);
void SetOuterWidth(QWidget& window, double twips);
void SetOuterHeight(QWidget& window, double twips);
void SetOuterLeft(QWidget& window, double twips);
void SetOuterTop(QWidget& window, double twips);

// Whether the window system has put a frame round the window yet (it does so after the
// first show); until then outer and inner sizes are the same.
bool HasFrame(const QWidget& window);
void SetOuterBounds(QWidget& window, const OuterBoundsTwips& bounds);

// 0 normal, 1 minimised, 2 maximised.
qint16 WindowStateNumber(const QWidget& window);
// False (and nothing changed) for a number other than 0, 1 or 2.
bool SetWindowStateNumber(QWidget& window, int state);

} // namespace zonarium
