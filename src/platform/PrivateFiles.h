#pragma once

#include <QString>

namespace zonarium {

// Files that only this user may read: the zone history, the game's error log, the helper Wine
// runs. Nothing here opens the files it names, so no lock another part of the program holds on
// them is dropped.

// The folder made ready for files only this user may touch: created 0700, an existing one of
// ours narrowed to 0700. False for a folder that is a link or belongs to another user, where
// anyone could swap the files the program keeps there.
bool preparePrivateFolder(const QString& folder);

// Makes the file readable and writable by its owner alone when it is wider. A missing file is
// fine; false when it could not be narrowed or is a symbolic link, which is never followed.
bool narrowToOwner(const QString& file);

// Whether path itself (not the folders above it) is a symbolic link.
bool isSymbolicLink(const QString& path);

} // namespace zonarium
