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

int ToPixels(int twips);
QRect ToPixels(const TwipsRect& twips);
int ToTwips(int pixels);

} // namespace zonarium
