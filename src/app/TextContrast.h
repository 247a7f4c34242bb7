#pragma once

#include <QColor>

namespace zonarium {

// The contrast of two colours as the web's accessibility rules measure it: 1 for the same
// colour up to 21 for black on white. Text wants at least 4.5.
double contrastRatio(const QColor& a, const QColor& b);

// The hue of wanted, darkened on a light background and lightened on a dark one until it
// stands out from it as text must: yellow text on a light grey button cannot be read.
QColor readableOn(const QColor& wanted, const QColor& background);

} // namespace zonarium
