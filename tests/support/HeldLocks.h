#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace zonarium::test {

// Whether process pid holds a POSIX lock on the file at path, as /proc/locks lists it (by the
// file's inode). SQLite keeps its connections' locks there; a process that opens and closes a
// database file outside SQLite loses them all.
inline bool holdsPosixLock(const QString& path, qint64 pid = ::getpid())
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return false;
    }
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        return false;
    }
    // "1: POSIX  ADVISORY  READ 12233 fe:00:10952855 128 128"; a waiting lock has "->" after
    // its number and holds nothing.
    const QByteArray inode = ':' + QByteArray::number(static_cast<qulonglong>(info.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields.at(1) == "POSIX" && fields.at(4).toLongLong() == pid &&
            fields.at(5).endsWith(inode)) {
            return true;
        }
    }
    return false;
}

} // namespace zonarium::test
