#pragma once

#include "watch/ZoneWatcher.h"

#include <ostream>

namespace zonarium {

// An alert as a failed check shows it.
inline void PrintTo(const WatchAlert& alert, std::ostream* out)
{
    *out << alert.address.toStdString() << ':' << alert.port << " \"" << alert.name.toStdString()
         << "\" " << alert.players;
}

} // namespace zonarium
