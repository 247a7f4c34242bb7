/*
 * Checks which folders are searched for a prefix's Wine server, and in what order. One test writes
 * different texts to the prefix's wineserver file and compares the full list returned; the other
 * expects no folders and no running server for a prefix that does not exist.
 */
#include "wine/WineServer.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace zonarium;
using zonarium::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

QString ServerName(const QString& prefix)
{
    struct stat info = {};
    ::stat(QFile::encodeName(prefix).constData(), &info);
    // Both numbers are in hex without padding: device 0x803 and inode 0x1a2b give server-803-1a2b.
    return u"server-%1-%2"_s.arg(static_cast<qulonglong>(info.st_dev), 0, 16)
        .arg(static_cast<qulonglong>(info.st_ino), 0, 16);
}

TEST(wineServerFolders, FollowOnlyAPlainNameRecordedInThePrefix)
{
    const TempFolder prefix;
    const QString own = u"/tmp/.wine-%1/"_s.arg(::getuid()) + ServerName(prefix.path());
    struct Row
    {
        const char* recorded;
        QStringList folders;
    };
    for (const Row& row :
         {Row{nullptr, {own}},
          Row{"wine-vg0cAD\n", {u"/tmp/wine-vg0cAD/"_s + ServerName(prefix.path()), own}},
          Row{"../../home/player", {own}}, Row{"wine-a/../../b", {own}}, Row{"wine-", {own}},
          Row{"", {own}}}) {
        // All rows share one prefix, so the file of the row before must go, or the nullptr row
        // would still find one.
        QFile::remove(prefix.file(u"wineserver"_s));
        if (row.recorded != nullptr) {
            QFile file(prefix.file(u"wineserver"_s));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(row.recorded);
        }
        EXPECT_EQ(wineServerFolders(prefix.path()), row.folders)
            << (row.recorded ? row.recorded : "(no file)");
    }
}

TEST(wineServerFolders, NoneForAMissingPrefix)
{
    const TempFolder folder;
    EXPECT_TRUE(wineServerFolders(folder.file(u"no-prefix"_s)).isEmpty());
    EXPECT_FALSE(wineServerRunning(folder.file(u"no-prefix"_s)));
}

} // namespace
