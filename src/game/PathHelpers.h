#pragma once

#include <QString>

namespace zonarium {

// The part of text before its first NUL character, or the whole text.
QString trimAtNull(const QString& text);

// True when path names a regular file that can be opened for reading (it is closed again at
// once); false for a missing file, a folder, an empty or malformed path or no permission.
bool fileExists(const QString& path);

// Removes every trailing "/" from folder and every leading "/" from fileName, stores both back
// into the caller's variables and returns them joined by one "/". An empty folder gives a path
// from the root.
QString joinPath(QString& folder, QString& fileName);

// The longest leading part of path that names an existing folder, or fallback. Candidates are
// the whole path and every leading part ending in "/", which it keeps: a file's folder comes
// back with its trailing "/", and the root as "/". The current folder is never changed.
QString existingFolderOf(const QString& path, const QString& fallback);

} // namespace zonarium
