#include "wine/WineHelperFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace zonarium;
using zonarium::test::TempFolder;

namespace {

ino_t InodeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WineHelperFile, ProgramCarriedInsideIsAWindowsExecutable)
{
    const QByteArray program = WineHelperProgram();
    ASSERT_GT(program.size(), 1024);
    EXPECT_TRUE(program.startsWith("MZ"));
}

TEST(WineHelperFile, WrittenOnceNamedByItsContentAndRepairedWhenDamaged)
{
    const TempFolder folder;
    const QString cache = folder.file(QStringLiteral("cache/Zonarium"));
    const QByteArray program = WineHelperProgram();
    const QByteArray hash = QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex();

    const QString path = WriteWineHelper(cache);
    ASSERT_EQ(path, cache + QStringLiteral("/zonarium-wine-helper-") +
                        QString::fromLatin1(hash.first(16)) + QStringLiteral(".exe"));
    EXPECT_EQ(Contents(path), program);

    // A second start finds it and leaves the file alone.
    const ino_t written = InodeOf(path);
    EXPECT_EQ(WriteWineHelper(cache), path);
    EXPECT_EQ(InodeOf(path), written);

    for (const QByteArray& damage : {QByteArray(), program.first(program.size() / 2),
                                     QByteArray(program).replace(100, 1, "\x01")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage);
        file.close();
        EXPECT_EQ(WriteWineHelper(cache), path);
        EXPECT_EQ(Contents(path), program);
    }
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
    for (const Row& row : {Row{"/var/cache/player", "/var/cache/player/Zonarium"},
                           Row{"", "/home/player/.cache/Zonarium"},
                           Row{"relative/cache", "/home/player/.cache/Zonarium"}}) {
        qputenv("XDG_CACHE_HOME", row.cacheHome);
        EXPECT_EQ(WineHelperCacheFolder(), QString::fromLatin1(row.folder)) << row.cacheHome;
    }
    qputenv("XDG_CACHE_HOME", savedCache);
    qputenv("HOME", savedHome);
}

} // namespace
