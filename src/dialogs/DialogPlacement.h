#pragma once

class QWidget;

namespace zonarium {

// Places a window, frame included, in the middle of its screen (the primary one before it has
// its own), as every dialog of the program opens.
void centreOnScreen(QWidget& window);

} // namespace zonarium
