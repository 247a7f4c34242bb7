#pragma once

#include <QString>

namespace zonarium {

// A folder or file of the game's as the settings file may hold it. A Windows path
// ("C:\Games\SubSpace\") is resolved through the prefix's dosdevices, each name matched
// without regard to letter case as Wine does; a name that matches nothing is kept as written,
// and so is the rest after it. A trailing separator stays as "/". Any other text is a Linux
// path and comes back as it is.
QString resolveGamePath(const QString& path, const QString& prefix);

// The file fileName in the game folder that the setting folder names, as a Linux path. A
// Linux folder setting loses its trailing "/" as JoinPath gives it; a Windows one keeps the
// text the settings file had, so a file written on Windows still reads the same there.
QString gameFilePath(QString& folder, const QString& fileName, const QString& prefix);

// Whether text is a Windows path with a drive letter.
bool isWindowsPath(const QString& text);

} // namespace zonarium
