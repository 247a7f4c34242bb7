#include "wine/WineHelperFile.h"

#include "platform/PrivateFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zonarium {

QByteArray wineHelperProgram()
{
    QFile resource(u":/wine/zonarium-wine-helper.exe"_s);
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

QString wineHelperCacheFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // XDG folders must be absolute; a relative one is ignored.
    if (cache.isEmpty() || QDir::isRelativePath(cache)) {
        cache = QDir::homePath() + u"/.cache"_s;
    }
    return cache + u"/Zonarium"_s;
}

namespace {

// Whether path is a plain file of ours holding exactly these bytes. Opened without following
// a link and without blocking, so that a FIFO put there cannot hang the program.
bool holdsBytes(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info = {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                info.st_size == bytes.size();
    QFile file;
    same = same && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const bool opened = file.isOpen();
    same = same && file.readAll() == bytes;
    if (!opened) {
        ::close(fd);
    }
    return same;
}

} // namespace

QString writeWineHelper(const QString& folder)
{
    const QByteArray program = wineHelperProgram();
    if (program.isEmpty() || !preparePrivateFolder(folder)) {
        return {};
    }
    const QByteArray hash = QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex();
    const QString path =
        folder + u"/zonarium-wine-helper-"_s + QString::fromLatin1(hash.first(16)) + u".exe"_s;
    if (holdsBytes(path, program)) {
        return path;
    }
    // Written beside it and renamed over whatever is there, a link or a FIFO included: the
    // name itself is replaced, never what a link points at.
    QByteArray temporary = QFile::encodeName(path + u".XXXXXX"_s);
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return {};
    }
    QFile file;
    bool written = file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) &&
                   file.write(program) == program.size() && file.flush();
    file.close();
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written ||
        ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temporary.constData());
        return {};
    }
    return path;
}

} // namespace zonarium
