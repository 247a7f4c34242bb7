#pragma once

#include <QRect>

namespace zonarium {

// Windows and controls are laid out in twips, as designed; 15 twips make a logical pixel.
inline constexpr int TwipsPerPixel = 15;

struct TwipsRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

int toPixels(int twips);
QRect toPixels(const TwipsRect& twips);
int toTwips(int pixels);

} // namespace zonarium
