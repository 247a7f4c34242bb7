#pragma once

#include "dialogs/DialogPlacement.h"

#include "core/Twips.h"

class QLabel;
class QWidget;

namespace zonarium {

// Gives a fixed-size dialog its outer size (frame included) in twips; the frame, once the
// window system reports it, comes off the client area. Safe to run again after showing.
void setOuterSizeTwips(QWidget& dialog, int widthTwips, int heightTwips);
// Places an auto-sized label at a left and top in twips, sized to its caption.
void placeLabel(QLabel& label, int leftTwips, int topTwips);

} // namespace zonarium
