#pragma once

#include <QRect>

namespace zonarium {

// A top-level window's place and size as the settings file keeps them: the outer frame in
// twips, in the normal (not minimised or maximised) state.
struct OuterBoundsTwips
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The bounds moved and cut down to lie wholly inside area (pixels): a size larger than the
// area becomes the area's, and a place partly or wholly outside it moves in by the least.
OuterBoundsTwips fitIntoArea(const OuterBoundsTwips& bounds, const QRect& area);

} // namespace zonarium
