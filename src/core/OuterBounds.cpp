/*
 * Fits a window's bounds into a screen area, working in twips throughout; an empty area leaves
 * them unchanged.
 */
#include "core/OuterBounds.h"

#include "core/Twips.h"

#include <algorithm>

namespace zonarium {

OuterBoundsTwips fitIntoArea(const OuterBoundsTwips& bounds, const QRect& area)
{
    if (area.isEmpty()) {
        return bounds;
    }
    const double left = toTwips(area.left());
    const double top = toTwips(area.top());
    const double width = toTwips(area.width());
    const double height = toTwips(area.height());
    OuterBoundsTwips fitted = bounds;
    fitted.width = std::min(bounds.width, width);
    fitted.height = std::min(bounds.height, height);
    // Uses the size already cut, so the upper limit is not below the lower: width 300 at 900 in an
    // area 0 to 1000 moves to 700.
    fitted.left = std::clamp(bounds.left, left, left + width - fitted.width);
    fitted.top = std::clamp(bounds.top, top, top + height - fitted.height);
    return fitted;
}

} // namespace zonarium
