/*
 * Checks how a folder setting written as a Windows path is turned into a real path inside a Wine
 * prefix. Each test lays out a prefix in a temporary folder with a dosdevices entry for drive C.
 * It then compares the text that resolveGamePath or gameFilePath returns, and for the latter also
 * the caller's setting after the call.
 */
#include "game/WinePaths.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;
using zonarium::test::TempFolder;

TEST(WinePaths, WindowsPathsResolveThroughThePrefixWithoutRegardToCase)
{
    TempFolder folder;
    const QString prefix = folder.file(u"prefix"_s);
    ASSERT_TRUE(QDir().mkpath(prefix + u"/drive_c/Games/Sub Space"_s));
    ASSERT_TRUE(QDir().mkpath(prefix + u"/dosdevices"_s));
    // The link's target is read from the folder that holds the link, so ../drive_c is the drive_c
    // beside dosdevices.
    ASSERT_TRUE(QFile::link(u"../drive_c"_s, prefix + u"/dosdevices/c:"_s));
    const QString c = prefix + u"/dosdevices/c:"_s;

    const struct
    {
        const char* what;
        QString path;
        // Folders that exist take the spelling found on disk. From the first missing one on the
        // text is kept, so "Missing\games" does not become "Games". The drive letter is lowered
        // even if the prefix lacks that drive, and doubled backslashes become one slash.
        QString resolved;
    } cases[] = {
        {"a folder with its trailing backslash", u"C:\\Games\\Sub Space\\"_s,
         c + u"/Games/Sub Space/"_s},
        {"other letter case, no trailing backslash", u"c:\\GAMES\\sub space"_s,
         c + u"/Games/Sub Space"_s},
        {"a file that is not there yet, doubled separators",
         u"C:\\games\\\\sub space\\Favorite.lst"_s, c + u"/Games/Sub Space/Favorite.lst"_s},
        {"missing folders are kept as written", u"C:\\Missing\\games\\x"_s,
         c + u"/Missing/games/x"_s},
        {"a drive alone", u"C:"_s, c + u"/"_s},
        {"a drive the prefix lacks", u"D:\\Games\\"_s, prefix + u"/dosdevices/d:/Games/"_s},
        {"a Linux path", u"/home/player/SubSpace/"_s, u"/home/player/SubSpace/"_s},
        {"empty", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(resolveGamePath(c.path, prefix), c.resolved);
    }
}

TEST(WinePaths, GameFilesKeepAWindowsSettingAsWritten)
{
    TempFolder folder;
    const QString prefix = folder.file(u"prefix"_s);
    // Here c: is a plain folder instead of a link, which serves the lookup just as well.
    ASSERT_TRUE(QDir().mkpath(prefix + u"/dosdevices/c:/Games/SubSpace"_s));

    // The folder is passed as a variable that gameFilePath may change. A Windows setting has to
    // come back exactly as written, with its own letter case and trailing backslash.
    QString windows = u"C:\\games\\subspace\\"_s;
    EXPECT_EQ(gameFilePath(windows, u"Favorite.lst"_s, prefix),
              prefix + u"/dosdevices/c:/Games/SubSpace/Favorite.lst"_s);
    EXPECT_EQ(windows, u"C:\\games\\subspace\\"_s);

    QString unixFolder = u"/opt/SubSpace//"_s;
    EXPECT_EQ(gameFilePath(unixFolder, u"subspace.exe"_s, prefix), u"/opt/SubSpace/subspace.exe"_s);
    EXPECT_EQ(unixFolder, u"/opt/SubSpace"_s) << "a Linux setting is trimmed as JoinPath does";
}
