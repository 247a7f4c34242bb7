#pragma once

#include <QString>
#include <QStringList>

namespace zonarium {

// The folders where a Wine server of this prefix keeps its socket and lock:
// <tmp>/server-<device>-<inode> (hex numbers of the prefix folder), with <tmp> either the
// folder Debian's Wine names in <prefix>/wineserver (/tmp/wine-XXXXXX) or Wine's own
// /tmp/.wine-<uid>. Empty when the prefix folder does not exist.
QStringList wineServerFolders(const QString& prefix);

// Whether a Wine server runs for the prefix: the server holds a lock on the "lock" file of its
// folder for as long as it runs, and the file stays behind after it ends. Asking whether the
// lock is held touches neither the server nor its clients.
bool wineServerRunning(const QString& prefix);

} // namespace zonarium
