#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

const QString kFileName = u"Zonarium.ini"_s;

QString& pathOverride()
{
    static QString path;
    return path;
}

// $XDG_CONFIG_HOME when it names an absolute folder, as the XDG rules say, else ~/.config.
QString configHome()
{
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(configured)) {
        return configured;
    }
    return QDir::homePath() + u"/.config"_s;
}

// Any entry counts, a dangling link too: the player put it there for this program.
bool hasEntry(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QFileInfo savedFile(const QString& path)
{
    return QFileInfo(savedFilePath(path));
}

// mkstemp's pattern for the temporary file of a save: hidden, beside the file it replaces.
QString temporaryPrefix(const QFileInfo& target)
{
    return u"."_s + target.fileName() + u"."_s;
}
constexpr qsizetype TemporarySuffixLength = 6;

constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString settingsFilePathFor(const QString& programFolder)
{
    const QString beside = programFolder + u'/' + kFileName;
    if (!programFolder.isEmpty() && hasEntry(beside)) {
        return beside;
    }
    return configHome() + u"/Zonarium/"_s + kFileName;
}

bool isPortableSettingsFile(const QString& path)
{
    return QFileInfo(path).absoluteFilePath() != QFileInfo(settingsFilePathFor({})).absoluteFilePath();
}

QString savedFilePath(const QString& path)
{
    const QFileInfo given(path);
    return given.isSymLink() ? given.symLinkTarget() : given.absoluteFilePath();
}

QString settingsFilePath()
{
    if (!pathOverride().isEmpty()) {
        return pathOverride();
    }
    // Without an application object there is no program folder to ask for.
    const QString programFolder = QCoreApplication::instance() != nullptr
                                      ? QCoreApplication::applicationDirPath()
                                      : QString();
    return settingsFilePathFor(programFolder);
}

void setSettingsFilePathOverride(const QString& path)
{
    pathOverride() = path;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error != nullptr) {
            *error = u"Could not save %1: %2"_s.arg(path, reason);
        }
        return false;
    };

    const QFileInfo target = savedFile(path);
    if (target.isDir()) {
        return fail(u"a folder has that name."_s);
    }
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder)) {
        return fail(u"the folder %1 could not be created."_s.arg(folder));
    }

    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());

    // The file holds passwords: it is its owner's alone whatever the old one allowed (a
    // portable one made with touch is readable by everyone). mkstemp starts it so already;
    // fchmod says it outright rather than trust that.
    QByteArray tempName = QFile::encodeName(folder + u'/' + temporaryPrefix(target) +
                                            QString(TemporarySuffixLength, u'X'));
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        return fail(qt_error_string(errno));
    }
    bool written = ::fchmod(fd, OwnerOnly) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int reason = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (written && ::rename(tempName.constData(), targetName.constData()) != 0) {
        written = false;
        reason = errno;
    }
    if (!written) {
        ::unlink(tempName.constData());
        return fail(qt_error_string(reason));
    }
    syncFolder(QFile::encodeName(folder));
    return true;
}

void keepFileToOwner(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & 07777) != OwnerOnly) {
        ::chmod(name.constData(), OwnerOnly);
    }
}

void removeLeftoverTemporaryFiles(const QString& path)
{
    const QFileInfo target = savedFile(path);
    const QString prefix = temporaryPrefix(target);
    const QDir folder = target.absoluteDir();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : entries) {
        if (!name.startsWith(prefix) || name.size() != prefix.size() + TemporarySuffixLength) {
            continue;
        }
        // mkstemp fills the X's with ASCII letters and digits only.
        const QStringView suffix = QStringView(name).mid(prefix.size());
        const bool ours = std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
            return c.unicode() < 128 && c.isLetterOrNumber();
        });
        struct stat info = {};
        const QByteArray encoded = QFile::encodeName(folder.filePath(name));
        if (ours && ::lstat(encoded.constData(), &info) == 0 && S_ISREG(info.st_mode)) {
            ::unlink(encoded.constData());
        }
    }
}

} // namespace zonarium
