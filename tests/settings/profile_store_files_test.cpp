// The profile store on real files: missing, broken and unreadable ones, and the save.
#include "settings/ProfileStore.h"

#include "support/TempFolder.h"
#include "support/WithoutRootFileAccess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zonarium {
namespace {

// The assertions need a void function, and a failed one leaves only this helper, so the calling
// test runs on. Opening with WriteOnly drops any old content, and the file closes at the end of
// the scope, before a store reads it.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The marker text keeps a file that cannot be opened apart from an empty one in a failed
// comparison.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(ProfileStoreFiles, MissingFileGivesDefaultsAndIsCreatedOnSave)
{
    const test::TempFolder folder;
    ProfileStore store(folder.file(u"Zonarium.ini"_s));
    store.load();
    EXPECT_EQ(store.readValue(u"Zones"_s, u"NumZones"_s, u"0"_s), u"0"_s);
    EXPECT_TRUE(store.save()) << "nothing written, nothing to save";
    EXPECT_FALSE(QFileInfo::exists(store.filePath()));

    // From here the store has something to save: the section and its key are new, and the file
    // appears with CR LF line ends.
    store.writeValue(u"Zones"_s, u"NumZones"_s, u"2"_s);
    QString error;
    ASSERT_TRUE(store.save(&error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(store.filePath()), QByteArray("[Zones]\r\nNumZones=2\r\n"));
    EXPECT_FALSE(store.isModified());
}

// A portable file made with touch is readable by everyone; it holds passwords after any save,
// including one that finds nothing to change.
TEST(ProfileStoreFiles, EverySaveLeavesTheFileToItsOwnerAlone)
{
    const test::TempFolder folder;
    const QString path = folder.file(u"Zonarium.ini"_s);
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "a save that writes" : "a save with nothing to write");
        WriteBytes(path, QByteArray("[Password List]\r\nPlayerPassword0=secret\r\n"));
        // The umask decides the mode of a new file, and the second round finds the file as the
        // first save left it. Setting 0644 each time gives both rounds the same wide start.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        ProfileStore store(path);
        store.load();
        if (change) {
            // This adds a section behind the password, which is why the content check below
            // compares only the start of the file.
            store.writeValue(u"Zones"_s, u"NumZones"_s, u"0"_s);
        }
        ASSERT_TRUE(store.save());
        struct stat info = {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask drops the file type from st_mode and keeps the permission, set-id and sticky
        // bits, so a stray special bit would fail too.
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_TRUE(ReadBytes(path).startsWith("[Password List]\r\nPlayerPassword0=secret\r\n"));
    }
}

TEST(ProfileStoreFiles, RewrittenWindowsFileIsSavedByteForByte)
{
    // The literal is split after most 0xFE bytes because a hex escape takes in every hex digit
    // that follows: "\xFE1" would be read as one escape, not as 0xFE and the digit 1.
    const QByteArray original("[Window]\r\nState=0\r\nWidth=6900\r\n\r\n"
                              "[Zones]\r\nZone1=3\xFEOne\xFE"
                              "1.2.3.4\xFE"
                              "5000\xFE\x80\x81 d\xFE"
                              "True\r\nNumZones=1\r\n");
    const test::TempFolder folder;
    const QString path = folder.file(u"Zonarium.ini"_s);
    WriteBytes(path, original);

    ProfileStore store(path);
    store.load();
    const QString keys[][2] = {{u"Window"_s, u"State"_s},
                               {u"Window"_s, u"Width"_s},
                               {u"Zones"_s, u"Zone1"_s},
                               {u"Zones"_s, u"NumZones"_s}};
    // All values are read and overwritten first and put back in a second loop. Writing a value
    // straight back would leave its line as it stands and test nothing.
    QString values[std::size(keys)];
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        values[i] = store.readValue(keys[i][0], keys[i][1], {});
        store.writeValue(keys[i][0], keys[i][1], u"changed"_s);
    }
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        store.writeValue(keys[i][0], keys[i][1], values[i]);
    }
    // The content is back to where it began, yet the store still counts as modified, so the save
    // below has something to write.
    EXPECT_TRUE(store.isModified());
    ASSERT_TRUE(store.save());
    EXPECT_EQ(ReadBytes(path), original);
}

struct DamagedRow
{
    const char* name;
    QByteArray bytes;
};

// GoogleTest prints a parameter through this overload. The name is enough; the bytes of one row
// run to a megabyte.
void PrintTo(const DamagedRow& row, std::ostream* out)
{
    *out << row.name;
}

class ProfileStoreDamaged : public testing::TestWithParam<DamagedRow>
{
};

// Whatever the damage, the load ends and the key after it is still found.
TEST_P(ProfileStoreDamaged, LoadReadsPastTheDamage)
{
    const test::TempFolder folder;
    const QString path = folder.file(u"Zonarium.ini"_s);
    // The leading line break ends whatever line the damage left open, so that [Tail] starts a line
    // of its own.
    WriteBytes(path, GetParam().bytes + QByteArray("\r\n[Tail]\r\nNumZones=7\r\n"));
    ProfileStore store(path);
    store.load();
    EXPECT_EQ(store.readValue(u"Tail"_s, u"NumZones"_s, u"0"_s), u"7"_s);
    store.writeValue(u"Tail"_s, u"After"_s, u"1"_s);
    ASSERT_TRUE(store.save());
    // A second store reads the file from disk, which shows that the new key was really saved and
    // is not just remembered by the first store.
    ProfileStore again(path);
    again.load();
    EXPECT_EQ(again.readValue(u"Tail"_s, u"After"_s, {}), u"1"_s);
}

QByteArray AllBytes()
{
    QByteArray bytes;
    for (int round = 0; round < 4; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            // 37 is odd, so multiplying by it modulo 256 reaches every byte value once per round,
            // in scattered order: byte 7 gives 259, which becomes 3. The round shifts the sequence
            // by one, and four rounds make 1024 bytes.
            bytes += static_cast<char>((byte * 37 + round) & 0xFF);
        }
    }
    return bytes;
}

// The NulBytes row passes its length, 23, because a plain C string would end at the first NUL
// after "A=1". fromRawData does not copy, which is fine for a literal that lives as long as the
// program.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileStoreDamaged,
    testing::Values(
        DamagedRow{"NulBytes", QByteArray::fromRawData("[Zones]\r\nA=1\0\0junk\r\n\0\0\0", 23)},
        DamagedRow{"BinaryJunk", AllBytes()},
        DamagedRow{"MegabyteLine", QByteArray("[Zones]\r\nLong=") + QByteArray(1 << 20, 'x')},
        DamagedRow{"OnlyLineFeeds", QByteArray(1000, '\n')},
        DamagedRow{"OnlyCarriageReturns", QByteArray(1000, '\r')},
        DamagedRow{"ManySections", QByteArray("[s]\n").repeated(10000)}),
    [](const testing::TestParamInfo<DamagedRow>& info) { return std::string(info.param.name); });

TEST(ProfileStoreFiles, MegabyteValueReadsAsItsFirst1023Characters)
{
    const test::TempFolder folder;
    const QString path = folder.file(u"Zonarium.ini"_s);
    // The value is 1,048,576 characters long. Only the first 1023 come back from a read.
    WriteBytes(path, QByteArray("[Zones]\r\nLong=") + QByteArray(1 << 20, 'x') + "\r\n");
    ProfileStore store(path);
    store.load();
    EXPECT_EQ(store.readValue(u"Zones"_s, u"Long"_s, {}), QString(1023, u'x'));
}

TEST(ProfileStoreFiles, FolderInThePlaceOfTheFileIsAnEmptyStoreAndSurvives)
{
    const test::TempFolder folder;
    const QString path = folder.file(u"Zonarium.ini"_s);
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Zonarium.ini"_s));
    ProfileStore store(path);
    store.load();
    EXPECT_EQ(store.readValue(u"A"_s, u"B"_s, u"d"_s), u"d"_s);
    store.writeValue(u"A"_s, u"B"_s, u"1"_s);
    QString error;
    EXPECT_FALSE(store.save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
    // The listing includes hidden entries, so a temporary file left behind by the failed save
    // would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{u"Zonarium.ini"_s});
}

TEST(ProfileStoreFiles, UnreadableFileIsAnEmptyStoreAndIsNotOverwritten)
{
    // Root can read a file whatever its mode, which would defeat the check below. When the helper
    // returns true, this test ends here.
    if (test::RanWithoutRootFileAccess()) {
        return;
    }
    const test::TempFolder folder;
    const QString path = folder.file(u"Zonarium.ini"_s);
    WriteBytes(path, QByteArray("[A]\r\nB=secret\r\n"));
    // Mode 0200 lets the owner write but not read. The file's own mode would thus allow an
    // overwrite, and the refusal has to come from the save itself.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    ProfileStore store(path);
    store.load();
    EXPECT_EQ(store.readValue(u"A"_s, u"B"_s, u"d"_s), u"d"_s);
    store.writeValue(u"A"_s, u"C"_s, u"1"_s);
    EXPECT_FALSE(store.save());
    // Read permission must be back before the comparison, or ReadBytes would return its marker.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(ReadBytes(path), QByteArray("[A]\r\nB=secret\r\n"));
}

} // namespace
} // namespace zonarium
