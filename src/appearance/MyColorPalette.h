#pragma once

#include "core/ColorValue.h"

#include <QString>

class QWidget;

namespace zonarium {

// Lets the user pick a colour in a fresh modal ColorPaletteDialog captioned Title, starting
// from Color. After OK returns the sliders' colour with Result = 1; after Cancel or a close
// returns Color unchanged with Result = 0.
ColorValue MyColorPalette(QWidget* parent, const QString& Title, ColorValue Color, int& Result);

// Options > Back Color... and Fore Color...: the colour to give the zone list, which after a
// cancel is current itself. title is "Back Color" or "Fore Color".
ColorValue ChooseListColor(QWidget* parent, const QString& title, ColorValue current);

} // namespace zonarium
