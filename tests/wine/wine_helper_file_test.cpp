/*
 * Checks how the Wine helper program carried in the binary reaches the disk, without starting
 * Wine. Three tests call writeWineHelper on folders below a fresh TempFolder, put something wrong
 * at the expected place, and call it again: the returned path, or an empty one for a refusal, is
 * compared with what the file system then shows. The last test covers the choice of the default
 * cache folder, which depends on environment variables of the whole process and so puts them back
 * at its end.
 */
#include "wine/WineHelperFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace zonarium;
using zonarium::test::TempFolder;

namespace {

// 0 stands for a failed stat. stat follows links, so a link would give its target's inode.
ino_t InodeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The mask 07777 drops the file type bits, so a folder's result compares directly with 0700.
mode_t ModeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A file that cannot be opened reads as empty, which never equals the helper program, so a missing
// file fails the comparison too.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WineHelperFile, ProgramCarriedInsideIsAWindowsExecutable)
{
    const QByteArray program = wineHelperProgram();
    ASSERT_GT(program.size(), 1024);
    // Windows executables begin with the two letters MZ.
    EXPECT_TRUE(program.startsWith("MZ"));
}

TEST(WineHelperFile, WrittenOnceNamedByItsContentAndRepairedWhenDamaged)
{
    const TempFolder folder;
    const QString cache = folder.file(QStringLiteral("cache/Zonarium"));
    const QByteArray program = wineHelperProgram();
    const QByteArray hash = QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex();

    const QString path = writeWineHelper(cache);
    // The name takes the first 16 of the hash's 64 hex digits, so another program content gets
    // another file name.
    ASSERT_EQ(path, cache + QStringLiteral("/zonarium-wine-helper-") +
                        QString::fromLatin1(hash.first(16)) + QStringLiteral(".exe"));
    EXPECT_EQ(Contents(path), program);

    // A second start finds it and leaves the file alone.
    const ino_t written = InodeOf(path);
    EXPECT_EQ(writeWineHelper(cache), path);
    // A new file moved over the old one would have another inode.
    EXPECT_EQ(InodeOf(path), written);

    // Emptied, cut to half, and one byte changed at offset 100: the last keeps its size, so a
    // check of the length alone would miss it.
    for (const QByteArray& damage : {QByteArray(), program.first(program.size() / 2),
                                     QByteArray(program).replace(100, 1, "\x01")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage);
        file.close();
        EXPECT_EQ(writeWineHelper(cache), path);
        EXPECT_EQ(Contents(path), program);
    }
}

// What may sit at the helper's path or folder: a FIFO (opening it must not hang), a link
// (never followed: its target stays as it was), a folder of another user (refused).
TEST(WineHelperFile, NothingAtItsPlaceIsFollowedOrWaitedOn)
{
    const TempFolder folder;
    const QString cache = folder.file(QStringLiteral("cache/Zonarium"));
    const QString path = writeWineHelper(cache);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(ModeOf(cache), 0700u);

    // mkfifo fails on a path that exists, so the helper goes first.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(writeWineHelper(cache), path);
    EXPECT_EQ(Contents(path), wineHelperProgram());

    const QString target = folder.file(QStringLiteral("target"));
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(target, path));
    EXPECT_EQ(writeWineHelper(cache), path);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Contents(target), QByteArray("keep"));

    // A folder open to others is narrowed to its owner.
    ASSERT_EQ(::chmod(QFile::encodeName(cache).constData(), 0777), 0);
    EXPECT_EQ(writeWineHelper(cache), path);
    EXPECT_EQ(ModeOf(cache), 0700u);
}

TEST(WineHelperFile, FolderOfAnotherUserOrALinkIsRefused)
{
    const TempFolder folder;
    const QString linked = folder.file(QStringLiteral("linked"));
    // The link leads to a real folder of the same user, so only its being a link can cause the
    // refusal.
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("real"))));
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("real")), linked));
    EXPECT_TRUE(writeWineHelper(linked).isEmpty());

    // As root (CI) a folder is given away; otherwise the root folder is another user's.
    QString foreign = QStringLiteral("/");
    // Root owns the root folder, so "/" would not be foreign to it.
    if (::geteuid() == 0) {
        foreign = folder.file(QStringLiteral("foreign"));
        ASSERT_TRUE(QDir().mkpath(foreign));
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }
    EXPECT_TRUE(writeWineHelper(foreign).isEmpty());
    EXPECT_TRUE(QDir(foreign).entryList({QStringLiteral("zonarium-wine-helper-*")}).isEmpty());
}

TEST(WineHelperFile, CacheFolderFollowsXdgCacheHome)
{
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", "/home/player");
    struct Row
    {
        const char* cacheHome;
        const char* folder;
    };
    // Only an absolute XDG_CACHE_HOME counts; an empty or relative one falls back to .cache below
    // HOME.
    for (const Row& row : {Row{"/var/cache/player", "/var/cache/player/Zonarium"},
                           Row{"", "/home/player/.cache/Zonarium"},
                           Row{"relative/cache", "/home/player/.cache/Zonarium"}}) {
        qputenv("XDG_CACHE_HOME", row.cacheHome);
        EXPECT_EQ(wineHelperCacheFolder(), QString::fromLatin1(row.folder)) << row.cacheHome;
    }
    qputenv("XDG_CACHE_HOME", savedCache);
    qputenv("HOME", savedHome);
}

} // namespace
