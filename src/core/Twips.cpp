#include "core/Twips.h"

#include <cmath>

namespace zonarium {

int ToPixels(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

QRect ToPixels(const TwipsRect& twips)
{
    return {ToPixels(twips.left), ToPixels(twips.top), ToPixels(twips.width),
            ToPixels(twips.height)};
}

int ToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

} // namespace zonarium
