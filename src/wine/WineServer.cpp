/*
 * Finds out whether a Wine server is running for a prefix by looking at file locks. The device and
 * inode of the prefix folder give the server folder's name, which is tried under the root recorded
 * in the prefix, if valid, and then under the user's own root. One held lock settles the answer.
 */
#include "wine/WineServer.h"

#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

// The name Debian's Wine records in the prefix; anything else in that file is not followed.
QString debianServerRoot(const QString& prefix)
{
    QFile file(prefix + u"/wineserver"_s);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString name = QString::fromLatin1(file.read(64)).trimmed();
    // With only letters and digits after `wine-`, the name cannot contain a slash and lead out of
    // `/tmp`.
    static const QRegularExpression Valid(u"^wine-[A-Za-z0-9]{1,32}$"_s);
    return Valid.match(name).hasMatch() ? u"/tmp/"_s + name : QString();
}

bool lockHeld(const QString& lockFile)
{
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Zero start and length make the query cover the whole file.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // `F_GETLK` takes no lock: it reports a conflicting one, or sets `F_UNLCK` when a write lock
    // would be possible.
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

} // namespace

QStringList wineServerFolders(const QString& prefix)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(prefix).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return {};
    }
    // Device 2051 and inode 6699 give `/server-803-1a2b`.
    const QString serverName = u"/server-%1-%2"_s.arg(static_cast<qulonglong>(info.st_dev), 0, 16)
                                   .arg(static_cast<qulonglong>(info.st_ino), 0, 16);
    QStringList folders;
    const QString debianRoot = debianServerRoot(prefix);
    if (!debianRoot.isEmpty()) {
        folders.append(debianRoot + serverName);
    }
    folders.append(u"/tmp/.wine-%1"_s.arg(::getuid()) + serverName);
    return folders;
}

bool wineServerRunning(const QString& prefix)
{
    for (const QString& folder : wineServerFolders(prefix)) {
        if (lockHeld(folder + u"/lock"_s)) {
            return true;
        }
    }
    return false;
}

} // namespace zonarium
