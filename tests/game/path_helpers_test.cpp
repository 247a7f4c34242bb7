/*
 * Checks the path helpers first as plain text work, then against real files. The text tests run
 * tables of inputs through trimAtNull and joinPath, including what joinPath does to its arguments.
 * The others use the PathTree fixture, which builds a small tree in a temporary folder before each
 * test, and ask existingFolderOf and fileExists about paths in and around it. One of them changes
 * the current folder of the whole process and has to put it back.
 */
#include "game/PathHelpers.h"

#include "support/TempFolder.h"
#include "support/WithoutRootFileAccess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

TEST(PathHelpers, TrimAtNullCutsAtTheFirstNul)
{
    // The _s literals know their length, so NULs inside them are part of the text. A NUL at the
    // front leaves nothing.
    const std::pair<QString, QString> rows[] = {
        {u"abc\u0000   "_s, u"abc"_s}, {u"abc"_s, u"abc"_s},   {u"\u0000abc"_s, QString()},
        {u"a\u0000b\u0000"_s, u"a"_s}, {QString(), QString()},
    };
    for (const auto& [text, trimmed] : rows) {
        EXPECT_EQ(trimAtNull(text), trimmed) << text.size();
    }
}

TEST(PathHelpers, JoinPathJoinsWithOneSlashAndTrimsTheCallersTexts)
{
    struct Row
    {
        QString folder;
        QString fileName;
        QString joined;
        // joinPath changes the caller's variables: the folder loses its trailing slashes and the
        // file name its leading ones.
        QString folderAfter;
        QString fileNameAfter;
    };
    // The slash is put in even when one side is empty, so an empty folder gives a path from the
    // root and an empty file name leaves a trailing slash. A folder of slashes alone is trimmed to
    // nothing, which is why "///" and "//a" give "/a".
    const Row rows[] = {
        {u"/games/SubSpace//"_s, u"/Favorite.lst"_s, u"/games/SubSpace/Favorite.lst"_s,
         u"/games/SubSpace"_s, u"Favorite.lst"_s},
        {u"/games/SubSpace"_s, u"Favorite.lst"_s, u"/games/SubSpace/Favorite.lst"_s,
         u"/games/SubSpace"_s, u"Favorite.lst"_s},
        {QString(), u"Favorite.lst"_s, u"/Favorite.lst"_s, QString(), u"Favorite.lst"_s},
        {u"///"_s, u"//a"_s, u"/a"_s, QString(), u"a"_s},
        {u"relative/"_s, u"sub/x.dat"_s, u"relative/sub/x.dat"_s, u"relative"_s, u"sub/x.dat"_s},
        {u"/games"_s, QString(), u"/games/"_s, u"/games"_s, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString(row.folder + u" + "_s + row.fileName).toStdString());
        // Copies, because the rows are const and joinPath writes to both arguments.
        QString folder = row.folder;
        QString fileName = row.fileName;
        EXPECT_EQ(joinPath(folder, fileName), row.joined);
        EXPECT_EQ(folder, row.folderAfter);
        EXPECT_EQ(fileName, row.fileNameAfter);
    }
}

// A temporary tree: <root>/a/b/ with a file in a/.
class PathTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_folder.file(u"a/b"_s)));
        QFile file(m_folder.file(u"a/file.txt"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
    }
    QString root() const { return m_folder.path(); }

    // Googletest makes a new fixture object for each test, so links and permissions changed in one
    // test do not reach the next.
    test::TempFolder m_folder;
};

TEST_F(PathTree, ExistingFolderOfFindsTheLongestExistingFolder)
{
    const QString a = root() + u"/a"_s;
    const QString fallback = u"fallback"_s;
    // A path that is itself a folder comes back as written, with or without its slash; otherwise
    // the text is cut after the slash of the last folder that exists. A file does not count as a
    // folder, and "b" followed by a NUL is not taken for b. Where no part of a relative path
    // exists, the fallback is returned.
    const std::pair<QString, QString> rows[] = {
        {a + u"/file.txt"_s, a + u"/"_s},
        {a + u"/missing/deeper/file.txt"_s, a + u"/"_s},
        {a + u"/b"_s, a + u"/b"_s},
        {a + u"/b/"_s, a + u"/b/"_s},
        {a + u"/file.txt/inside"_s, a + u"/"_s},
        {u"/no-such-top-folder/x/y.lst"_s, u"/"_s},
        {u"/"_s, u"/"_s},
        {QString(), fallback},
        {u"no-such-name"_s, fallback},
        {u"no-such-name/x"_s, fallback},
        {a + u"/b\u0000/x"_s, a + u"/"_s},
    };
    const QString current = QDir::currentPath();
    for (const auto& [path, folder] : rows) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(existingFolderOf(path, fallback), folder);
    }
    EXPECT_EQ(QDir::currentPath(), current);
}

TEST_F(PathTree, ExistingFolderOfReadsRelativePathsFromTheCurrentFolder)
{
    const QString current = QDir::currentPath();
    // The current folder belongs to the whole process, so both results are stored and the old
    // folder is restored before they are checked.
    ASSERT_TRUE(QDir::setCurrent(root()));
    const QString found = existingFolderOf(u"a/missing.txt"_s, u"fallback"_s);
    const QString whole = existingFolderOf(u"a"_s, u"fallback"_s);
    ASSERT_TRUE(QDir::setCurrent(current));
    // The answer stays relative, as the question was.
    EXPECT_EQ(found, u"a/"_s);
    EXPECT_EQ(whole, u"a"_s);
}

TEST_F(PathTree, FileExistsOnlyForReadableRegularFiles)
{
    const QString fifo = m_folder.file(u"fifo"_s);
    // Opening a FIFO for reading normally blocks until a writer comes, so a check that simply
    // opened the path would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(m_folder.file(u"a/file.txt"_s), m_folder.file(u"link"_s)));
    // A link counts as the file it points to. A path with a NUL in it is refused, although the
    // part before the NUL names an existing file.
    const std::pair<QString, bool> rows[] = {
        {m_folder.file(u"a/file.txt"_s), true},
        {m_folder.file(u"link"_s), true},
        {m_folder.file(u"a"_s), false},
        {m_folder.file(u"a/missing.txt"_s), false},
        {m_folder.file(u"a/file.txt/x"_s), false},
        {m_folder.file(u"a/file.txt\u0000junk"_s), false},
        {fifo, false},
        {QString(), false},
    };
    for (const auto& [path, exists] : rows) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(fileExists(path), exists);
    }
}

TEST_F(PathTree, FileExistsIsFalseWithoutReadPermission)
{
    // Root can read a file whatever its permission bits say, so the expectation below needs a
    // process without that power.
    if (test::RanWithoutRootFileAccess()) {
        return;
    }
    const QString path = m_folder.file(u"a/file.txt"_s);
    // The file is still there but its owner may only write it, so existence alone must not be
    // enough.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    EXPECT_FALSE(fileExists(path));
}

} // namespace
} // namespace zonarium
