#include "game/PathHelpers.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zonarium {
namespace {

// A path with a NUL in it would be cut short by the system calls, so it names nothing.
bool isWellFormed(const QString& path)
{
    return !path.isEmpty() && !path.contains(QChar(u'\0'));
}

bool isFolder(const QString& path)
{
    struct stat info = {};
    return isWellFormed(path) && ::stat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISDIR(info.st_mode);
}

} // namespace

QString trimAtNull(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

bool fileExists(const QString& path)
{
    if (!isWellFormed(path)) {
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    // Non-blocking, so that a file swapped for a FIFO in between cannot hang the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

QString joinPath(QString& folder, QString& fileName)
{
    qsizetype end = folder.size();
    while (end > 0 && folder[end - 1] == u'/') {
        --end;
    }
    folder.truncate(end);
    qsizetype start = 0;
    while (start < fileName.size() && fileName[start] == u'/') {
        ++start;
    }
    fileName.remove(0, start);
    return folder + u'/' + fileName;
}

QString existingFolderOf(const QString& path, const QString& fallback)
{
    if (isFolder(path)) {
        return path;
    }
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i] == u'/') {
            const QString candidate = path.left(i + 1);
            if (isFolder(candidate)) {
                return candidate;
            }
        }
    }
    return fallback;
}

} // namespace zonarium
