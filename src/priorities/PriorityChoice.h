#pragma once

#include <QtGlobal>

namespace zonarium {

struct ProgramOptions;

// The five priority options: the game's and this program's class in a zone and out of one,
// and the switch that turns the changes on.
struct PriorityChoice
{
    qint32 gameInZone = 0;
    qint32 gameNotInZone = 0;
    qint32 ownInZone = 0;
    qint32 ownNotInZone = 0;
    bool enabled = false;

    static PriorityChoice of(const ProgramOptions& options);
    // Writes the five options and leaves every other one as it is.
    void applyTo(ProgramOptions& options) const;
    friend bool operator==(const PriorityChoice&, const PriorityChoice&) = default;
};

} // namespace zonarium
