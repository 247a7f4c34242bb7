#pragma once

#include <QByteArray>
#include <QString>

namespace zonarium {

// The Windows-side helper travels inside the program, so that the program copied alone into
// another folder still reaches the game; Wine needs it as a file, written here once.

// The helper's bytes as built into the program.
QByteArray wineHelperProgram();

// $XDG_CACHE_HOME/Zonarium, else ~/.cache/Zonarium.
QString wineHelperCacheFolder();

// The helper as a file in folder, named by its content
// (zonarium-wine-helper-<first 16 hex digits of its SHA-256>.exe): written in one step when
// missing or different (a link, a FIFO or any other non-file there is replaced, never
// followed or waited on), left as it is when it holds the right bytes. Empty when it could
// not be written or the folder is refused.
QString writeWineHelper(const QString& folder = wineHelperCacheFolder());

} // namespace zonarium
