// File dialogs tell files' types by name alone: Qt's own provider reads a file whose name
// says too little, and that read drops the locks SQLite holds on it.
#include "platform/widgets/NameOnlyIconProvider.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

// How often the file was opened while look ran.
template <typename Look> int opensDuring(const QString& path, Look look)
{
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(::inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_OPEN), 0);
    look();
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got = 0; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    return opens;
}

} // namespace

TEST(NameOnlyIconProvider, TellsEveryFileByItsNameWithoutOpeningIt)
{
    test::TempFolder folder;
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString type;
    } cases[] = {
        // SQLite's journal files: names nothing knows, contents Qt would read.
        {"history.sqlite-wal", QByteArray::fromHex("377f0682002de218"), u"SQLITE-WAL File"_s},
        {"history.sqlite-shm", QByteArray(64, '\0'), u"SQLITE-SHM File"_s},
        {"Favorite.lst", "Zone,1.2.3.4,5000\r\n", u"LST File"_s},
        {"zones", "plain words", u"File"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const QFileInfo info(path);

        const NameOnlyIconProvider provider;
        EXPECT_EQ(
            opensDuring(
                path, [&] { EXPECT_EQ(provider.type(info).toStdString(), c.type.toStdString()); }),
            0);
        EXPECT_EQ(opensDuring(path, [&] { (void)provider.icon(info); }), 0);
        // What the provider stands in for: Qt's own reads such a file.
        EXPECT_GT(opensDuring(path, [&] { (void)QFileIconProvider().type(info); }), 0);
    }
}
