#pragma once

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

} // namespace zonarium
