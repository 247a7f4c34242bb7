#pragma once

#include "core/Twips.h"

class QLabel;
class QWidget;

namespace zonarium {

// Gives a fixed-size dialog its outer size (frame included) in twips; the frame, once the
// window system reports it, comes off the client area. Safe to run again after showing.
void SetOuterSizeTwips(QWidget& dialog, int widthTwips, int heightTwips);
// Puts the window's frame in the middle of its screen.
void CentreOnScreen(QWidget& window);
// Places an auto-sized label at a left and top in twips, sized to its caption.
void PlaceLabel(QLabel& label, int leftTwips, int topTwips);

} // namespace zonarium
