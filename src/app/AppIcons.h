#pragma once

#include <QIcon>

namespace zonarium {

// Pictures drawn by the program itself, so it needs no image files beside it.
QIcon autoDownloadIcon();
QIcon programIcon();

} // namespace zonarium
