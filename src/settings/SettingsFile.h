#pragma once

#include <QByteArray>
#include <QString>

namespace zonarium {

// Where the settings live: "Zonarium.ini" in the program's folder when one is there already
// (portable use, and every test), otherwise $XDG_CONFIG_HOME/Zonarium/Zonarium.ini
// (~/.config/... by default), so that a build folder never holds a player's settings.
// Built afresh on every call, never cached.
QString settingsFilePath();

// The same choice for a given program folder.
QString settingsFilePathFor(const QString& programFolder);

// Whether the settings file at path is a portable copy's (or a test's): any other place
// than the one under $XDG_CONFIG_HOME. What belongs to the settings then lives beside them.
bool isPortableSettingsFile(const QString& path);

// Makes SettingsFilePath give path until it is called again with an empty text. For tests.
void setSettingsFilePathOverride(const QString& path);

// The file that a save of path replaces: the target of a symbolic link, else path itself.
QString savedFilePath(const QString& path);

// Replaces the file at path with bytes in one step: a temporary file in the same folder is
// written, flushed to disk and renamed over the old one, so a reader sees the old file or the
// new one and never half of either. The file is written readable and writable by its owner
// only (it holds passwords), whatever the bits of the file it replaces. A symbolic link is
// followed. Missing folders are created. On any failure the old file stays whole, the
// temporary file is removed and the result is false, with the reason in error when given.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Makes the file at path (a link's target) readable and writable by its owner only, as
// WriteFileAtomically writes it: for a save that finds nothing to write. A missing file or
// one whose bits can't be changed is left as it is.
void keepFileToOwner(const QString& path);

// Removes the temporary files that WriteFileAtomically left beside path when the program was
// killed in the middle of a save: only regular files named exactly as it names them. Run it
// only while holding the settings lock, since another copy's save may be under way otherwise.
void removeLeftoverTemporaryFiles(const QString& path);

} // namespace zonarium
