#pragma once

#include "settings/AppSettings.h"

#include <QString>

namespace zonarium {

// The settings file as the window would load it over the defaults, read only: nothing is
// written and no lock is taken, so a window running meanwhile is not disturbed.
// withGameLogin: take the login defaults from the game's registry, as the window does at
// its start, so a file without its own "[All zones]" row hands the game's login back.
AppSettings readSettingsForCommand(bool withGameLogin);

// Writes text to standard output or standard error as UTF-8, at once.
void writeOut(const QString& text);
void writeError(const QString& text);

} // namespace zonarium
