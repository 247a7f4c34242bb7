/*
 * Keeps files and folders to this user by looking at them with lstat, which sees a link itself and
 * not its target, and taking the group and other bits away with chmod.
 */
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace zonarium {

bool preparePrivateFolder(const QString& folder)
{
    // cleanPath drops a trailing slash, with which lstat would follow a link.
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent)) {
        return false;
    }
    // An existing entry passes here; the checks below decide whether it will do.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return false;
    }
    return (info.st_mode & 077) == 0 || ::chmod(path.constData(), 0700) == 0;
}

// The owner's bits stay as they are: 0644 becomes 0600.
bool narrowToOwner(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0) {
        return errno == ENOENT;
    }
    if (S_ISLNK(info.st_mode)) {
        return false;
    }
    // chmod works by name: the file is never opened, which would drop the locks SQLite holds.
    return (info.st_mode & 077) == 0 || ::chmod(path.constData(), info.st_mode & 0700) == 0;
}

bool isSymbolicLink(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace zonarium
