/*
 * Copies the five priority options out of ProgramOptions and back into it.
 */
#include "priorities/PriorityChoice.h"

#include "settings/AppSettings.h"

namespace zonarium {

PriorityChoice PriorityChoice::of(const ProgramOptions& options)
{
    // Values go by position, so they must follow the struct's field order; a swap of two classes
    // would still compile.
    return {options.subSpacePriorityInZone, options.subSpacePriorityNotInZone,
            options.ourAppPriorityInZone, options.ourAppPriorityNotInZone,
            options.enablePriorities};
}

void PriorityChoice::applyTo(ProgramOptions& options) const
{
    options.subSpacePriorityInZone = gameInZone;
    options.subSpacePriorityNotInZone = gameNotInZone;
    options.ourAppPriorityInZone = ownInZone;
    options.ourAppPriorityNotInZone = ownNotInZone;
    options.enablePriorities = enabled;
}

} // namespace zonarium
