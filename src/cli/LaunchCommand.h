#pragma once

#include "settings/AppSettings.h"

#include <QString>

#include <optional>

namespace zonarium {

// The first zone of the list whose name holds text, in any letter case.
std::optional<ZoneRecord> findZoneByName(const std::vector<ZoneRecord>& zones,
                                         const QString& text);

// Starts the game into the first zone whose name holds text, as "Launch SubSpace && go to
// Zone" does, and waits until Enter reached the game or the launch failed. Message boxes and
// the reason of a failure go to standard error. The exit status: 0 once Enter was sent.
int launchZoneCommand(const AppSettings& settings, const QString& text);

} // namespace zonarium
