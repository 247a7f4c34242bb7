/*
 * Converts layout lengths between twips and logical pixels, rounding to the nearest pixel: 22
 * twips give 1, 23 give 2.
 */
#include "core/Twips.h"

#include <cmath>

namespace zonarium {

int toPixels(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

QRect toPixels(const TwipsRect& twips)
{
    return {toPixels(twips.left), toPixels(twips.top), toPixels(twips.width),
            toPixels(twips.height)};
}

int toTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

} // namespace zonarium
