// Who may read the zone history, and what reading it may change: the files are the player's
// alone, a link in the history's place is never followed, and a reader leaves every byte and
// every journal file as it found them.
#include "history/HistoryRecorder.h"
#include "history/ZoneHistory.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

const QDateTime Noon(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
const QList<HistorySample> Alpha{HistorySample{u"10.0.0.1"_s, 5000, u"Alpha"_s, 12}};

int modeOf(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0
               ? static_cast<int>(info.st_mode & 07777)
               : -1;
}

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// The umask a player usually has, whatever the test runner's is.
class UsualUmask final
{
public:
    UsualUmask() : m_old(::umask(022)) {}
    ~UsualUmask() { ::umask(m_old); }
    UsualUmask(const UsualUmask&) = delete;
    UsualUmask& operator=(const UsualUmask&) = delete;

private:
    mode_t m_old;
};

class HistoryRights : public ::testing::Test
{
protected:
    void SetUp() override { qputenv("XDG_DATA_HOME", QFile::encodeName(folder.file(u"data"_s))); }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    UsualUmask umask;
    test::TempFolder folder;
};

TEST_F(HistoryRights, TheFolderAndEveryFileAreThePlayersAlone)
{
    // Zonarium's own folder is made private; files are private wherever they are.
    const QString own = historyFilePath();
    {
        ZoneHistory history(own);
        ASSERT_TRUE(history.isOpen()) << history.openMessage().toStdString();
        ASSERT_EQ(history.record(Alpha, Noon), QString());
        EXPECT_EQ(modeOf(QFileInfo(own).absolutePath()), 0700);
        for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s}) {
            EXPECT_EQ(modeOf(own + suffix), 0600) << qPrintable(suffix);
        }
    }
    // Found wider (a copy from an older version, a hand-made folder): narrowed at the next start.
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(own).absolutePath()).constData(), 0755), 0);
    {
        ZoneHistory history(own);
        ASSERT_TRUE(history.isOpen());
        EXPECT_EQ(modeOf(own), 0600);
        EXPECT_EQ(modeOf(own + u"-wal"_s), 0600);
        EXPECT_EQ(modeOf(QFileInfo(own).absolutePath()), 0700);
    }

    // Beside a portable settings file the folder is the player's own choice and stays as it is.
    const QString portableFolder = folder.file(u"portable"_s);
    ASSERT_TRUE(QDir().mkpath(portableFolder));
    ASSERT_EQ(::chmod(QFile::encodeName(portableFolder).constData(), 0755), 0);
    ZoneHistory portable(portableFolder + u"/history.sqlite"_s);
    ASSERT_EQ(portable.record(Alpha, Noon), QString());
    EXPECT_EQ(modeOf(portableFolder), 0755);
    EXPECT_EQ(modeOf(portableFolder + u"/history.sqlite"_s), 0600);
    EXPECT_EQ(modeOf(portableFolder + u"/history.sqlite-wal"_s), 0600);
}

TEST_F(HistoryRights, AFileSetAsideIsKeptPrivateToo)
{
    const QString path = folder.file(u"history.sqlite"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    ASSERT_EQ(modeOf(path), 0644);
    ZoneHistory history(path);
    ASSERT_TRUE(history.isOpen());
    const QStringList aside = QDir(folder.path()).entryList({u"history.sqlite.corrupt-*"_s});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(modeOf(folder.file(aside.front())), 0600);
    EXPECT_EQ(modeOf(path), 0600);
}

// A link where the history belongs may point anywhere: at another user's file, at one the
// player cares about. It is left alone, and history stays off.
TEST_F(HistoryRights, ALinkInTheHistorysPlaceIsNeverFollowed)
{
    const QString target = folder.file(u"elsewhere.sqlite"_s);
    {
        ZoneHistory elsewhere(target);
        ASSERT_EQ(elsewhere.record(Alpha, Noon), QString());
    }
    const QByteArray before = digestOf(target);
    const QString dangling = folder.file(u"nothing-yet.sqlite"_s);
    for (const QString& pointsAt : {target, dangling}) {
        SCOPED_TRACE(pointsAt.toStdString());
        const QString link = folder.file(u"history.sqlite"_s);
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(pointsAt, link));

        HistoryRecorder recorder(link);
        QSignalSpy lines(&recorder, &HistoryRecorder::statusLine);
        QSignalSpy ready(&recorder, &HistoryRecorder::ready);
        recorder.start();
        const QDeadlineTimer deadline(10000);
        while (ready.isEmpty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        recorder.record(Alpha, Noon.addSecs(60));
        ASSERT_EQ(lines.count(), 1);
        EXPECT_EQ(
            lines.at(0).at(0).toString(),
            u"Zone history is off: %1 is a symbolic link, which is not followed."_s.arg(link));
        EXPECT_FALSE(ZoneHistory(link, ZoneHistory::Access::ReadOnly).isOpen());
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    EXPECT_EQ(digestOf(target), before);
    EXPECT_FALSE(QFileInfo::exists(dangling));
    EXPECT_TRUE(QDir(folder.path()).entryList({u"*.corrupt-*"_s, u"*-wal"_s}).isEmpty());

    // A link among the folders above it is no link in the history's place: a home reached
    // through one is common.
    ASSERT_TRUE(QDir().mkpath(folder.file(u"real"_s)));
    ASSERT_TRUE(QFile::link(folder.file(u"real"_s), folder.file(u"linked"_s)));
    ZoneHistory throughLinkedFolder(folder.file(u"linked/history.sqlite"_s));
    EXPECT_TRUE(throughLinkedFolder.isOpen()) << throughLinkedFolder.openMessage().toStdString();
    EXPECT_EQ(throughLinkedFolder.record(Alpha, Noon), QString());
    EXPECT_TRUE(QFileInfo::exists(folder.file(u"real/history.sqlite"_s)));
}

// A reader beside a writer, or alone: the file's bytes stay as they were, no journal is made
// where there was none, and none is taken away from a writer at work.
TEST_F(HistoryRights, AReaderChangesNoByteAndNoJournal)
{
    const QString path = folder.file(u"history.sqlite"_s);
    {
        ZoneHistory writer(path);
        ASSERT_EQ(writer.record(Alpha, Noon), QString());
    }
    ASSERT_FALSE(QFileInfo::exists(path + u"-wal"_s));
    const QByteArray closed = digestOf(path);
    {
        ZoneHistory reader(path, ZoneHistory::Access::ReadOnly);
        ASSERT_TRUE(reader.isOpen());
        EXPECT_EQ(reader.lastDay(u"10.0.0.1"_s, 5000, Noon).size(), 1);
    }
    EXPECT_EQ(digestOf(path), closed);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"history.sqlite"_s});

    ZoneHistory writer(path);
    ASSERT_EQ(writer.record(Alpha, Noon.addSecs(60)), QString());
    const QByteArray working = digestOf(path);
    {
        ZoneHistory reader(path, ZoneHistory::Access::ReadOnly);
        EXPECT_EQ(reader.lastDay(u"10.0.0.1"_s, 5000, Noon.addSecs(60)).size(), 2);
    }
    EXPECT_EQ(digestOf(path), working);
    EXPECT_TRUE(QFileInfo::exists(path + u"-wal"_s));
    EXPECT_EQ(writer.record(Alpha, Noon.addSecs(120)), QString());
    EXPECT_EQ(ZoneHistory(path, ZoneHistory::Access::ReadOnly)
                  .lastDay(u"10.0.0.1"_s, 5000, Noon.addSecs(120))
                  .size(),
              3);
}

} // namespace
